// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/mainwindow.h"

#include "core/files/itemreader.h"
#include "core/link/frames.h"
#include "core/text/eventtexts.h"
#include "platform/desktop.h"
#include "platform/linkdriver.h"
#include "platform/serialport.h"
#include "platform/settingsstore.h"
#include "windows/aboutdialog.h"
#include "windows/audiowindow.h"
#include "windows/backupwindow.h"
#include "windows/codedesk.h"
#include "windows/codewindow.h"
#include "windows/kit/icons.h"
#include "windows/kit/panelpicture.h"
#include "windows/kit/panelwidgets.h"
#include "windows/servicedesk.h"
#include "windows/servicewindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <utility>

Q_LOGGING_CATEGORY(lcConsole, "stand.console", QtInfoMsg)

namespace stand {

namespace {
const QString kSection = QStringLiteral("Settings");
// A pressed key waits this long for the stand's answer.
constexpr int kKeyAnswerTicks = 20;
const QString kPortKey = QStringLiteral("combo1.listindex");
const QString kExpandKey = QStringLiteral("expand");

// The guide in the edition's language.
QString helpFileName(Language language)
{
    // The guide ships as HTML on every system: the browser shows it in the edition's language.
    return language == Language::Chinese ? QStringLiteral("help/zh/index.html") : QStringLiteral("help/en/index.html");
}

// Zones and lamps are placed in picture coordinates, inside the sunken border.
QPoint insideBorder(const PanelPicture *picture)
{
    return picture->contentsRect().topLeft();
}
}

MainWindow::MainWindow(const Edition &edition, SettingsStore &settings, SerialPort &port, Desktop &desktop,
                       LinkEngine &link, QString programFolder, QWidget *parent)
    : QMainWindow(parent), edition_(edition), catalogue_(edition.language), geometry_(geometryOf(edition)),
      settings_(settings), port_(port), desktop_(desktop), programFolder_(std::move(programFolder)), link_(link)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(edition_.caption);
    setWindowIcon(icon(mainIconOf(edition_)));
    QFont f;
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSizeF(10.5);
    setFont(f);

    connect(this, &MainWindow::serviceWindowRequested, this, &MainWindow::openService);
    link_.addListener([this](const LinkEvent &e) {
        if (e.kind == LinkEvent::Kind::Flooded) {
            // Closed once the port's own signal is over.
            QMetaObject::invokeMethod(this, &MainWindow::onLineFlooded, Qt::QueuedConnection);
            return;
        }
        if (!showLinkEvent(e, catalogue_, *this))
            showStatusCode(e.code);
    });
    connect(&port_, &SerialPort::lost, this, &MainWindow::onPortLost);
    connect(&port_, &SerialPort::opened, this, &MainWindow::onPortOpened);
    connect(&port_, &SerialPort::openFailed, this, &MainWindow::onPortOpenFailed);
    connect(&port_, &SerialPort::reconnecting, this, [this] {
        // What went out on the old connection gets no answer.
        link_.abandonWait();
        showStatus(catalogue_(Text::ReconnectingStatus).arg(port_.deviceName()));
    });
    // Back on the line: the probe says whether the stand is there too.
    connect(&port_, &SerialPort::reconnected, this, [this] { link_.probe(); });

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(status);
    statusPanel_->setObjectName(QStringLiteral("Panel1"));
    status->addWidget(statusPanel_, 1);
    statusPanel_->setText(catalogue_(Text::Welcome));
    setStatusBar(status);
    status->setFixedHeight(25);

    buildPanel();
    buildMenus();

    const int menuHeight = menuBar()->sizeHint().height();
    const QSize windowSize(geometry_.client.width(), geometry_.client.height() + menuHeight);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                            | Qt::CustomizeWindowHint;
    setWindowFlags(flags);
    if (edition_.sizable)
        resize(windowSize);
    else
        setFixedSize(windowSize);

    // A shortcut does not reach past a modal window; a filter on the application sees every key.
    qApp->installEventFilter(this);

    // Every reply family has its handler from here on, for the whole run, with or without a
    // window open: the desks report through this window.
    codes_ = std::make_unique<CodeDesk>(link_, catalogue_, *this, programFolder_);
    backup_ = std::make_unique<BackupDesk>(link_, catalogue_, *this);
    service_ = std::make_unique<ServiceDesk>(link_, catalogue_, *this, settings_);

