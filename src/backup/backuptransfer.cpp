#include "backup/backuptransfer.h"

#include "editions/catalogue.h"
#include "link/frames.h"
#include "link/linklog.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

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
}

QByteArray BackupImage::packets(int count) const
{
    QByteArray out;
    out.reserve(count * kPacketSize);
    for (int k = 0; k < count && k < kSlots; ++k)
        out.append(reinterpret_cast<const char *>(slot[std::size_t(k)].data()) + 1, kPacketSize);
    return out;
}

BackupTransfer::BackupTransfer(LinkEngine &link, const Catalogue &catalogue, LinkFeedback &feedback)
    : link_(link), catalogue_(catalogue), feedback_(feedback)
{
    link.setHandler(frames::BackupPacket, [this](const ReplyFrame &r) { OnBackupPacket(r); });
    link.setHandler(frames::BackupAck, [this](const ReplyFrame &r) { OnBackupAck(r); });
    link.addDecodeObserver([this](int length) { afterDecode(length); });
}

void BackupTransfer::attach(BackupView *view)
{
    view_ = view;
    FormOn = true;
    SectorSum = SectorCnt = SectorSum_temp = SectorCnt_temp = 0;
    imageDownloaded = imageFromFile = 0;
    state_ = State::Idle;
}

void BackupTransfer::detach(BackupView *view)
{
    if (view != view_)
        return;
    FormOn = false;
    view_ = nullptr;
    state_ = State::Idle; // a transfer in progress is abandoned
}

void BackupTransfer::status(const QString &text)
{
    if (view_)
        view_->setStatusText(text);
}

void BackupTransfer::progress(int done, int total)
{
    if (view_ && total > 0)
        view_->setProgress(int(std::nearbyint(double(view_->progressMaximum()) * done / total)));
}

void BackupTransfer::buttons(bool enabled)
{
    if (view_)
        view_->setButtonsEnabled(enabled);
}

void BackupTransfer::stop(Text why, Check check, int gotPacket, int gotTotal)
{
    qCDebug(lcLink) << "backup transfer stopped at packet" << SectorCnt + 1 << ":" << catalogue_(why);
    state_ = State::Idle;
    stopped_ = Stop{why, check, Send_cnt, gotPacket, gotTotal};
    status(catalogue_(why));
    buttons(true);
}

void BackupTransfer::startDownload()
{
    // Whatever the image held is no longer a complete download or an opened file: a download
    // that stops part-way must leave nothing to save or upload. It starts at packet 1.
    imageDownloaded = imageFromFile = 0;
    SectorCnt = 0;
    completed_ = false;
    stopped_.reset();
    state_ = State::Reading;
    if (!RequestBackupPacket())
        state_ = State::Idle;
}

void BackupTransfer::startUpload()
{
    if (imageFromFile != 1) {
        feedback_.ShowMessage(catalogue_(Text::BackupOpenFirst));
        return;
    }
    SectorCnt = 0;
    completed_ = false;
    stopped_.reset();
    state_ = State::Writing;
    if (!SendBackupPacket())
        state_ = State::Idle;
}

bool BackupTransfer::RequestBackupPacket()
{
    const char f[4] = {char(frames::BackupReadStart), char(kReadOp), char(SectorCnt + 1),
                       char(frames::endByteOf(frames::BackupReadStart))};
    Send_cnt = SectorCnt + 1;
    link_.rxSettleTicks = kReadWaitTicks;
    if (!link_.SendFrame(QByteArray(f, 4))) {
        feedback_.ShowMessage(catalogue_(Text::BackupDataError));
        return false;
    }
    return true;
}

bool BackupTransfer::SendBackupPacket()
{
    QByteArray f(kFrameSize, '\0');
    f[0] = char(frames::BackupWriteStart);
    f[1] = char(SectorSum);
    f[2] = char(SectorCnt + 1);
    Send_cnt = SectorCnt + 1;
    unsigned sum = 0;
    const auto &data = image.slot[std::size_t(SectorCnt)];
    for (int j = 1; j <= BackupImage::kPacketSize; ++j) {
        f[kDataAt + j - 1] = char(data[std::size_t(j)]);
        sum += data[std::size_t(j)];
    }
    f[kSumAt] = char(sum);
    f[kFrameSize - 1] = char(frames::endByteOf(frames::BackupWriteStart));
    link_.rxSettleTicks = kWriteWaitTicks;
    if (!link_.SendFrame(f)) {
        feedback_.ShowMessage(catalogue_(Text::BackupDataError));
        return false;
    }
    return true;
}

void BackupTransfer::OnBackupPacket(const ReplyFrame &r)
{
    const int L = r.length;
    // Packets nobody waits for (window closed, no download running) are dropped.
    if (!FormOn || state_ != State::Reading) {
        qCDebug(lcLink) << "backup packet dropped: no download running";
        return;
    }
    if (L == 4 && r[3] == frames::BackupReadStart && r[1] == kRefusal) {
        stop(Text::BackupRefused, Check::Refused);
        return;
    }
    if (L != kFrameSize || r[kFrameSize - 1] != frames::BackupReadStart) {
        qCDebug(lcLink) << "backup packet dropped: length" << L;
        return;
    }
    const int n = r[1], p = r[2];
    if (n < 1 || n > kMaxPackets || p != Send_cnt || p > n) {
        qCDebug(lcLink) << "backup packet refused: total" << n << "packet" << p << "awaited" << Send_cnt;
        stop(Text::BackupBadPacket, Check::PacketNumber, p, n);
        return;
    }
    SectorCnt_temp = p;
    SectorSum = n;
    SectorSum_temp = n;
    unsigned sum = 0;
    auto &slot = image.slot[std::size_t(SectorCnt)];
    for (int j = 1; j <= BackupImage::kPacketSize; ++j) {
        slot[std::size_t(j)] = r[j + 2];
        sum += r[j + 2];
    }
    if ((sum & 0xFF) != r[kSumAt]) {
        qCDebug(lcLink) << "backup packet" << p << "refused: checksum";
        stop(Text::BackupDataError, Check::Checksum);
        return;
    }
    status(catalogue_(Text::BackupDownloadingPrefix) + QString::number(p) + QLatin1Char('/') + QString::number(n));
    progress(p, n);
    if (p == n) {
        SectorCnt = 0;
        SectorSum = 0;
        imageDownloaded = 1;
        imageFromFile = 0;
        state_ = State::Idle;
        completed_ = true;
        buttons(true);
        status(catalogue_(Text::BackupDownloadedPrefix) + QString::number(p) + QLatin1Char('/') + QString::number(n));
        return;
    }
    ++SectorCnt;
    buttons(false);
    carriedOn_ = true;
    if (!RequestBackupPacket())
        stop(Text::BackupDataError, Check::Line);
}

