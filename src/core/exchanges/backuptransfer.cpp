// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/exchanges/backuptransfer.h"

#include "core/link/frames.h"
#include "core/link/linklog.h"

namespace stand {

namespace {
constexpr int kFrameSize = 517;
constexpr int kDataAt = 3;
constexpr int kSumAt = 515;
constexpr int kReadWaitTicks = 10;
constexpr int kWriteWaitTicks = 80;
constexpr std::uint8_t kReadOp = 0x01;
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
    r.awaits = familyBit(frames::BackupPacket) | familyBit(frames::BackupAck);
    r.settleTicks = waitTicks;
    r.decode = Decode::AsBefore;
    r.armBeforeWrite = true;
    return r;
}
}

BackupTransfer::BackupTransfer(LinkEngine &link) : link_(link)
{
    link.setHandler(frames::BackupPacket, [this](Reply r) { OnBackupPacket(r); });
    link.setHandler(frames::BackupAck, [this](Reply r) { OnBackupAck(r); });
    link.addListener([this](const LinkEvent &e) {
        if (e.kind == LinkEvent::Kind::Decoded)
            afterDecode(e.length);
        // No answer can come any more: the transfer ends at the packet it was at.
        else if (e.kind == LinkEvent::Kind::LineLost && FormOn && state_ != State::Idle)
            stop(BackupEvent::Check::LineLost);
    });
}

void BackupTransfer::attach(Listener listener)
{
    listener_ = std::move(listener);
    FormOn = true;
    SectorSum = SectorCnt = SectorSum_temp = SectorCnt_temp = 0;
    imageDownloaded = imageFromFile = 0;
    state_ = State::Idle;
}

void BackupTransfer::detach()
{
    FormOn = false;
    listener_ = nullptr;
    state_ = State::Idle; // a transfer in progress is abandoned
}

void BackupTransfer::report(const BackupEvent &event)
{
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
    qCDebug(lcLink) << "backup transfer stopped at packet" << Send_cnt << "check" << int(check);
    const bool reading = state_ == State::Reading;
    state_ = State::Idle;
    stopped_ = BackupEvent::Stop{check, Send_cnt, gotPacket, gotTotal, total};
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
    imageDownloaded = imageFromFile = 0;
    SectorCnt = 0;
    completed_ = false;
    sizeOnly_ = false;
    stopped_.reset();
    state_ = State::Reading;
    if (RequestBackupPacket())
        return Start::Started;
    state_ = State::Idle;
    return Start::LineRefused;
}

BackupTransfer::Start BackupTransfer::startSizeRead()
{
    standPackets_.reset();
    const Start started = startDownload();
    sizeOnly_ = started == Start::Started;
    return started;
}

BackupTransfer::Start BackupTransfer::startUpload()
{
    if (imageFromFile != 1)
        return Start::NothingOpened;
    SectorCnt = 0;
    completed_ = false;
    stopped_.reset();
    state_ = State::Writing;
    if (SendBackupPacket())
        return Start::Started;
    state_ = State::Idle;
    return Start::LineRefused;
}

bool BackupTransfer::RequestBackupPacket()
{
    const char f[4] = {char(frames::BackupReadStart), char(kReadOp), char(SectorCnt + 1),
                       char(frames::endByteOf(frames::BackupReadStart))};
    Send_cnt = SectorCnt + 1;
    return link_.send(packetRequest(QByteArray(f, 4), kReadWaitTicks)) == SendOutcome::Sent;
}

bool BackupTransfer::SendBackupPacket()
{
    QByteArray f(kFrameSize, '\0');
    f[0] = char(frames::BackupWriteStart);
    f[1] = char(SectorSum);
    f[2] = char(SectorCnt + 1);
    Send_cnt = SectorCnt + 1;
    unsigned sum = 0;
    const auto &data = image.slot(SectorCnt);
    for (int j = 1; j <= BackupImage::kPacketSize; ++j) {
        f[kDataAt + j - 1] = char(data[std::size_t(j)]);
        sum += data[std::size_t(j)];
    }
    f[kSumAt] = char(sum);
    f[kFrameSize - 1] = char(frames::endByteOf(frames::BackupWriteStart));
    return link_.send(packetRequest(f, kWriteWaitTicks)) == SendOutcome::Sent;
}

