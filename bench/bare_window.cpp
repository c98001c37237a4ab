// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The yardstick of the start-up, idle and memory benchmarks: a bare Qt Widgets window that
// opens a serial port, writes the port probe and runs a 20 ms timer that does nothing.
// usage: bare_window DEVICE
#include <QApplication>
#include <QLabel>
#include <QSerialPort>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QLabel window(QStringLiteral("bare window"));
    window.resize(346, 700);
    QSerialPort port(QString::fromLocal8Bit(argv[1]));
    port.setBaudRate(QSerialPort::Baud9600);
    if (!port.open(QIODevice::ReadWrite))
        return 1;
    QObject::connect(&port, &QSerialPort::readyRead, &port, [&] { port.readAll(); });
    const char probe[4] = {char(0xA5), 0, 0, 0x5A};
    port.write(probe, 4);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &timer, [] {});
    timer.start(20);
    window.show();
    return app.exec();
}
