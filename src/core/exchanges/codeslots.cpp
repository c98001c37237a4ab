// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/exchanges/codeslots.h"

#include "core/link/frames.h"
#include "core/link/hex.h"
#include "core/link/linklog.h"

namespace stand {

namespace {
// Byte layout of a code frame: the start byte, slot, baud index and code length at 0..3, the code
// from byte 4, the checksum at 62 and the end byte at 63.
constexpr int kCodeStart = 4;
constexpr int kChecksumAt = 62;
// Baud indexes 0..9 are accepted in a reply; a larger one fails the range check.
constexpr int kMaxBaudIndex = 9;
constexpr int kReplyWaitTicks = 50;
}

ParsedCode parseHexCode(const QString &text)
{
    // Blanks only (tabs and the like are not blanks here): the end first, then the start.
    qsizetype e = text.size();
    while (e > 0 && text[e - 1] == QLatin1Char(' '))
        --e;
    qsizetype b = 0;
    while (b < e && text[b] == QLatin1Char(' '))
        ++b;
    ParsedCode out;
    out.trimmed = text.mid(b, e - b);
    const QString &t = out.trimmed;
    auto refuse = [&out](CodeFault why) {
        out.bytes.clear();
        out.fault = why;
        return out;
    };
    if (t.isEmpty())
        return refuse(CodeFault::NotBytes);

    // The first fault from the left decides: a bad number among the first 58 is a data error
    // even when the text is also too long.
    qsizetype pos = 0;
    for (;;) {
        // Checked before each item is read. With 58 valid items, the parse returns at the last
        // item's end. A 59th item reaches this check with 58 bytes held and gives TooLong. A bad
        // item among the first 58 is refused before that.
        if (out.bytes.size() == kMaxCodeBytes)
            return refuse(CodeFault::TooLong);
        // Items are split at each single blank. Two blanks in a row make an empty item, which is
        // refused.
        qsizetype end = t.indexOf(QLatin1Char(' '), pos);
        if (end < 0)
            end = t.size();
        const QStringView run = QStringView(t).mid(pos, end - pos);
        // A one-digit item gets a leading zero: "A" is read as "0A", that is 10.
        const QString pair = run.size() == 1 ? QLatin1Char('0') + run.toString() : run.toString();
        // Empty items and items over two characters never reach byteFromHexPair; both become
        // kBadHexPair.
        const int value = run.isEmpty() || run.size() > 2 ? kBadHexPair : byteFromHexPair(pair).value_or(kBadHexPair);
        if (value == kBadHexPair) {
            out.faultItem = run.toString();
            out.faultAt = out.bytes.size();
            // The count is blanks plus one, so it also includes the items after the bad one.
            out.items = t.count(QLatin1Char(' ')) + 1;
            return refuse(CodeFault::NotBytes);
        }
        out.bytes.append(char(value));
        if (end == t.size())
            return out;
        pos = end + 1;
    }
}

ParsedCode parseAsciiCode(const QString &text)
{
    ParsedCode out;
    // The ASCII text is kept as typed: blanks in it are code bytes.
    out.trimmed = text;
    // The length is counted in QChar units before any character is examined. A 59-character text
    // is therefore TooLong even when it would also fail as NotSingleByte.
    if (text.size() > kMaxCodeBytes) {
        out.fault = CodeFault::TooLong;
        return out;
    }
    // Single-byte code page: U+0000..U+00FF are the bytes 00..FF, nothing else has a byte.
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            out.bytes.clear();
            out.fault = CodeFault::NotSingleByte;
            return out;
        }
        // An empty text passes with no bytes and no fault. requestWrite refuses empty text before
        // it gets here.
        out.bytes.append(char(c.unicode()));
    }
    return out;
}

QString formatCodeText(const QByteArray &bytes, int n, CodeForm form)
{
    // A negative n gives an empty text; an n past the end gives all the bytes.
    const QByteArray code = bytes.left(std::max(n, 0));
    if (form == CodeForm::Ascii)
        return QString::fromLatin1(code);
    return hexDump(code);
}

QByteArray slotRequestFrame(std::uint8_t slot, SlotOperation op)
{
    const char f[4] = {char(frames::SlotRequestStart), char(slot), char(op),
                       char(frames::endByteOf(frames::SlotRequestStart))};
    return QByteArray(f, 4);
}

std::uint8_t codeChecksum(const QByteArray &frame)
{
    unsigned sum = 0;
    // Stops at the frame's end: a 10-byte frame sums bytes 4..9 only.
    for (int i = kCodeStart; i < kChecksumAt && i < frame.size(); ++i)
        sum += static_cast<std::uint8_t>(frame[i]);
    return static_cast<std::uint8_t>(sum);
}

QByteArray slotWriteFrame(std::uint8_t slot, std::uint8_t baudIndex, const QByteArray &code)
{
    // Unused code bytes stay zero and add nothing to the checksum.
    QByteArray f(kCodeFrameSize, '\0');
    f[0] = char(frames::SlotWriteStart);
    f[1] = char(slot);
    f[2] = char(baudIndex);
    f[3] = char(code.size());
    for (int i = 0; i < code.size() && i < kMaxCodeBytes; ++i)
        f[kCodeStart + i] = code[i];
    // Computed after the code is copied in; the end byte lies outside the summed range.
    f[kChecksumAt] = char(codeChecksum(f));
    f[kCodeFrameSize - 1] = char(frames::endByteOf(frames::SlotWriteStart));
    return f;
}