void BackupTransfer::OnBackupPacket(Reply r)
{
    const int L = int(r.size());
    // Packets nobody waits for (window closed, no download running) are dropped.
    if (!FormOn || state_ != State::Reading) {
        qCDebug(lcLink) << "backup packet dropped: no download running";
        return;
    }
    if (L == 4 && r[3] == frames::BackupReadStart && r[1] == kRefusal) {
        stop(BackupEvent::Check::Refused);
        return;
    }
    if (L != kFrameSize || r[kFrameSize - 1] != frames::BackupReadStart) {
        qCDebug(lcLink) << "backup packet dropped: length" << L;
        return;
    }
    const int n = r[1], p = r[2];
    if (n < 1 || n > kMaxPackets || p != Send_cnt || p > n) {
        qCDebug(lcLink) << "backup packet refused: total" << n << "packet" << p << "awaited" << Send_cnt;
        stop(BackupEvent::Check::PacketNumber, p, n);
        return;
    }
    // Packet 1's total holds to the end: a memory whose size moves cannot be saved as one.
    if (p > 1 && n != SectorSum) {
        qCDebug(lcLink) << "backup packet" << p << "refused: total" << n << "after" << SectorSum;
        stop(BackupEvent::Check::TotalChanged, p, n, SectorSum);
        return;
    }
    SectorCnt_temp = p;
    SectorSum = n;
    SectorSum_temp = n;
    unsigned sum = 0;
    auto &slot = image.slot(SectorCnt);
    for (int j = 1; j <= BackupImage::kPacketSize; ++j) {
        slot[std::size_t(j)] = r[j + 2];
        sum += r[j + 2];
    }
    if ((sum & 0xFF) != r[kSumAt]) {
        qCDebug(lcLink) << "backup packet" << p << "refused: checksum";
        stop(BackupEvent::Check::Checksum);
        return;
    }
    if (sizeOnly_) {
        sizeOnly_ = false;
        SectorCnt = SectorSum = 0;
        state_ = State::Idle;
        standPackets_ = n;
        return;
    }
    if (p == n) {
        SectorCnt = 0;
        SectorSum = 0;
        imageDownloaded = 1;
        imageFromFile = 0;
        state_ = State::Idle;
        completed_ = true;
    }
    progress(BackupEvent::Kind::Progress, true, p, n);
    if (p == n) {
        progress(BackupEvent::Kind::Finished, true, p, n);
        return;
    }
    ++SectorCnt;
    carriedOn_ = true;
    if (!RequestBackupPacket())
        stop(BackupEvent::Check::Line);
}

void BackupTransfer::OnBackupAck(Reply r)
{
    // Acknowledgements nobody waits for, and short ones, are dropped as read packets are.
    if (!FormOn || state_ != State::Writing || int(r.size()) < 4) {
        qCDebug(lcLink) << "backup acknowledgement dropped: length" << int(r.size());
        return;
    }
    const bool wellEnded = r[3] == frames::BackupWriteStart;
    if (wellEnded && (r[1] == kAckTotalOutOfRange || r[1] == kAckPastTotal)) {
        BackupEvent e;
        e.kind = BackupEvent::Kind::Warning;
        e.reading = false;
        e.warning = r[1] == kAckPastTotal ? BackupEvent::Warning::PacketPastTotal
                                          : BackupEvent::Warning::TotalOutOfRange;
        report(e);
    }
    if (!(r[2] == Send_cnt && r[1] == kAckTaken && r[2] <= SectorSum && wellEnded)) {
        qCDebug(lcLink) << "backup acknowledgement refused: status" << r[1] << "packet" << r[2] << "awaited"
                        << Send_cnt;
        stop(BackupEvent::Check::Acknowledgement, r[2], r[1]);
        return;
    }
    const bool last = Send_cnt == SectorSum;
    if (last) {
        SectorCnt = 0;
        state_ = State::Idle;
        completed_ = true;
    }
    progress(BackupEvent::Kind::Progress, false, Send_cnt, SectorSum);
    if (last) {
        progress(BackupEvent::Kind::Finished, false, Send_cnt, SectorSum);
        return;
    }
    ++SectorCnt;
    carriedOn_ = true;
    if (!SendBackupPacket())
        stop(BackupEvent::Check::Line);
}

void BackupTransfer::afterDecode(int replyLength)
{
    const bool carriedOn = carriedOn_;
    carriedOn_ = false;
    if (!FormOn || state_ == State::Idle || carriedOn)
        return;
    // Nothing came, or something that was not the awaited packet or acknowledgement (a reply
    // cut in two, a stray one): no next request will leave, so say so now.
    if (replyLength == 0)
        stop(BackupEvent::Check::NoAnswer);
    else
        stop(BackupEvent::Check::Cut);
}

bool BackupTransfer::save(const QString &fileName, FileRefusal *refusal)
{
    return hasDownload() && writeBackupFile(fileName, image.packets(SectorSum_temp), refusal);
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
    if (file.status != BackupFileStatus::Ok && file.status != BackupFileStatus::TooLong)
        return out;
    // Starts over: no write continues across a newly opened file.
    state_ = State::Idle;
    SectorSum = 0;
    SectorCnt = 0;
    out.packets = image.load(file.data);
    imageDownloaded = 0;
    if (file.status == BackupFileStatus::TooLong) {
        imageFromFile = 0;
        return out;
    }
    SectorSum = out.packets;
    imageFromFile = 1;
    return out;
}

} // namespace stand
