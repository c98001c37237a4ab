// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "integration/simulator.h"

#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace stand::test {

// ser2net serving a serial device on a free loopback port, as users install it. Stopped and
// started again on the same port, it stands for a device server that restarts.
class Ser2net
{
public:
    // `accepter`: "tcp" (raw) or "telnet(rfc2217),tcp"; `line`: the server's own line setting.
    Ser2net(const QString &device, const QString &accepter = QStringLiteral("tcp"),
            const QString &line = QStringLiteral("9600n81"))
    {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost))
            port_ = probe.serverPort();
        probe.close();
        config_ = dir_.filePath(QStringLiteral("ser2net.yaml"));
        writeAll(config_, QStringLiteral("connection: &stand\n    accepter: %1,127.0.0.1,%2\n"
                                         "    connector: serialdev,%3,%4,local\n")
                              .arg(accepter)
                              .arg(port_)
                              .arg(device, line)
                              .toUtf8());
    }
    ~Ser2net() { stop(); }

    static QString program() { return qEnvironmentVariable("STAND_SER2NET"); }
    static bool present() { return QFileInfo(program()).isExecutable(); }

    // Starts it and waits until it takes connections; false when it does not within 5 s.
    bool start()
    {
        server_.start(program(), {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-c"), config_});
        if (!server_.waitForStarted())
            return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port_);
            if (s.waitForConnected(200)) {
                s.abort();
                // ser2net counts the check as a client until it has seen it go.
                QTest::qWait(100);
                return true;
            }
            QTest::qWait(50);
        }
        return false;
    }
    // It serves another client: a new connection is told so and closed. The check is turned
    // away, so it is no client that ser2net must see go.
    bool turnsAway() const
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port_);
        if (!s.waitForConnected(200))
            return false;
        QByteArray said;
        while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(200))
            said += s.readAll();
        said += s.readAll();
        s.abort();
        return said.contains("already in use");
    }
    void stop()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.kill();
        server_.waitForFinished();
    }

    quint16 port() const { return port_; }
    QString address(const QString &scheme = QStringLiteral("tcp")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port_);
    }

private:
    QTemporaryDir dir_;
    QString config_;
    quint16 port_ = 0;
    QProcess server_;
};

} // namespace stand::test
