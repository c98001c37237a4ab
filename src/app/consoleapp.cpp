#include "app/consoleapp.h"

#include "windows/mainwindow.h"
#include "core/text/edition.h"
#include "platform/desktop.h"
#include "platform/qtserialport.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QScreen>

namespace stand {

int runConsole(const Edition &edition, int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(edition.appTitle);
    QApplication::setOrganizationName(edition.appTitle);
    QApplication::setApplicationVersion(edition.version);

    SettingsStore settings(edition.appTitle);
    QtSerialPort port(settings);
    QtDesktop desktop;
    MainWindow window(edition, settings, port, desktop, QCoreApplication::applicationDirPath());
    window.startUp();
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}

} // namespace stand
