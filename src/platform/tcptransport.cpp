// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "platform/tcptransport.h"

#include "core/link/hex.h"

#include <QSocketNotifier>
#include <QTcpSocket>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#endif
#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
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

// A read of a quiet socket's descriptor, which Qt keeps non-blocking: the bytes read (0 when
// none were waiting), and whether the server has closed the connection or it failed.
qint64 readDescriptor(qintptr fd, char *buf, qint64 size, bool &ended)
{
#ifdef Q_OS_WIN
    const int n = ::recv(SOCKET(fd), buf, int(size), 0);
    if (n == SOCKET_ERROR) {
        ended = ::WSAGetLastError() != WSAEWOULDBLOCK;
        return 0;
    }
#else
    ssize_t n;
    do
        n = ::recv(int(fd), buf, std::size_t(size), MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        ended = errno != EAGAIN && errno != EWOULDBLOCK;
        return 0;
    }
#endif
    ended = n == 0;
    return n;
}

// A write to a quiet socket's descriptor: the bytes taken (0 when none fit), -1 on a failure.
qint64 writeDescriptor(qintptr fd, const char *data, qint64 size)
{
#ifdef Q_OS_WIN
    const int n = ::send(SOCKET(fd), data, int(size), 0);
    if (n == SOCKET_ERROR)
        return ::WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
#else
    ssize_t n;
    do
        n = ::send(int(fd), data, std::size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
#endif
    return n;
}

// What one drain of a quiet socket reads at most: a line that floods is read on at the next.
constexpr qint64 kQuietReadChunk = 4096;
constexpr int kQuietReadChunks = 16;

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
    quiet_ = false;
    readNotifier_ = nullptr;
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
    // A quiet line writes past Qt's buffer, whose notifier would wake the loop twice a frame;
    // what does not fit, or comes after bytes Qt still holds, goes through Qt.
    qint64 sent = 0;
    if (quiet_ && socket_->bytesToWrite() == 0) {
        sent = writeDescriptor(socket_->socketDescriptor(), wire.constData(), wire.size());
        if (sent < 0) {
            qCDebug(lcPort) << "write failed";
            emit failed();
            return false;
        }
        if (sent == wire.size())
            return true;
    }
    const bool ok = socket_->write(wire.constData() + sent, wire.size() - sent) == wire.size() - sent;
    socket_->flush(); // on its way now, not at the next turn of the event loop
    return ok;
}

void TcpTransport::drain()
{
    if (!isOpen())
        return;
    if (quiet_) {
        readQuietly();
        return;
    }
    // Does not wait: reads what has arrived and emits readyRead from here.
    socket_->waitForReadyRead(0);
}

std::vector<bool> TcpTransport::readable(const std::vector<const TcpTransport *> &lines)
{
    // A line that Qt reads, or whose buffer holds bytes already, is drained regardless.
    std::vector<bool> out(lines.size(), true);
    std::vector<std::size_t> looked;
    std::vector<pollfd> fds;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TcpTransport *line = lines[i];
        if (!line->quiet_ || !line->isOpen() || line->socket_->bytesAvailable() > 0)
            continue;
        looked.push_back(i);
#ifdef Q_OS_WIN
        fds.push_back(pollfd{SOCKET(line->socket_->socketDescriptor()), POLLRDNORM, 0});
#else
        fds.push_back(pollfd{int(line->socket_->socketDescriptor()), POLLIN, 0});
#endif
    }
    if (fds.empty())
        return out;
#ifdef Q_OS_WIN
    const int n = ::WSAPoll(fds.data(), ULONG(fds.size()), 0);
#else
    const int n = ::poll(fds.data(), nfds_t(fds.size()), 0);
#endif
    if (n >= 0)
        for (std::size_t k = 0; k < looked.size(); ++k)
            out[looked[k]] = fds[k].revents != 0;
    return out;
}

void TcpTransport::becomeOpen()
{
    connected_ = true;
    if (polled_)
        silence();
    emit opened();
}

// Qt's socket has no switch for its read notifications; its own read notifier, a child of the
// socket, is turned off. Where there is none to be found the line reads as its bytes arrive.
void TcpTransport::silence()
{
    if (!readNotifier_) {
        const auto notifiers = socket_->findChildren<QSocketNotifier *>();
        for (QSocketNotifier *n : notifiers)
            if (n->type() == QSocketNotifier::Read && n->socket() == socket_->socketDescriptor())
                readNotifier_ = n;
    }
    quiet_ = readNotifier_ != nullptr;
    if (quiet_)
        readNotifier_->setEnabled(false);
}

void TcpTransport::readQuietly()
{
    // Qt's buffer holds bytes only if something turned its notifier on again; they came first.
    QByteArray bytes;
    if (socket_->bytesAvailable() > 0) {
        bytes = socket_->readAll();
        silence();
    }
    bool ended = false;
    char buf[kQuietReadChunk];
    for (int i = 0; i < kQuietReadChunks && !ended; ++i) {
        const qint64 n = readDescriptor(socket_->socketDescriptor(), buf, sizeof buf, ended);
        bytes.append(buf, n);
        if (n < kQuietReadChunk)
            break;
    }
    if (!bytes.isEmpty())
        take(std::move(bytes));
    if (ended && socket_) {
        qCDebug(lcPort) << "the server closed the connection, or it failed";
        emit failed();
    }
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
    becomeOpen();
}

void TcpTransport::onReadyRead()
{
    take(socket_->readAll());
    // Notified all the same: the notifier goes off again.
    if (quiet_ && socket_)
        silence();
}

void TcpTransport::take(QByteArray bytes)
{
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
                qCInfo(lcPort) << "line set by the device server:" << telnet_->confirmed();
                becomeOpen();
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
