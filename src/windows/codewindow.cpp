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
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    // The drop-down shows whole names; the closed box keeps its size.
    const QFontMetrics metrics(combo->view()->font());
    int widest = 0;
    for (const QString &e : entries)
        widest = std::max(widest, metrics.horizontalAdvance(e));
    const int margins = 2 * combo->view()->frameWidth() + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    combo->view()->setMinimumWidth(widest + margins);
}

} // namespace

CodeWindow::CodeWindow(const CodeWindowConfig &config, const Catalogue &messages, CodeDesk &desk,
                       LinkFeedback &feedback, int zone, const QString &programFolder, QWidget *parent)
    : QDialog(parent), config_(config), messages_(messages),
      captions_(config.editionCaptions ? messages.language() : Language::Chinese), desk_(desk),
      power_(desk.power()), feedback_(feedback), funcIndex_(zone), programFolder_(programFolder)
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
    FormOn = false;
}

void CodeWindow::done(int result)
{
    FormOn = false;
    QDialog::done(result);
}

QString CodeWindow::programFile(const QString &name) const
{
    return QDir(programFolder_).filePath(name);
}

void CodeWindow::build()
{
    // Each control is made in the frame its place names, at that place.
    auto host = [this](const char *name) -> QWidget * {
        for (const auto &p : config_.places)
            if (qstrcmp(p.name, name) == 0 && *p.parent)
                return findChild<QWidget *>(QLatin1String(p.parent));
        return this;
    };
    auto has = [this](const char *name) {
        for (const auto &p : config_.places)
            if (qstrcmp(p.name, name) == 0)
                return true;
        return false;
    };
    auto put = [this](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        for (const auto &p : config_.places)
            if (qstrcmp(p.name, name) == 0)
                w->setGeometry(p.rect);
    };
    auto frame = [&](const char *name, Text caption) {
        auto *g = new QGroupBox(captions_(caption), host(name));
        put(g, name);
        return g;
    };
    auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, host(name));
        put(l, name);
        return l;
    };
    auto radio = [&](const char *name, Text caption) {
        auto *r = new QRadioButton(captions_(caption), host(name));
        put(r, name);
        return r;
    };
    auto button = [&](const char *name, Text caption) {
        auto *b = new QPushButton(captions_(caption), host(name));
        put(b, name);
        b->setAutoDefault(false);
        return b;
    };
    auto list = [&](const char *name) {
        auto *c = new QComboBox(host(name));
        put(c, name);
        return c;
    };
    auto group = [this](QAbstractButton *a, QAbstractButton *b) {
        auto *g = new QButtonGroup(this);
        g->addButton(a);
        g->addButton(b);
    };

    windowFrame_ = frame("codeWindowFrame", config_.frameCaption);
    const bool codeFrame = has("codeFrame");
    if (codeFrame)
        frame("codeFrame", Text::CodeInputFrame);
    if (config_.pressRelease)
        frame("keyStateFrame", Text::KeyStateFrame);

    option1_ = radio("Option1", Text::CustomCode);
    option2_ = radio("Option2", Text::BrandCode);
    group(option1_, option2_);
    label("Label6", captions_(Text::BrandLabel));
    combo3_ = list("Combo3");
    combo3_->setToolTip(captions_(Text::BrandTip));
    label("Label7", captions_(Text::ModelLabel));
    combo4_ = list("Combo4");

    auto *picture = new KeyPicture(config_, captions_, host("Picture1"));
    put(picture, "Picture1");
    for (int i = 0; i < 5; ++i) {
        auto *zone = new KeyZone(i, picture, QStringLiteral("Label14"));
        zone->setGeometry(config_.zones[static_cast<std::size_t>(i)]);
        zone->setCursor(Qt::PointingHandCursor);
        connect(zone, &KeyZone::released, this, &CodeWindow::zoneSelected);
        label14_[static_cast<std::size_t>(i)] = zone;
    }

    if (config_.pressRelease) {
        option5_[0] = radio("Option5_0", Text::KeyPressed);
        option5_[1] = radio("Option5_1", Text::KeyReleased);
        group(option5_[0], option5_[1]);
        for (QRadioButton *o : option5_)
            connect(o, &QRadioButton::clicked, this, [this] { zoneSelected(funcIndex_); });
    }
    if (!codeFrame)
        label("Label5", captions_(Text::CodeInputFrame));

    option3_ = radio("Option3", Text::HexForm);
    option4_ = radio("Option4", Text::AsciiForm);
    group(option3_, option4_);
    label("Label3", captions_(Text::BaudLabel));
    combo1_ = list("Combo1");
    label("Label1", captions_(Text::CodeLabel));
    text1_ = new QLineEdit(host("Text1"));
    put(text1_, "Text1");
    label("Label2", captions_(Text::FunctionLabel));
    label15_ = label("Label15", QString());
    {
        QFont big = label15_->font();
        big.setPointSizeF(15.75);
        label15_->setFont(big);
        QPalette p = label15_->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        label15_->setPalette(p);
    }
    command1_ = button("Command1", Text::WriteCode);
    command2_ = button("Command2", Text::DeleteCode);
    command3_ = button("Command3", Text::ReadCode);

    // Power frames
    frame("powerOffFrame", Text::PowerOffFrame);
    label("Label12", captions_(Text::PowerOffTime));
    combo7_ = editableNumberList(1, 10, 1, host("Combo7"));
    put(combo7_, "Combo7");
    label("Label9", captions_(Text::PowerOffMinutes));
    command5_ = button("Command5", Text::ReadSettings);
    command6_ = button("Command6", Text::WriteSettings);

    QGroupBox *powerOn = frame("powerOnFrame", Text::PowerOnFrame);
    powerOn->move(powerOn->x(), messages_.language() == Language::Chinese ? config_.powerOnTopChinese
                                                                            : config_.powerOnTopEnglish);
    check1_ = new QCheckBox(captions_(Text::PowerOnUse), host("Check1"));
    put(check1_, "Check1");
    option6_ = radio("Option6", Text::PowerOnRs232);
    option7_ = radio("Option7", Text::PowerOnInfrared);
    group(option6_, option7_);
    command7_ = button("Command7", Text::IrLearning);
    label("Label10", captions_(Text::PowerOnDelay));
    combo5_ = editableNumberList(10, 60, 5, host("Combo5"));
    put(combo5_, "Combo5");
    label("Label11", captions_(Text::PowerOnCount));
    combo6_ = editableNumberList(1, 10, 1, host("Combo6"));
    put(combo6_, "Combo6");
    label("Label8", captions_(Text::PowerOnTimes));
    text7_ = new QLineEdit(captions_(Text::DelayPreset), host("Text7"));
    put(text7_, "Text7");
    text8_ = new QLineEdit(captions_(Text::CountPreset), host("Text8"));
    put(text8_, "Text8");
    text2_ = new QLineEdit(captions_(Text::MinutesBox), host("Text2"));
    put(text2_, "Text2");

    // Initial states
    option2_->setChecked(true);
    option3_->setChecked(true);
    option4_->setEnabled(false);
    combo1_->setEnabled(false);
    if (config_.pressRelease)
        option5_[0]->setChecked(true);
    option6_->setChecked(true);
    for (QComboBox *c : {combo5_, combo6_}) {
        c->setCurrentIndex(-1);
        c->setEditText(captions_(c == combo5_ ? Text::DelayBox : Text::CountBox));
    }

    // Events. A list's selection set by the program runs the same action as a click.
    connect(combo3_, &QComboBox::currentIndexChanged, this, [this](int i) { if (i >= 0) brandSelected(); });
    connect(combo4_, &QComboBox::currentIndexChanged, this, [this](int i) { if (i >= 0) modelSelected(); });
    connect(combo1_, &QComboBox::currentIndexChanged, this, [this](int i) { if (i >= 0) baudIndex_ = i; });
    connect(option1_, &QRadioButton::clicked, this, &CodeWindow::customMode);
    connect(option2_, &QRadioButton::clicked, this, &CodeWindow::brandMode);
    connect(command1_, &QPushButton::clicked, this, &CodeWindow::writeCode);
    connect(command2_, &QPushButton::clicked, this, &CodeWindow::deleteCode);
    connect(command3_, &QPushButton::clicked, this, &CodeWindow::readCode);
    connect(command5_, &QPushButton::clicked, this, &CodeWindow::readPower);
    connect(command6_, &QPushButton::clicked, this, &CodeWindow::writePower);
    connect(command7_, &QPushButton::clicked, this, &CodeWindow::irLearning);
    connect(check1_, &QCheckBox::clicked, this, &CodeWindow::functionUseClicked);
    connect(option6_, &QRadioButton::clicked, this, &CodeWindow::rs232Clicked);
    connect(option7_, &QRadioButton::clicked, this, &CodeWindow::infraredClicked);
}

