// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "platform/routedserialport.h"

#include "platform/settingsstore.h"

#include <QFileInfo>

Q_LOGGING_CATEGORY(lcPort, "stand.port", QtInfoMsg)

namespace stand {

namespace {

constexpr int kGreetingBytes = 200;

// A busy device server says so in a line of text before it closes; anything else is no words.
QString serverWords(const QByteArray &greeting)
{
    const QByteArray text = greeting.trimmed();
    if (text.isEmpty())
        return {};
    for (const char c : text)
        if ((c < 0x20 || c > 0x7e) && c != '\r' && c != '\n' && c != '\t')
            return {};
    return QString::fromLatin1(text).simplified();
}

} // namespace

RoutedSerialPort::RoutedSerialPort(const SettingsStore &store, QObject *parent) : RoutedSerialPort(parent)
{
    store_ = &store;
}

RoutedSerialPort::RoutedSerialPort(QObject *parent) : SerialPort(parent)
{
    recovery_.setSingleShot(true);
    recovery_.setInterval(0);
    connect(&recovery_, &QTimer::timeout, this, &RoutedSerialPort::recover);
    // Only the line in use is ever open; the other reports nothing.
    for (Transport *line : {static_cast<Transport *>(&serial_), static_cast<Transport *>(&server_)}) {
        connect(line, &Transport::opened, this, &RoutedSerialPort::onOpened);
        connect(line, &Transport::openFailed, this, &RoutedSerialPort::onOpenFailed);
        connect(line, &Transport::received, this, [this](const QByteArray &bytes) {
            if (!proven_ && onServer() && greeting_.size() < kGreetingBytes)
                greeting_ += bytes.left(kGreetingBytes - greeting_.size());
            emit received(bytes);
        });
        connect(line, &Transport::failed, this, &RoutedSerialPort::onLineFailed);
    }
}

void RoutedSerialPort::open(int portNumber)
{
    close();
    const QString device = store_ && portNumber >= 1 && portNumber <= 4
                               ? deviceForPort(*store_, portNumber, [portNumber] { return leadingPorts(portNumber); })
                               : QString();
    if (device.isEmpty()) {
        failure_ = OpenFailure{OpenFailure::Cause::NoDevice, QStringLiteral("COM%1").arg(portNumber),
                               QStringLiteral("no serial port present for COM%1").arg(portNumber), {}};
        qCInfo(lcPort) << "cannot open" << failure_.device << ':' << failure_.reason;
        emit openFailed(failure_);
        return;
    }
    openDevice(device);
}

QList<SerialPort::Choice> RoutedSerialPort::describePorts() const
{
    const QList<PresentPort> present = presentPorts();
    QList<Choice> choices;
    for (int n = 1; n <= 4; ++n) {
        Choice &c = choices.emplace_back();
        if (store_)
            c.device = deviceForPort(*store_, n, [&present] { return present; });
        if (isNetworkDevice(c.device)) {
            c.present = true; // a server's presence shows only on connecting
            continue;
        }
        const QString canonical = QFileInfo(c.device).canonicalFilePath();
        for (const PresentPort &p : present)
            if (p.device == c.device || p.systemName == c.device
                || (!canonical.isEmpty() && QFileInfo(p.systemName).canonicalFilePath() == canonical)) {
                c.present = true;
                c.description = p.description;
            }
#ifdef Q_OS_UNIX
        // Pseudo-terminals and ports Qt does not list are there all the same.
        if (!c.present && !c.device.isEmpty() && QFileInfo::exists(c.device))
            c.present = true;
#endif
    }
    return choices;
}

void RoutedSerialPort::openDevice(const QString &device)
{
    close();
    failure_ = {};
    device_ = device;
    failedRecoveries_ = 0;
    proven_ = false;
    greeting_.clear();
    pauseMs_ = 0;
    line_ = isNetworkDevice(device) ? static_cast<Transport *>(&server_) : &serial_;
    state_ = State::Opening;
    line_->open(device);
}

void RoutedSerialPort::onOpened()
{
    const bool recovering = state_ == State::Reopening;
    state_ = State::Open;
    openedAt_.start();
    qCInfo(lcPort) << "opened" << device_;
    if (recovering) {
        qCInfo(lcPort) << "recovered" << device_;
        emit reconnected();
    } else {
        emit opened();
    }
}

void RoutedSerialPort::onOpenFailed(const OpenFailure &failure)
{
    const bool recovering = state_ == State::Reopening;
    state_ = State::Closed;
    failure_ = failure;
    failure_.device = device_;
    qCInfo(lcPort) << "cannot open" << device_ << ':' << failure.reason;
    if (!recovering)
        emit openFailed(failure_);
    else if (onServer())
        retryLater();
    else
        giveUp();
}

void RoutedSerialPort::onLineFailed()
{
    if (state_ != State::Open)
        return;
    // A server that takes the connection and drops it before the stand has said a word serves
    // someone else (ser2net says "Port already in use"): the open failed, and trying again at
    // once would only repeat it.
    const bool outage = pauseMs_ != 0;
    if (onServer() && !proven_ && !outage && openedAt_.elapsed() < server_.connectTimeout()) {
        const QString words = serverWords(greeting_);
        line_->close();
        state_ = State::Closed;
        failure_ = OpenFailure{OpenFailure::Cause::ServerClosed, device_, words, {}};
        qCInfo(lcPort).noquote() << "cannot open" << device_ << ": the server closed the connection"
                                 << (words.isEmpty() ? QString() : QStringLiteral("saying \"%1\"").arg(words));
        emit openFailed(failure_);
        return;
    }
    // A reconnection that drops again before the stand answered is one more failed try.
    if (onServer() && outage && !proven_) {
        line_->close();
        retryLater();
        return;
    }
    recovery_.start(0);
}

void RoutedSerialPort::replyDecoded()
{
    proven_ = true;
    failedRecoveries_ = 0;
    pauseMs_ = 0;
    greeting_.clear();
}

void RoutedSerialPort::close()
{
    if (isOpen())
        qCInfo(lcPort) << "closed" << device_;
    recovery_.stop();
    line_->close();
    state_ = State::Closed;
}

bool RoutedSerialPort::isOpen() const
{
    return state_ == State::Open && line_->isOpen();
}

bool RoutedSerialPort::write(const QByteArray &frame)
{
    return isOpen() && line_->write(frame);
}

void RoutedSerialPort::drain()
{
    if (isOpen())
        line_->drain();
}

void RoutedSerialPort::recover()
{
    if (state_ != State::Open && state_ != State::Reopening)
        return;
    // Reopening tells the cases apart: a device that went away cannot be opened again, a
    // server that is gone refuses the connection.
    line_->close();
    if (onServer()) {
        if (pauseMs_ == 0) {
            // A new outage: tried again at once, then with growing pauses.
            downSince_.start();
            pauseMs_ = kFirstPauseMs;
            qCInfo(lcPort) << "reconnecting" << device_;
            emit reconnecting();
        }
    } else if (++failedRecoveries_ > kMaxRecoveries) {
        giveUp();
        return;
    }
    proven_ = false;
    greeting_.clear();
    state_ = State::Reopening;
    line_->open(device_);
}

// The next try after a pause, unless the pause would run past the window.
void RoutedSerialPort::retryLater()
{
    if (downSince_.elapsed() + pauseMs_ > reconnectWindowMs_) {
        giveUp();
        return;
    }
    state_ = State::Reopening;
    recovery_.start(pauseMs_);
    pauseMs_ = std::min(pauseMs_ * 2, kMaxPauseMs);
    emit reconnecting();
}

void RoutedSerialPort::giveUp()
{
    close();
    failedRecoveries_ = 0;
    pauseMs_ = 0;
    qCWarning(lcPort) << "lost" << device_;
    emit lost();
}

} // namespace stand
