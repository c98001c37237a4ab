// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/link/openfailure.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcPort)

namespace stand {

// One way of carrying the line's bytes: a serial device or a serial device server. The port
// (RoutedSerialPort) picks one by the device's name and decides what a fault means.
class Transport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts opening `device`. opened() or openFailed() follows once, possibly before open()
    // returns: a serial device and a malformed address answer at once, a device server later.
    virtual void open(const QString &device) = 0;
    // Closes the line, or abandons an open under way: nothing is reported for it afterwards.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool write(const QByteArray &frame) = 0;
    // Reports now, through received(), what the system holds and has not announced yet.
    virtual void drain() = 0;

signals:
    void opened();
    void openFailed(const stand::OpenFailure &failure);
    void received(const QByteArray &bytes);
    // The open line failed (read error, hang-up, connection dropped). It may say so several
    // times for one fault.
    void failed();
};

} // namespace stand