void CodeWindow::load()
{
    for (int i = 0; i < kBaudRateCount; ++i)
        combo1_->addItem(captions_.baudListText(i));
    combo1_->setCurrentIndex(0);
    text1_->setEnabled(false);
    // Each key of the picture is announced by its function, as the name file calls it.
    for (KeyZone *zone : label14_) {
        zone->makeTransparent();
        zone->setAccessibleName(ReadFunctionName(programFile(config_.nameFile), zone->index()).value_or(QString()));
    }

    fillList(combo3_, ListBrands(programFile(config_.libraryFolder)));
    // An empty library still shows the chosen function; the code box stays empty.
    if (combo3_->count() > 0)
        combo3_->setCurrentIndex(0);
    else
        brandSelected();

    combo7_->setCurrentIndex(1);
    FormOn = true;
}

bool CodeWindow::brandModeOn() const
{
    return option2_->isChecked();
}

bool CodeWindow::released() const
{
    return config_.pressRelease && option5_[1]->isChecked();
}

CodeForm CodeWindow::form() const
{
    return option3_->isChecked() ? CodeForm::Hex : CodeForm::Ascii;
}

std::uint8_t CodeWindow::slotNumber() const
{
    return static_cast<std::uint8_t>(funcIndex_ + (released() ? config_.releaseSlotBase : config_.pressSlotBase));
}

