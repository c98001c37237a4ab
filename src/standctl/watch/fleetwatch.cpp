// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standctl/watch/fleetwatch.h"

#include "platform/linkdriver.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace stand {

// The whole probe gets the connect time plus the probe time, counted in ticks with integer
// division. If the sum were 5000 ms and kTickMs were 20, it would get 250 ticks.
StandProbe::StandProbe(QString device, bool readSerial, int connectMs, QObject *parent)
    : QObject(parent), service_(link_), device_(std::move(device)), readSerial_(readSerial),
      ticksLeft_((connectMs + FleetWatch::kProbeMs) / FleetWatch::kTickMs)
{
    port_.setConnectTimeout(connectMs);
    // A dropped line is this round's failure, not something to wait out.
    port_.setReconnectWindow(0);
    LinkDriver::connect(port_, link_);
    // onProbeAnswer checks the connected_ flag that this listener sets. A flood while running
    // counts as a wrong answer.
    link_.addListener([this](const LinkEvent &e) {
        if (e.kind == LinkEvent::Kind::Connected)
            connected_ = true;
        else if (e.kind == LinkEvent::Kind::Flooded && running())
            finish(ProbeFailure::WrongAnswer);
    });
    connect(&port_, &SerialPort::opened, this, &StandProbe::onOpened);
    // The running() guard keeps a late signal from overwriting an outcome that is already
    // recorded.
    connect(&port_, &SerialPort::openFailed, this, [this](const OpenFailure &f) {
        if (running())
            finish(probeFailureOf(f.cause), f.reason);
    });
    connect(&port_, &SerialPort::lost, this, [this] {
        if (running())
            finish(ProbeFailure::LineLost, port_.failure().reason);
    });
}

void StandProbe::start()
{
    port_.openDevice(device_);
}

// Only the first opened signal in the Opening state sends the probe. If the probe cannot be sent,
// the line counts as lost.
void StandProbe::onOpened()
{
    if (state_ != State::Opening)
        return;
    state_ = State::Probing;
    if (link_.probe([this](const Completion &c) { onProbeAnswer(c); }) != SendOutcome::Sent)
        finish(ProbeFailure::LineLost);
}

void StandProbe::onProbeAnswer(const Completion &c)
{
    if (state_ != State::Probing)
        return;
    switch (c.kind) {
    // An answer that came without a Connected event is a wrong answer. With readSerial set, the
    // probe moves to SerialDue, and tick() sends the serial request later.
    case Completion::Kind::Answered:
        if (!connected_)
            finish(ProbeFailure::WrongAnswer);
        else if (readSerial_)
            state_ = State::SerialDue;
        else
            finish(std::nullopt);
        break;
    case Completion::Kind::OtherReply:
        finish(ProbeFailure::WrongAnswer);
        break;
    case Completion::Kind::NoAnswer:
    case Completion::Kind::Dropped:
        finish(ProbeFailure::NoAnswer);
        break;
    case Completion::Kind::LineLost:
        finish(ProbeFailure::LineLost, port_.failure().reason);
        break;
    }
}

void StandProbe::tick()
{
    if (state_ == State::Done)
        return;
    // finish() only marks the probe Closing. The port closes here on the next tick, and only after
    // that does the probe reach Done.
    if (state_ == State::Closing) {
        // Closed from the tick, never from inside one of the port's own signals.
        port_.close();
        state_ = State::Done;
        return;
    }
    link_.tick();
    if (!running())
        return;
    // On timeout, the result depends on how far the probe got. A timeout while still opening is
    // ServerTimeout, and one while awaiting the probe's answer is NoAnswer.
    if (--ticksLeft_ <= 0) {
        // The stand answered the probe already: a serial number that does not come is no fault.
        if (state_ == State::SerialDue || state_ == State::ReadingSerial)
            finish(std::nullopt);
        else
            finish(state_ == State::Opening ? ProbeFailure::ServerTimeout : ProbeFailure::NoAnswer);
        return;
    }
    // The next request waits until the probe's pacing and settling are over.
    if (state_ == State::SerialDue && link_.idle()) {
        state_ = State::ReadingSerial;
        // The state check drops an answer that arrives after the deadline already finished the
        // probe. Only a Number reply sets a serial, but every outcome still counts as up.
        const SendOutcome sent = service_.readSerial([this](const Answer<SerialReply> &a) {
            if (state_ != State::ReadingSerial)
                return;
            if (a.answered() && a.value.kind == SerialReply::Kind::Number)
                outcome_.serial = a.value.number;
            finish(std::nullopt);
        });
        if (sent != SendOutcome::Sent)
            finish(std::nullopt);
    }
}

void StandProbe::finish(std::optional<ProbeFailure> failure, const QString &detail)
{
    outcome_.failure = failure;
    outcome_.detail = detail;
    state_ = State::Closing;
}

