#include "link/linkengine.h"

#include "editions/catalogue.h"
#include "link/hex.h"
#include "link/linklog.h"
#include "platform/serialport.h"

namespace stand {

LinkEngine::LinkEngine(const Catalogue &catalogue, LinkFeedback &feedback)
    : catalogue_(catalogue), feedback_(feedback)
{
}

bool LinkEngine::SendFrame(const QByteArray &frame)
{
    // Whoever sends sets the link state for the tick to act on, also when the port refuses.
    wake();
    if (!port_ || !port_->isOpen()) {
        // A queued command is retried every tick; say so once.
        if (!refusing_)
            qCDebug(lcLink) << "tx refused, no port:" << qPrintable(hexDump(frame));
        refusing_ = true;
        return false;
    }
    refusing_ = false;
    const bool ok = port_->write(frame);
    qCDebug(lcLink) << (ok ? "tx" : "tx failed") << qPrintable(hexDump(frame));
    return ok;
}

bool LinkEngine::EnqueueKeyCommand(std::uint8_t code, std::uint8_t pacingTicks, bool noDecode)
{
    wake();
    if (!txQueue.push(TxSlot{code, pacingTicks, noDecode})) {
        qCWarning(lcLink) << "key queue full, command refused:" << Qt::hex << code;
        return false;
    }
    return true;
}

void LinkEngine::onReceived(const QByteArray &bytes)
{
    wake();
    const int dropped = rxRing.append(bytes);
    if (dropped > 0)
        qCWarning(lcLink) << "receive ring overflow, oldest" << dropped << "bytes dropped";
    rxSettleTicks = 2;
}

void LinkEngine::tick()
{
    if (inTick_)
        return;
    inTick_ = true;
    runTick();
    inTick_ = false;
}

void LinkEngine::runTick()
{
    // Sending
    if (txPacingTicks != 0) {
        --txPacingTicks;
    } else if (!txQueue.isEmpty()) {
        const TxSlot slot = txQueue.front();
        // A failed write leaves the command at the head; it is tried again next tick and
        // nothing is decoded meanwhile.
        if (!SendFrame(frames::keyCommand(slot.code)))
            return;
        txPacingTicks = slot.pacingTicks;
        rec_Not_Decode = slot.noDecode;
        txQueue.pop();
    }

    // Settling. Bytes that reached the port while this thread was busy are part of the reply:
    // the timer may fire before their receive event, and would cut the reply in two.
    if (rxSettleTicks < 1)
        return;
    if (rxSettleTicks == 1 && port_)
        port_->drain();
    if (--rxSettleTicks != 0)
        return;

    extractReply();
    decode();
    for (const auto &observer : decodeObservers_)
        observer(replyLength);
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
    if (n > 0)
        qCDebug(lcLink) << "rx" << qPrintable(hexDump(replyFrame().bytes()));
    else
        qCDebug(lcLink) << "rx nothing decodable";
}

void LinkEngine::reportMissingAnswer()
{
    if (replyPending && messagesOpen_ == 0) {
        showMessage(catalogue_(Text::NotConnectedMessage));
        replyPending = false;
    } else {
        feedback_.ShowStatus(catalogue_(Text::NotConnectedStatus));
    }
}

void LinkEngine::dispatchReply()
{
    const ReplyFrame r = replyFrame();
    const std::uint8_t family = r[0];
    switch (family) {
    case frames::StatusReply:
        feedback_.ShowStatus(catalogue_(Text::CommSuccessStatusReply));
        onStatusReply(r);
        return;
    case frames::SensitivityReply:
        break; // no status text for this family
    case frames::WriteAck:
    case frames::PowerReply:
        feedback_.ShowStatus(catalogue_(Text::CommSuccess));
        replyPending = false;
        break;
    default:
        feedback_.ShowStatus(catalogue_(Text::CommSuccess));
        break;
    }
    if (const ReplyHandler &h = handlers_[family])
        h(r);
}

void LinkEngine::onStatusReply(const ReplyFrame &r)
{
    if (r.length != 4 || r[3] != frames::KeyStart) {
        feedback_.ShowStatus(catalogue_(Text::ReceivedDataWrong));
        return;
    }
    const std::uint8_t code = r[2];
    if (code == frames::kConnectedCode) {
        feedback_.ShowStatus(catalogue_(Text::Connected));
    } else if (code == frames::kIrLearningCode) {
        showMessage(catalogue_(Text::IrLearningPrompt));
    } else if (statusCodeHandler_) {
        statusCodeHandler_(code);
    }
}

// While a box of ours is open, a missing answer goes to the status line instead of a second box.
void LinkEngine::showMessage(const QString &text)
{
    ++messagesOpen_;
    feedback_.ShowMessage(text);
    --messagesOpen_;
}

void LinkEngine::setHandler(frames::Family family, ReplyHandler handler)
{
    handlers_[family] = std::move(handler);
}

} // namespace stand