    // An idle console does not wake 50 times a second: the timer sleeps while the link has
    // nothing to do.
    driver_ = new LinkDriver(this);
    driver_->timer()->setObjectName(QStringLiteral("Timer1"));
    driver_->drive(link_);
    driver_->start();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // A window still open over this one uses its desk to the end: it goes first.
    qDeleteAll(findChildren<QDialog *>(Qt::FindDirectChildrenOnly));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && watched->isWidgetType()) {
        // Only keys for this window or the windows opened over it.
        bool ours = false;
        for (QWidget *w = static_cast<QWidget *>(watched); w && !ours; w = w->parentWidget())
            ours = w == this;
        if (ours) {
            openHelp();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::programFile(const QString &name) const
{
    return QDir(programFolder_).filePath(name);
}

void MainWindow::buildPanel()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    PanelPicture *visible = buildPictures(client);
    buildZones(visible);
    buildLamps(visible);
    buildPortList();
    buildCaption(client);
}

// The compact picture always; in the large editions the large one too, which is then the one
// in sight. Returns the one in sight.
PanelPicture *MainWindow::buildPictures(QWidget *client)
{
    const bool large = geometry_.visibleLayout == PanelLayout::Large;
    const Language lang = edition_.language;

    PanelPicture::Art compactArt{PanelLayout::Compact, lang, QSize(348, 650), compactZones(lang), {},
                                 geometry_.gestureZone, kCompactKeyLamp, {}, {}};
    compactPicture_ = new PanelPicture(compactArt, catalogue_, client);
    compactPicture_->setObjectName(QStringLiteral("Picture1"));
    compactPicture_->setGeometry(QRect(QPoint(geometry_.compactLeft, 0), geometry_.compactBoxSize));

    PanelPicture *visible = compactPicture_;
    if (large) {
        PanelPicture::Art largeArt{PanelLayout::Large, lang, geometry_.pictureSize, geometry_.visibleZones,
                                   geometry_.blankKeys, geometry_.standDrawing, geometry_.keyLamp,
                                   edition_.caption, QStringLiteral("V") + edition_.version};
        largePicture_ = new PanelPicture(largeArt, catalogue_, client);
        largePicture_->setObjectName(QStringLiteral("Picture2"));
        largePicture_->setGeometry(QRect(QPoint(geometry_.pictureLeft, 0), geometry_.pictureBoxSize));
        visible = largePicture_;
        compactPicture_->hide();
    }
    return visible;
}

// The key zones, on the picture in sight where it has the key and on the compact one otherwise,
// and the service gesture's zone on the compact picture.
void MainWindow::buildZones(PanelPicture *visible)
{
    const QPoint inVisible = insideBorder(visible);
    const QPoint inCompact = insideBorder(compactPicture_);

    for (int i = 0; i < kZoneCount; ++i) {
        const bool onVisible = !geometry_.visibleZones[i].isEmpty();
        QWidget *parent = onVisible ? visible : compactPicture_;
        const QRect r = onVisible ? geometry_.visibleZones[i] : geometry_.compactOnlyZones[i];
        auto *zone = new KeyZone(i, parent);
        zone->setGeometry(r.translated(onVisible ? inVisible : inCompact));
        connect(zone, &KeyZone::pressed, this, &MainWindow::onZonePressed);
        connect(zone, &KeyZone::released, this, &MainWindow::onZoneReleased);
        zones_[i] = zone;
    }

    serviceGesture_ = new GestureZone(compactPicture_);
    serviceGesture_->setGeometry(geometry_.gestureZone.translated(inCompact));
    connect(serviceGesture_, &GestureZone::mouseDown, this, &MainWindow::onGestureMouseDown);
}

void MainWindow::buildLamps(PanelPicture *visible)
{
    const QPoint inCompact = insideBorder(compactPicture_);

    keyLamp_ = new Lamp(Lamp::Shape::Circle, QColor(255, 255, 0), Qt::transparent, 0, visible);
    keyLamp_->setObjectName(QStringLiteral("Shape4"));
    keyLamp_->setGeometry(geometry_.keyLamp.translated(insideBorder(visible)));

    // Status code lamps: below the visible part of the compact picture, switched but never seen.
    const QColor red(255, 0, 0), blue(0, 0, 255), white(255, 255, 255);
    auto placeLamp = [&](Lamp *lamp, const QString &name, int column) {
        lamp->setObjectName(name);
        lamp->setGeometry(QRect(QPoint(20 + column * 30, geometry_.indicatorTop) + inCompact, QSize(17, 17)));
    };
    for (int i = 0; i < 4; ++i) {
        inputLamps_[i] = new Lamp(Lamp::Shape::Circle, red, white, 2, compactPicture_);
        placeLamp(inputLamps_[i], QStringLiteral("Shape1_%1").arg(i), i);
        imageLamps_[i] = new Lamp(Lamp::Shape::Square, blue, white, 2, compactPicture_);
        placeLamp(imageLamps_[i], QStringLiteral("Shape2_%1").arg(i), 4 + i);
    }
    for (int i = 0; i < 2; ++i) {
        powerLamps_[i] = new Lamp(Lamp::Shape::Circle, red, white, 2, compactPicture_);
        placeLamp(powerLamps_[i], QStringLiteral("Shape3_%1").arg(i), 8 + i);
    }
}

void MainWindow::buildPortList()
{
    portList_ = new QComboBox(compactPicture_);
    portList_->setObjectName(QStringLiteral("Combo1"));
    portList_->hide();
    // Changing the selection is what reopens the port, also when the program changes it.
    connect(portList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            portReopen();
    });
}

