// Random bursts from the line into a whole console, ticked through every family's handler, with
// each of the windows that wait for replies open or none.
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

using namespace stand;
using namespace stand::test;

namespace {

using FuzzConsole = WindowRig;

FuzzConsole &console()
{
    static int argc = 1;
    static char name[] = "fuzz_receive";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(app);
    static FuzzConsole c(quessa());
    static const bool started = c.startUp();
    Q_UNUSED(started);
    return c;
}

// Bursts: a length byte, that many bytes, a tick count.
void feed(FuzzConsole &c, const std::uint8_t *data, std::size_t size)
{
    std::size_t pos = 0;
    while (pos + 2 <= size) {
        const std::size_t len = std::min<std::size_t>(data[pos], size - pos - 1);
        c.port.deliver(QByteArray(reinterpret_cast<const char *>(data + pos + 1), qsizetype(len)));
        pos += 1 + len;
        const int ticks = pos < size ? data[pos++] % 60 : 60;
        for (int i = 0; i < ticks; ++i)
            c.window->link().tick();
    }
    for (int i = 0; i < 60; ++i)
        c.window->link().tick();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzConsole &c = console();
    if (size == 0)
        return 0;
    // Start each input from a known link state; the console itself lives on.
    c.window->link().reset();
    c.port.open(1);

    const char *windows[] = {nullptr, "AAA", "AAB", "AC", "service"};
    const char *which = windows[data[0] % 5];
    if (!which) {
        feed(c, data + 1, size - 1);
        return 0;
    }
    c.desktop.onModal = [&](QDialog *d) {
        // A request in progress (a code read, a download, a sensitivity read) makes its
        // handlers take the bursts.
        const char *start = which == std::string_view("AC")        ? "Command1"
                            : which == std::string_view("service") ? "Command6"
                                                                   : "Command3";
        if (auto *b = d->findChild<QAbstractButton *>(QLatin1String(start)))
            b->click();
        feed(c, data + 1, size - 1);
    };
    if (which == std::string_view("service"))
        emit c.window->serviceWindowRequested();
    else
        c.window->findChild<QAction *>(QLatin1String(which))->trigger();
    c.desktop.onModal = {};
    c.desktop.messages.clear();
    c.port.written.clear();
    return 0;
}
