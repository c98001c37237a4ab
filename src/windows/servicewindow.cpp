// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/servicewindow.h"

#include "core/files/numbertext.h"
#include "core/text/catalogue.h"
#include "platform/settingsstore.h"
#include "windows/kit/windowparts.h"
#include "windows/linkfeedback.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <utility>

namespace stand {

namespace {
const QString kSection = QStringLiteral("Settings");
const QString kRememberedKey = QStringLiteral("oldrec");
constexpr int kDefaultLevel = 7; // level "8"
}

ServiceWindow::ServiceWindow(const Catalogue &catalogue, ServiceRequests &requests, SettingsStore &settings,
                             LinkFeedback &feedback, QWidget *parent)
    : QDialog(parent), catalogue_(catalogue), requests_(requests), settings_(settings), feedback_(feedback)
{
    setObjectName(QStringLiteral("Form7"));
    dressSecondaryWindow(this, catalogue_(Text::ServiceCaption), QSize(340, 206), true);

    auto *serialFrame = new QGroupBox(catalogue_(Text::ServiceSerialFrame), this);
    serialFrame->setObjectName(QStringLiteral("Frame1"));
    serialFrame->setGeometry(10, 8, 320, 110);
    auto *serialLabel = new QLabel(catalogue_(Text::ServiceSerialLabel), serialFrame);
    serialLabel->setObjectName(QStringLiteral("Label1"));
    serialLabel->setGeometry(12, 30, 92, 20);
    serialBox_ = new QLineEdit(serialFrame);
    serialBox_->setObjectName(QStringLiteral("Text1"));
    serialBox_->setGeometry(106, 26, 150, 26);
    // Every button is built with auto-default off, so Enter in the serial box never clicks a
    // button of its own accord.
    auto button = [this](QWidget *parent, const char *name, Text caption, QRect r) {
        auto *b = new QPushButton(catalogue_(caption), parent);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setGeometry(r);
        return b;
    };
    auto *plus = button(serialFrame, "Command4", Text::ServicePlus, QRect(262, 22, 26, 17));
    auto *minus = button(serialFrame, "Command5", Text::ServiceMinus, QRect(262, 40, 26, 17));
    // The English window has the read button on the left.
    const bool readLeft = catalogue_.language() == Language::English;
    const QRect left(30, 68, 120, 30), right(170, 68, 120, 30);
    // English puts read at x=30 and write at x=170; every other language swaps the two rectangles.
    auto *write = button(serialFrame, "Command1", Text::ServiceWriteSerial, readLeft ? right : left);
    auto *read = button(serialFrame, "Command2", Text::ServiceReadSerial, readLeft ? left : right);

    auto *sensorFrame = new QGroupBox(catalogue_(Text::ServiceSensorFrame), this);
    sensorFrame->setObjectName(QStringLiteral("Frame2"));
    sensorFrame->setGeometry(10, 124, 320, 72);
    auto *levelLabel = new QLabel(catalogue_(Text::ServiceLevelLabel), sensorFrame);
    levelLabel->setObjectName(QStringLiteral("Label2"));
    levelLabel->setGeometry(12, 32, 50, 20);
    // The list offers levels 1 to kLevels in steps of 1; setLevel sends the current index, not the
    // number shown, so index 7 is level 8.
    levelList_ = editableNumberList(1, ServiceRequests::kLevels, 1, sensorFrame);
    levelList_->setObjectName(QStringLiteral("Combo1"));
    levelList_->setGeometry(64, 28, 64, 24);
    auto *readLevel = button(sensorFrame, "Command6", Text::ServiceReadLevel, QRect(146, 26, 76, 28));
    auto *setLevel = button(sensorFrame, "Command7", Text::ServiceSetLevel, QRect(232, 26, 76, 28));

    // Below the client area, out of sight. It takes no keyboard focus: a stray Enter or Space
    // must not initialise the card.
    auto *ic = button(this, "Command3", Text::ServiceIcCard, QRect(10, 230, 120, 30));
    ic->setFocusPolicy(Qt::NoFocus);

    connect(write, &QPushButton::clicked, this, &ServiceWindow::writeSerial);
    connect(read, &QPushButton::clicked, this, &ServiceWindow::readSerial);
    connect(plus, &QPushButton::clicked, this, [this] { step(1); });
    connect(minus, &QPushButton::clicked, this, [this] { step(-1); });
    connect(readLevel, &QPushButton::clicked, this, &ServiceWindow::readLevel);
    connect(setLevel, &QPushButton::clicked, this, &ServiceWindow::setLevel);
    connect(ic, &QPushButton::clicked, this, &ServiceWindow::icCard);

    // open_ is set only after load, so replies that arrive while the window is being built are not
    // shown in it.
    nameFramesByCaption(this);
    load();
    serialBox_->setFocus();
    open_ = true;
}

ServiceWindow::~ServiceWindow()
{
    // unload runs from both done and the destructor; the unloaded_ guard makes sure the settings
    // are written once.
    unload();
}

void ServiceWindow::done(int result)
{
    unload();
    QDialog::done(result);
}

void ServiceWindow::load()
{
    levelList_->setCurrentIndex(kDefaultLevel);
    // A missing entry reads as "0". Any text that wholeNumber refuses leaves rememberedNumber_ at
    // 0, and that 0 is written back on unload.
    const auto stored = wholeNumber(settings_.read(kSection, kRememberedKey, QStringLiteral("0")));
    if (!stored)
        return; // the box stays empty, the remembered number 0
    rememberedNumber_ = *stored;
    serialBox_->setText(QString::number(rememberedNumber_));
}

void ServiceWindow::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    open_ = false;
    // The remembered number is stored, not the box text, so a number typed but never confirmed is
    // not kept.
    settings_.write(kSection, kRememberedKey, QString::number(rememberedNumber_));
}

