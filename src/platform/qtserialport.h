#pragma once

#include "platform/serialport.h"

#include <QSerialPort>

namespace stand {

class SettingsStore;

// Device name of port number n: "COMn" on Windows; elsewhere the store's [Ports] COMn entry,
// by default the kernel's name of the PC's n-th COM port, /dev/ttyS(n-1).
QString deviceForPort(const SettingsStore &store, int portNumber);

class QtSerialPort final : public SerialPort
{
    Q_OBJECT
public:
    explicit QtSerialPort(const SettingsStore &store, QObject *parent = nullptr);

    bool open(int portNumber) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray &frame) override;
    void drain() override;

private:
    bool openDevice(const QString &device);
    void onError(QSerialPort::SerialPortError error);
    void recover();

    // Reopening the same device this often without a byte received in between: it is gone.
    static constexpr int kMaxRecoveries = 3;

    const SettingsStore &store_;
    QSerialPort port_;
    QString device_;
    bool recoveryQueued_ = false;
    int failedRecoveries_ = 0;
};

} // namespace stand
