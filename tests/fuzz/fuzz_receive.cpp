// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// Random bursts from the line into a whole console, ticked through every family's handler, with
// each of the windows that wait for replies open or none, a download or an upload running.
// Every input gets a console of its own: nothing one input leaves behind reaches the next.
#include "app/console.h"
#include "console/windowrig.h"
#include "core/text/edition.h"
#include "windows/codewindow.h"
#include "windows/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string_view>

using namespace stand;
using namespace stand::test;

namespace {

// What lives for the whole run: the application, the data files, the settings and a backup
// file of two packets to upload.
struct Fixture
{
    Fixture() : settings(quessa().appTitle)
    {
        folder.copyShipped();
        folder.write(QStringLiteral("two.bin"), QByteArray(1024, '\x42'));
    }
    TemporaryConfigHome config;
    SettingsStore settings;
    ProgramFolder folder;
};

Fixture &fixture()
{
    static int argc = 1;
    static char name[] = "fuzz_receive";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(app);
    static Fixture f;
    return f;
}

// Bursts: a length byte, that many bytes, a tick count.
void feed(MainWindow &window, FakePort &port, const std::uint8_t *data, std::size_t size)
{
    std::size_t pos = 0;
    while (pos + 2 <= size) {
        const std::size_t len = std::min<std::size_t>(data[pos], size - pos - 1);
        port.deliver(QByteArray(reinterpret_cast<const char *>(data + pos + 1), qsizetype(len)));
        pos += 1 + len;
        const int ticks = pos < size ? data[pos++] % 60 : 60;
        for (int i = 0; i < ticks; ++i)
            window.link().tick();
    }
    for (int i = 0; i < 60; ++i)
        window.link().tick();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fixture &f = fixture();
    if (size == 0)
        return 0;
    FakePort port;
    FakeDesktop desktop;
    {
        Console console(quessa(), f.settings, port, desktop, f.folder.path());
        MainWindow &window = console.window();
        window.findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        window.startUp();
        window.link().reset();

        // Which window is open, and which request it has made.
        struct Case
        {
            const char *entry; // a menu entry, "service", or none
            const char *button;
            const char *before = nullptr; // a button pressed first
        };
        static const Case cases[] = {
            {nullptr, nullptr},       {"AAA", "Command3"},    {"AAB", "Command3"},
            {"AC", "Command1"},       {"AC", "Command3", "Command4"}, // a download; an upload of two.bin
            {"service", "Command6"},
        };
        const Case &which = cases[data[0] % std::size(cases)];
        if (!which.entry) {
            feed(window, port, data + 1, size - 1);
        } else {
            desktop.fileNames = {f.folder.path() + QStringLiteral("/two.bin")};
            desktop.onModal = [&](QDialog *d) {
                for (const char *name : {which.before, which.button})
                    if (auto *b = name ? d->findChild<QAbstractButton *>(QLatin1String(name)) : nullptr)
                        b->click();
                feed(window, port, data + 1, size - 1);
            };
            if (which.entry == std::string_view("service"))
                emit window.serviceWindowRequested();
            else
                window.findChild<QAction *>(QLatin1String(which.entry))->trigger();
        }
    }
    // What the console handed to the event loop to delete goes now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