// The caption: beyond the right edge, on the window (Chinese) or in the compact picture (English).
void MainWindow::buildCaption(QWidget *client)
{
    if (geometry_.captionOnWindow) {
        captionLabel_ = new QLabel(client);
        captionLabel_->move(geometry_.captionPos);
    } else {
        captionLabel_ = new QLabel(compactPicture_);
        captionLabel_->move(geometry_.captionPos + insideBorder(compactPicture_));
        captionLabel_->setAutoFillBackground(true);
        QPalette p = captionLabel_->palette();
        p.setColor(QPalette::Window, QColor(255, 192, 255));
        captionLabel_->setPalette(p);
        QFont f = captionLabel_->font();
        f.setPointSize(18);
        f.setBold(true);
        captionLabel_->setFont(f);
    }
    captionLabel_->setObjectName(QStringLiteral("Label3"));
    captionLabel_->setText(QStringLiteral("Label3"));
    captionLabel_->resize(300, 32);
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto addItem = [this](QMenu *menu, const QString &name, Text text) {
        QAction *a = menu->addAction(catalogue_(text));
        a->setObjectName(name);
        return a;
    };

    QMenu *c = bar->addMenu(catalogue_(Text::PortMenu));
    c->setObjectName(QStringLiteral("C"));
    connect(c, &QMenu::aboutToShow, this, &MainWindow::describePorts);
    for (int i = 0; i < 4; ++i) {
        QAction *a = c->addAction(catalogue_.portItem(i + 1));
        a->setObjectName(QStringLiteral("CK_%1").arg(i));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i, a] {
            // The check mark follows the port, not the click.
            a->setChecked(false);
            choosePort(i);
        });
        portItems_[i] = a;
    }
    // The devices are named when the menu opens: finding them is a scan of the system's ports,
    // which would hold up the start-up's probe.

    if (!edition_.setupAndHelpMenus)
        return;

    QMenu *setup = bar->addMenu(catalogue_(Text::SetupMenu));
    setup->setObjectName(QStringLiteral("A"));
    QAction *projector = addItem(setup, QStringLiteral("AAA"), Text::ProjectorCodeEntry);
    connect(projector, &QAction::triggered, this, &MainWindow::openProjectorCodes);
    addItem(setup, QStringLiteral("AA"), Text::Rs232CodeEntry)->setVisible(false);
    // Never shown: nothing in the menus leads to the visualizer window.
    QAction *visualizer = addItem(setup, QStringLiteral("AAB"), Text::VisualizerCodeEntry);
    visualizer->setVisible(false);
    connect(visualizer, &QAction::triggered, this, &MainWindow::openVisualizerCodes);
    QAction *audio = addItem(setup, QStringLiteral("AB"), Text::AudioSetupEntry);
    connect(audio, &QAction::triggered, this, &MainWindow::openAudio);
    QAction *backup = addItem(setup, QStringLiteral("AC"), Text::BackupEntry);
    connect(backup, &QAction::triggered, this, &MainWindow::openBackup);

    QMenu *help = bar->addMenu(catalogue_(Text::HelpMenu));
    help->setObjectName(QStringLiteral("B"));
    connect(addItem(help, QStringLiteral("BA"), Text::HelpContentsEntry), &QAction::triggered, this,
            &MainWindow::openHelp);
    connect(addItem(help, QStringLiteral("BB"), Text::AboutEntry), &QAction::triggered, this,
            &MainWindow::openAbout);
}

