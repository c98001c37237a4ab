#include "platform/qtserialport.h"

#include "platform/settingsstore.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcPort, "stand.port", QtInfoMsg)

namespace stand {

QString deviceForPort(const SettingsStore &store, int portNumber)
{
#ifdef Q_OS_WIN
    const QString fallback = QStringLiteral("COM%1").arg(portNumber);
#else
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
    return store.read(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(portNumber), fallback);
}

bool isTcpDevice(const QString &device)
{
    return device.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive);
}

std::optional<TcpAddress> tcpAddressOf(const QString &device)
{
    if (!isTcpDevice(device))
        return std::nullopt;
    const QUrl url(device, QUrl::StrictMode);
    const int port = url.port();
    if (!url.isValid() || url.host().isEmpty() || port < 1 || port > 65535 || !url.userInfo().isEmpty()
        || !(url.path().isEmpty() || url.path() == QLatin1String("/")) || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    return TcpAddress{url.host(), quint16(port)};
}

QtSerialPort::QtSerialPort(const SettingsStore &store, QObject *parent) : QtSerialPort(parent)
{
    store_ = &store;
}

QtSerialPort::QtSerialPort(QObject *parent) : SerialPort(parent)
{
    const auto take = [this](QIODevice &device) {
        const QByteArray bytes = device.readAll();
        if (!bytes.isEmpty())
            failedRecoveries_ = 0;
        emit received(bytes);
    };
    connect(&port_, &QSerialPort::readyRead, this, [this, take] { take(port_); });
    connect(&socket_, &QTcpSocket::readyRead, this, [this, take] { take(socket_); });
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::onError);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &QtSerialPort::onSocketError);
}

bool QtSerialPort::open(int portNumber)
{
    close();
    if (!store_ || portNumber < 1 || portNumber > 4)
        return false;
    return openLine(deviceForPort(*store_, portNumber));
}

bool QtSerialPort::openDevice(const QString &device)
{
    close();
    return openLine(device);
}

QIODevice *QtSerialPort::line()
{
    return tcp_ ? static_cast<QIODevice *>(&socket_) : &port_;
}

bool QtSerialPort::openLine(const QString &device)
{
    error_.clear();
    if (isTcpDevice(device)) {
        const auto address = tcpAddressOf(device);
        if (!address) {
            error_ = QStringLiteral("malformed address, tcp://HOST:PORT expected");
            qCInfo(lcPort) << "cannot open" << device << ':' << error_;
            return false;
        }
        socket_.connectToHost(address->host, address->port);
        if (!socket_.waitForConnected(kConnectMs)) {
            error_ = socket_.errorString();
            qCInfo(lcPort) << "cannot open" << device << ':' << error_;
            socket_.abort();
            return false;
        }
        // Frames leave as they are written, not gathered up.
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        tcp_ = true;
        device_ = device;
        qCInfo(lcPort) << "opened" << device;
        return true;
    }
    tcp_ = false;
    port_.setPortName(device);
    // Line settings before opening; the modem control lines are left alone
    // (pseudo-terminals refuse those ioctls).
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        error_ = port_.errorString();
        qCInfo(lcPort) << "cannot open" << device << ':' << error_;
        port_.clearError();
        return false;
    }
    device_ = device;
    qCInfo(lcPort) << "opened" << device;
    return true;
}

void QtSerialPort::close()
{
    if (isOpen())
        qCInfo(lcPort) << "closed" << device_;
    if (port_.isOpen())
        port_.close();
    port_.clearError();
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.abort();
    tcp_ = false;
}

bool QtSerialPort::isOpen() const
{
    return tcp_ ? socket_.state() == QAbstractSocket::ConnectedState : port_.isOpen();
}

bool QtSerialPort::write(const QByteArray &frame)
{
    if (!isOpen())
        return false;
    const bool ok = line()->write(frame) == frame.size();
    if (tcp_)
        socket_.flush(); // on its way now, not at the next turn of the event loop
    return ok;
}

void QtSerialPort::drain()
{
    if (!isOpen())
        return;
    // Reads what is waiting and emits readyRead from here; with nothing waiting it only
    // reports a time-out, which is no fault of the line.
    if (tcp_) {
        socket_.waitForReadyRead(0);
        return;
    }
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
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !port_.isOpen() || tcp_)
        return;
    queueRecovery();
}

void QtSerialPort::onSocketError(QAbstractSocket::SocketError error)
{
    // Time-outs are drain()'s empty reads; errors while connecting are open()'s to report.
    if (error == QAbstractSocket::SocketTimeoutError || !tcp_)
        return;
    qCDebug(lcPort) << "error" << error << socket_.errorString();
    // The server closed the connection or the network failed: as with a serial line that
    // fails, a reconnect tells a passing fault from a server that is gone.
    queueRecovery();
}

void QtSerialPort::queueRecovery()
{
    if (recoveryQueued_)
        return;
    recoveryQueued_ = true;
    QTimer::singleShot(0, this, &QtSerialPort::recover);
}

void QtSerialPort::recover()
{
    recoveryQueued_ = false;
    if (!tcp_ && !port_.isOpen())
        return; // closed meanwhile
    // Reopening tells the cases apart: a device that went away cannot be opened again.
    const QString device = device_;
    if (port_.isOpen())
        port_.close();
    port_.clearError();
    socket_.abort();
    tcp_ = false;
    if (++failedRecoveries_ <= kMaxRecoveries && openLine(device)) {
        qCInfo(lcPort) << "recovered" << device;
        return;
    }
    close();
    failedRecoveries_ = 0;
    qCWarning(lcPort) << "lost" << device;
    emit lost();
}

} // namespace stand