void ServiceWindow::dataError()
{
    feedback_.showMessage(catalogue_(Text::ServiceDataError));
}

void ServiceWindow::writeSerial()
{
    // A request already under way makes a write click do nothing, with no data error shown.
    if (requests_.busy())
        return;
    const auto number = wholeNumber(serialBox_->text());
    if (!number) {
        dataError();
        return;
    }
    if (requests_.writeSerial(*number) != SendOutcome::Sent) {
        dataError();
        return;
    }
    // The next number is proposed once the stand has taken this one: a stand that did not keeps
    // its number free for the next try.
    written_ = *number;
}

void ServiceWindow::serialWriteConfirmed()
{
    // With no write pending, a confirmation changes nothing, so a repeated confirmation cannot
    // advance the number twice.
    if (!written_)
        return;
    // std::exchange clears the pending write, so each write confirms once. The sum is taken in 64
    // bits: 2147483647 + 1 = 2147483648 exceeds the int32 maximum, so a data error is shown and
    // the box keeps its number.
    const qint64 next = qint64(*std::exchange(written_, std::nullopt)) + 1;
    if (next > std::numeric_limits<std::int32_t>::max()) {
        dataError();
        return;
    }
    rememberedNumber_ = std::int32_t(next);
    serialBox_->setText(QString::number(rememberedNumber_));
}

void ServiceWindow::readSerial()
{
    // Here and in icCard any outcome other than Sent counts as a data error. readLevel and
    // setLevel report only NoPort and pass over the other outcomes silently.
    if (requests_.readSerial() != SendOutcome::Sent)
        dataError();
}

void ServiceWindow::step(int by)
{
    const auto v = decimalValue(serialBox_->text());
    if (!v) {
        dataError();
        return;
    }
    // Stepping changes only the box. rememberedNumber_ moves only when a write is confirmed.
    serialBox_->setText(plainDecimal(*v + by));
}

void ServiceWindow::readLevel()
{
    if (requests_.readSensitivity() == SendOutcome::NoPort)
        dataError();
}

void ServiceWindow::setLevel()
{
    if (requests_.setSensitivity(levelList_->currentIndex()) == SendOutcome::NoPort)
        dataError();
}

void ServiceWindow::icCard()
{
    if (requests_.initIcCard() != SendOutcome::Sent)
        dataError();
}

void ServiceWindow::showSerialReply(const SerialReply &reply)
{
    // Only a Number reply fills the box; a reply of any other kind leaves it as it is.
    if (reply.kind == SerialReply::Kind::Number)
        serialBox_->setText(QString::number(reply.number));
}

void ServiceWindow::showLevel(int levelIndex)
{
    levelList_->setCurrentIndex(levelIndex);
}

} // namespace stand