QString CodeWindow::modelFile() const
{
    return ModelFile(programFile(config_.libraryFolder), combo3_->currentText(), combo4_->currentText());
}

void CodeWindow::brandSelected()
{
    fillList(combo4_, ListModels(programFile(config_.libraryFolder), combo3_->currentText()));
    if (combo4_->count() > 0)
        combo4_->setCurrentIndex(0);
    else
        modelSelected(); // no model: the baud rate stays, the function is still shown
}

void CodeWindow::modelSelected()
{
    // A rate the table does not know leaves the list as it is.
    if (const auto baud = BaudIndexOf(ReadIniString(kModelSection, kBaudRateKey, modelFile())))
        combo1_->setCurrentIndex(*baud);
    zoneSelected(funcIndex_);
}

void CodeWindow::zoneSelected(int zone)
{
    funcIndex_ = zone;
    emit zoneChosen(zone);
    const QString name = ReadFunctionName(programFile(config_.nameFile), zone).value_or(QString());
    label15_->setText(config_.pressRelease ? captions_.keyStateCaption(name, released()) : name);

    const auto &keys = released() ? config_.releaseKeys : config_.pressKeys;
    const char *key = keys[static_cast<std::size_t>(zone)];
    if (key && brandModeOn()) {
        text1_->setText(ReadIniString(kModelSection, QLatin1String(key), modelFile()));
        if (config_.zoneSetsEntry) {
            text1_->setEnabled(false);
            option4_->setEnabled(false);
        }
        // Library codes are hex texts: written in ASCII form they would send their digits.
        option3_->setChecked(true);
    } else if (!key && config_.zoneSetsEntry) {
        text1_->clear();
        text1_->setEnabled(true);
        option4_->setEnabled(true);
    }
}

void CodeWindow::customMode()
{
    combo3_->setEnabled(false);
    combo4_->setEnabled(false);
    combo1_->setEnabled(true);
    option4_->setEnabled(true);
    if (config_.customClearsCode)
        text1_->clear();
    text1_->setEnabled(true);
}

void CodeWindow::brandMode()
{
    combo3_->setEnabled(true);
    combo4_->setEnabled(true);
    combo1_->setEnabled(false);
    option3_->setChecked(true);
    option4_->setEnabled(false);
    text1_->setEnabled(false);
    modelSelected();
}

