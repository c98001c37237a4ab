// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/files/keytables.h"
#include "core/link/openfailure.h"
#include "core/text/catalogue.h"
#include "core/text/edition.h"
#include "windows/kit/layouts.h"
#include "windows/linkfeedback.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QTimer;

namespace stand {

class BackupDesk;
class BackupTransfer;
class CodeDesk;
class ServiceDesk;
class Desktop;
class GestureZone;
class KeyZone;
class Lamp;
class LinkDriver;
class PanelPicture;
class SerialPort;
class SettingsStore;

// Form1: the panel, the port menu, the setup and help menus, the status line and the tick.
class MainWindow final : public QMainWindow, public LinkFeedback
{
    Q_OBJECT
public:
    // The link is the console's, on `port`; the window makes the desks, which serve it and the
    // windows opened over it.
    MainWindow(const Edition &edition, SettingsStore &settings, SerialPort &port, Desktop &desktop, LinkEngine &link,
               QString programFolder, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The Load sequence. Stops silently at the first step that fails and returns false then;
    // the window is usable either way.
    bool startUp();

    void showStatus(const QString &text) override;
    void showMessage(const QString &text) override;
    QString statusText() const;

    LinkEngine &link() { return link_; }
    const Catalogue &catalogue() const { return catalogue_; }
    CodeDesk &codeDesk() { return *codes_; }
    BackupTransfer &backup();
    const KeyTables &keyTables() const { return keys_; }
    QString programFile(const QString &name) const;

    // The port menu item i (0..3).
    void choosePort(int index);
    int serviceClickCount() const { return serviceClickCount_; }
    // Shows a status code on the indicator lamps.
    void showStatusCode(std::uint8_t code);

signals:
    void serviceWindowRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    // F1 opens the help from every window of ours, modal ones included.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    PanelPicture *buildPictures(QWidget *client);
    void buildZones(PanelPicture *visible);
    void buildLamps(PanelPicture *visible);
    void buildPortList();
    void buildCaption(QWidget *client);
    void buildMenus();
    void portReopen();
    void onPortOpened();
    void onPortOpenFailed(const OpenFailure &failure);
    // The port menu names the device behind each port, as it is when the menu opens.
    void describePorts();
    void onPortLost();
    void onLineFlooded();
    void onZonePressed(int zone);
    void onZoneReleased(int zone);
    void showKeyName(int entry);
    void onGestureMouseDown(Qt::KeyboardModifiers modifiers);
    void openHelp();
    void openAbout();
    void openAudio();
    void openProjectorCodes();
    void openVisualizerCodes();
    void openBackup();
    void openService();
    void openModal(QDialog *dialog);
    void storeSettings();

    const Edition &edition_;
    Catalogue catalogue_;
    const PanelGeometry &geometry_;
    SettingsStore &settings_;
    SerialPort &port_;
    Desktop &desktop_;
    QString programFolder_;
    LinkEngine &link_;
    std::unique_ptr<CodeDesk> codes_;
    std::unique_ptr<BackupDesk> backup_;
    std::unique_ptr<ServiceDesk> service_;
    KeyTables keys_;
    QString helpFile_;
    int serviceClickCount_ = 0;
    bool settingsStored_ = false;

    LinkDriver *driver_ = nullptr;
    QLabel *statusPanel_ = nullptr;
    // Hidden: its selection is the port chosen, and changing it reopens the port.
    QComboBox *portList_ = nullptr;
    QLabel *captionLabel_ = nullptr; // the model's caption, then the name of each key sent
    PanelPicture *compactPicture_ = nullptr;
    PanelPicture *largePicture_ = nullptr; // in the large editions only
    GestureZone *serviceGesture_ = nullptr;
    std::array<KeyZone *, kZoneCount> zones_{};
    Lamp *keyLamp_ = nullptr;
    // The status code lamps; a code lights one lamp of its group and puts out the others.
    std::array<Lamp *, 2> powerLamps_{}; // 01, 02: power, lamp
    std::array<Lamp *, 4> inputLamps_{}; // 05..08: the inputs
    std::array<Lamp *, 4> imageLamps_{}; // 09..0C: the image functions
    std::array<QAction *, 4> portItems_{};
    // The port whose open is under way, 0 when none: an outcome for any other is stale.
    int openingPort_ = 0;
};

} // namespace stand
