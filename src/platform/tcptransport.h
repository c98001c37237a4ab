// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "platform/telnetcomport.h"
#include "platform/transport.h"

#include <QAbstractSocket>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTcpSocket;

namespace stand {

// A serial device server: a raw TCP socket that carries the line's bytes both ways (tcp://), or
// a Telnet connection on which the console sets the server's line itself (rfc2217://).
struct TcpAddress
{
    QString host;
    quint16 port = 0;
    bool telnet = false;
};
bool isNetworkDevice(const QString &device);
// The host and port of a tcp://HOST:PORT or rfc2217://HOST:PORT device; nullopt when the
// address is malformed (no host, a port outside 1..65535, a path, a query or a user part).
std::optional<TcpAddress> tcpAddressOf(const QString &device);

class TcpTransport final : public Transport
{
    Q_OBJECT
public:
    explicit TcpTransport(QObject *parent = nullptr);
    ~TcpTransport() override;

    // `device` is tcp://HOST:PORT or rfc2217://HOST:PORT. Connecting never blocks: a server that
    // does not accept fails the open after connectTimeout(). On an rfc2217 line the open ends
    // when the server has confirmed 9600 8N1, within another connectTimeout().
    void open(const QString &device) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray &frame) override;
    // Reads what has arrived; on a polled line that is the only way its bytes are read.
    void drain() override;

    // Once open, a polled line takes no bytes as they arrive: they wait in the system until
    // drain(), so that a process with many lines, which drains them all at its tick, wakes at
    // the tick and not at every arrival. Set before open().
    void setPolled(bool polled) { polled_ = polled; }
    // The line is open and takes its bytes only at drain().
    bool polled() const { return isOpen() && quiet_; }
    // Which of these polled lines have something for drain() (bytes, or the server's closing),
    // in one look at all of them, rather than a read of each; true also where it cannot tell.
    static std::vector<bool> readable(const std::vector<const TcpTransport *> &lines);

    static constexpr int kConnectMs = 3000;
    void setConnectTimeout(int ms) { connectMs_ = ms; }
    int connectTimeout() const { return connectMs_; }

private:
    void onConnected();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);
    void fail(OpenFailure::Cause cause, const QString &reason);
    // The line is open: say so, and on a polled line stop the arrivals' notifications.
    void becomeOpen();
    void silence();
    // Reads the descriptor itself; the line is quiet.
    void readQuietly();
    // Bytes from the server: Telnet taken out, the acknowledgement renewed, the rest passed on.
    void take(QByteArray bytes);

    // A new socket for each connection: one given up on, with its own signals still on the way
    // (possibly from the middle of its own emission), stays apart from the next.
    QTcpSocket *socket_ = nullptr;
    bool connected_ = false;
    QTimer connectTimer_;
    int connectMs_ = kConnectMs;
    QString device_;
    std::optional<TelnetComPort> telnet_;
    bool polled_ = false;
    // The socket's own read notifier, off while the line is quiet.
    QPointer<QSocketNotifier> readNotifier_;
    bool quiet_ = false;
};

} // namespace stand
