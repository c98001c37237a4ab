// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "platform/serialtransport.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace stand {

namespace {

// Qt reports a device that another program has locked and one the user may not open alike.
OpenFailure failureOf(const QString &device, QSerialPort::SerialPortError error, const QString &reason)
{
    OpenFailure f;
    f.device = device;
    f.reason = reason;
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        f.cause = OpenFailure::Cause::Missing;
        break;
    case QSerialPort::OpenError:
        f.cause = OpenFailure::Cause::Busy;
        break;
    case QSerialPort::PermissionError:
        f.cause = OpenFailure::Cause::Busy;
#ifdef Q_OS_UNIX
        if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0)
            f.cause = errno == ENOENT ? OpenFailure::Cause::Missing : OpenFailure::Cause::NoPermission;
#endif
        break;
    default:
        break;
    }
    // Membership helps only where the group may read and write; root is nobody's remedy.
    const QFileInfo info(device);
    if (f.cause == OpenFailure::Cause::NoPermission && info.group() != QLatin1String("root")
        && info.permission(QFile::ReadGroup | QFile::WriteGroup))
        f.group = info.group();
    return f;
}

} // namespace

SerialTransport::SerialTransport(QObject *parent) : Transport(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, [this] { emit received(port_.readAll()); });
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialTransport::onError);
}

void SerialTransport::open(const QString &device)
{
    close();
    port_.setPortName(device);
    // Line settings before opening; the modem control lines are left alone
    // (pseudo-terminals refuse those ioctls).
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        const OpenFailure failure = failureOf(device, port_.error(), port_.errorString());
        port_.clearError();
        emit openFailed(failure);
        return;
    }
    // Bytes the stand sent before we opened (the rest of a reply to an interrupted program)
    // answer nothing of ours.
    port_.clear(QSerialPort::Input);
    emit opened();
}

void SerialTransport::close()
{
    if (port_.isOpen())
        port_.close();
    port_.clearError();
}

bool SerialTransport::write(const QByteArray &frame)
{
    return port_.isOpen() && port_.write(frame) == frame.size();
}

void SerialTransport::drain()
{
    if (!port_.isOpen())
        return;
    // Reads what is waiting and emits readyRead from here; with nothing waiting it only
    // reports a time-out, which is no fault of the line.
    if (!port_.waitForReadyRead(0) && port_.error() == QSerialPort::TimeoutError)
        port_.clearError();
}

void SerialTransport::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    qCDebug(lcPort) << "error" << error << port_.errorString();
    // A read that fails while the line says it is readable: EAGAIN (reported as a resource
    // error), or a line that went away (a hung-up pseudo-terminal reads as end of file, an
    // unplugged adapter as EIO). The port keeps signalling meanwhile; the port above checks
    // once, after the current event, by reopening.
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !port_.isOpen())
        return;
    emit failed();
}

} // namespace stand
