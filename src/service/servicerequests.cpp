/*
 * Builds the stand's service requests (serial number, sensitivity, IC card) and reads the serial
 * and sensitivity replies. Each request hands a frame to link_.SendFrame and reports Sent, NoPort,
 * Busy or Refused. The write and sensitivity requests refuse while link_.txPacingTicks is above
 * zero, and a write sets it to 100, so a second write right after it comes back Busy. replyPending
 * is raised by those requests and lowered by the matching reply handler.
 */
#include "service/servicerequests.h"

#include "link/frames.h"
#include "link/linklog.h"

namespace stand {

namespace {
constexpr int kWritePacing = 100;
constexpr int kReadPacing = 10;
constexpr int kSensitivityWait = 50;
constexpr std::uint8_t kIcCardCode = 0x4C;
constexpr std::uint8_t kWriteFailed = 0x01;

// Seven bytes: the start byte, op, the 24-bit value high byte first, those three bytes' 8-bit sum,
// and the start byte's end byte. For 0x012345 the sum byte is 0x01+0x23+0x45 = 0x69.
QByteArray serialFrame(std::uint8_t op, std::uint32_t v)
{
    const std::uint8_t hi = std::uint8_t(v >> 16), mid = std::uint8_t(v >> 8), lo = std::uint8_t(v);
    const char f[7] = {char(frames::SerialStart), char(op), char(hi), char(mid), char(lo), char(hi + mid + lo),
                       char(frames::endByteOf(frames::SerialStart))};
    return QByteArray(f, 7);
}
}

QByteArray serialWriteFrame(std::int32_t number)
{
    // Only the low 24 bits travel: 0x1234567 goes out as 0x234567.
    return serialFrame(0x01, static_cast<std::uint32_t>(number) & 0xFFFFFFu);
}

QByteArray serialReadFrame()
{
    return serialFrame(0x00, 0);
}

QByteArray sensitivityFrame(bool set, int levelIndex)
{
    // A read sends zero for both the set flag and the level.
    const char f[4] = {char(frames::SensitivityStart), char(set ? 0x01 : 0x00), char(set ? levelIndex : 0),
                       char(frames::endByteOf(frames::SensitivityStart))};
    return QByteArray(f, 4);
}

SendOutcome ServiceRequests::WriteSerial(std::int32_t number)
{
    if (link_.txPacingTicks > 0)
        return SendOutcome::Busy;
    link_.replyPending = true;
    link_.txPacingTicks = kWritePacing;
    return link_.SendFrame(serialWriteFrame(number)) ? SendOutcome::Sent : SendOutcome::NoPort;
}

SendOutcome ServiceRequests::ReadSerial()
{
    link_.txPacingTicks = kReadPacing;
    return link_.SendFrame(serialReadFrame()) ? SendOutcome::Sent : SendOutcome::NoPort;
}

SendOutcome ServiceRequests::sensitivity(bool set, int levelIndex)
{
    if (link_.txPacingTicks > 0)
        return SendOutcome::Busy;
    // Checked before anything is sent, so a refused level leaves the link's state untouched.
    if (set && (levelIndex < 0 || levelIndex >= kLevels))
        return SendOutcome::Refused; // no level chosen: nothing to send
    if (!link_.SendFrame(sensitivityFrame(set, levelIndex)))
        return SendOutcome::NoPort;
    // The flags and the settle wait change only once the frame went out; with no port they stay as
    // they were.
    link_.rec_Not_Decode = false;
    link_.replyPending = true;
    link_.rxSettleTicks = kSensitivityWait;
    return SendOutcome::Sent;
}

SendOutcome ServiceRequests::ReadSensitivity()
{
    return sensitivity(false, 0);
}

SendOutcome ServiceRequests::SetSensitivity(int levelIndex)
{
    return sensitivity(true, levelIndex);
}

SendOutcome ServiceRequests::InitIcCard()
{
    return link_.SendFrame(frames::keyCommand(kIcCardCode)) ? SendOutcome::Sent : SendOutcome::NoPort;
}

SerialReply ServiceRequests::OnSerialReply(const ReplyFrame &r)
{
    SerialReply out;
    // Three bytes answer a write and seven carry a number; any other length returns out as
    // default-built.
    if (r.length == 3) {
        link_.replyPending = false;
        out.kind = SerialReply::Kind::WriteAnswer;
        out.wellEnded = r[2] == frames::SerialStart;
        out.accepted = r[1] != kWriteFailed;
    } else if (r.length == 7) {
        if (r[1] != 0x00) {
            qCDebug(lcLink) << "serial number reply ignored: byte 1 is" << r[1];
            return out;
        }
        // The same sum serialFrame builds: bytes 0x01, 0x23, 0x45 with sum 0x69 give 65536 +
        // 35*256 + 69 = 74565.
        if (std::uint8_t(r[2] + r[3] + r[4]) == r[5]) {
            out.kind = SerialReply::Kind::Number;
            out.number = r[2] * 65536 + r[3] * 256 + r[4];
        } else {
            qCDebug(lcLink) << "serial number reply refused: sum";
            out.kind = SerialReply::Kind::BadSum;
        }
    } else {
        qCDebug(lcLink) << "serial reply ignored: length" << r.length;
    }
    return out;
}

std::optional<int> ServiceRequests::OnSensitivityReply(const ReplyFrame &r)
{
    // The stand answered: no missing-answer box is due for this request.
    link_.replyPending = false;
    // replyPending stays lowered even when this check refuses the reply; byte 2 is returned as the
    // level index.
    if (r.length != 4 || r[3] != frames::SensitivityStart || r[2] >= kLevels) {
        qCDebug(lcLink) << "sensitivity reply ignored: length" << r.length;
        return std::nullopt;
    }
    return r[2];
}

} // namespace stand