bool MainWindow::startUp()
{
    // The window stays usable when a step fails; without its data files no port is opened, and
    // the status line and a box say which file is wrong.
    auto stopped = [this](const QString &why) {
        qCWarning(lcConsole) << "start-up stopped:" << why;
        const QString text = catalogue_(Text::StartUpStopped).arg(why);
        showStatus(text);
        showMessage(text);
        return false;
    };
    auto fail = [](const char *what, const QString &file) {
        qCWarning(lcConsole) << "start-up stopped:" << what << file;
        return false;
    };

    helpFile_ = programFile(helpFileName(edition_.language));

    {
        const QSignalBlocker block(portList_);
        portList_->clear();
        for (int i = 1; i <= 4; ++i)
            portList_->addItem(QStringLiteral("COM%1").arg(i));
        portList_->setCurrentIndex(-1);
    }

    // The model's caption is the first item of type.txt.
    const QString typeFile = programFile(QStringLiteral("type.txt"));
    const QString typeName = QDir::toNativeSeparators(typeFile);
    FileRefusal typeRefusal = FileRefusal::None;
    auto type = ItemReader::fromFile(typeFile, &typeRefusal);
    if (!type)
        return stopped(fileRefusalText(catalogue_, typeName, typeRefusal, kTextFileLimit));
    const auto caption = type->next();
    if (!caption)
        return stopped(catalogue_(Text::TypeFileEmpty).arg(typeName));
    captionLabel_->setText(*caption);

    // The zones show the panel picture underneath.
    for (KeyZone *zone : zones_)
        zone->makeTransparent();

    const QString keyFile = programFile(QStringLiteral("code.txt"));
    const QString keyFileName = QDir::toNativeSeparators(keyFile);
    KeyFileFault fault;
    if (!loadKeyCodes(keyFile, keys_, &fault)) {
        if (fault.refusal != FileRefusal::None)
            return stopped(fileRefusalText(catalogue_, keyFileName, fault.refusal, kTextFileLimit));
        if (fault.line > 0)
            return stopped(catalogue_(Text::KeyFileBadEntry).arg(keyFileName).arg(fault.line).arg(fault.entries + 1));
        return stopped(catalogue_(Text::KeyFileTooFew).arg(keyFileName).arg(fault.entries));
    }
    // Each key of the panel is announced by its name in the key file.
    for (KeyZone *zone : zones_)
        zone->setAccessibleName(keys_.keyNames[static_cast<std::size_t>(zone->index())].trimmed());

    // The line settings are fixed by the port (9600,n,8,1, binary, every byte reported). The
    // stored port is opened last: choosing it opens it.
    bool ok = false;
    const QString stored = settings_.read(kSection, kPortKey, QStringLiteral("0"));
    const int index = stored.trimmed().toInt(&ok);
    if (!ok || index < -1 || index > 3)
        return fail("no port numbered", stored);
    portList_->setCurrentIndex(index);
    return true;
}

void MainWindow::choosePort(int index)
{
    if (portList_->currentIndex() == index)
        portReopen();
    else
        portList_->setCurrentIndex(index);
}

void MainWindow::portReopen()
{
    port_.close();
    for (QAction *a : portItems_)
        a->setChecked(false);
    // The window goes on meanwhile: a device server may take seconds to answer.
    openingPort_ = portList_->currentIndex() + 1;
    port_.open(openingPort_);
}

void MainWindow::onPortOpened()
{
    if (openingPort_ == 0)
        return;
    const int index = std::exchange(openingPort_, 0) - 1;
    portItems_[static_cast<std::size_t>(index)]->setChecked(true);
    link_.probe();
}

void MainWindow::onPortOpenFailed(const OpenFailure &failure)
{
    // A device server may turn the connection away after the port opened: that port failed.
    int number = std::exchange(openingPort_, 0);
    for (std::size_t i = 0; number == 0 && i < portItems_.size(); ++i)
        if (portItems_[i]->isChecked())
            number = int(i) + 1;
    if (number == 0)
        return;
    for (QAction *a : portItems_)
        a->setChecked(false);
    link_.abandonWait();
    // Whatever the line said before, nothing goes out now.
    showStatus(catalogue_(Text::NoPortOpenStatus));
    showMessage(catalogue_.portFailure(number) + QStringLiteral("\n\n") + openFailureText(catalogue_, failure, loginName()));
}

