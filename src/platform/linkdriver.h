// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QTimer;

namespace stand {

class LinkEngine;
class SerialPort;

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
    QTimer *timer_;
    bool asleep_ = false;
};

} // namespace stand
