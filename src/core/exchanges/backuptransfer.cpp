// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/exchanges/backuptransfer.h"

#include "core/link/frames.h"
#include "core/link/linklog.h"

namespace stand {

namespace {
// Byte layout of a packet frame as this code uses it: the start byte, the total and the packet
// number at 0..2, the data from byte 3, the checksum at 515 and the end byte at 516.
constexpr int kFrameSize = 517;
constexpr int kDataAt = 3;
constexpr int kSumAt = 515;
// A read's reply is awaited ten ticks. An upload's acknowledgement is awaited eighty.
constexpr int kReadWaitTicks = 10;
constexpr int kWriteWaitTicks = 80;
constexpr std::uint8_t kReadOp = 0x01;
// kRefusal and kAckTaken have the same value but come from different replies. The first is read
// from a four-byte read answer, the second from the status byte of an acknowledgement.
constexpr std::uint8_t kRefusal = 0x01;
constexpr std::uint8_t kAckTaken = 0x01;
constexpr std::uint8_t kAckTotalOutOfRange = 0x00;
constexpr std::uint8_t kAckPastTotal = 0x02;

// The answer is awaited from the moment the request leaves; what the next decode does is
// left as it is.
Request packetRequest(const QByteArray &frame, int waitTicks)
{
    Request r;
    r.frame = frame;
    // Both families are awaited in either direction. onCompletion then matches the family against
    // the state, so an acknowledgement that arrives during a download stops it as Cut.
    r.awaits = familyBit(frames::BackupPacket) | familyBit(frames::BackupAck);
    r.settleTicks = waitTicks;
    r.decode = Decode::AsBefore;
    r.armBeforeWrite = true;
    return r;
}
}

BackupTransfer::BackupTransfer(LinkEngine &link) : link_(link)
{
    // Packets and acknowledgements that no request awaits (the window closed, the transfer
    // stopped) are dropped.
    for (const auto family : {frames::BackupPacket, frames::BackupAck})
        link.setHandler(family, [](Reply r) {
            qCDebug(lcLink) << "backup reply dropped: no transfer awaits it, length" << int(r.size());
        });
}

// Only the counters, the flags and the state are reset. The image, completed_, stopped_ and
// standPackets_ keep what they held.
void BackupTransfer::attach(Listener listener)
{
    listener_ = std::move(listener);
    attached_ = true;
    packetTotal_ = packetsDone_ = downloadedPackets_ = 0;
    hasDownload_ = hasOpenedFile_ = false;
    state_ = State::Idle;
}

void BackupTransfer::detach()
{
    // With attached_ false, onCompletion ignores the completion of a request still under way, so
    // no event reaches the cleared listener.
    attached_ = false;
    listener_ = nullptr;
    state_ = State::Idle; // a transfer in progress is abandoned
}

void BackupTransfer::report(const BackupEvent &event)
{
    // The listener may be empty, after detach or when attach got none; the event is then dropped.
    if (listener_)
        listener_(event);
}

void BackupTransfer::progress(BackupEvent::Kind kind, bool reading, int done, int total)
{
    BackupEvent e;
    e.kind = kind;
    e.reading = reading;
    e.done = done;
    e.total = total;
    report(e);
}

void BackupTransfer::stop(BackupEvent::Check check, int gotPacket, int gotTotal, int total)
{
    qCDebug(lcLink) << "backup transfer stopped at packet" << packetAsked_ << "check" << int(check);
    // The direction is read before the state goes Idle. Read afterwards, every stop would look
    // like an upload.
    const bool reading = state_ == State::Reading;
    state_ = State::Idle;
    // The kept Stop names packetAsked_, the packet whose request went last, so stopped() still
    // says which packet failed after the event is gone.
    stopped_ = BackupEvent::Stop{check, packetAsked_, gotPacket, gotTotal, total};
    BackupEvent e;
    e.kind = BackupEvent::Kind::Stopped;
    e.reading = reading;
    e.stop = *stopped_;
    report(e);
}

BackupTransfer::Start BackupTransfer::startDownload()
{
    // Whatever the image held is no longer a complete download or an opened file: a download
    // that stops part-way must leave nothing to save or upload. It starts at packet 1.
    hasDownload_ = hasOpenedFile_ = false;
    packetsDone_ = 0;
    completed_ = false;
    sizeOnly_ = false;
    stopped_.reset();
    // The state must be Reading before the send, because onCompletion ignores completions while
    // Idle.
    state_ = State::Reading;
    if (requestPacket())
        return Start::Started;
    // A send the line refuses leaves nothing under way. The flags cleared above stay cleared.
    state_ = State::Idle;
    return Start::LineRefused;
}

BackupTransfer::Start BackupTransfer::startSizeRead()
{
    // Cleared first so that a size read that fails or stops reports nullopt rather than an older
    // total.
    standPackets_.reset();
    const Start started = startDownload();
    // startDownload clears sizeOnly_, so it can only be set after that call returns. It is set
    // only when the request actually left.
    sizeOnly_ = started == Start::Started;
    return started;
}

BackupTransfer::Start BackupTransfer::startUpload()
{
    // An upload needs a whole file from open or take; a complete download alone is not uploaded.
    if (!hasOpenedFile_)
        return Start::NothingOpened;
    // packetTotal_ is kept: load set it to the file's packet count, and every write frame carries
    // it.
    packetsDone_ = 0;
    completed_ = false;
    stopped_.reset();
    state_ = State::Writing;
    if (sendPacket())
        return Start::Started;
    state_ = State::Idle;
    return Start::LineRefused;
}

bool BackupTransfer::requestPacket()
{
    // The packet number travels as one byte. With 2 packets done, packet 3 is asked as 0x03.
    const char f[4] = {char(frames::BackupReadStart), char(kReadOp), char(packetsDone_ + 1),
                       char(frames::endByteOf(frames::BackupReadStart))};
    // Set even when the send is refused, so that a stop names the packet that could not go.
    packetAsked_ = packetsDone_ + 1;
    return link_.send(packetRequest(QByteArray(f, 4), kReadWaitTicks),
                      [this](const Completion &done) { onCompletion(done); })
        == SendOutcome::Sent;
}

bool BackupTransfer::sendPacket()
{
    QByteArray f(kFrameSize, '\0');
    f[0] = char(frames::BackupWriteStart);
    f[1] = char(packetTotal_);
    f[2] = char(packetsDone_ + 1);
    packetAsked_ = packetsDone_ + 1;
    unsigned sum = 0;
    // The image slot is read from index 1 to kPacketSize; its index 0 is not sent.
    const auto &data = image_.slot(packetsDone_);
    for (int j = 1; j <= BackupImage::kPacketSize; ++j) {
        f[kDataAt + j - 1] = char(data[std::size_t(j)]);
        sum += data[std::size_t(j)];
    }
    // Only the low byte of the sum is sent: data summing to 0x101 send 0x01.
    f[kSumAt] = char(sum);
    f[kFrameSize - 1] = char(frames::endByteOf(frames::BackupWriteStart));
    return link_.send(packetRequest(f, kWriteWaitTicks), [this](const Completion &done) { onCompletion(done); })
        == SendOutcome::Sent;
}

void BackupTransfer::onCompletion(const Completion &done)
{
    // A transfer abandoned meanwhile (the window closed) awaits nothing.
    if (!attached_ || state_ == State::Idle)
        return;
    switch (done.kind) {
    case Completion::Kind::Answered:
        // An answered reply whose family does not match the direction is treated like a cut reply.
        if (state_ == State::Reading && frames::familyOf(done.reply) == frames::BackupPacket)
            onPacket(done.reply);
        else if (state_ == State::Writing && frames::familyOf(done.reply) == frames::BackupAck)
            onAck(done.reply);
        else
            stop(BackupEvent::Check::Cut);
        break;
    // Something that was not the awaited packet or acknowledgement (a reply cut in two, a stray
    // one): no next request will leave.
    case Completion::Kind::OtherReply:
        stop(BackupEvent::Check::Cut);
        break;
    case Completion::Kind::NoAnswer:
        stop(BackupEvent::Check::NoAnswer);
        break;
    case Completion::Kind::LineLost:
        stop(BackupEvent::Check::LineLost);
        break;
    case Completion::Kind::Dropped:
        // A dropped completion changes nothing and reports nothing; the state stays as it was.
        break;
    }
}

void BackupTransfer::onPacket(Reply r)
{
    const int length = int(r.size());
    // A four-byte answer with status kRefusal is the stand declining to send. It is told apart
    // from a frame of the wrong length.
    if (length == 4 && r[3] == frames::BackupReadStart && r[1] == kRefusal) {
        stop(BackupEvent::Check::Refused);
        return;
    }
    if (length != kFrameSize || r[kFrameSize - 1] != frames::BackupReadStart) {
        qCDebug(lcLink) << "backup packet refused: length" << length;
        stop(BackupEvent::Check::Cut);
        return;
    }
    // n is the stand's total and p the packet number. The packet must be the one asked for, with n
    // within 1..kMaxPackets, and p not past n.
    const int n = r[1], p = r[2];
    if (n < 1 || n > kMaxPackets || p != packetAsked_ || p > n) {
        qCDebug(lcLink) << "backup packet refused: total" << n << "packet" << p << "awaited" << packetAsked_;
        stop(BackupEvent::Check::PacketNumber, p, n);
        return;
    }
    // Packet 1's total holds to the end: a memory whose size moves cannot be saved as one.
    if (p > 1 && n != packetTotal_) {
        qCDebug(lcLink) << "backup packet" << p << "refused: total" << n << "after" << packetTotal_;
        stop(BackupEvent::Check::TotalChanged, p, n, packetTotal_);
        return;
    }
    // Packet 1 sets the total that every later packet is held to.
    packetTotal_ = n;
    downloadedPackets_ = n;
    unsigned sum = 0;
    // The bytes go into the slot before the checksum is checked, so a failed packet leaves its
    // data in the image. hasDownload_ stays false, so save and download still give nothing.
    auto &slot = image_.slot(packetsDone_);
    for (int j = 1; j <= BackupImage::kPacketSize; ++j) {
        slot[std::size_t(j)] = r[j + 2];
        sum += r[j + 2];
    }
    // The reply's data bytes are summed, and the low 8 bits are compared with the checksum byte.
    if ((sum & 0xFF) != r[kSumAt]) {
        qCDebug(lcLink) << "backup packet" << p << "refused: checksum";
        stop(BackupEvent::Check::Checksum);
        return;
    }
    // A size read ends after packet 1. The counters go back to zero so that nothing looks under
    // way, and only the total is kept, in standPackets_.
    if (sizeOnly_) {
        sizeOnly_ = false;
        packetsDone_ = packetTotal_ = 0;
        state_ = State::Idle;
        standPackets_ = n;
        progress(BackupEvent::Kind::Sized, true, 1, n);
        return;
    }
    // State and flags change before the events, so a listener reacting to Finished sees Idle with
    // the download held. With a total of 3, packet 3 gives Progress 3 of 3 and then Finished.
    // Packet 2 instead sets packetsDone_ to 2 and asks for packet 3.
    if (p == n) {
        packetsDone_ = 0;
        packetTotal_ = 0;
        hasDownload_ = true;
        // A complete download takes the image over from any opened file.
        hasOpenedFile_ = false;
        state_ = State::Idle;
        completed_ = true;
    }
    progress(BackupEvent::Kind::Progress, true, p, n);
    if (p == n) {
        progress(BackupEvent::Kind::Finished, true, p, n);
        return;
    }
    ++packetsDone_;
    // A next request the line refuses ends the transfer as Line, from inside this completion.
    if (!requestPacket())
        stop(BackupEvent::Check::Line);
}

void BackupTransfer::onAck(Reply r)
{
    // Bytes 1..3 are read below, so a shorter reply is refused before any of them is touched.
    if (int(r.size()) < 4) {
        qCDebug(lcLink) << "backup acknowledgement refused: length" << int(r.size());
        stop(BackupEvent::Check::Cut);
        return;
    }
    const bool wellEnded = r[3] == frames::BackupWriteStart;
    // Warnings go out before the acceptance check. A flagged acknowledgement therefore gives a
    // Warning and then a Stopped event.
    if (wellEnded && (r[1] == kAckTotalOutOfRange || r[1] == kAckPastTotal)) {
        BackupEvent e;
        e.kind = BackupEvent::Kind::Warning;
        e.reading = false;
        e.warning = r[1] == kAckPastTotal ? BackupEvent::Warning::PacketPastTotal
                                          : BackupEvent::Warning::TotalOutOfRange;
        report(e);
    }
    // To be accepted, the acknowledgement needs status kAckTaken for the packet just sent, a
    // packet number no further than the file's total, and the expected end byte.
    if (!(r[2] == packetAsked_ && r[1] == kAckTaken && r[2] <= packetTotal_ && wellEnded)) {
        qCDebug(lcLink) << "backup acknowledgement refused: status" << r[1] << "packet" << r[2] << "awaited"
                        << packetAsked_;
        stop(BackupEvent::Check::Acknowledgement, r[2], r[1]);
        return;
    }
    // With a total of 2: acknowledging packet 1 sets packetsDone_ to 1 and sends packet 2.
    // Acknowledging packet 2 finishes the upload.
    const bool last = packetAsked_ == packetTotal_;
    if (last) {
        packetsDone_ = 0;
        state_ = State::Idle;
        completed_ = true;
    }
    progress(BackupEvent::Kind::Progress, false, packetAsked_, packetTotal_);
    if (last) {
        progress(BackupEvent::Kind::Finished, false, packetAsked_, packetTotal_);
        return;
    }
    ++packetsDone_;
    if (!sendPacket())
        stop(BackupEvent::Check::Line);
}

bool BackupTransfer::save(const QString &fileName, FileRefusal *refusal)
{
    // Only as many packets as the last complete download had are written, even when the image
    // holds more.
    return hasDownload() && writeBackupFile(fileName, image_.packets(downloadedPackets_), refusal);
}

BackupTransfer::Opened BackupTransfer::open(const QString &fileName)
{
    return load(readBackupFile(fileName));
}

BackupTransfer::Opened BackupTransfer::take(const QByteArray &memory)
{
    return load(backupContentsOf(memory));
}

BackupTransfer::Opened BackupTransfer::load(const BackupFileContents &file)
{
    Opened out{file.status, file.size, 0, file.refusal};
    // Any status other than Ok or TooLong returns at once with packets 0. The image, the state and
    // the flags are left untouched.
    if (file.status != BackupFileStatus::Ok && file.status != BackupFileStatus::TooLong)
        return out;
    // Starts over: no write continues across a newly opened file.
    state_ = State::Idle;
    packetTotal_ = 0;
    packetsDone_ = 0;
    // image_.load returns how many packets the data filled; that count is reported in out.packets.
    out.packets = image_.load(file.data);
    hasDownload_ = false;
    // A too-long file leaves its first packets in the image but nothing to upload, and
    // packetTotal_ stays 0.
    if (file.status == BackupFileStatus::TooLong) {
        hasOpenedFile_ = false;
        return out;
    }
    packetTotal_ = out.packets;
    hasOpenedFile_ = true;
    return out;
}

} // namespace stand