void MainWindow::describePorts()
{
    const QList<SerialPort::Choice> choices = port_.describePorts();
    for (int i = 0; i < int(portItems_.size()) && i < choices.size(); ++i) {
        const SerialPort::Choice &choice = choices[i];
        portItems_[std::size_t(i)]->setText(
            portItemText(catalogue_, i + 1, choice.device, choice.description, choice.present));
    }
}

void MainWindow::onLineFlooded()
{
    port_.close();
    for (QAction *a : portItems_)
        a->setChecked(false);
    link_.abandonWait();
    showStatus(catalogue_(Text::NoPortOpenStatus));
    showMessage(catalogue_(Text::LineFlooded));
}

void MainWindow::onPortLost()
{
    for (QAction *a : portItems_)
        a->setChecked(false);
    link_.onLineLost();
}

void MainWindow::showStatus(const QString &text)
{
    statusPanel_->setText(text);
}

void MainWindow::showMessage(const QString &text)
{
    desktop_.message(this, edition_.appTitle, text);
}

BackupTransfer &MainWindow::backup()
{
    return backup_->transfer();
}

QString MainWindow::statusText() const
{
    return statusPanel_->text();
}

void MainWindow::showKeyName(int entry)
{
    // The file may have gone or shrunk since start-up: then the old caption stays.
    if (const auto name = keyName(programFile(QStringLiteral("code.txt")), entry))
        captionLabel_->setText(*name);
}

void MainWindow::onZonePressed(int zone)
{
    // A press waits for the stand's answer; a release does not.
    link_.queueKeyCommand(keys_.keyCodes[zone], keys_.keyPacing[zone], false, kKeyAnswerTicks);
    showKeyName(zone);
    keyLamp_->setLit(true);
}

void MainWindow::onZoneReleased(int zone)
{
    keyLamp_->setLit(false);
    const int e = releaseEntryOf(zone);
    if (e < 0)
        return;
    link_.queueKeyCommand(keys_.keyCodes[e], keys_.keyPacing[e], false);
    showKeyName(e);
}

void MainWindow::showStatusCode(std::uint8_t code)
{
    auto exclusive = [](auto &group, std::size_t lit) {
        for (std::size_t i = 0; i < group.size(); ++i)
            group[i]->setLit(i == lit);
    };
    if (code == 0x01 || code == 0x02)
        exclusive(powerLamps_, code - 0x01u);
    else if (code >= 0x05 && code <= 0x08)
        exclusive(inputLamps_, code - 0x05u);
    else if (code >= 0x09 && code <= 0x0C)
        exclusive(imageLamps_, code - 0x09u);
}

void MainWindow::onGestureMouseDown(Qt::KeyboardModifiers modifiers)
{
    const auto held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held != Qt::ShiftModifier) {
        serviceClickCount_ = 0;
        return;
    }
    if (++serviceClickCount_ < 5)
        return;
    serviceClickCount_ = 0;
    emit serviceWindowRequested();
}

void MainWindow::openModal(QDialog *dialog)
{
    if (!dialog)
        return;
    // Closed when this returns: gone at once, so no reply finds it still open.
    const std::unique_ptr<QDialog> owned(dialog);
    desktop_.openModal(dialog);
}

void MainWindow::openHelp()
{
    // Without a program for the guide nothing would happen at all: say where it is.
    if (!helpFile_.isEmpty() && !desktop_.openDocument(helpFile_))
        showMessage(catalogue_(Text::HelpNotOpened).arg(QDir::toNativeSeparators(helpFile_)));
}

void MainWindow::openAbout()
{
    openModal(new AboutDialog(catalogue_, this));
}

void MainWindow::openAudio()
{
    openModal(new AudioWindow(catalogue_, link_, this));
}

void MainWindow::openProjectorCodes()
{
    openModal(codes_->newProjectorWindow(this));
}

void MainWindow::openVisualizerCodes()
{
    openModal(codes_->newVisualizerWindow(this));
}

void MainWindow::openBackup()
{
    openModal(new BackupWindow(catalogue_, *backup_, desktop_, this));
}

void MainWindow::openService()
{
    openModal(service_->newServiceWindow(this));
}

void MainWindow::storeSettings()
{
    if (settingsStored_)
        return;
    settingsStored_ = true;
    settings_.write(kSection, kPortKey, QString::number(portList_->currentIndex()));
    settings_.write(kSection, kExpandKey, QStringLiteral("False"));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    storeSettings();
    port_.close();
    event->accept();
}

} // namespace stand
