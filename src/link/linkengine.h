#pragma once

#include "link/frames.h"
#include "link/rings.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace stand {

class Catalogue;
class SerialPort;

// Where the link reports to: the main window's status line and message boxes.
class LinkFeedback
{
public:
    virtual ~LinkFeedback() = default;
    virtual void ShowStatus(const QString &text) = 0;
    virtual void ShowMessage(const QString &text) = 0;
};

// The last extracted reply as a family handler sees it.
struct ReplyFrame
{
    const std::array<std::uint8_t, RxRing::kSize + 1> &buffer;
    int length;

    std::uint8_t operator[](int k) const { return buffer[static_cast<std::size_t>(k)]; }
    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char *>(buffer.data()), length); }
};

using ReplyHandler = std::function<void(const ReplyFrame &)>;

// What became of a request of one of the windows' exchanges.
enum class SendOutcome {
    Sent,
    Busy,    // txPacingTicks was running: nothing sent, nothing shown
    Refused, // the input was refused: its message is the caller's to show
    NoPort,  // the line took nothing
};

// The link state and the 20 ms tick: paces queued key commands onto the line, waits for the
// line to settle, takes what arrived as one reply and hands it to its family's handler.
class LinkEngine
{
public:
    LinkEngine(const Catalogue &catalogue, LinkFeedback &feedback);

    void setPort(SerialPort *port) { port_ = port; }

    // Writes the whole frame at once, bypassing the queue. False when no port is open.
    bool SendFrame(const QByteArray &frame);
    // Queues a key command for the tick; false when the queue is full (the command is refused).
    bool EnqueueKeyCommand(std::uint8_t code, std::uint8_t pacingTicks, bool noDecode);
    // The receive event: store the bytes and restart the settle count.
    void onReceived(const QByteArray &bytes);
    // One tick of Timer1. Does nothing when called from inside a running tick
    // (a message box that the tick opened runs a nested event loop).
    void tick();
    // Reports that the stand did not answer: a message box while a request waits for its
    // answer, the status line otherwise.
    void reportMissingAnswer();

    void setHandler(frames::Family family, ReplyHandler handler);
    // Called whenever the tick may have work again: a frame written, a command queued, bytes
    // received. The timer that drives the tick may sleep while idle() and wake here.
    void setWakeHandler(std::function<void()> handler) { wake_ = std::move(handler); }
    // Nothing to send, nothing to wait for, nothing arriving: a tick would do nothing.
    bool idle() const
    {
        return txQueue.isEmpty() && txPacingTicks == 0 && rxSettleTicks == 0 && !replyPending && rxRing.isEmpty();
    }

    // Called at the end of every decode, once the reply (or its absence) has been handled, with
    // the reply's length: 0 when nothing decodable arrived. Observers are called in the order
    // they were added.
    void addDecodeObserver(std::function<void(int)> observer) { decodeObservers_.push_back(std::move(observer)); }
    // Called with the status code of every status reply other than the connection reply.
    void setStatusCodeHandler(std::function<void(std::uint8_t)> handler) { statusCodeHandler_ = std::move(handler); }

    // Link state; windows read and set it as their requests need.
    TxQueue txQueue;
    RxRing rxRing;
    int txPacingTicks = 0;
    int rxSettleTicks = 0;
    bool replyPending = false;
    bool rec_Not_Decode = false;
    std::array<std::uint8_t, RxRing::kSize + 1> ReplyBuffer{};
    int replyLength = 0;

    ReplyFrame replyFrame() const { return ReplyFrame{ReplyBuffer, replyLength}; }

private:
    void runTick();
    void decode();
    void wake()
    {
        if (wake_)
            wake_();
    }
    void extractReply();
    void dispatchReply();
    void onStatusReply(const ReplyFrame &r);
    void showMessage(const QString &text);

    const Catalogue &catalogue_;
    LinkFeedback &feedback_;
    SerialPort *port_ = nullptr;
    std::array<ReplyHandler, 256> handlers_{};
    std::function<void(std::uint8_t)> statusCodeHandler_;
    std::vector<std::function<void(int)>> decodeObservers_;
    std::function<void()> wake_;
    bool inTick_ = false;
    int messagesOpen_ = 0;
    bool refusing_ = false;
};

} // namespace stand
