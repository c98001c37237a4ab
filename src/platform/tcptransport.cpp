// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "platform/tcptransport.h"

#include "core/link/hex.h"

#include <QTcpSocket>
#include <QUrl>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif
#ifdef Q_OS_WIN
#include <winsock2.h>
#endif

namespace stand {

namespace {

// Device servers as they come (ser2net's defaults among them) leave Nagle's algorithm on: a
// reply longer than one segment waits, piece by piece, for our acknowledgement, and a delayed
// one (up to 40 ms) cuts the reply in two at the link's settle. Acknowledging at once keeps the
// pieces as close as the line sends them. Linux forgets the setting after a while, so it is
// renewed after every read. Windows keeps an acknowledgement frequency per socket instead (since
// Windows 8): 1 acknowledges every segment; it holds for the connection, so once is enough.
void acknowledgeAtOnce(QTcpSocket *socket, bool connecting)
{
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return;
#ifdef Q_OS_LINUX
    Q_UNUSED(connecting);
    const int on = 1;
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#elif defined(Q_OS_WIN)
    if (!connecting)
        return;
    constexpr DWORD kSetAckFrequency = 0x98000017; // SIO_TCP_SET_ACK_FREQUENCY of mstcpip.h
    DWORD frequency = 1, returned = 0;
    // Systems before Windows 8 refuse it and keep delaying (only the registry's TcpAckFrequency,
    // for a whole interface, changes that there).
    ::WSAIoctl(SOCKET(fd), kSetAckFrequency, &frequency, sizeof frequency, nullptr, 0, &returned, nullptr, nullptr);
#else
    Q_UNUSED(connecting);
#endif
}

} // namespace

bool isNetworkDevice(const QString &device)
{
    return device.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive)
           || device.startsWith(QLatin1String("rfc2217://"), Qt::CaseInsensitive);
}

std::optional<TcpAddress> tcpAddressOf(const QString &device)
{
    if (!isNetworkDevice(device))
        return std::nullopt;
    const QUrl url(device, QUrl::StrictMode);
    const int port = url.port();
    if (!url.isValid() || url.host().isEmpty() || port < 1 || port > 65535 || !url.userInfo().isEmpty()
        || !(url.path().isEmpty() || url.path() == QLatin1String("/")) || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    return TcpAddress{url.host(), quint16(port), url.scheme().compare(QLatin1String("rfc2217"), Qt::CaseInsensitive) == 0};
}

TcpTransport::TcpTransport(QObject *parent) : Transport(parent)
{
    connectTimer_.setSingleShot(true);
    connect(&connectTimer_, &QTimer::timeout, this, [this] {
        if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
            fail(OpenFailure::Cause::LineSettings,
                 QStringLiteral("no confirmation of the line settings within %1 ms").arg(connectMs_));
        else
            fail(OpenFailure::Cause::NoAnswer, QStringLiteral("no connection within %1 ms").arg(connectMs_));
    });
}

TcpTransport::~TcpTransport()
{
    close();
}

void TcpTransport::open(const QString &device)
{
    close();
    device_ = device;
    const auto address = tcpAddressOf(device);
    if (!address) {
        fail(OpenFailure::Cause::Malformed, QStringLiteral("malformed address, tcp://HOST:PORT or rfc2217://HOST:PORT expected"));
        return;
    }
    if (address->telnet)
        telnet_.emplace();
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &TcpTransport::onConnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &TcpTransport::onError);
    connect(socket_, &QTcpSocket::readyRead, this, &TcpTransport::onReadyRead);
    connectTimer_.start(connectMs_);
    socket_->connectToHost(address->host, address->port);
}

void TcpTransport::close()
{
    connectTimer_.stop();
    connected_ = false;
    telnet_.reset();
    if (!socket_)
        return;
    socket_->disconnect(this);
    socket_->abort();
    // Not deleted here: close() may run inside one of the socket's own signals.
    socket_->deleteLater();
    socket_ = nullptr;
}

bool TcpTransport::isOpen() const
{
    return connected_ && socket_->state() == QAbstractSocket::ConnectedState;
}

bool TcpTransport::write(const QByteArray &frame)
{
    if (!isOpen())
        return false;
    const QByteArray wire = telnet_ ? TelnetComPort::encode(frame) : frame;
    const bool ok = socket_->write(wire) == wire.size();
    socket_->flush(); // on its way now, not at the next turn of the event loop
    return ok;
}

void TcpTransport::drain()
{
    // Does not wait: reads what has arrived and emits readyRead from here.
    if (isOpen())
        socket_->waitForReadyRead(0);
}

void TcpTransport::onConnected()
{
    connectTimer_.stop();
    // Frames leave as they are written, not gathered up.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    acknowledgeAtOnce(socket_, true);
    if (telnet_) {
        // Open once the server's line is 9600 8N1: a probe sent before would leave at its old rate.
        connectTimer_.start(connectMs_);
        socket_->write(telnet_->start());
        socket_->flush();
        return;
    }
    connected_ = true;
    emit opened();
}

void TcpTransport::onReadyRead()
{
    QByteArray bytes = socket_->readAll();
    acknowledgeAtOnce(socket_, false);
    if (telnet_) {
        const TelnetComPort::Decoded d = telnet_->decode(bytes);
        if (!d.answer.isEmpty()) {
            socket_->write(d.answer);
            socket_->flush();
        }
        if (!connected_) {
            if (!d.data.isEmpty())
                qCDebug(lcPort) << "dropped before the line was set:" << qPrintable(hexDump(d.data));
            if (const auto refusal = telnet_->refusal()) {
                fail(OpenFailure::Cause::LineSettings, *refusal);
            } else if (telnet_->lineSet()) {
                connectTimer_.stop();
                connected_ = true;
                qCInfo(lcPort) << "line set by the device server:" << telnet_->confirmed();
                emit opened();
            }
            return;
        }
        bytes = d.data;
        if (bytes.isEmpty())
            return;
    }
    emit received(bytes);
}

void TcpTransport::onError(QAbstractSocket::SocketError error)
{
    // Time-outs are drain()'s empty reads.
    if (error == QAbstractSocket::SocketTimeoutError)
        return;
    if (!connected_) {
        const OpenFailure::Cause cause = error == QAbstractSocket::ConnectionRefusedError ? OpenFailure::Cause::Refused
                                         : error == QAbstractSocket::HostNotFoundError ? OpenFailure::Cause::HostNotFound
                                                                                       : OpenFailure::Cause::Other;
        fail(cause, socket_->errorString());
        return;
    }
    qCDebug(lcPort) << "error" << error << socket_->errorString();
    // The server closed the connection or the network failed.
    emit failed();
}

void TcpTransport::fail(OpenFailure::Cause cause, const QString &reason)
{
    close();
    emit openFailed(OpenFailure{cause, device_, reason, {}});
}

} // namespace stand
