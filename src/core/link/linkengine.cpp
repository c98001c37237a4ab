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

bool LinkEngine::SendFrame(const QByteArray &frame)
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
        rec_Not_Decode = request.decode == Decode::Skip;
    if (request.settleTicks > 0)
        rxSettleTicks = request.settleTicks;
    if (request.pacingTicks > 0)
        txPacingTicks = request.pacingTicks;
    if (request.reportMissing)
        replyPending = true;
    awaited_ = request.awaits;
}

SendOutcome LinkEngine::send(const Request &request)
{
    if (request.refuseWhileBusy && busy())
        return SendOutcome::Busy;
    // Whatever answers now answers this request, not the port probe.
    probeAnswer_ = ProbeAnswer::None;
    if (request.armBeforeWrite)
        arm(request);
    if (!SendFrame(request.frame))
        return SendOutcome::NoPort;
    if (!request.armBeforeWrite)
        arm(request);
    return SendOutcome::Sent;
}

SendOutcome LinkEngine::probe()
{
    // A new line: what waits from before (the tail of a reply to another program, an
    // interrupted transfer) is no answer to this probe.
    if (!rxRing.isEmpty()) {
        qCDebug(lcLink) << "dropped on opening:" << rxRing.waiting() << "bytes";
        rxRing = RxRing{};
    }
    return sendProbe(ProbeAnswer::First);
}

SendOutcome LinkEngine::sendProbe(ProbeAnswer answer)
{
    Request r;
    r.frame = frames::portProbe();
    r.awaits = familyBit(frames::StatusReply);
    r.settleTicks = kProbeSettleTicks;
    r.armBeforeWrite = true;
    const SendOutcome outcome = send(r);
    // Key commands that waited for a port hold back until the probe's exchange is over: their
    // answers would otherwise run into the connection reply and read as one wrong reply. Keys
    // pressed later go out as always.
    probeWaiting_ = outcome == SendOutcome::Sent && !txQueue.isEmpty();
    if (outcome == SendOutcome::Sent)
        probeAnswer_ = answer;
    return outcome;
}

// The probe's first answer was something else (bytes still under way when the port opened):
// it is dropped, and once the line has gone quiet the probe goes once more.
bool LinkEngine::staleAnswer()
{
    const ProbeAnswer answer = std::exchange(probeAnswer_, ProbeAnswer::None);
    if (answer != ProbeAnswer::First || replyLength == 0)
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
    rxSettleTicks = kReceiveSettleTicks;
    return true;
}

void LinkEngine::resendProbe()
{
    if (!rxRing.isEmpty()) {
        qCDebug(lcLink) << "dropped before probing again:" << rxRing.waiting() << "bytes";
        rxRing = RxRing{};
    }
    if (sendProbe(ProbeAnswer::None) == SendOutcome::Sent)
        return;
    // The line went meanwhile: the probe's exchange ends as one with no answer.
    probeWaiting_ = false;
    replyLength = 0;
    decode();
    LinkEvent done{LinkEvent::Kind::Decoded};
    report(done);
}

bool LinkEngine::EnqueueKeyCommand(std::uint8_t code, std::uint8_t pacingTicks, bool noDecode, int settleTicks)
{
    wake();
    const bool queued = txQueue.push(TxSlot{code, pacingTicks, noDecode});
    if (!queued)
        qCWarning(lcLink) << "key queue full, command refused:" << Qt::hex << code;
    if (settleTicks > 0)
        rxSettleTicks = settleTicks;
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
    if (rxRing.isEmpty())
        while (from < bytes.size() && CheckCmd(std::uint8_t(bytes[from])) == 0)
            ++from;
    // While the probe waits for the line to go quiet, every byte counts as noise.
    const bool awaitingQuiet = probeAnswer_ == ProbeAnswer::Resend;
    if (from == bytes.size()) {
        if (rxSettleTicks == 0 || awaitingQuiet)
            rxSettleTicks = line_ ? line_->replyGapTicks() : kReceiveSettleTicks;
        return;
    }
    const bool beyondAnyReply = replyRunTooLong();
    const int dropped = rxRing.append(from == 0 ? bytes : bytes.mid(from));
    // A flood would log a line per arrival: once when it starts, with the count when it ends.
    if (dropped > 0 && !overflowing_)
        qCWarning(lcLink) << "receive ring overflow: the oldest bytes give way";
    overflowing_ = overflowing_ || dropped > 0;
    overflowDropped_ += dropped;
    // A run longer than its family's longest reply is over, however much more comes: it is
    // taken when its settle runs out.
    if (beyondAnyReply && rxSettleTicks > 0 && !awaitingQuiet)
        return;
    rxSettleTicks = line_ ? line_->replyGapTicks() : kReceiveSettleTicks;
    // Where replies end late (a device server), one that is already whole need not wait: a
    // backup would otherwise wait that gap out at every packet.
    if (rxSettleTicks > kReceiveSettleTicks && wholeReplyWaiting())
        rxSettleTicks = 1;
}

