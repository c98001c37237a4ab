// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The console's start-up with port 1 on a device server that never accepts: when its window is
// shown and when the failure message comes, in milliseconds from the start of main.
// usage: bench_hanging_window tcp://HOST:PORT [quessa|brenvik|tolmari|lunderel]
#include "app/console.h"
#include "core/text/edition.h"
#include "platform/desktop.h"
#include "platform/routedserialport.h"
#include "platform/settingsstore.h"
#include "windows/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>

using namespace stand;

namespace {

QElapsedTimer sinceMain;

struct TimingDesktop final : Desktop
{
    qint64 messageAt = -1;
    void message(QWidget *, const QString &, const QString &) override
    {
        messageAt = sinceMain.elapsed();
        QApplication::quit();
    }
    void openModal(QDialog *) override {}
    bool openDocument(const QString &) override { return false; }
    QString saveFileName(QWidget *, const QString &, const QString &) override { return {}; }
    QString openFileName(QWidget *, const QString &, const QString &) override { return {}; }
};

} // namespace

int main(int argc, char **argv)
{
    sinceMain.start();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_hanging_window tcp://HOST:PORT [EDITION]\n");
        return 2;
    }
    const QString name = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("quessa");
    const Edition &edition = name == QLatin1String("brenvik")    ? brenvik()
                             : name == QLatin1String("tolmari")  ? tolmari()
                             : name == QLatin1String("lunderel") ? lunderel()
                                                                 : quessa();
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    SettingsStore settings(edition.appTitle);
    settings.write(QStringLiteral("Ports"), QStringLiteral("COM1"), QString::fromLocal8Bit(argv[1]));
    RoutedSerialPort port(settings);
    TimingDesktop desktop;
    // The data files are beside the program, as for the editions.
    Console console(edition, settings, port, desktop, QCoreApplication::applicationDirPath());
    MainWindow &window = console.window();
    if (!window.startUp())
        return 1;
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const qint64 shownAt = sinceMain.elapsed();
    if (desktop.messageAt < 0)
        app.exec();
    std::printf("window shown %lld ms, failure message %lld ms\n", static_cast<long long>(shownAt),
                static_cast<long long>(desktop.messageAt));
    return 0;
}
