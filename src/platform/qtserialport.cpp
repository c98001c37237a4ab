#include "platform/qtserialport.h"

#include "platform/settingsstore.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPort, "stand.port", QtInfoMsg)

namespace stand {

QString deviceForPort(const SettingsStore &store, int portNumber)
{
#ifdef Q_OS_WIN
    Q_UNUSED(store);
    return QStringLiteral("COM%1").arg(portNumber);
#else
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
    return store.read(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(portNumber), fallback);
#endif
}

QtSerialPort::QtSerialPort(const SettingsStore &store, QObject *parent) : SerialPort(parent), store_(store)
{
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = port_.readAll();
        if (!bytes.isEmpty())
            failedRecoveries_ = 0;
        emit received(bytes);
    });
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::onError);
}

bool QtSerialPort::open(int portNumber)
{
    close();
    if (portNumber < 1 || portNumber > 4)
        return false;
    return openDevice(deviceForPort(store_, portNumber));
}

bool QtSerialPort::openDevice(const QString &device)
{
    port_.setPortName(device);
    // Line settings before opening; the modem control lines are left alone
    // (pseudo-terminals refuse those ioctls).
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        qCInfo(lcPort) << "cannot open" << device << ':' << port_.errorString();
        port_.clearError();
        return false;
    }
    device_ = device;
    qCInfo(lcPort) << "opened" << device;
    return true;
}

void QtSerialPort::close()
{
    if (port_.isOpen()) {
        port_.close();
        qCInfo(lcPort) << "closed" << device_;
    }
    port_.clearError();
}

bool QtSerialPort::isOpen() const
{
    return port_.isOpen();
}

bool QtSerialPort::write(const QByteArray &frame)
{
    if (!port_.isOpen())
        return false;
    return port_.write(frame) == frame.size();
}

void QtSerialPort::drain()
{
    if (!port_.isOpen())
        return;
    // Reads what is waiting and emits readyRead from here; with nothing waiting it only
    // reports a time-out, which is no fault of the line.
    if (!port_.waitForReadyRead(0) && port_.error() == QSerialPort::TimeoutError)
        port_.clearError();
}

void QtSerialPort::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    qCDebug(lcPort) << "error" << error << port_.errorString();
    // A read that fails while the line says it is readable: EAGAIN (reported as a resource
    // error), or a line that went away (a hung-up pseudo-terminal reads as end of file, an
    // unplugged adapter as EIO). The port keeps signalling meanwhile, so the check runs once,
    // after the current event.
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !port_.isOpen()
        || recoveryQueued_)
        return;
    recoveryQueued_ = true;
    QTimer::singleShot(0, this, &QtSerialPort::recover);
}

void QtSerialPort::recover()
{
    recoveryQueued_ = false;
    if (!port_.isOpen())
        return;
    // Reopening tells the cases apart: a device that went away cannot be opened again.
    const QString device = device_;
    port_.close();
    port_.clearError();
    if (++failedRecoveries_ <= kMaxRecoveries && openDevice(device)) {
        qCInfo(lcPort) << "recovered" << device;
        return;
    }
    if (port_.isOpen())
        port_.close();
    failedRecoveries_ = 0;
    qCWarning(lcPort) << "lost" << device;
    emit lost();
}

} // namespace stand
