// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QHostAddress>
#include <QHttpServer>
#include <QTcpServer>
#include <optional>

namespace stand {

class Catalogue;
class FleetWatch;

// Connections as a public-facing listener keeps them: a bounded number at once, a bounded
// request, and no connection held open by a client that sends nothing. Qt HTTP Server parses
// what gets through.
class GuardedTcpServer final : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 256;
    static constexpr qint64 kMaxRequestBytes = 16 * 1024;
    static constexpr qint64 kMaxLineBytes = 4096;
    // A request must be whole this long after the connection or the last answer.
    static constexpr int kIdleMs = 10000;

    using QTcpServer::QTcpServer;
    void setIdleTimeout(int ms) { idleMs_ = ms; }
    int openConnections() const { return open_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void refuse(QTcpSocket *socket, const QByteArray &statusAndHeaders);
    int idleMs_ = kIdleMs;
    int open_ = 0;
};

// The watch's two pages: /metrics for Prometheus and / for people. Both only read.
class WatchServer final : public QObject
{
    Q_OBJECT
public:
    WatchServer(const FleetWatch &watch, const Catalogue &pageCatalogue, const Catalogue &metricsCatalogue,
                QObject *parent = nullptr);
    // The system's words when it cannot listen there.
    std::optional<QString> listen(const QHostAddress &address, quint16 port);
    quint16 port() const { return tcp_->serverPort(); }
    GuardedTcpServer &tcp() { return *tcp_; }

private:
    QHttpServer http_;
    GuardedTcpServer *tcp_;
};

} // namespace stand
