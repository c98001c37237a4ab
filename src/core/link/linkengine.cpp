// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/link/linkengine.h"

#include "core/link/hex.h"
#include "core/link/line.h"
#include "core/link/linklog.h"

#include <algorithm>
#include <utility>

namespace stand {

namespace {
// How long the port probe waits for the connection reply.
constexpr int kProbeSettleTicks = 20;
// How long the probe waits at most for the line to go quiet before it goes again: the rest of
// the longest reply at 9600 baud, and some.
constexpr int kMaxQuietWaitTicks = 75;
// A reply is taken once the line has been quiet this long.
constexpr int kReceiveSettleTicks = Line::kSerialReplyGapTicks;
}

bool LinkEngine::writeFrame(const QByteArray &frame)
{
    // The request's wait stands also when the line refuses, so the tick has work.
    wake();
    if (!line_ || !line_->isOpen()) {
        // A queued command is retried every tick; say so once.
        if (!refusing_)
            qCDebug(lcLink) << "tx refused, no port:" << qPrintable(hexDump(frame));
        refusing_ = true;
        return false;
    }
    refusing_ = false;
    const bool ok = line_->write(frame);
    qCDebug(lcLink) << (ok ? "tx" : "tx failed") << qPrintable(hexDump(frame));
    return ok;
}

void LinkEngine::arm(const Request &request)
{
    if (request.decode != Decode::AsBefore)
        skipNextDecode_ = request.decode == Decode::Skip;
    if (request.settleTicks > 0)
        rxSettleTicks_ = request.settleTicks;
    if (request.pacingTicks > 0)
        txPacingTicks_ = request.pacingTicks;
    if (request.reportMissing)
        replyPending_ = true;
    awaited_ = request.awaits;
    pacingWait_ = request.awaits != 0 && request.settleTicks == 0 && request.pacingTicks > 0;
}

void LinkEngine::complete(Completion::Kind kind, Reply reply)
{
    if (!inFlight_)
        return;
    const CompletionHandler done = std::exchange(inFlight_, nullptr);
    done(Completion{kind, reply});
}

void LinkEngine::pacingRanOut()
{
    // Bytes under way: their decode ends the wait.
    if (!pacingWait_ || rxSettleTicks_ > 0 || !rxRing_.isEmpty())
        return;
    pacingWait_ = false;
    awaited_ = 0;
    if (replyPending_)
        reportMissingAnswer();
    complete(Completion::Kind::NoAnswer);
}

SendOutcome LinkEngine::send(const Request &request, CompletionHandler done)
{
    if (request.refuseWhileBusy && busy())
        return SendOutcome::Busy;
    // Whatever answers now answers this request, not the port probe nor an earlier request.
    probeAnswer_ = ProbeAnswer::None;
    complete(Completion::Kind::Dropped);
    if (request.armBeforeWrite)
        arm(request);
    if (!writeFrame(request.frame))
        return SendOutcome::NoPort;
    if (!request.armBeforeWrite)
        arm(request);
    if (request.awaits != 0)
        inFlight_ = std::move(done);
    return SendOutcome::Sent;
}

SendOutcome LinkEngine::probe(CompletionHandler done)
{
    // A new line: what waits from before (the tail of a reply to another program, an
    // interrupted transfer) is no answer to this probe.
    if (!rxRing_.isEmpty()) {
        qCDebug(lcLink) << "dropped on opening:" << rxRing_.waiting() << "bytes";
        rxRing_ = RxRing{};
    }
    return sendProbe(ProbeAnswer::First, std::move(done));
}

SendOutcome LinkEngine::sendProbe(ProbeAnswer answer, CompletionHandler done)
{
    Request r;
    r.frame = frames::portProbe();
    r.awaits = familyBit(frames::StatusReply);
    r.settleTicks = kProbeSettleTicks;
    r.armBeforeWrite = true;
    const SendOutcome outcome = send(r, std::move(done));
    // Key commands that waited for a port hold back until the probe's exchange is over: their
    // answers would otherwise run into the connection reply and read as one wrong reply. Keys
    // pressed later go out as always.
    probeWaiting_ = outcome == SendOutcome::Sent && !txQueue_.isEmpty();
    if (outcome == SendOutcome::Sent)
        probeAnswer_ = answer;
    return outcome;
}

// The probe's first answer was something else (bytes still under way when the port opened):
// it is dropped, and once the line has gone quiet the probe goes once more.
bool LinkEngine::staleAnswer()
{
    const ProbeAnswer answer = std::exchange(probeAnswer_, ProbeAnswer::None);
    if (answer != ProbeAnswer::First || replyLength_ == 0)
        return false;
    const Reply r = lastReply();
    if (r[0] == frames::StatusReply && r.size() == 4 && r[3] == frames::KeyStart)
        return false;
    qCDebug(lcLink) << "not the probe's answer, dropped:" << r.size() << "bytes from"
                    << qPrintable(hexDump(bytesOf(r.first(std::min<std::size_t>(r.size(), 8)))));
    probeAnswer_ = ProbeAnswer::Resend;
    quietBudgetTicks_ = kMaxQuietWaitTicks;
    probeWaiting_ = true;
    // Quiet for this long, then the probe goes again; every arrival starts the count anew.
    rxSettleTicks_ = kReceiveSettleTicks;
    return true;
}

void LinkEngine::resendProbe()
{
    if (!rxRing_.isEmpty()) {
        qCDebug(lcLink) << "dropped before probing again:" << rxRing_.waiting() << "bytes";
        rxRing_ = RxRing{};
    }
    // The probe's completion waits on for the second answer.
    CompletionHandler probeDone = std::exchange(inFlight_, nullptr);
    if (sendProbe(ProbeAnswer::None, probeDone) == SendOutcome::Sent)
        return;
    // The line went meanwhile: the probe's exchange ends as one with no answer.
    inFlight_ = std::move(probeDone);
    probeWaiting_ = false;
    replyLength_ = 0;
    decode();
    LinkEvent done{LinkEvent::Kind::Decoded};
    report(done);
}

bool LinkEngine::queueKeyCommand(std::uint8_t code, std::uint8_t pacingTicks, bool noDecode, int settleTicks)
{
    wake();
    const bool queued = txQueue_.push(TxSlot{code, pacingTicks, noDecode});
    if (!queued)
        qCWarning(lcLink) << "key queue full, command refused:" << Qt::hex << code;
    if (settleTicks > 0)
        rxSettleTicks_ = settleTicks;
    return queued;
}

void LinkEngine::onReceived(const QByteArray &bytes)
{
    wake();
    // A line that talks and talks without one reply decodable is no stand: once is enough.
    if (sinceLastReply_ <= kFloodBytes) {
        sinceLastReply_ += int(std::min<qsizetype>(bytes.size(), kFloodBytes + 1));
        if (sinceLastReply_ > kFloodBytes) {
            qCWarning(lcLink) << "flooded:" << kFloodBytes / 1024 << "KB without a reply";
            report(LinkEvent{LinkEvent::Kind::Flooded});
        }
    }
    // Bytes that can begin no reply, with none begun, are dropped as they come; they neither
    // fill the ring nor hold open a wait that is already counting.
    qsizetype from = 0;
    if (rxRing_.isEmpty())
        while (from < bytes.size() && !frames::beginsReply(std::uint8_t(bytes[from])))
            ++from;
    // While the probe waits for the line to go quiet, every byte counts as noise.
    const bool awaitingQuiet = probeAnswer_ == ProbeAnswer::Resend;
    if (from == bytes.size()) {
        if (rxSettleTicks_ == 0 || awaitingQuiet)
            rxSettleTicks_ = line_ ? line_->replyGapTicks() : kReceiveSettleTicks;
        return;
    }
    const bool beyondAnyReply = replyRunTooLong();
    const int dropped = rxRing_.append(from == 0 ? bytes : bytes.mid(from));
    // A flood would log a line per arrival: once when it starts, with the count when it ends.
    if (dropped > 0 && !overflowing_)
        qCWarning(lcLink) << "receive ring overflow: the oldest bytes give way";
    overflowing_ = overflowing_ || dropped > 0;
    overflowDropped_ += dropped;
    // A run longer than its family's longest reply is over, however much more comes: it is
    // taken when its settle runs out.
    if (beyondAnyReply && rxSettleTicks_ > 0 && !awaitingQuiet)
        return;
    rxSettleTicks_ = line_ ? line_->replyGapTicks() : kReceiveSettleTicks;
    // Where replies end late (a device server), one that is already whole need not wait: a
    // backup would otherwise wait that gap out at every packet.
    if (rxSettleTicks_ > kReceiveSettleTicks && wholeReplyWaiting())
        rxSettleTicks_ = 1;
}

std::optional<LinkEngine::ReplyRun> LinkEngine::replyRun() const
{
    int i = rxRing_.rxReadIndex;
    const int end = rxRing_.rxWriteIndex;
    while (i != end && !frames::beginsReply(rxRing_.at(i)))
        i = (i + 1) % RxRing::kSize;
    if (i == end)
        return std::nullopt;
    return ReplyRun{rxRing_.at(i), (end - i + RxRing::kSize) % RxRing::kSize};
}

bool LinkEngine::replyRunTooLong() const
{
    const auto run = replyRun();
    return run && run->length > frames::longestReply(run->family);
}

bool LinkEngine::wholeReplyWaiting() const
{
    const auto run = replyRun();
    const int last = (rxRing_.rxWriteIndex + RxRing::kSize - 1) % RxRing::kSize;
    return run && run->length == frames::longestReply(run->family) && rxRing_.at(last) == frames::endByteOf(run->family);
}

void LinkEngine::onLineLost()
{
    report(LinkEvent{LinkEvent::Kind::LineLost});
    reportMissingAnswer();
    pacingWait_ = false;
    complete(Completion::Kind::LineLost);
}

void LinkEngine::tick()
{
    if (inTick_)
        return;
    inTick_ = true;
    runTick();
    inTick_ = false;
}

void LinkEngine::reset()
{
    txQueue_ = TxQueue{};
    rxRing_ = RxRing{};
    txPacingTicks_ = rxSettleTicks_ = 0;
    replyPending_ = skipNextDecode_ = false;
    awaited_ = 0;
    replyLength_ = 0;
    probeWaiting_ = false;
    probeAnswer_ = ProbeAnswer::None;
    overflowing_ = false;
    overflowDropped_ = 0;
    sinceLastReply_ = 0;
    pacingWait_ = false;
    complete(Completion::Kind::Dropped);
}

void LinkEngine::abandonWait()
{
    rxRing_ = RxRing{};
    rxSettleTicks_ = 0;
    replyPending_ = false;
    awaited_ = 0;
    probeWaiting_ = false;
    probeAnswer_ = ProbeAnswer::None;
    pacingWait_ = false;
    complete(Completion::Kind::LineLost);
}

void LinkEngine::runTick()
{
    // Sending
    if (txPacingTicks_ != 0) {
        if (--txPacingTicks_ == 0)
            pacingRanOut();
    } else if (!txQueue_.isEmpty() && !probeWaiting_) {
        const TxSlot slot = txQueue_.front();
        // A failed write leaves the command at the head; it is tried again next tick and
        // nothing is decoded meanwhile.
        if (!writeFrame(frames::keyCommand(slot.code)))
            return;
        txPacingTicks_ = slot.pacingTicks;
        skipNextDecode_ = slot.noDecode;
        probeAnswer_ = ProbeAnswer::None;
        txQueue_.pop();
    }

    // Settling. Bytes that reached the port while this thread was busy are part of the reply:
    // the timer may fire before their receive event, and would cut the reply in two.
    // A line that never goes quiet gets the probe all the same, once the budget is spent.
    if (probeAnswer_ == ProbeAnswer::Resend && --quietBudgetTicks_ <= 0) {
        rxSettleTicks_ = 0;
        resendProbe();
        return;
    }
    if (rxSettleTicks_ < 1)
        return;
    if (rxSettleTicks_ == 1 && line_)
        line_->drain();
    if (--rxSettleTicks_ != 0)
        return;

    if (probeAnswer_ == ProbeAnswer::Resend) {
        resendProbe();
        return;
    }
    probeWaiting_ = false;
    extractReply();
    if (staleAnswer())
        return;
    decode();
    LinkEvent done{LinkEvent::Kind::Decoded};
    done.length = replyLength_;
    report(done);
}

void LinkEngine::decode()
{
    if (skipNextDecode_) {
        skipNextDecode_ = false;
        return;
    }
    pacingWait_ = false;
    if (replyLength_ == 0) {
        reportMissingAnswer();
        complete(Completion::Kind::NoAnswer);
        return;
    }
    dispatchReply();
}

void LinkEngine::extractReply()
{
    const int end = rxRing_.rxWriteIndex;
    int n = 0;
    // Bytes before the first one that can begin a reply are dropped; from there on every
    // byte belongs to the reply.
    while (rxRing_.rxReadIndex != end) {
        reply_[static_cast<std::size_t>(n)] = rxRing_.at(rxRing_.rxReadIndex);
        rxRing_.rxReadIndex = (rxRing_.rxReadIndex + 1) % RxRing::kSize;
        n = n != 0 ? n + 1 : int(frames::beginsReply(reply_[0]));
    }
    replyLength_ = n;
    if (overflowing_) {
        qCWarning(lcLink) << "receive ring overflow over:" << overflowDropped_ << "bytes dropped";
        overflowing_ = false;
        overflowDropped_ = 0;
    }
    if (n > 0)
        qCDebug(lcLink) << "rx" << qPrintable(hexDump(bytesOf(lastReply())));
    else
        qCDebug(lcLink) << "rx nothing decodable";
}

void LinkEngine::reportMissingAnswer()
{
    LinkEvent e{LinkEvent::Kind::NoAnswer};
    // While an event of ours is being shown (a message box), the missing answer is not a
    // second box.
    e.waiting = replyPending_ && reporting_ == 0;
    report(e);
    if (e.waiting)
        replyPending_ = false;
}

void LinkEngine::dispatchReply()
{
    const Reply r = lastReply();
    const auto family = static_cast<frames::Family>(r[0]);
    // The answer the request waited for has come: no missing-answer box is due for it.
    const bool awaited = awaited_ & familyBit(family);
    if (awaited) {
        replyPending_ = false;
        awaited_ = 0;
    }
    // A reply framed as its family's (not longer, and closed by its end byte) shows a stand on
    // the line; whether its content passes is its handler's affair.
    if (int(r.size()) <= frames::longestReply(family) && r.back() == frames::endByteOf(family)) {
        sinceLastReply_ = 0;
        if (line_)
            line_->replyDecoded();
    }
    LinkEvent answered{LinkEvent::Kind::Answered};
    answered.family = family;
    report(answered);
    if (family == frames::StatusReply)
        onStatusReply(r);
    if (awaited && inFlight_) {
        complete(Completion::Kind::Answered, r);
        return;
    }
    for (const auto &[handled, handler] : handlers_)
        if (handled == family) {
            handler(r);
            break;
        }
    complete(Completion::Kind::OtherReply, r);
}

void LinkEngine::onStatusReply(Reply r)
{
    if (r.size() != 4 || r[3] != frames::KeyStart) {
        report(LinkEvent{LinkEvent::Kind::BadStatusReply});
        return;
    }
    LinkEvent e{r[2] == frames::kConnectedCode ? LinkEvent::Kind::Connected : LinkEvent::Kind::StatusCode};
    e.code = r[2];
    report(e);
}

void LinkEngine::report(const LinkEvent &event)
{
    ++reporting_;
    for (const Listener &l : listeners_)
        l(event);
    --reporting_;
}

LinkState LinkEngine::state() const
{
    return LinkState{txPacingTicks_, rxSettleTicks_,     replyPending_,       skipNextDecode_,
                     replyLength_,   !rxRing_.isEmpty(), txQueue_.waiting(), bool(inFlight_)};
}

void LinkEngine::setHandler(frames::Family family, ReplyHandler handler)
{
    std::erase_if(handlers_, [family](const auto &h) { return h.first == family; });
    if (handler)
        handlers_.emplace_back(family, std::move(handler));
}

} // namespace stand