void BackupTransfer::OnBackupAck(const ReplyFrame &r)
{
    // Acknowledgements nobody waits for, and short ones, are dropped as read packets are.
    if (!FormOn || state_ != State::Writing || r.length < 4) {
        qCDebug(lcLink) << "backup acknowledgement dropped: length" << r.length;
        return;
    }
    const bool wellEnded = r[3] == frames::BackupWriteStart;
    if (wellEnded && r[1] == kAckTotalOutOfRange)
        feedback_.ShowMessage(catalogue_(Text::BackupTotalOutOfRange));
    if (wellEnded && r[1] == kAckPastTotal)
        feedback_.ShowMessage(catalogue_(Text::BackupPacketPastTotal));
    if (!(r[2] == Send_cnt && r[1] == kAckTaken && r[2] <= SectorSum && wellEnded)) {
        qCDebug(lcLink) << "backup acknowledgement refused: status" << r[1] << "packet" << r[2] << "awaited"
                        << Send_cnt;
        stop(Text::BackupDataError, Check::Acknowledgement, r[2], r[1]);
        return;
    }
    status(catalogue_(Text::BackupUploadingPrefix) + QString::number(Send_cnt) + QLatin1Char('/')
           + QString::number(SectorSum));
    progress(Send_cnt, SectorSum);
    if (Send_cnt == SectorSum) {
        buttons(true);
        SectorCnt = 0;
        state_ = State::Idle;
        completed_ = true;
        status(catalogue_(Text::BackupUploadedPrefix) + QString::number(Send_cnt) + QLatin1Char('/')
               + QString::number(SectorSum));
        return;
    }
    buttons(false);
    ++SectorCnt;
    carriedOn_ = true;
    if (!SendBackupPacket())
        stop(Text::BackupDataError, Check::Line);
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
        stop(Text::NotConnectedStatus, Check::NoAnswer);
    else
        stop(Text::BackupDataError, Check::Cut);
}

bool BackupTransfer::mayDownloadBeSaved()
{
    if (imageDownloaded == 1)
        return true;
    feedback_.ShowMessage(catalogue_(Text::BackupDownloadFirst));
    return false;
}

bool BackupTransfer::save(const QString &fileName)
{
    if (imageDownloaded != 1)
        return false;
    // Written beside the target and put in its place only when complete: a failed save never
    // leaves half a backup where a good one was, and an old longer file leaves no tail.
    QSaveFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        status(catalogue_(Text::BackupNoFile));
        return false;
    }
    const QByteArray data = image.packets(SectorSum_temp);
    if (file.write(data) != data.size() || !file.commit()) {
        status(catalogue_(Text::BackupNoFile));
        return false;
    }
    return true;
}

bool BackupTransfer::open(const QString &fileName)
{
    if (fileName.isEmpty()) {
        status(catalogue_(Text::BackupNoFile));
        return false;
    }
    if (!QFileInfo(fileName).isFile()) {
        status(catalogue_(Text::BackupFileMissing));
        return false;
    }
    // The whole file first: one that cannot be read, or holds no packet, changes nothing.
    QFile file(fileName);
    const QByteArray data = file.open(QIODevice::ReadOnly) ? file.read(BackupImage::kMaxBytes + 1) : QByteArray();
    if (!file.isOpen() || file.error() != QFileDevice::NoError || data.isEmpty()) {
        status(catalogue_(Text::BackupNoFile));
        return false;
    }
    // Starts over: no write continues across a newly opened file.
    state_ = State::Idle;
    SectorSum = 0;
    SectorCnt = 0;
    status(QString::number(data.size()));
    const int packetCount = int((std::min<qsizetype>(data.size(), BackupImage::kMaxBytes) + BackupImage::kPacketSize - 1)
                                / BackupImage::kPacketSize);
    for (int k = 0; k < packetCount; ++k) {
        auto &slot = image.slot[std::size_t(k)];
        std::fill(slot.begin() + 1, slot.end(), 0); // a short last packet is padded with zeros
        const QByteArray part = data.mid(qsizetype(k) * BackupImage::kPacketSize, BackupImage::kPacketSize);
        std::copy(part.begin(), part.end(), slot.begin() + 1);
    }
    if (data.size() > BackupImage::kMaxBytes) {
        // Too long for the stand. Its first packets are in the image now, which therefore holds
        // neither an opened file nor a download.
        imageFromFile = 0;
        imageDownloaded = 0;
        status(catalogue_(Text::BackupNoFile));
        return false;
    }
    SectorSum = packetCount;
    status(catalogue_(Text::BackupLengthPrefix) + QString::number(packetCount) + catalogue_(Text::BackupLengthSuffix));
    imageFromFile = 1;
    imageDownloaded = 0;
    return true;
}

} // namespace stand
