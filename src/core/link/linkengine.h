// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/link/frames.h"
#include "core/link/rings.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace stand {

class Line;

// One reply as a family handler sees it: its bytes from the first one that can begin a reply.
using Reply = std::span<const std::uint8_t>;

inline QByteArray bytesOf(Reply r)
{
    return QByteArray(reinterpret_cast<const char *>(r.data()), qsizetype(r.size()));
}

// Reply families as a set: one bit per family (the families' high digits differ).
using FamilySet = std::uint16_t;
constexpr FamilySet familyBit(frames::Family f)
{
    return FamilySet(1u << (f >> 4));
}

// What the next decode does with the bytes that arrive.
enum class Decode : std::uint8_t {
    Reply,    // decode them
    Skip,     // drop them silently, once
    AsBefore, // leave the flag as it is
};

// One exchange's request: the frame and how the link is to treat its answer.
struct Request
{
    QByteArray frame;
    // The reply families that answer it; a reply of one of them ends the wait.
    FamilySet awaits = 0;
    // Ticks to wait for the first byte of the answer before the decode that reports none
    // (0: no wait armed; the answer is decoded when it comes).
    int settleTicks = 0;
    // Ticks the queued key commands are held back, and the link counts as busy.
    int pacingTicks = 0;
    // A missing answer is reported as a message box, not only in the status line.
    bool reportMissing = false;
    Decode decode = Decode::Reply;
    // Refused (Busy, nothing sent) while queued key commands are being held back.
    bool refuseWhileBusy = false;
    // The wait is armed before the write, so that it stands also when the write fails.
    bool armBeforeWrite = false;
};

// What became of a request.
enum class SendOutcome {
    Sent,
    Busy,    // the link was holding the line: nothing sent, nothing shown
    Refused, // the input was refused: its message is the caller's to show
    NoPort,  // the line took nothing
};

// How a sent request ended. Its completion is called exactly once, from the tick.
struct Completion
{
    enum class Kind {
        Answered,   // a reply of an awaited family: `reply`, given to the completion only
        OtherReply, // the wait ended with another family's reply (its handler had it): `reply`
        NoAnswer,   // the wait ran out with nothing decodable
        LineLost,   // the line went, or the port was given up, before an answer
        Dropped,    // a newer request took the line, or the link was reset
    };
    Kind kind = Kind::NoAnswer;
    Reply reply; // valid during the call only
};
using CompletionHandler = std::function<void(const Completion &)>;

// What the link saw, as values; the front ends turn them into texts, lamps and exit statuses.
struct LinkEvent
{
    enum class Kind {
        Answered,       // a reply of `family` was taken, before its handler runs
        Connected,      // the connection reply
        StatusCode,     // a status reply carrying `code`
        BadStatusReply, // a status reply of the wrong shape
        NoAnswer,       // nothing decodable arrived; `waiting`: the request wanted to be told
        LineLost,       // the line failed for good
        Flooded,        // more than kFloodBytes arrived without one decodable reply
        Decoded,        // the end of a decode; `length` is the reply's, 0 when nothing came
    };
    Kind kind;
    frames::Family family = frames::StatusReply;
    std::uint8_t code = 0;
    bool waiting = false;
    int length = 0;
};

// A read-only view of the link state, for front ends that show it and for tests.
struct LinkState
{
    int txPacingTicks = 0;
    int rxSettleTicks = 0;
    bool replyPending = false;
    bool skipNextDecode = false;
    int replyLength = 0;
    bool received = false; // bytes wait in the receive ring
    int queued = 0;        // key commands waiting to be sent
    bool completionPending = false;
};

// The link state and the 20 ms tick: paces queued key commands onto the line, waits for the
// line to settle and takes what arrived as one reply. A reply of a family the request in
// flight awaits goes to that request's completion; any other goes to its family's handler.
// Only the link writes its counters and flags; exchanges say what they need through send().
class LinkEngine
{
public:
    // A line that brings this much and not one decodable reply is flooded.
    static constexpr int kFloodBytes = 64 * 1024;
    using ReplyHandler = std::function<void(Reply)>;
    using Listener = std::function<void(const LinkEvent &)>;

    void setLine(Line *line) { line_ = line; }

