// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/codewindow.h"

#include "core/files/codelibrary.h"
#include "core/files/inireader.h"
#include "core/link/linkengine.h"
#include "core/text/eventtexts.h"
#include "windows/codedesk.h"
#include "windows/keypicture.h"
#include "windows/kit/panelwidgets.h"
#include "windows/kit/windowparts.h"
#include "windows/linkfeedback.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QAbstractItemView>
#include <QStyle>

namespace stand {

namespace {

// New entries with nothing selected, quietly: the selection that follows is what runs the action.
void fillList(QComboBox *combo, const QStringList &entries)
{
    // While the block lasts, clear, addItems and setCurrentIndex(-1) emit no currentIndexChanged.
    // Without it, adding items to the empty box would select item 0 and run the brand or model
    // action too early.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    // The drop-down shows whole names; the closed box keeps its size.
    const QFontMetrics metrics(combo->view()->font());
    int widest = 0;
    for (const QString &e : entries)
        widest = std::max(widest, metrics.horizontalAdvance(e));
    // The padding is the frame on both sides, the scroll bar's width and 16 pixels. For example, a
    // widest name of 120 pixels with a 1-pixel frame and a 16-pixel scroll bar gives 120 + 2 + 16
    // + 16 = 154.
    const int margins = 2 * combo->view()->frameWidth() + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    combo->view()->setMinimumWidth(widest + margins);
}

} // namespace

// Control captions come from captions_, which follows the messages' language only when
// editionCaptions is set and is Chinese otherwise. Messages always use messages_. load() must come
// last because its selections run handlers that reach every control.
CodeWindow::CodeWindow(const CodeWindowConfig &config, const Catalogue &messages, CodeDesk &desk,
                       LinkFeedback &feedback, int zone, const QString &programFolder, QWidget *parent)
    : QDialog(parent), config_(config), messages_(messages),
      captions_(config.editionCaptions ? messages.language() : Language::Chinese), desk_(desk),
      power_(desk.power()), feedback_(feedback), zone_(zone), programFolder_(programFolder)
{
    setObjectName(config_.objectName);
    dressSecondaryWindow(this, captions_(config_.caption),
                         messages.language() == Language::Chinese ? config_.clientChinese : config_.clientEnglish,
                         config_.fixedAndCentred);
    build();
    nameFramesByCaption(this);
    load();
}

CodeWindow::~CodeWindow()
{
    // open_ is cleared here as well as in done(), so a window deleted without closing is never
    // counted as open.
    open_ = false;
}

void CodeWindow::done(int result)
{
    // Clearing open_ before the base closes the dialog stops the desk from filling a hidden window
    // with later replies.
    open_ = false;
    QDialog::done(result);
}

QString CodeWindow::programFile(const QString &name) const
{
    return QDir(programFolder_).filePath(name);
}

// Each control is made in the frame its place names, at that place.
QWidget *CodeWindow::host(const char *name)
{
    // The first place with this name and a non-empty parent string decides the host. The frame
    // must already exist, because findChild gives null for a missing one; this is why frames are
    // made before their controls. Names without a place, or without a parent, go on the window
    // itself.
    for (const auto &p : config_.places)
        if (qstrcmp(p.name, name) == 0 && *p.parent)
            return findChild<QWidget *>(QLatin1String(p.parent));
    return this;
}

bool CodeWindow::hasPlace(const char *name) const
{
    for (const auto &p : config_.places)
        if (qstrcmp(p.name, name) == 0)
            return true;
    return false;
}

void CodeWindow::put(QWidget *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    // Every matching place sets the geometry, so the last match wins. A name with no place keeps
    // its default geometry.
    for (const auto &p : config_.places)
        if (qstrcmp(p.name, name) == 0)
            w->setGeometry(p.rect);
}

QGroupBox *CodeWindow::makeFrame(const char *name, Text caption)
{
    auto *g = new QGroupBox(captions_(caption), host(name));
    put(g, name);
    return g;
}

QLabel *CodeWindow::makeLabel(const char *name, const QString &text)
{
    auto *l = new QLabel(text, host(name));
    put(l, name);
    return l;
}

QRadioButton *CodeWindow::makeRadio(const char *name, Text caption)
{
    auto *r = new QRadioButton(captions_(caption), host(name));
    put(r, name);
    return r;
}

QPushButton *CodeWindow::makeButton(const char *name, Text caption)
{
    auto *b = new QPushButton(captions_(caption), host(name));
    put(b, name);
    // This keeps a focused button from becoming the default one that Enter would click.
    b->setAutoDefault(false);
    return b;
}

QComboBox *CodeWindow::makeList(const char *name)
{
    auto *c = new QComboBox(host(name));
    put(c, name);
    return c;
}

void CodeWindow::groupPair(QAbstractButton *a, QAbstractButton *b)
{
    // A QButtonGroup is exclusive by default, so exactly one of the pair stays checked. The window
    // owns the group.
    auto *g = new QButtonGroup(this);
    g->addButton(a);
    g->addButton(b);
}

// Initial states are set before the events are connected, so setting them runs no handler.
void CodeWindow::build()
{
    buildCodeEntry();
    buildPowerFrames();
    setInitialStates();
    connectEvents();
}

void CodeWindow::buildCodeEntry()
{
    windowFrame_ = makeFrame("codeWindowFrame", config_.frameCaption);
    // Where the config gives no codeFrame place, Label5 is made instead to carry the same caption.
    const bool codeFrame = hasPlace("codeFrame");
    if (codeFrame)
        makeFrame("codeFrame", Text::CodeInputFrame);
    if (config_.pressRelease)
        makeFrame("keyStateFrame", Text::KeyStateFrame);

    customOption_ = makeRadio("Option1", Text::CustomCode);
    brandOption_ = makeRadio("Option2", Text::BrandCode);
    groupPair(customOption_, brandOption_);
    makeLabel("Label6", captions_(Text::BrandLabel));
    brandList_ = makeList("Combo3");
    brandList_->setToolTip(captions_(Text::BrandTip));
    makeLabel("Label7", captions_(Text::ModelLabel));
    modelList_ = makeList("Combo4");

    auto *picture = new KeyPicture(config_, captions_, host("Picture1"));
    put(picture, "Picture1");
    // There are five key zones, numbered 0 to 4, which index zones, pressKeys and releaseKeys.
    // Releasing one runs zoneSelected for that zone.
    for (int i = 0; i < 5; ++i) {
        auto *zone = new KeyZone(i, picture, QStringLiteral("Label14"));
        zone->setGeometry(config_.zones[static_cast<std::size_t>(i)]);
        zone->setCursor(Qt::PointingHandCursor);
        connect(zone, &KeyZone::released, this, &CodeWindow::zoneSelected);
        functionZones_[static_cast<std::size_t>(i)] = zone;
    }

    if (config_.pressRelease) {
        keyStateOptions_[0] = makeRadio("Option5_0", Text::KeyPressed);
        keyStateOptions_[1] = makeRadio("Option5_1", Text::KeyReleased);
        groupPair(keyStateOptions_[0], keyStateOptions_[1]);
        for (QRadioButton *o : keyStateOptions_)
            connect(o, &QRadioButton::clicked, this, [this] { zoneSelected(zone_); });
    }
    if (!codeFrame)
        makeLabel("Label5", captions_(Text::CodeInputFrame));

    hexOption_ = makeRadio("Option3", Text::HexForm);
    asciiOption_ = makeRadio("Option4", Text::AsciiForm);
    groupPair(hexOption_, asciiOption_);
    makeLabel("Label3", captions_(Text::BaudLabel));
    baudList_ = makeList("Combo1");
    makeLabel("Label1", captions_(Text::CodeLabel));
    codeBox_ = new QLineEdit(host("Text1"));
    put(codeBox_, "Text1");
    makeLabel("Label2", captions_(Text::FunctionLabel));
    functionCaption_ = makeLabel("Label15", QString());
    {
        // The function caption is drawn larger and in red.
        QFont big = functionCaption_->font();
        big.setPointSizeF(15.75);
        functionCaption_->setFont(big);
        QPalette p = functionCaption_->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        functionCaption_->setPalette(p);
    }
    writeCodeButton_ = makeButton("Command1", Text::WriteCode);
    deleteCodeButton_ = makeButton("Command2", Text::DeleteCode);
    readCodeButton_ = makeButton("Command3", Text::ReadCode);
}

void CodeWindow::buildPowerFrames()
{
    makeFrame("powerOffFrame", Text::PowerOffFrame);
    makeLabel("Label12", captions_(Text::PowerOffTime));
    powerOffList_ = editableNumberList(1, 10, 1, host("Combo7"));
    put(powerOffList_, "Combo7");
    makeLabel("Label9", captions_(Text::PowerOffMinutes));
    readPowerButton_ = makeButton("Command5", Text::ReadSettings);
    writePowerButton_ = makeButton("Command6", Text::WriteSettings);

    QGroupBox *powerOn = makeFrame("powerOnFrame", Text::PowerOnFrame);
    // The power-on frame's top depends on the language, overriding the y coordinate of its place.
    powerOn->move(powerOn->x(), messages_.language() == Language::Chinese ? config_.powerOnTopChinese
                                                                            : config_.powerOnTopEnglish);
    functionUseCheck_ = new QCheckBox(captions_(Text::PowerOnUse), host("Check1"));
    put(functionUseCheck_, "Check1");
    rs232Option_ = makeRadio("Option6", Text::PowerOnRs232);
    infraredOption_ = makeRadio("Option7", Text::PowerOnInfrared);
    groupPair(rs232Option_, infraredOption_);
    irLearningButton_ = makeButton("Command7", Text::IrLearning);
    makeLabel("Label10", captions_(Text::PowerOnDelay));
    powerDelayList_ = editableNumberList(10, 60, 5, host("Combo5"));
    put(powerDelayList_, "Combo5");
    makeLabel("Label11", captions_(Text::PowerOnCount));
    powerCountList_ = editableNumberList(1, 10, 1, host("Combo6"));
    put(powerCountList_, "Combo6");
    makeLabel("Label8", captions_(Text::PowerOnTimes));
    powerDelayBox_ = new QLineEdit(captions_(Text::DelayPreset), host("Text7"));
    put(powerDelayBox_, "Text7");
    powerCountBox_ = new QLineEdit(captions_(Text::CountPreset), host("Text8"));
    put(powerCountBox_, "Text8");
    powerOffBox_ = new QLineEdit(captions_(Text::MinutesBox), host("Text2"));
    put(powerOffBox_, "Text2");
}

void CodeWindow::setInitialStates()
{
    brandOption_->setChecked(true);
    hexOption_->setChecked(true);
    // The window starts in brand mode, where library codes are hex, so ASCII and the baud list are
    // locked.
    asciiOption_->setEnabled(false);
    baudList_->setEnabled(false);
    if (config_.pressRelease)
        keyStateOptions_[0]->setChecked(true);
    rs232Option_->setChecked(true);
    // The delay and count lists start with nothing chosen and show a caption as their edit text.
    for (QComboBox *c : {powerDelayList_, powerCountList_}) {
        c->setCurrentIndex(-1);
        c->setEditText(captions_(c == powerDelayList_ ? Text::DelayBox : Text::CountBox));
    }
}

// A list's selection set by the program runs the same action as a click.
void CodeWindow::connectEvents()
{
    // The index guards skip -1, the value a combo reports when nothing is selected, so no action
    // runs on an empty selection and baudIndex_ never becomes -1.
    connect(brandList_, &QComboBox::currentIndexChanged, this, [this](int i) { if (i >= 0) brandSelected(); });
    connect(modelList_, &QComboBox::currentIndexChanged, this, [this](int i) { if (i >= 0) modelSelected(); });
    connect(baudList_, &QComboBox::currentIndexChanged, this, [this](int i) { if (i >= 0) baudIndex_ = i; });
    connect(customOption_, &QRadioButton::clicked, this, &CodeWindow::customMode);
    connect(brandOption_, &QRadioButton::clicked, this, &CodeWindow::brandMode);
    connect(writeCodeButton_, &QPushButton::clicked, this, &CodeWindow::writeCode);
    connect(deleteCodeButton_, &QPushButton::clicked, this, &CodeWindow::deleteCode);
    connect(readCodeButton_, &QPushButton::clicked, this, &CodeWindow::readCode);
    connect(readPowerButton_, &QPushButton::clicked, this, &CodeWindow::readPower);
    connect(writePowerButton_, &QPushButton::clicked, this, &CodeWindow::writePower);
    connect(irLearningButton_, &QPushButton::clicked, this, &CodeWindow::irLearning);
    connect(functionUseCheck_, &QCheckBox::clicked, this, &CodeWindow::functionUseClicked);
    connect(rs232Option_, &QRadioButton::clicked, this, &CodeWindow::rs232Clicked);
    connect(infraredOption_, &QRadioButton::clicked, this, &CodeWindow::infraredClicked);
}

void CodeWindow::load()
{
    // The baud list is filled after the events are connected, so the first addItem selects item 0
    // and already sets baudIndex_ to 0.
    for (int i = 0; i < kBaudRateCount; ++i)
        baudList_->addItem(captions_.baudListText(i));
    baudList_->setCurrentIndex(0);
    codeBox_->setEnabled(false);
    // Each key of the picture is announced by its function, as the name file calls it.
    for (KeyZone *zone : functionZones_) {
        zone->makeTransparent();
        zone->setAccessibleName(readFunctionName(programFile(config_.nameFile), zone->index()).value_or(QString()));
    }

    // Selecting brand 0 starts a chain: brandSelected fills the models, selecting model 0 runs
    // modelSelected, and that runs zoneSelected for the opening zone, which sets the caption and
    // the code box.
    fillList(brandList_, listBrands(programFile(config_.libraryFolder)));
    // An empty library still shows the chosen function; the code box stays empty.
    if (brandList_->count() > 0)
        brandList_->setCurrentIndex(0);
    else
        brandSelected();

    powerOffList_->setCurrentIndex(1);
    // open_ is set last, so no reply reaches the window while it is still loading.
    open_ = true;
}

bool CodeWindow::brandModeOn() const
{
    return brandOption_->isChecked();
}

bool CodeWindow::released() const
{
    return config_.pressRelease && keyStateOptions_[1]->isChecked();
}

CodeForm CodeWindow::form() const
{
    return hexOption_->isChecked() ? CodeForm::Hex : CodeForm::Ascii;
}

std::uint8_t CodeWindow::slotNumber() const
{
    // The slot is the zone plus the base for the key state; for example, zone 2 with a base of 10
    // gives slot 12. The sum is cast to a byte, so a sum above 255 wraps around.
    return static_cast<std::uint8_t>(zone_ + (released() ? config_.releaseSlotBase : config_.pressSlotBase));
}

QString CodeWindow::modelFile() const
{
    return libraryModelFile(programFile(config_.libraryFolder), brandList_->currentText(), modelList_->currentText());
}

void CodeWindow::brandSelected()
{
    // Selecting model 0 runs modelSelected through the connected signal; with no models it is
    // called directly.
    fillList(modelList_, listModels(programFile(config_.libraryFolder), brandList_->currentText()));
    if (modelList_->count() > 0)
        modelList_->setCurrentIndex(0);
    else
        modelSelected(); // no model: the baud rate stays, the function is still shown
}

void CodeWindow::modelSelected()
{
    // A rate the table does not know leaves the list as it is.
    if (const auto baud = baudIndexOf(readIniString(kModelSection, kBaudRateKey, modelFile())))
        baudList_->setCurrentIndex(*baud);
    zoneSelected(zone_);
}

void CodeWindow::zoneSelected(int zone)
{
    zone_ = zone;
    // The signal is emitted on every call, including the ones from loading and model changes, so
    // the remembered zone always matches the one shown.
    emit zoneChosen(zone);
    const QString name = readFunctionName(programFile(config_.nameFile), zone).value_or(QString());
    functionCaption_->setText(config_.pressRelease ? captions_.keyStateCaption(name, released()) : name);

    // A null key means the zone has no library entry for this key state.
    const auto &keys = released() ? config_.releaseKeys : config_.pressKeys;
    const char *key = keys[static_cast<std::size_t>(zone)];
    // A library key in brand mode loads the code. A missing key with zoneSetsEntry opens the box
    // for typing. Any other case, such as a key in custom mode, leaves the box as it is.
    if (key && brandModeOn()) {
        codeBox_->setText(readIniString(kModelSection, QLatin1String(key), modelFile()));
        if (config_.zoneSetsEntry) {
            codeBox_->setEnabled(false);
            asciiOption_->setEnabled(false);
        }
        // Library codes are hex texts: written in ASCII form they would send their digits.
        hexOption_->setChecked(true);
    } else if (!key && config_.zoneSetsEntry) {
        codeBox_->clear();
        codeBox_->setEnabled(true);
        asciiOption_->setEnabled(true);
    }
}

void CodeWindow::customMode()
{
    brandList_->setEnabled(false);
    modelList_->setEnabled(false);
    baudList_->setEnabled(true);
    asciiOption_->setEnabled(true);
    // customClearsCode decides whether the code a library filled stays in the box for editing.
    if (config_.customClearsCode)
        codeBox_->clear();
    codeBox_->setEnabled(true);
}

void CodeWindow::brandMode()
{
    brandList_->setEnabled(true);
    modelList_->setEnabled(true);
    baudList_->setEnabled(false);
    hexOption_->setChecked(true);
    asciiOption_->setEnabled(false);
    codeBox_->setEnabled(false);
    // Going back to brand mode reads the model's baud rate and the current zone's code again.
    modelSelected();
}

void CodeWindow::message(Text text)
{
    feedback_.showMessage(messages_(text));
}

// Nothing left for the stand: the status line says why, and the code box keeps what was typed.
bool CodeWindow::sent(SendOutcome outcome)
{
    // Only NoPort changes the status line; a busy or other unsent outcome gives false without a
    // status.
    if (outcome == SendOutcome::NoPort)
        feedback_.showStatus(messages_(Text::NotConnectedStatus));
    return outcome == SendOutcome::Sent;
}

void CodeWindow::writeCode()
{
    const WriteResult r = desk_.writeSlot(slotNumber(), static_cast<std::uint8_t>(baudIndex_), codeBox_->text(), form(),
                                          functionCaption_->text());
    // When the link is busy, the window is left untouched, so the typed code stays for another
    // try.
    if (r.outcome == SendOutcome::Busy)
        return;
    // The box takes the text the write returns, whether it was sent or rejected with a fault.
    codeBox_->setText(r.boxText);
    if (r.fault)
        message(codeFaultText(*r.fault));
    // The result is not used here; the call is made only for the not-connected status.
    sent(r.outcome);
}

// The box is emptied for the answer only once the request is on its way.
void CodeWindow::readCode()
{
    if (sent(desk_.readSlot(slotNumber())))
        codeBox_->clear();
}

void CodeWindow::deleteCode()
{
    if (sent(desk_.deleteSlot(slotNumber(), functionCaption_->text())))
        codeBox_->clear();
}

void CodeWindow::showCodeReply(const CodeReply &reply)
{
    // Setting the baud index goes through the connection, which updates baudIndex_. The code is
    // then formatted in the form this window currently has selected.
    baudList_->setCurrentIndex(reply.baudIndex);
    codeBox_->clear();
    codeBox_->setText(formatCodeText(reply.code, int(reply.code.size()), form()));
}

void CodeWindow::writePower()
{
    // A list with nothing chosen passes -1 as its index.
    const PowerControls controls{functionUseCheck_->isChecked(), infraredOption_->isChecked(),
                                 powerDelayList_->currentIndex(), powerCountList_->currentIndex(),
                                 powerOffList_->currentIndex()};
    // The send delay and count boxes are checked only where the user can reach them: a box out
    // of sight, or one the stand's own record filled, never stops a write.
    if (!reachable(powerDelayBox_) || !reachable(powerCountBox_)) {
        // This write sends the list choices alone, with no box texts to check.
        power_.requestWrite(controls, config_.powerWait);
        return;
    }
    const auto r =
        power_.requestWrite(powerDelayBox_->text(), powerCountBox_->text(), controls, config_.powerWait);
    // The boxes show the texts as the check returned them, whether or not a fault was found.
    powerDelayBox_->setText(r.check.delayText);
    powerCountBox_->setText(r.check.countText);
    if (r.check.fault)
        message(powerFaultText(*r.check.fault));
}

bool CodeWindow::reachable(const QWidget *w) const
{
    // A control is reachable only when it is visible and its whole rectangle, mapped into window
    // coordinates, lies inside the window's rect; a control that is partly outside fails.
    return w->isVisibleTo(this) && rect().contains(QRect(w->mapTo(this, QPoint(0, 0)), w->size()));
}

void CodeWindow::readPower()
{
    power_.requestRead(config_.powerWait);
}

void CodeWindow::irLearning()
{
    power_.startIrLearning();
}

void CodeWindow::functionUseClicked()
{
    // The delay and count lists can be used only while the power-on function is checked.
    powerDelayList_->setEnabled(functionUseCheck_->isChecked());
    powerCountList_->setEnabled(functionUseCheck_->isChecked());
}

void CodeWindow::rs232Clicked()
{
    irLearningButton_->setEnabled(false);
}

void CodeWindow::infraredClicked()
{
    irLearningButton_->setEnabled(true);
}

void CodeWindow::fillPowerSettings(const PowerValues &v)
{
    // Setting a control from here runs its click, as the user's click would.
    functionUseCheck_->setChecked(v.inputCodeUsed());
    // setChecked does not emit clicked, so the click handlers are run directly to update which
    // controls are enabled.
    functionUseClicked();
    if (v.infrared()) {
        infraredOption_->setChecked(true);
        infraredClicked();
    } else {
        rs232Option_->setChecked(true);
        rs232Clicked();
    }
    powerDelayBox_->setText(QString::number(v.delay));
    powerCountBox_->setText(QString::number(v.count));
    powerOffBox_->setText(QString::number(v.minutes));

    // A list position the record gives no value for is left as it is, and the list keeps its
    // current choice.
    const PowerFill fill = powerFillOf(v, powerDelayList_->count(), powerCountList_->count(), powerOffList_->count());
    for (const auto &[combo, position] :
         {std::pair{powerDelayList_, fill.delayPosition}, std::pair{powerCountList_, fill.countPosition}})
        if (position)
            combo->setCurrentIndex(*position);
    // The power-off list is in sight: it never shows a delay that is not the stand's.
    const int minutes = fill.minutesPosition.value_or(-1);
    // -1 clears the power-off selection, and the message names the stand's minutes that have no
    // place in the list.
    powerOffList_->setCurrentIndex(minutes);
    if (minutes < 0)
        feedback_.showMessage(messages_(Text::PowerOffNotInList).arg(v.minutes));
}

} // namespace stand
