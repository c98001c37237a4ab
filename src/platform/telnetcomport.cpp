// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "platform/telnetcomport.h"

#include <initializer_list>
#include <utility>

namespace stand {

namespace {

// Telnet command bytes that may follow an IAC byte; WILL, WONT, DO and DONT lie in one contiguous
// range, which decode() tests as such.
constexpr std::uint8_t kSe = 240, kSb = 250, kWill = 251, kWont = 252, kDo = 253, kDont = 254;
constexpr std::uint8_t kBinary = 0, kSuppressGoAhead = 3;
// COM-PORT-OPTION commands; the server answers each with the command plus 100.
constexpr std::uint8_t kSetBaud = 1, kSetDataSize = 2, kSetParity = 3, kSetStopSize = 4, kSetControl = 5;
// Added to a SET command, e.g. SET-BAUD 1 comes back as 101.
constexpr std::uint8_t kServer = 100;
// The values asked for in settings() and compared in subnegotiation(); flow control is sent but
// its answer is not checked.
constexpr std::uint8_t kDataBits = 8, kNoParity = 1, kOneStopBit = 1, kNoFlowControl = 1;
// Longer than any subnegotiation of the option; a peer that sends more is cut, not buffered.
constexpr qsizetype kMaxSub = 64;
// Answers about one option: enough for it to be granted, withdrawn and granted again.
constexpr std::uint8_t kMaxAnswers = 4;

// The only options this side agrees to; any other DO or WILL is declined once.
bool wanted(std::uint8_t option)
{
    return option == kBinary || option == kSuppressGoAhead || option == TelnetComPort::kComPortOption;
}

// Builds a byte array from literal byte values; the char conversion keeps values above 127.
QByteArray bytes(std::initializer_list<std::uint8_t> list)
{
    QByteArray out;
    for (const std::uint8_t b : list)
        out += char(b);
    return out;
}

QByteArray verb(std::uint8_t v, std::uint8_t option)
{
    return bytes({TelnetComPort::kIac, v, option});
}

// Frames a COM-PORT-OPTION subnegotiation; the value is escaped so that an IAC byte inside it, as
// a baud byte might be, is not taken as the frame's end.
QByteArray sub(std::uint8_t command, const QByteArray &value)
{
    QByteArray out = bytes({TelnetComPort::kIac, kSb, TelnetComPort::kComPortOption, command});
    out += TelnetComPort::encode(value);
    out += char(TelnetComPort::kIac);
    out += char(kSe);
    return out;
}

} // namespace

// Doubles every IAC byte so the peer reads it as data: a three-byte frame with one IAC in the
// middle goes out as four bytes. A frame without IAC is returned as it is.
QByteArray TelnetComPort::encode(const QByteArray &frame)
{
    if (!frame.contains(char(kIac)))
        return frame;
    QByteArray out;
    out.reserve(frame.size() * 2);
    for (const char c : frame) {
        out += c;
        if (std::uint8_t(c) == kIac)
            out += c;
    }
    return out;
}

QByteArray TelnetComPort::start()
{
    // Binary both ways: a frame's CR is a byte like any other, not the end of a Telnet line.
    we_[kBinary] = they_[kBinary] = they_[kSuppressGoAhead] = we_[kComPortOption] = true;
    // The states are set before the server answers, so its DO and WILL echoes change nothing and
    // go unanswered; the line settings wait for the server's DO COM-PORT-OPTION.
    return verb(kWill, kComPortOption) + verb(kWill, kBinary) + verb(kDo, kBinary) + verb(kDo, kSuppressGoAhead);
}

QByteArray TelnetComPort::settings() const
{
    // The baud rate as four bytes, most significant first.
    const QByteArray baud = bytes({std::uint8_t(kBaud >> 24), std::uint8_t(kBaud >> 16), std::uint8_t(kBaud >> 8), std::uint8_t(kBaud)});
    return sub(kSetBaud, baud) + sub(kSetDataSize, QByteArray(1, char(kDataBits)))
           + sub(kSetParity, QByteArray(1, char(kNoParity))) + sub(kSetStopSize, QByteArray(1, char(kOneStopBit)))
           + sub(kSetControl, QByteArray(1, char(kNoFlowControl)));
}

// The state and a partial subnegotiation persist between calls, so an IAC sequence split across
// two reads is completed on the next call; data bytes and the answers to send come back
// separately.
TelnetComPort::Decoded TelnetComPort::decode(const QByteArray &in)
{
    Decoded out;
    out.data.reserve(in.size());
    for (const char c : in) {
        const auto b = std::uint8_t(c);
        switch (state_) {
        case State::Data:
            if (b == kIac)
                state_ = State::Iac;
            else
                out.data += c;
            break;
        case State::Iac:
            if (b == kIac) {
                out.data += c;
                state_ = State::Data;
            } else if (b >= kWill && b <= kDont) {
                verb_ = b;
                state_ = State::Option;
            } else if (b == kSb) {
                sub_.clear();
                state_ = State::Sub;
            } else {
                // Any other command after IAC is two bytes long and is dropped.
                state_ = State::Data; // NOP, GA and the like say nothing to the line
            }
            break;
        case State::Option:
            command(verb_, b, out.answer);
            state_ = State::Data;
            break;
        case State::Sub:
            // Past kMaxSub bytes are dropped, but the subnegotiation still ends at its IAC.
            if (b == kIac)
                state_ = State::SubIac;
            else if (sub_.size() < kMaxSub)
                sub_ += c;
            break;
        case State::SubIac:
            if (b == kIac) {
                if (sub_.size() < kMaxSub)
                    sub_ += c;
                state_ = State::Sub;
            } else {
                subnegotiation();
                state_ = State::Data;
            }
            break;
        }
    }
    return out;
}

void TelnetComPort::reply(std::uint8_t v, std::uint8_t option, QByteArray &answer)
{
    // At most four answers per option, so a peer that keeps toggling an option cannot keep us
    // replying; the option's state still changes unanswered.
    if (answers_[option] >= kMaxAnswers)
        return;
    ++answers_[option];
    answer += verb(v, option);
}

// Only a request that changes an option's state is answered (RFC 1143), and a refusal once.
void TelnetComPort::command(std::uint8_t v, std::uint8_t option, QByteArray &answer)
{
    switch (v) {
    case kDo:
        if (!wanted(option)) {
            // The exchange returns the previous flag, so only the first unwanted DO gets a WONT.
            if (!std::exchange(declinedUs_[option], true))
                reply(kWont, option, answer);
            return;
        }
        if (!we_[option]) {
            we_[option] = true;
            reply(kWill, option, answer);
        }
        // The settings go out once, at the first DO COM-PORT-OPTION, however often it is repeated.
        if (option == kComPortOption && !settingsSent_) {
            settingsSent_ = true;
            answer += settings();
        }
        return;
    case kDont:
        // The refusal stays set; the transport checks it after each decode and fails the open.
        if (option == kComPortOption)
            refusal_ = QStringLiteral("the server does not set its line through RFC 2217 (COM-PORT-OPTION refused)");
        if (we_[option]) {
            we_[option] = false;
            reply(kWont, option, answer);
        }
        return;
    case kWill:
        if (option == kComPortOption || !wanted(option)) {
            if (!std::exchange(declinedThem_[option], true))
                reply(kDont, option, answer);
            return;
        }
        if (!they_[option]) {
            they_[option] = true;
            reply(kDo, option, answer);
        }
        return;
    case kWont:
        if (they_[option]) {
            they_[option] = false;
            reply(kDont, option, answer);
        }
        return;
    }
}

// sub_ holds the option, the command and the value, without IAC SB and IAC SE; requiring three
// bytes guarantees the one-byte cases below a value[0].
void TelnetComPort::subnegotiation()
{
    if (sub_.size() < 3 || std::uint8_t(sub_[0]) != kComPortOption)
        return;
    const auto command = std::uint8_t(sub_[1]);
    const QByteArray value = sub_.mid(2);
    // Only the first mismatch is kept as the refusal.
    auto check = [this](const char *what, std::uint32_t got, std::uint32_t asked) {
        if (got != asked && !refusal_)
            refusal_ = QStringLiteral("the server set %1 %2 instead of %3").arg(QLatin1String(what)).arg(got).arg(asked);
    };
    switch (command) {
    case kServer + kSetBaud:
        if (value.size() == 4) {
            // E.g. the bytes 00 00 25 80 give 9600; a value of another length is ignored.
            baud_ = std::uint32_t(std::uint8_t(value[0])) << 24 | std::uint32_t(std::uint8_t(value[1])) << 16
                    | std::uint32_t(std::uint8_t(value[2])) << 8 | std::uint8_t(value[3]);
            check("baud rate", *baud_, kBaud);
        }
        break;
    case kServer + kSetDataSize:
        dataSize_ = std::uint8_t(value[0]);
        check("data bits", *dataSize_, kDataBits);
        break;
    case kServer + kSetParity:
        parity_ = std::uint8_t(value[0]);
        check("parity", *parity_, kNoParity);
        break;
    case kServer + kSetStopSize:
        stopSize_ = std::uint8_t(value[0]);
        check("stop bits", *stopSize_, kOneStopBit);
        break;
    default: // line and modem state, flow control: nothing the link needs
        break;
    }
}

bool TelnetComPort::lineSet() const
{
    // An answer not yet received is an empty optional, which compares unequal, so this holds only
    // once all four have matched.
    return !refusal_ && baud_ == kBaud && dataSize_ == kDataBits && parity_ == kNoParity && stopSize_ == kOneStopBit;
}

QString TelnetComPort::confirmed() const
{
    // Empty until all four answers have arrived.
    if (!baud_ || !dataSize_ || !parity_ || !stopSize_)
        return {};
    // Indexed by the parity value: 1 gives 'N', so a confirmed line reads "9600 8N1"; 0 and values
    // past the table print '?'.
    static const char parities[] = "?NOEMS";
    return QStringLiteral("%1 %2%3%4")
        .arg(*baud_)
        .arg(*dataSize_)
        .arg(QLatin1Char(*parity_ < sizeof parities - 1 ? parities[*parity_] : '?'))
        .arg(*stopSize_ == 1 ? QStringLiteral("1") : *stopSize_ == 2 ? QStringLiteral("2") : QStringLiteral("1.5"));
}

} // namespace stand