CodeReply decodeCodeReply(Reply r, std::optional<std::uint8_t> asked)
{
    CodeReply out;
    if (int(r.size()) != kCodeFrameSize) {
        qCDebug(lcLink) << "code reply refused: length" << int(r.size());
        out.failed = CodeReply::Check::Length;
        return out;
    }
    // Checks run in this order: length, end byte, checksum, slot, range. The first one that fails
    // is the one named.
    if (r[kCodeFrameSize - 1] != frames::endByteOf(frames::CodeReply)) {
        qCDebug(lcLink) << "code reply refused: end byte" << r[kCodeFrameSize - 1];
        out.failed = CodeReply::Check::EndByte;
        return out;
    }
    const QByteArray frame = bytesOf(r);
    if (codeChecksum(frame) != r[kChecksumAt]) {
        qCDebug(lcLink) << "code reply refused: checksum";
        out.failed = CodeReply::Check::Checksum;
        return out;
    }
    // Another slot's code would be taken for the one asked for.
    out.slot = r[1];
    // out.slot is filled before this check, so a reply for another slot still names its slot.
    if (asked && r[1] != *asked) {
        qCDebug(lcLink) << "code reply refused: slot" << r[1] << "asked" << *asked;
        out.failed = CodeReply::Check::Slot;
        return out;
    }
    // A length past the code area, or a baud index no list has, cannot be shown.
    if (r[3] > kMaxCodeBytes || r[2] > kMaxBaudIndex) {
        qCDebug(lcLink) << "code reply refused: length" << r[3] << "baud index" << r[2];
        out.failed = CodeReply::Check::Range;
        return out;
    }
    out.baudIndex = r[2];
    // The range check above keeps this slice within bytes 4..61.
    out.code = frame.mid(kCodeStart, r[3]);
    return out;
}

SendOutcome CodeSlots::request(const QByteArray &frame, FamilySet awaits, CompletionHandler done)
{
    Request r;
    r.frame = frame;
    r.awaits = awaits;
    r.settleTicks = kReplyWaitTicks;
    r.reportMissing = true;
    return link_.send(r, std::move(done));
}

WriteAck decodeWriteAck(Reply r)
{
    WriteAck ack;
    ack.wellFormed = int(r.size()) == 4;
    // accepted holds only for a four-byte reply whose result byte 2 is 00.
    ack.accepted = ack.wellFormed && r[2] == 0x00;
    if (!ack.wellFormed)
        qCDebug(lcLink) << "write acknowledgement refused: length" << int(r.size());
    return ack;
}

SendOutcome CodeSlots::readSlot(std::uint8_t slot, AnswerHandler<CodeReply> done)
{
    // The lambda captures this call's slot, so the reply is checked against it rather than against
    // asked_. Only a code reply is awaited.
    return request(slotRequestFrame(slot, SlotOperation::Read), familyBit(frames::CodeReply),
                   answerWith<CodeReply>([slot](Reply r) { return decodeCodeReply(r, slot); }, std::move(done)));
}

SendOutcome CodeSlots::writeSlot(std::uint8_t slot, std::uint8_t baudIndex, const QByteArray &code,
                                 AnswerHandler<WriteAck> done)
{
    return request(slotWriteFrame(slot, baudIndex, code), familyBit(frames::WriteAck),
                   answerWith<WriteAck>(decodeWriteAck, std::move(done)));
}

SendOutcome CodeSlots::deleteSlot(std::uint8_t slot, AnswerHandler<bool> done)
{
    // A delete's answer decodes to true whatever it holds; the ending says whether one came.
    return request(slotRequestFrame(slot, SlotOperation::Delete), kSlotReplies,
                   answerWith<bool>([](Reply) { return true; }, std::move(done)));
}

WriteResult CodeSlots::requestWrite(std::uint8_t slot, std::uint8_t baudIndex, const QString &text, CodeForm form,
                                     CompletionHandler done)
{
    // Busy is checked before parsing, so the box text comes back exactly as typed.
    if (link_.busy())
        return WriteResult{SendOutcome::Busy, std::nullopt, text};
    if (text.isEmpty())
        return WriteResult{SendOutcome::Refused, CodeFault::NotBytes, text};
    const ParsedCode parsed = form == CodeForm::Hex ? parseHexCode(text) : parseAsciiCode(text);
    // A hex box shows the trimmed text, while an ASCII box keeps the text as typed.
    const QString box = form == CodeForm::Hex ? parsed.trimmed : text;
    if (parsed.fault)
        return WriteResult{SendOutcome::Refused, parsed.fault, box};
    // A write does not set asked_; checkedCodeReply keeps checking against the slot of the last
    // read or delete.
    return WriteResult{request(slotWriteFrame(slot, baudIndex, parsed.bytes), kSlotReplies, std::move(done)),
                       std::nullopt, box};
}

SendOutcome CodeSlots::requestRead(std::uint8_t slot, CompletionHandler done)
{
    const SendOutcome sent = request(slotRequestFrame(slot, SlotOperation::Read), kSlotReplies, std::move(done));
    // asked_ moves only when the request left. A refused send keeps the previous slot.
    if (sent == SendOutcome::Sent)
        asked_ = slot;
    return sent;
}

SendOutcome CodeSlots::requestDelete(std::uint8_t slot, CompletionHandler done)
{
    const SendOutcome sent = request(slotRequestFrame(slot, SlotOperation::Delete), kSlotReplies, std::move(done));
    if (sent == SendOutcome::Sent)
        asked_ = slot;
    return sent;
}

} // namespace stand
