#pragma once

#include "link/line.h"

#include <QByteArray>
#include <QObject>

namespace stand {

// The one serial line of the console, as the link sees it. Production uses QtSerialPort;
// tests put a fake in its place.
class SerialPort : public QObject, public Line
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens port number 1..4 with 9600,n,8,1. False when the port is missing or in use.
    virtual bool open(int portNumber) = 0;
    virtual void close() = 0;
    bool isOpen() const override = 0;
    // Hands the whole frame to the line at once; false when no port is open or the write fails.
    bool write(const QByteArray &frame) override = 0;
    // Reports now, through received(), the bytes that the system holds for us but has not
    // announced yet.
    void drain() override {}

signals:
    void received(const QByteArray &bytes);
    // The open port failed for good (unplugged adapter, closed line); it is closed already.
    void lost();
};

} // namespace stand
