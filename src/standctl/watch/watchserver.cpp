// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standctl/watch/watchserver.h"

#include "core/text/catalogue.h"
#include "standctl/watch/exposition.h"
#include "standctl/watch/fleetwatch.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace stand {

namespace {

// What a request line must be for the parser to be given it: a method, a target and the version.
// Qt HTTP Server drops a connection whose request it cannot parse without a word; this answers it.
enum class LineCheck { Incomplete, Good, Malformed, UnknownMethod, TooLong };

// Runs on bytes peeked but not consumed, so it can be called again on each arrival until a newline
// is seen. For example, "GET /metrics HTTP/1.1\r" is Good, "FOO / HTTP/1.1" is UnknownMethod and
// "get / HTTP/1.1" is Malformed.
LineCheck checkRequestLine(const QByteArray &peeked)
{
    const qsizetype end = peeked.indexOf('\n');
    // Bytes no request line holds (TLS, binary) are refused before a line could end.
    const QByteArray head = end < 0 ? peeked : peeked.left(end);
    // A first byte that is not a capital letter fails at once, without waiting for a newline that
    // binary data may never send.
    if (!head.isEmpty() && (head[0] < 'A' || head[0] > 'Z'))
        return LineCheck::Malformed;
    // Only the CR is allowed among control bytes, so CRLF endings pass. Bytes of 0x80 and above
    // fail either way: below 0x20 where char is signed, above 0x7e where it is unsigned.
    if (std::any_of(head.begin(), head.end(), [](char c) { return (c < 0x20 || c > 0x7e) && c != '\r'; }))
        return LineCheck::Malformed;
    // The peek is capped at kMaxLineBytes, so a newline-free peek of that size means the line
    // cannot fit and is answered 414.
    if (end < 0)
        return peeked.size() >= GuardedTcpServer::kMaxLineBytes ? LineCheck::TooLong : LineCheck::Incomplete;
    // The pattern is 1 to 16 capitals, one space, a target of visible ASCII, one space, then
    // HTTP/1.0 or HTTP/1.1 with an optional CR. "PRI * HTTP/2.0" fails here as Malformed.
    static const QRegularExpression line(QStringLiteral("^([A-Z]{1,16}) [\\x21-\\x7e]+ HTTP/1\\.[01]\r?$"));
    const auto m = line.match(QString::fromLatin1(peeked.left(end)));
    if (!m.hasMatch())
        return LineCheck::Malformed;
    static const QStringList known{QStringLiteral("GET"),    QStringLiteral("HEAD"),    QStringLiteral("POST"),
                                   QStringLiteral("PUT"),    QStringLiteral("DELETE"),  QStringLiteral("OPTIONS"),
                                   QStringLiteral("PATCH"),  QStringLiteral("CONNECT"), QStringLiteral("TRACE")};
    // A well-formed line with a standard method is passed on, and the routes decide on it. Any
    // other method is answered 405 here.
    return known.contains(m.captured(1)) ? LineCheck::Good : LineCheck::UnknownMethod;
}

} // namespace

