// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/servicerequests.h"
#include "core/link/linkengine.h"
#include "platform/routedserialport.h"
#include "standctl/watch/health.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace stand {

// One probe of one stand: opens its port, sends the port probe, reads the serial number when
// asked to, and closes the port again. Driven by tick().
class StandProbe final : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        std::optional<ProbeFailure> failure; // none: the stand answered
        QString detail;                      // the system's words of an open failure
        std::optional<std::int32_t> serial;
    };

    StandProbe(QString device, bool readSerial, int connectMs, QObject *parent = nullptr);
    void start();
    void tick();
    // The outcome is known and the port closed again.
    bool done() const { return state_ == State::Done; }
    const Outcome &outcome() const { return outcome_; }

private:
    enum class State { Opening, Probing, SerialDue, ReadingSerial, Closing, Done };
    void onOpened();
    void onProbeAnswer(const Completion &c);
    void finish(std::optional<ProbeFailure> failure, const QString &detail = {});
    bool running() const { return state_ != State::Closing && state_ != State::Done; }

    RoutedSerialPort port_;
    LinkEngine link_;
    ServiceRequests service_;
    QString device_;
    bool readSerial_;
    int ticksLeft_;
    bool connected_ = false;
    State state_ = State::Opening;
    Outcome outcome_;
};

// Every stand in rounds: all of a round's probes at once, one round every `everySeconds`
// (or at once after a round that took longer). What each probe found is kept in health().
class FleetWatch final : public QObject
{
    Q_OBJECT
public:
    struct Stand
    {
        QString name;
        QString port;
    };
    struct Clocks
    {
        std::function<qint64()> wallMs;      // Unix milliseconds
        std::function<qint64()> monotonicMs; // for durations
    };
    // The serial number is read again after this long.
    static constexpr qint64 kSerialEveryMs = 3600 * 1000;
    // Beyond the connect time, how long a probe may take with its serial number read.
    static constexpr int kProbeMs = 4000;

    explicit FleetWatch(int everySeconds, QObject *parent = nullptr);
    void setClocks(Clocks clocks) { clocks_ = std::move(clocks); }
    void setConnectTimeout(int ms) { connectMs_ = ms; }
    // The stands to watch, from the next round on (at once when none runs). A stand that stays,
    // by name and port, keeps what is known of it.
    void setStands(const QList<Stand> &stands);
    // The first round now, then one every everySeconds, on the watch's own timers.
    void start();
    // What the timers call; tests call them directly.
    void startRound();
    void tick();

    bool roundRunning() const { return !probes_.empty(); }
    const FleetHealth &health() const { return health_; }
    static constexpr int kTickMs = 20;

signals:
    void roundEnded();

private:
    void applyStands();
    void record(StandHealth &stand, const StandProbe::Outcome &outcome, qint64 tookMs);
    void endRound();

    FleetHealth health_;
    QList<Stand> pending_;
    bool standsPending_ = false;
    std::vector<std::unique_ptr<StandProbe>> probes_; // beside health_.stands during a round
    std::vector<qint64> probeStartMs_;
    std::vector<bool> recorded_;
    qint64 roundStartMs_ = 0;
    bool roundDue_ = false;
    int connectMs_ = RoutedSerialPort::kConnectMs;
    Clocks clocks_;
    QTimer every_;
    QTimer ticker_;
};

} // namespace stand
