// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "app/consoleapp.h"

#include "app/console.h"
#include "core/text/edition.h"
#include "platform/desktop.h"
#include "platform/routedserialport.h"
#include "platform/settingsstore.h"
#include "windows/mainwindow.h"

#include <QApplication>
#include <QScreen>

namespace stand {

namespace {
constexpr int kConsoleReconnectMs = 120'000;
}

int runConsole(const Edition &edition, int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(edition.appTitle);
    QApplication::setOrganizationName(edition.appTitle);
    QApplication::setApplicationVersion(edition.version);

    SettingsStore settings(edition.appTitle);
    RoutedSerialPort port(settings);
    // A classroom's device server that restarts takes 20 to 60 s; the console waits it out.
    port.setReconnectWindow(kConsoleReconnectMs);
    QtDesktop desktop;
    Console console(edition, settings, port, desktop, QCoreApplication::applicationDirPath());
    MainWindow &window = console.window();
    window.startUp();
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}

} // namespace stand