// Each accepted socket is counted, given an idle timer and guarded on readyRead before Qt HTTP
// Server is handed it.
void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    // A descriptor that cannot be adopted is dropped before the count is touched.
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // An over-limit socket is refused without being counted, and the destroyed hook is not yet
    // made, so open_ stays balanced.
    if (open_ >= kMaxConnections) {
        refuse(socket, "503 Service Unavailable");
        return;
    }
    ++open_;
    // The decrement is tied to destruction, so it runs whether the socket ends by disconnect or by
    // refuse.
    connect(socket, &QObject::destroyed, this, [this] { --open_; });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);

    // The request in hand: its bytes so far and whether its first line was looked at. The
    // guard runs before the parser sees the bytes, as it is connected first.
    struct Request
    {
        qint64 bytes = 0;
        bool lineChecked = false;
    };
    // Shared by the readyRead and bytesWritten lambdas, so it lives as long as either connection
    // does.
    auto request = std::make_shared<Request>();
    // The timer is a child of the socket and dies with it. It restarts only when an answer is
    // written, not when bytes arrive, so a client sending a byte at a time is still aborted after
    // idleMs_.
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->start(idleMs_);
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    connect(socket, &QIODevice::readyRead, this, [this, socket, request] {
        if (!request->lineChecked) {
            // If the result is Incomplete, lineChecked stays false, so the next readyRead peeks
            // again from the first byte.
            switch (checkRequestLine(socket->peek(kMaxLineBytes))) {
            case LineCheck::Incomplete:
                break;
            case LineCheck::Good:
                request->lineChecked = true;
                break;
            case LineCheck::Malformed:
                refuse(socket, "400 Bad Request");
                return;
            case LineCheck::UnknownMethod:
                refuse(socket, "405 Method Not Allowed\r\nAllow: GET, HEAD");
                return;
            case LineCheck::TooLong:
                refuse(socket, "414 URI Too Long");
                return;
            }
        }
        // The running total of bytes seen is held against kMaxRequestBytes, which is 16 KiB.
        request->bytes += socket->bytesAvailable();
        if (request->bytes > kMaxRequestBytes)
            refuse(socket, "413 Content Too Large");
    });
    // An answer went out: the next request starts afresh.
    connect(socket, &QIODevice::bytesWritten, socket, [this, idle, request] {
        *request = {};
        idle->start(idleMs_);
    });
    addPendingConnection(socket);
}

// Answered here, and the parser never sees the bytes.
void GuardedTcpServer::refuse(QTcpSocket *socket, const QByteArray &statusAndHeaders)
{
    // Removing every readyRead receiver, the parser's included, and then draining the buffer keeps
    // any byte from reaching Qt HTTP Server.
    disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
    // Without this, writing the refusal would fire the bytesWritten lambda and restart the idle
    // timer.
    disconnect(socket, &QIODevice::bytesWritten, nullptr, nullptr);
    socket->readAll();
    // For a 405 the socket receives "HTTP/1.1 405 Method Not Allowed\r\nAllow: GET,
    // HEAD\r\nContent-Length: 0\r\nConnection: close\r\n\r\n".
    socket->write("HTTP/1.1 " + statusAndHeaders + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
    // If the socket already closed, it is deleted directly. Otherwise deletion waits for
    // disconnected, and UniqueConnection avoids adding a second copy of the hook that
    // incomingConnection made for counted sockets.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    else
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater, Qt::UniqueConnection);
}

namespace {

// Only GET and HEAD may read the pages. Any other method gets the same Allow header as the guard's
// 405.
bool reads(const QHttpServerRequest &request)
{
    return request.method() == QHttpServerRequest::Method::Get || request.method() == QHttpServerRequest::Method::Head;
}

QHttpServerResponse notAllowed()
{
    QHttpServerResponse r(QHttpServerResponse::StatusCode::MethodNotAllowed);
    r.setHeader("Allow", "GET, HEAD");
    return r;
}

} // namespace

// The routes hold watch and both catalogues by reference, so these must outlive the server. Each
// request renders anew from watch.health().
WatchServer::WatchServer(const FleetWatch &watch, const Catalogue &pageCatalogue, const Catalogue &metricsCatalogue,
                         QObject *parent)
    : QObject(parent), tcp_(new GuardedTcpServer(this))
{
    http_.route(QStringLiteral("/metrics"), [&watch, &metricsCatalogue](const QHttpServerRequest &request) {
        if (!reads(request))
            return notAllowed();
        return QHttpServerResponse(kMetricsContentType, metricsText(watch.health(), metricsCatalogue));
    });
    http_.route(QStringLiteral("/"), [&watch, &pageCatalogue](const QHttpServerRequest &request) {
        if (!reads(request))
            return notAllowed();
        // no-store makes a browser fetch the status page again instead of showing a stored copy.
        QHttpServerResponse r("text/html; charset=utf-8",
                              statusPage(watch.health(), pageCatalogue, QDateTime::currentMSecsSinceEpoch()));
        r.setHeader("Cache-Control", "no-store");
        return r;
    });
}

// Binding happens only after a successful listen. On failure the socket's error text is returned
// and http_ stays unbound.
std::optional<QString> WatchServer::listen(const QHostAddress &address, quint16 port)
{
    if (!tcp_->listen(address, port))
        return tcp_->errorString();
    http_.bind(tcp_);
    return std::nullopt;
}

} // namespace stand
