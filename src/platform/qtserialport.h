#pragma once

#include "platform/serialport.h"

#include <QSerialPort>
#include <QTcpSocket>
#include <optional>

namespace stand {

class SettingsStore;

// Device name of port number n: "COMn" on Windows; elsewhere the store's [Ports] COMn entry,
// by default the kernel's name of the PC's n-th COM port, /dev/ttyS(n-1). Either may name a
// serial device server as tcp://HOST:PORT.
QString deviceForPort(const SettingsStore &store, int portNumber);

// A serial device server: a raw TCP socket that carries the line's bytes both ways.
struct TcpAddress
{
    QString host;
    quint16 port = 0;
};
bool isTcpDevice(const QString &device);
// The host and port of a tcp://HOST:PORT device; nullopt when the address is malformed (no
// host, a port outside 1..65535, a path, a query or a user part).
std::optional<TcpAddress> tcpAddressOf(const QString &device);

// The line on a serial device (9600,n,8,1) or on a serial device server over TCP.
class QtSerialPort final : public SerialPort
{
    Q_OBJECT
public:
    // Port numbers name devices through the store; without one only openDevice() opens.
    explicit QtSerialPort(const SettingsStore &store, QObject *parent = nullptr);
    explicit QtSerialPort(QObject *parent = nullptr);

    bool open(int portNumber) override;
    // Opens a device by name: a serial device, COMn, or tcp://HOST:PORT.
    bool openDevice(const QString &device);
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray &frame) override;
    void drain() override;

    // Why the last open failed, in the system's words.
    QString errorString() const { return error_; }

    // How long a connection to a device server may take to come up.
    static constexpr int kConnectMs = 3000;

private:
    QIODevice *line();
    bool openLine(const QString &device);
    void onError(QSerialPort::SerialPortError error);
    void onSocketError(QAbstractSocket::SocketError error);
    void queueRecovery();
    void recover();

    // Reopening the same device this often without a byte received in between: it is gone.
    static constexpr int kMaxRecoveries = 3;

    const SettingsStore *store_ = nullptr;
    QSerialPort port_;
    QTcpSocket socket_;
    bool tcp_ = false;
    QString device_;
    QString error_;
    bool recoveryQueued_ = false;
    int failedRecoveries_ = 0;
};

} // namespace stand