std::optional<LinkEngine::ReplyRun> LinkEngine::replyRun() const
{
    int i = rxRing.rxReadIndex;
    const int end = rxRing.rxWriteIndex;
    while (i != end && CheckCmd(rxRing.at(i)) == 0)
        i = (i + 1) % RxRing::kSize;
    if (i == end)
        return std::nullopt;
    return ReplyRun{rxRing.at(i), (end - i + RxRing::kSize) % RxRing::kSize};
}

bool LinkEngine::replyRunTooLong() const
{
    const auto run = replyRun();
    return run && run->length > frames::longestReply(run->family);
}

bool LinkEngine::wholeReplyWaiting() const
{
    const auto run = replyRun();
    const int last = (rxRing.rxWriteIndex + RxRing::kSize - 1) % RxRing::kSize;
    return run && run->length == frames::longestReply(run->family) && rxRing.at(last) == frames::endByteOf(run->family);
}

void LinkEngine::onLineLost()
{
    report(LinkEvent{LinkEvent::Kind::LineLost});
    reportMissingAnswer();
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
    txQueue = TxQueue{};
    rxRing = RxRing{};
    txPacingTicks = rxSettleTicks = 0;
    replyPending = rec_Not_Decode = false;
    awaited_ = 0;
    replyLength = 0;
    probeWaiting_ = false;
    probeAnswer_ = ProbeAnswer::None;
    overflowing_ = false;
    overflowDropped_ = 0;
    sinceLastReply_ = 0;
}

void LinkEngine::abandonWait()
{
    rxRing = RxRing{};
    rxSettleTicks = 0;
    replyPending = false;
    awaited_ = 0;
    probeWaiting_ = false;
    probeAnswer_ = ProbeAnswer::None;
}

void LinkEngine::runTick()
{
    // Sending
    if (txPacingTicks != 0) {
        --txPacingTicks;
    } else if (!txQueue.isEmpty() && !probeWaiting_) {
        const TxSlot slot = txQueue.front();
        // A failed write leaves the command at the head; it is tried again next tick and
        // nothing is decoded meanwhile.
        if (!SendFrame(frames::keyCommand(slot.code)))
            return;
        txPacingTicks = slot.pacingTicks;
        rec_Not_Decode = slot.noDecode;
        probeAnswer_ = ProbeAnswer::None;
        txQueue.pop();
    }

    // Settling. Bytes that reached the port while this thread was busy are part of the reply:
    // the timer may fire before their receive event, and would cut the reply in two.
    // A line that never goes quiet gets the probe all the same, once the budget is spent.
    if (probeAnswer_ == ProbeAnswer::Resend && --quietBudgetTicks_ <= 0) {
        rxSettleTicks = 0;
        resendProbe();
        return;
    }
    if (rxSettleTicks < 1)
        return;
    if (rxSettleTicks == 1 && line_)
        line_->drain();
    if (--rxSettleTicks != 0)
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
    done.length = replyLength;
    report(done);
}

void LinkEngine::decode()
{
    if (rec_Not_Decode) {
        rec_Not_Decode = false;
        return;
    }
    if (replyLength == 0) {
        reportMissingAnswer();
        return;
    }
    dispatchReply();
}

void LinkEngine::extractReply()
{
    const int end = rxRing.rxWriteIndex;
    int n = 0;
    // Bytes before the first one that can begin a reply are dropped; from there on every
    // byte belongs to the reply.
    while (rxRing.rxReadIndex != end) {
        ReplyBuffer[static_cast<std::size_t>(n)] = rxRing.at(rxRing.rxReadIndex);
        rxRing.rxReadIndex = (rxRing.rxReadIndex + 1) % RxRing::kSize;
        n = n != 0 ? n + 1 : CheckCmd(ReplyBuffer[0]);
    }
    replyLength = n;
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
    e.waiting = replyPending && reporting_ == 0;
    report(e);
    if (e.waiting)
        replyPending = false;
}

void LinkEngine::dispatchReply()
{
    const Reply r = lastReply();
    const auto family = static_cast<frames::Family>(r[0]);
    // The answer the request waited for has come: no missing-answer box is due for it.
    if ((awaited_ & familyBit(family)) || family == frames::WriteAck || family == frames::PowerReply) {
        replyPending = false;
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
    for (const auto &[handled, handler] : handlers_)
        if (handled == family) {
            handler(r);
            break;
        }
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
    return LinkState{txPacingTicks, rxSettleTicks, replyPending, rec_Not_Decode,
                     replyLength,   !rxRing.isEmpty(), txQueue.waiting()};
}

void LinkEngine::setHandler(frames::Family family, ReplyHandler handler)
{
    std::erase_if(handlers_, [family](const auto &h) { return h.first == family; });
    if (handler)
        handlers_.emplace_back(family, std::move(handler));
}

} // namespace stand
