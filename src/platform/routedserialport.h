// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "platform/portdiscovery.h"
#include "platform/serialport.h"
#include "platform/serialtransport.h"
#include "platform/tcptransport.h"

#include <QElapsedTimer>
#include <QTimer>

namespace stand {

// The line on a serial device (9600,n,8,1) or on a serial device server over TCP. A serial
// device that fails is reopened at once; one that keeps failing is lost(). A device server is
// reconnected with growing pauses for reconnectWindow(), then lost(). Only a reply the link
// decoded shows that a line works again.
class RoutedSerialPort final : public SerialPort
{
    Q_OBJECT
public:
    // Port numbers name devices through the store; without one only openDevice() opens.
    explicit RoutedSerialPort(const SettingsStore &store, QObject *parent = nullptr);
    explicit RoutedSerialPort(QObject *parent = nullptr);

    void open(int portNumber) override;
    QList<Choice> describePorts() const override;
    QString deviceName() const override { return device_; }
    // Opens a device by name: a serial device, COMn, or tcp://HOST:PORT. A serial device and a
    // malformed address report before this returns, a device server once it has answered or
    // after connectTimeout().
    void openDevice(const QString &device);
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray &frame) override;
    void drain() override;
    void replyDecoded() override;
    int replyGapTicks() const override
    {
        return line_ == &server_ ? kNetworkReplyGapTicks : kSerialReplyGapTicks;
    }

    // Why the last open failed.
    const OpenFailure &failure() const { return failure_; }
    QString errorString() const { return failure_.reason; }

    // A device server's bytes wait in the system until drain() takes them, instead of being
    // read as they arrive (TcpTransport::setPolled); a serial device is read as before. For a
    // driver that drains its ports at every tick (LinkDriver::drainAtTicks).
    void setPolled(bool polled) { server_.setPolled(polled); }
    // The line is open and is read only at drain(): this transport.
    const TcpTransport *polledLine() const { return isOpen() && onServer() && server_.polled() ? &server_ : nullptr; }

    // How long a connection to a device server may take to come up.
    static constexpr int kConnectMs = TcpTransport::kConnectMs;
    void setConnectTimeout(int ms) { server_.setConnectTimeout(ms); }
    // How long a device server's dropped connection is tried again before the line is lost.
    // A job with a deadline keeps to the connect time; a console waits out a server's reboot.
    void setReconnectWindow(int ms) { reconnectWindowMs_ = ms; }
    int reconnectWindow() const { return reconnectWindowMs_; }
    // The first pause between tries; it doubles up to kMaxPauseMs.
    static constexpr int kFirstPauseMs = 100;
    static constexpr int kMaxPauseMs = 5000;

private:
    enum class State { Closed, Opening, Open, Reopening };

    void onOpened();
    void onOpenFailed(const OpenFailure &failure);
    void onLineFailed();
    void recover();
    void retryLater();
    void giveUp();
    bool onServer() const { return line_ == &server_; }

    // Reopening the same device this often without a byte received in between: it is gone.
    static constexpr int kMaxRecoveries = 3;

    const SettingsStore *store_ = nullptr;
    SerialTransport serial_;
    TcpTransport server_;
    Transport *line_ = &serial_;
    State state_ = State::Closed;
    QString device_;
    OpenFailure failure_;
    // A failing line keeps signalling; it is reopened once, after the current event, or on a
    // device server after a pause.
    QTimer recovery_;
    int failedRecoveries_ = 0;
    // The stand has answered on this line since it was opened.
    bool proven_ = false;
    // What a device server sent before the stand's first reply: a busy server says why.
    QByteArray greeting_;
    int reconnectWindowMs_ = kConnectMs;
    int pauseMs_ = 0;
    QElapsedTimer downSince_;
    QElapsedTimer openedAt_;
};

} // namespace stand
