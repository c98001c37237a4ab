// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/answer.h"
#include "core/link/linkengine.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace stand {

// The stand's code slots: what it sends to the projector (slots 0..4) or to the document camera
// (6..15) for each function. Writes, reads and deletes go straight to the line; the code reply
// (7A) and the write acknowledgement (8A) come back through the tick.

inline constexpr int kMaxCodeBytes = 58;
inline constexpr int kCodeFrameSize = 64;

enum class CodeForm { Hex, Ascii };

// Why a code text is refused.
enum class CodeFault {
    NotBytes,      // a hex text that is no list of bytes, or an empty text
    TooLong,       // more than kMaxCodeBytes bytes
    NotSingleByte, // an ASCII text with a character no single byte stands for
};

// A code text taken apart. When refused, `fault` says why and `bytes` is empty.
struct ParsedCode
{
    QByteArray bytes;
    std::optional<CodeFault> fault;
    QString trimmed; // hex form: the text without its outer blanks, for the code box
    // Hex form, a data error: the item that is no byte (empty between two blanks), its place
    // from 0, and how many items the text has.
    QString faultItem;
    qsizetype faultAt = -1;
    qsizetype items = 0;
};

ParsedCode parseHexCode(const QString &text);
ParsedCode parseAsciiCode(const QString &text);
// The first n bytes as a code text: "0A 01 FF" or the characters themselves.
QString formatCodeText(const QByteArray &bytes, int n, CodeForm form);

enum class SlotOperation : std::uint8_t { Delete = 0x00, Read = 0x01 };
QByteArray slotRequestFrame(std::uint8_t slot, SlotOperation op);
QByteArray slotWriteFrame(std::uint8_t slot, std::uint8_t baudIndex, const QByteArray &code);
// Sum of bytes 4..61 modulo 256, as the write frame and the code reply carry it.
std::uint8_t codeChecksum(const QByteArray &frame);

// A decoded code reply, or the check it failed.
struct CodeReply
{
    enum class Check { Length, EndByte, Checksum, Slot, Range };
    std::optional<Check> failed;
    int slot = 0; // the slot the reply names
    int baudIndex = 0;
    QByteArray code;
};
// `asked`: the slot the request named, which the reply must name too.
CodeReply decodeCodeReply(Reply r, std::optional<std::uint8_t> asked = std::nullopt);

// A decoded write acknowledgement.
struct WriteAck
{
    bool wellFormed = false; // exactly 4 bytes
    bool accepted = false;   // result byte 00
};

WriteAck decodeWriteAck(Reply r);

struct WriteResult
{
    SendOutcome outcome;
    std::optional<CodeFault> fault;
    QString boxText; // what the code box holds afterwards
};

// The exchange itself, with no window: the code windows and the command-line tool both use it.
class CodeSlots
{
public:
    explicit CodeSlots(LinkEngine &link) : link_(link) {}

    // By the code box's text. Each awaits a code reply or a write acknowledgement (a stand may
    // answer a delete with either), which goes to `done` when given.
    WriteResult requestWrite(std::uint8_t slot, std::uint8_t baudIndex, const QString &text, CodeForm form,
                              CompletionHandler done = {});
    SendOutcome requestRead(std::uint8_t slot, CompletionHandler done = {});
    SendOutcome requestDelete(std::uint8_t slot, CompletionHandler done = {});

    CodeReply checkedCodeReply(Reply r) const { return decodeCodeReply(r, asked_); }
    WriteAck writeAckOf(Reply r) const { return decodeWriteAck(r); }

    // The same exchanges by bytes, each ending in its answer: a read in the slot's code (which
    // must name that slot), a write in the stand's acknowledgement, a delete in whatever the
    // stand answers.
    SendOutcome readSlot(std::uint8_t slot, AnswerHandler<CodeReply> done);
    SendOutcome writeSlot(std::uint8_t slot, std::uint8_t baudIndex, const QByteArray &code,
                          AnswerHandler<WriteAck> done);
    SendOutcome deleteSlot(std::uint8_t slot, AnswerHandler<bool> done);

private:
    SendOutcome request(const QByteArray &frame, FamilySet awaits = kSlotReplies, CompletionHandler done = {});
    static constexpr FamilySet kSlotReplies = familyBit(frames::CodeReply) | familyBit(frames::WriteAck);

    LinkEngine &link_;
    std::optional<std::uint8_t> asked_; // the slot of the last read or delete sent
};

} // namespace stand