    // Sends an exchange's frame at once, bypassing the queue, and arms the wait it asks for.
    // When it was sent and awaits a family, `done` is called once, when its wait ends: at the
    // first decode after it, or for a request that waits only by its pacing, when that runs
    // out. A request still waiting is dropped by the next one sent with a completion.
    SendOutcome send(const Request &request, CompletionHandler done = {});
    // The port probe, as every opening of a port sends it; `done` has the connection reply.
    SendOutcome probe(CompletionHandler done = {});
    // Queues a key command for the tick; false when the queue is full (the command is refused).
    // `settleTicks` > 0 waits that long for an answer from now on (a panel key press).
    bool queueKeyCommand(std::uint8_t code, std::uint8_t pacingTicks, bool noDecode, int settleTicks = 0);
    // The receive event: store the bytes and restart the settle count.
    void onReceived(const QByteArray &bytes);
    // The line failed for good: say so, and that no answer will come.
    void onLineLost();
    // One tick of Timer1. Does nothing when called from inside a running tick
    // (a message box opened from an event runs a nested event loop).
    void tick();
    // Forgets everything queued, awaited and received, as at start.
    void reset();
    // The port failed to open after all: no answer will come to what was sent, and none is
    // reported. Queued key commands wait for the next port.
    void abandonWait();

    // The handler of replies of `family` that no request awaits; one per family.
    void setHandler(frames::Family family, ReplyHandler handler);
    // Listeners are called in the order they were added.
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    // Called whenever the tick may have work again: a frame written, a command queued, bytes
    // received. The timer that drives the tick may sleep while idle() and wake here.
    void setWakeHandler(std::function<void()> handler) { wake_ = std::move(handler); }

    // Nothing to send, nothing to wait for, nothing arriving: a tick would do nothing.
    bool idle() const
    {
        return txQueue_.isEmpty() && txPacingTicks_ == 0 && rxSettleTicks_ == 0 && !replyPending_ && rxRing_.isEmpty();
    }
    // Queued key commands are being held back: the guarded requests are refused.
    bool busy() const { return txPacingTicks_ > 0; }
    LinkState state() const;
    // The last extracted reply.
    Reply lastReply() const { return Reply(reply_.data(), std::size_t(replyLength_)); }

private:
    bool writeFrame(const QByteArray &frame);
    void arm(const Request &request);
    // Ends the request in flight, if any, with `kind`.
    void complete(Completion::Kind kind, Reply reply = {});
    // A request that waits by its pacing alone has had its time.
    void pacingRanOut();
    void runTick();
    void decode();
    void wake()
    {
        if (wake_)
            wake_();
    }
    void extractReply();
    // The bytes waiting are one reply of its family's longest length, end byte included.
    bool wholeReplyWaiting() const;
    // The bytes waiting from the first that can begin a reply are more than its family's longest.
    bool replyRunTooLong() const;
    // What waits from the first byte that can begin a reply: its family and length.
    struct ReplyRun
    {
        std::uint8_t family;
        int length;
    };
    std::optional<ReplyRun> replyRun() const;
    bool probeWaiting_ = false; // the port probe's exchange runs: queued key commands wait
    // The probe's answer is the next decode's; once a wrong one has been dropped, the probe
    // goes again when the line is quiet, and its second answer is taken as it comes.
    enum class ProbeAnswer { None, First, Resend };
    ProbeAnswer probeAnswer_ = ProbeAnswer::None;
    int quietBudgetTicks_ = 0;
    bool staleAnswer();
    void resendProbe();
    SendOutcome sendProbe(ProbeAnswer answer, CompletionHandler done);
    int sinceLastReply_ = 0; // bytes received since the last decoded reply, up to past the limit
    bool overflowing_ = false; // the ring is dropping old bytes: logged once per episode
    int overflowDropped_ = 0;
    void dispatchReply();
    void onStatusReply(Reply r);
    void reportMissingAnswer();
    void report(const LinkEvent &event);

    Line *line_ = nullptr;
    std::vector<std::pair<frames::Family, ReplyHandler>> handlers_; // the few families with one
    std::vector<Listener> listeners_;
    std::function<void()> wake_;
    bool inTick_ = false;
    int reporting_ = 0;
    bool refusing_ = false;

    TxQueue txQueue_;
    RxRing rxRing_;
    int txPacingTicks_ = 0;
    int rxSettleTicks_ = 0;
    bool replyPending_ = false;  // a missing answer is to be reported as a box
    bool skipNextDecode_ = false;
    FamilySet awaited_ = 0;
    std::array<std::uint8_t, RxRing::kSize + 1> reply_{};
    int replyLength_ = 0;

    // The request in flight; a request that waits by its pacing alone ends when that runs out.
    CompletionHandler inFlight_;
    bool pacingWait_ = false;
};

} // namespace stand
