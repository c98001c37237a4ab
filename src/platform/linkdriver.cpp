// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "platform/linkdriver.h"

#include "core/link/linkengine.h"
#include "platform/routedserialport.h"

#include <QTimer>
#include <algorithm>

namespace stand {

LinkDriver::LinkDriver(QObject *parent) : QObject(parent), timer_(new QTimer(this))
{
    timer_->setInterval(kTickMs);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, this, &LinkDriver::tick);
}

void LinkDriver::connect(SerialPort &port, LinkEngine &link)
{
    link.setLine(&port);
    QObject::connect(&port, &SerialPort::received, &port, [&link](const QByteArray &bytes) { link.onReceived(bytes); });
}

void LinkDriver::drive(LinkEngine &link)
{
    driven_.push_back({[&link] { link.tick(); }, [&link] { return link.idle(); }});
    link.setWakeHandler([this] { wake(); });
}

void LinkDriver::drive(std::function<void()> tick)
{
    driven_.push_back({std::move(tick), {}});
}

void LinkDriver::drainAtTicks(RoutedSerialPort &port)
{
    port.setPolled(true);
    drained_.emplace_back(&port);
}

void LinkDriver::drainPorts()
{
    polledPorts_.clear();
    polledLines_.clear();
    for (const QPointer<RoutedSerialPort> &port : drained_)
        if (const TcpTransport *line = port ? port->polledLine() : nullptr) {
            polledPorts_.push_back(port);
            polledLines_.push_back(line);
        }
    if (polledLines_.empty())
        return;
    const std::vector<bool> readable = TcpTransport::readable(polledLines_);
    for (std::size_t i = 0; i < polledPorts_.size(); ++i)
        if (readable[i])
            polledPorts_[i]->drain();
}

void LinkDriver::start()
{
    asleep_ = false;
    timer_->start();
}

void LinkDriver::tick()
{
    drainPorts();
    for (const Driven &d : driven_)
        d.tick();
    if (std::all_of(driven_.begin(), driven_.end(), [](const Driven &d) { return d.idle && d.idle(); })) {
        timer_->stop();
        asleep_ = true;
    }
}

void LinkDriver::wake()
{
    if (asleep_) {
        asleep_ = false;
        timer_->start();
    }
}

} // namespace stand
