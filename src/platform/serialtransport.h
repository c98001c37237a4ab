// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "platform/transport.h"

#include <QSerialPort>

namespace stand {

// A serial device at 9600,n,8,1: a COM port, a USB adapter or a pseudo-terminal.
class SerialTransport final : public Transport
{
    Q_OBJECT
public:
    explicit SerialTransport(QObject *parent = nullptr);

    void open(const QString &device) override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    bool write(const QByteArray &frame) override;
    void drain() override;

private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort port_;
};

} // namespace stand