void CodeWindow::message(Text text)
{
    feedback_.ShowMessage(messages_(text));
}

// Nothing left for the stand: the status line says why, and the code box keeps what was typed.
bool CodeWindow::sent(SendOutcome outcome)
{
    if (outcome == SendOutcome::NoPort)
        feedback_.ShowStatus(messages_(Text::NotConnectedStatus));
    return outcome == SendOutcome::Sent;
}

void CodeWindow::writeCode()
{
    const WriteResult r = desk_.writeSlot(slotNumber(), static_cast<std::uint8_t>(baudIndex_), text1_->text(), form(),
                                          label15_->text());
    if (r.outcome == SendOutcome::Busy)
        return;
    text1_->setText(r.boxText);
    if (r.fault)
        message(codeFaultText(*r.fault));
    sent(r.outcome);
}

// The box is emptied for the answer only once the request is on its way.
void CodeWindow::readCode()
{
    if (sent(desk_.readSlot(slotNumber())))
        text1_->clear();
}

void CodeWindow::deleteCode()
{
    if (sent(desk_.deleteSlot(slotNumber(), label15_->text())))
        text1_->clear();
}

void CodeWindow::showCodeReply(const CodeReply &reply)
{
    combo1_->setCurrentIndex(reply.baudIndex);
    text1_->clear();
    text1_->setText(FormatCodeText(reply.code, int(reply.code.size()), form()));
}

void CodeWindow::writePower()
{
    const PowerControls controls{check1_->isChecked(), option7_->isChecked(), combo5_->currentIndex(),
                                 combo6_->currentIndex(), combo7_->currentIndex()};
    // The send delay and count boxes are checked only where the user can reach them: a box out
    // of sight, or one the stand's own record filled, never stops a write.
    if (!reachable(text7_) || !reachable(text8_)) {
        power_.WritePowerSettings(controls, config_.powerWait);
        return;
    }
    const auto r = power_.WritePowerSettings(text7_->text(), text8_->text(), controls, config_.powerWait);
    text7_->setText(r.check.delayText);
    text8_->setText(r.check.countText);
    if (r.check.fault)
        message(powerFaultText(*r.check.fault));
}

bool CodeWindow::reachable(const QWidget *w) const
{
    return w->isVisibleTo(this) && rect().contains(QRect(w->mapTo(this, QPoint(0, 0)), w->size()));
}

void CodeWindow::readPower()
{
    power_.ReadPowerSettings(config_.powerWait);
}

void CodeWindow::irLearning()
{
    power_.StartIrLearning();
}

void CodeWindow::functionUseClicked()
{
    combo5_->setEnabled(check1_->isChecked());
    combo6_->setEnabled(check1_->isChecked());
}

void CodeWindow::rs232Clicked()
{
    command7_->setEnabled(false);
}

void CodeWindow::infraredClicked()
{
    command7_->setEnabled(true);
}

void CodeWindow::fillPowerSettings(const PowerValues &v)
{
    // Setting a control from here runs its click, as the user's click would.
    check1_->setChecked(v.inputCodeUsed());
    functionUseClicked();
    if (v.infrared()) {
        option7_->setChecked(true);
        infraredClicked();
    } else {
        option6_->setChecked(true);
        rs232Clicked();
    }
    text7_->setText(QString::number(v.delay));
    text8_->setText(QString::number(v.count));
    text2_->setText(QString::number(v.minutes));

    const PowerFill fill = powerFillOf(v, combo5_->count(), combo6_->count(), combo7_->count());
    for (const auto &[combo, position] : {std::pair{combo5_, fill.delayPosition}, std::pair{combo6_, fill.countPosition}})
        if (position)
            combo->setCurrentIndex(*position);
    // The power-off list is in sight: it never shows a delay that is not the stand's.
    const int minutes = fill.minutesPosition.value_or(-1);
    combo7_->setCurrentIndex(minutes);
    if (minutes < 0)
        feedback_.ShowMessage(messages_(Text::PowerOffNotInList).arg(v.minutes));
}

} // namespace stand
