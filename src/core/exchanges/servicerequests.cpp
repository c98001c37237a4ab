// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/exchanges/servicerequests.h"

#include "core/link/frames.h"
#include "core/link/linklog.h"

namespace stand {

namespace {
// Pacing ticks for a serial number request: a write is paced for 100 ticks and a read for 10.
constexpr int kWritePacing = 100;
constexpr int kReadPacing = 10;
constexpr int kSensitivityWait = 50;
constexpr std::uint8_t kIcCardCode = 0x4C;
// The status byte of a three-byte serial write answer that marks the write as not accepted.
constexpr std::uint8_t kWriteFailed = 0x01;

// Builds a seven-byte frame: start byte, operation, the value's three low bytes high to low, their
// sum kept to 8 bits, then the end byte. For v = 0x012345: 01 23 45, sum 0x69. For FF FF FF the
// sum 0x2FD wraps to 0xFD.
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
    // Only the low 24 bits are sent, so 0x1000001 goes out as 1 and -1 as 0xFFFFFF.
    return serialFrame(0x01, static_cast<std::uint32_t>(number) & 0xFFFFFFu);
}

QByteArray serialReadFrame()
{
    // A read carries zero value bytes, so its sum byte is zero too.
    return serialFrame(0x00, 0);
}

// A read sends level 0 whatever index is passed. This function does not check the index range;
// sensitivity() refuses out-of-range indexes before calling it.
QByteArray sensitivityFrame(bool set, int levelIndex)
{
    const char f[4] = {char(frames::SensitivityStart), char(set ? 0x01 : 0x00), char(set ? levelIndex : 0),
                       char(frames::endByteOf(frames::SensitivityStart))};
    return QByteArray(f, 4);
}

// Unlike readSerial, a write is refused while the link is busy, is paced ten times longer and asks
// for a missing answer to be reported.
SendOutcome ServiceRequests::writeSerial(std::int32_t number, AnswerHandler<SerialReply> done)
{
    Request r;
    r.frame = serialWriteFrame(number);
    r.awaits = familyBit(frames::SerialReply);
    r.pacingTicks = kWritePacing;
    r.reportMissing = true;
    r.decode = Decode::AsBefore;
    r.refuseWhileBusy = true;
    r.armBeforeWrite = true;
    return link_.send(r, answerWith<SerialReply>(decodeSerialReply, std::move(done)));
}

// A read is not refused while the link is busy and does not ask for a missing answer to be
// reported.
SendOutcome ServiceRequests::readSerial(AnswerHandler<SerialReply> done)
{
    Request r;
    r.frame = serialReadFrame();
    r.awaits = familyBit(frames::SerialReply);
    r.pacingTicks = kReadPacing;
    r.decode = Decode::AsBefore;
    r.armBeforeWrite = true;
    return link_.send(r, answerWith<SerialReply>(decodeSerialReply, std::move(done)));
}

// Checks the link itself and returns Busy before any frame is built. A set request with no valid
// level, such as -1 or 16, returns Refused. This request uses a settle time instead of pacing, and
// it does not use AsBefore decoding.
SendOutcome ServiceRequests::sensitivity(bool set, int levelIndex, AnswerHandler<std::optional<int>> done)
{
    if (link_.busy())
        return SendOutcome::Busy;
    if (set && (levelIndex < 0 || levelIndex >= kLevels))
        return SendOutcome::Refused; // no level chosen: nothing to send
    Request r;
    r.frame = sensitivityFrame(set, levelIndex);
    r.awaits = familyBit(frames::SensitivityReply);
    r.settleTicks = kSensitivityWait;
    r.reportMissing = true;
    return link_.send(r, answerWith<std::optional<int>>(decodeSensitivityReply, std::move(done)));
}

SendOutcome ServiceRequests::readSensitivity(AnswerHandler<std::optional<int>> done)
{
    // With set false, the level index is ignored and the frame carries 0.
    return sensitivity(false, 0, std::move(done));
}

SendOutcome ServiceRequests::setSensitivity(int levelIndex, AnswerHandler<std::optional<int>> done)
{
    return sensitivity(true, levelIndex, std::move(done));
}

// Sends a key command with no awaited reply family and no handler, so nothing ever answers this
// call.
SendOutcome ServiceRequests::initIcCard()
{
    Request r;
    r.frame = frames::keyCommand(kIcCardCode);
    r.decode = Decode::AsBefore;
    return link_.send(r);
}

// The reply is sorted by length alone: 3 bytes means a write answer, 7 means a number, and any
// other length leaves Kind::Ignored.
SerialReply decodeSerialReply(Reply r)
{
    SerialReply out;
    if (int(r.size()) == 3) {
        out.kind = SerialReply::Kind::WriteAnswer;
        // The answer counts as well ended only if its third byte equals the frame's start byte.
        // Acceptance is judged on its own, from the status byte.
        out.wellEnded = r[2] == frames::SerialStart;
        out.accepted = r[1] != kWriteFailed;
    } else if (int(r.size()) == 7) {
        // A seven-byte reply whose second byte is not zero is left as Ignored, without its sum
        // being checked.
        if (r[1] != 0x00) {
            qCDebug(lcLink) << "serial number reply ignored: byte 1 is" << r[1];
            return out;
        }
        // Uses the same 8-bit sum as serialFrame. Bytes 01 23 45 with sum 69 give 0x012345 =
        // 74565; a wrong sum gives BadSum and the number stays 0.
        if (std::uint8_t(r[2] + r[3] + r[4]) == r[5]) {
            out.kind = SerialReply::Kind::Number;
            out.number = r[2] * 65536 + r[3] * 256 + r[4];
        } else {
            qCDebug(lcLink) << "serial number reply refused: sum";
            out.kind = SerialReply::Kind::BadSum;
        }
    } else {
        qCDebug(lcLink) << "serial reply ignored: length" << int(r.size());
    }
    return out;
}

std::optional<int> decodeSensitivityReply(Reply r)
{
    // Accepts exactly four bytes whose last byte equals the start byte and whose level byte is
    // below kLevels (16). Anything else returns nullopt.
    if (int(r.size()) != 4 || r[3] != frames::SensitivityStart || r[2] >= ServiceRequests::kLevels) {
        qCDebug(lcLink) << "sensitivity reply ignored: length" << int(r.size());
        return std::nullopt;
    }
    return r[2];
}

} // namespace stand
