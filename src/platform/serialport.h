// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/link/line.h"
#include "core/link/openfailure.h"

#include <QByteArray>
#include <QObject>

namespace stand {

// The one serial line of the console, as the link sees it. Production uses RoutedSerialPort;
// tests put a fake in its place.
class SerialPort : public QObject, public Line
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts opening port number 1..4 with 9600,n,8,1. opened() follows, or openFailed() when
    // the port is missing, in use or its device server does not answer; either may come before
    // open() returns. A device server that closes the connection before the stand's first
    // reply (it serves another client) fails the open after opened().
    virtual void open(int portNumber) = 0;
    // Closes the port, or abandons an open under way: nothing is reported for it afterwards.
    virtual void close() = 0;
    bool isOpen() const override = 0;
    // Hands the whole frame to the line at once; false when no port is open or the write fails.
    bool write(const QByteArray &frame) override = 0;
    // Reports now, through received(), the bytes that the system holds for us but has not
    // announced yet.
    void drain() override {}

    // What ports 1 to 4 open, for the port menu: the device and the adapter's description;
    // an empty device when none is set or present. The system is asked once for all four.
    struct Choice
    {
        QString device;
        QString description;
        bool present = false;
    };
    virtual QList<Choice> describePorts() const { return QList<Choice>(4); }
    // The device being opened or open, as its user named it.
    virtual QString deviceName() const { return {}; }

signals:
    void opened();
    void openFailed(const stand::OpenFailure &failure);
    void received(const QByteArray &bytes);
    // The open port failed for good (unplugged adapter, closed line); it is closed already.
    void lost();
    // A device server's connection dropped and is being made again, with pauses between tries:
    // said when the line goes and after each try that failed.
    void reconnecting();
    void reconnected();
};

} // namespace stand
