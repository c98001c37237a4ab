// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QTimer;

namespace stand {

class LinkEngine;
class RoutedSerialPort;
class SerialPort;
class TcpTransport;

// Drives the links of a front end from one 20 ms timer, which only calls their ticks. It
// sleeps while every link it drives is idle, and anything that gives a link work wakes it;
// the ticks keep their spacing.
class LinkDriver final : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 20;

    explicit LinkDriver(QObject *parent = nullptr);

    // The link writes to the port, and the port's bytes reach the link.
    static void connect(SerialPort &port, LinkEngine &link);

    // Ticks the link; the timer may sleep while it is idle.
    void drive(LinkEngine &link);
    // Ticks something that holds links of its own (a stand's session), which never lets the
    // timer sleep.
    void drive(std::function<void()> tick);
    // Takes the port's bytes at each tick, before the ticks, instead of as they arrive: a
    // process with many ports wakes once a tick, not at every arrival on every port. The link
    // sees the same bytes before the same tick. Only for a timer that never sleeps.
    void drainAtTicks(RoutedSerialPort &port);

    void start();
    // The timer, as tests find it by its object name.
    QTimer *timer() const { return timer_; }

private:
    void tick();
    void wake();

    struct Driven
    {
        std::function<void()> tick;
        std::function<bool()> idle; // empty: never idle
    };
    std::vector<Driven> driven_;
    void drainPorts();
    std::vector<QPointer<RoutedSerialPort>> drained_;
    // The tick's polled ports and their lines; members, so that a tick allocates nothing.
    std::vector<RoutedSerialPort *> polledPorts_;
    std::vector<const TcpTransport *> polledLines_;
    QTimer *timer_;
    bool asleep_ = false;
};

} // namespace stand