// Wall-clock time stamps events, and the monotonic timer measures durations. The timer is shared
// into the lambda so it outlives the constructor.
FleetWatch::FleetWatch(int everySeconds, QObject *parent) : QObject(parent)
{
    health_.everySeconds = everySeconds;
    auto monotonic = std::make_shared<QElapsedTimer>();
    monotonic->start();
    clocks_ = {[] { return QDateTime::currentMSecsSinceEpoch(); }, [monotonic] { return monotonic->elapsed(); }};
    every_.setInterval(everySeconds * 1000);
    connect(&every_, &QTimer::timeout, this, &FleetWatch::startRound);
    ticker_.setInterval(kTickMs);
    ticker_.setTimerType(Qt::PreciseTimer);
    connect(&ticker_, &QTimer::timeout, this, &FleetWatch::tick);
}

// During a round the new list waits, because health_.stands must stay index-aligned with probes_
// until endRound() clears them.
void FleetWatch::setStands(const QList<Stand> &stands)
{
    pending_ = stands;
    standsPending_ = true;
    if (!roundRunning())
        applyStands();
}

// A stand keeps its history only if both its name and port match an existing entry. A changed port
// starts fresh, removed stands are dropped, and the order follows the new list.
void FleetWatch::applyStands()
{
    standsPending_ = false;
    QList<StandHealth> next;
    for (const Stand &s : std::as_const(pending_)) {
        auto kept = std::find_if(health_.stands.begin(), health_.stands.end(),
                                 [&s](const StandHealth &h) { return h.name == s.name && h.port == s.port; });
        if (kept != health_.stands.end()) {
            next << *kept;
        } else {
            StandHealth h;
            h.name = s.name;
            h.port = s.port;
            next << h;
        }
    }
    health_.stands = next;
    pending_.clear();
}

void FleetWatch::start()
{
    every_.start();
    startRound();
}

// A timer firing mid-round only sets roundDue_. Several such firings collapse into one extra
// round, which starts as soon as the current one ends.
void FleetWatch::startRound()
{
    if (roundRunning()) {
        roundDue_ = true;
        return;
    }
    roundDue_ = false;
    if (standsPending_)
        applyStands();
    if (health_.stands.isEmpty())
        return;
    roundStartMs_ = clocks_.monotonicMs();
    const qint64 now = clocks_.wallMs();
    for (const StandHealth &s : std::as_const(health_.stands)) {
        // A serial is read when none has been read yet or the last read is at least kSerialEveryMs
        // old.
        const bool serialDue = s.serialReadMs == 0 || now - s.serialReadMs >= kSerialEveryMs;
        probes_.push_back(std::make_unique<StandProbe>(s.port, serialDue, connectMs_));
        probeStartMs_.push_back(roundStartMs_);
        recorded_.push_back(false);
    }
    ticker_.start();
    // All ports at once; a serial device may fail before its open returns.
    for (auto &probe : probes_)
        probe->start();
}

void FleetWatch::tick()
{
    if (!roundRunning())
        return;
    bool allDone = true;
    for (std::size_t i = 0; i < probes_.size(); ++i) {
        StandProbe &probe = *probes_[i];
        probe.tick();
        // recorded_ ensures each probe's outcome is recorded once, in the first tick where it
        // reports done.
        if (probe.done() && !recorded_[i]) {
            recorded_[i] = true;
            record(health_.stands[qsizetype(i)], probe.outcome(), clocks_.monotonicMs() - probeStartMs_[i]);
        }
        allDone = allDone && probe.done();
    }
    if (allDone)
        endRound();
}

// sinceMs resets on the first probe and whenever the state flips. A probe that brought no serial
// leaves the earlier serial and its read time in place.
void FleetWatch::record(StandHealth &s, const StandProbe::Outcome &o, qint64 tookMs)
{
    const qint64 now = clocks_.wallMs();
    const bool up = !o.failure;
    if (s.probes == 0 || s.up != up)
        s.sinceMs = now;
    ++s.probes;
    s.up = up;
    s.probeSeconds = double(tookMs) / 1000.0;
    if (up) {
        s.lastAnswerMs = now;
        if (o.serial) {
            s.serial = o.serial;
            s.serialReadMs = now;
        }
    } else {
        s.lastFailure = o.failure;
        s.lastFailureDetail = o.detail;
        s.lastFailureMs = now;
        ++s.failures[std::size_t(*o.failure)];
    }
}

// The probes are destroyed only here, once all are done. Pending stands are applied before a due
// round starts, so that round uses the new list.
void FleetWatch::endRound()
{
    ticker_.stop();
    probes_.clear();
    probeStartMs_.clear();
    recorded_.clear();
    ++health_.rounds;
    health_.roundSeconds = double(clocks_.monotonicMs() - roundStartMs_) / 1000.0;
    health_.roundEndedMs = clocks_.wallMs();
    emit roundEnded();
    if (standsPending_)
        applyStands();
    if (roundDue_)
        startRound();
}

} // namespace stand
