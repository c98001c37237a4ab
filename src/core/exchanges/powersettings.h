// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/codeslots.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace stand {

// The stand's projector power record: delayed power-off and the input code sent after power-on.
struct PowerValues
{
    std::uint8_t mode = 0;    // as the stand keeps it: inputCodeUsed() and infrared() read it
    std::uint8_t delay = 0;   // seconds after power-on
    std::uint8_t count = 0;   // times the code is sent
    std::uint8_t minutes = 0; // power-off delay

    static constexpr std::uint8_t kNotUsedBit = 0x01;
    static constexpr std::uint8_t kInfraredBit = 0x02;
    static constexpr std::uint8_t modeOf(bool inputCodeUsed, bool infrared)
    {
        return std::uint8_t((inputCodeUsed ? 0 : kNotUsedBit) | (infrared ? kInfraredBit : 0));
    }
    // The input code is sent after power-on ...
    constexpr bool inputCodeUsed() const { return !(mode & kNotUsedBit); }
    // ... by infrared, not over RS-232.
    constexpr bool infrared() const { return mode & kInfraredBit; }
    friend bool operator==(const PowerValues &, const PowerValues &) = default;
};

// The values a power write may carry: standctl takes no others, from its options or from a
// codes file.
struct PowerRange
{
    int low, high, step;
    constexpr bool fits(int v) const { return v >= low && v <= high && (v - low) % step == 0; }
};
inline constexpr PowerRange kPowerMinutes{1, 10, 1};
inline constexpr PowerRange kPowerDelay{10, 60, 5};
inline constexpr PowerRange kPowerCount{1, 10, 1};

QByteArray powerWriteFrame(const PowerValues &v);
QByteArray powerReadFrame();

// What the controls hold, as list positions (-1: nothing selected).
struct PowerControls
{
    bool functionUsed = false; // the input code is sent after power-on
    bool infrared = false;     // ... by infrared
    int delayPosition = -1;    // in the delay list: 10, 15 .. 60 s
    int countPosition = -1;    // in the count list: 1 .. 10
    int minutesPosition = -1;  // in the power-off delay list: 1 .. 10 min
};
PowerValues powerValuesOf(const PowerControls &c);

// Why the send delay and count boxes are refused.
enum class PowerFault { DelayNotANumber, CountNotANumber, BelowOne, DelayTooLong, CountTooHigh };

// The send delay and count boxes, checked and cut to their integer parts before a write.
struct PowerCheck
{
    std::optional<PowerFault> fault;
    QString delayText; // the boxes' texts afterwards
    QString countText;
};
PowerCheck checkPowerTexts(const QString &delayText, const QString &countText);

// A decoded 9A reply.
struct PowerReply
{
    enum class Kind { WriteAnswer, Settings, Ignored } kind = Kind::Ignored;
    bool accepted = false; // WriteAnswer
    PowerValues values;    // Settings
};
PowerReply decodePowerReply(Reply r);

// List positions that a stored record selects, -1 for none; nullopt for a value that fits no
// entry of its list. Each list on its own: one value that does not fit leaves the others.
struct PowerFill
{
    std::optional<int> delayPosition, countPosition, minutesPosition;
};
PowerFill powerFillOf(const PowerValues &v, int delayItems, int countItems, int minutesItems);

// How a window waits for the answer: the projector window arms the reply timeout, the
// visualizer window holds the key queue back instead.
enum class PowerWait { ArmTimeout, HoldQueue };

// The exchange, with no window.
class PowerSettings
{
public:
    explicit PowerSettings(LinkEngine &link) : link_(link) {}

    // Checks the boxes first (their texts come back cut to integers), then sends.
    struct WriteResult
    {
        SendOutcome outcome;
        PowerCheck check;
    };
    WriteResult requestWrite(const QString &delayText, const QString &countText,
                                   const PowerControls &controls, PowerWait wait);
    // The same with no boxes to check: the frame takes its values from the lists alone.
    SendOutcome requestWrite(const PowerControls &controls, PowerWait wait);
    // The values as another stand reported them, byte for byte.
    SendOutcome requestWrite(const PowerValues &values, PowerWait wait);
    SendOutcome requestRead(PowerWait wait);
    SendOutcome startIrLearning();

    PowerReply powerReplyOf(Reply r) const { return decodePowerReply(r); }

    // The same by values, each ending in the stand's power reply.
    SendOutcome readValues(AnswerHandler<PowerReply> done);
    SendOutcome writeValues(const PowerValues &values, AnswerHandler<PowerReply> done);

private:
    SendOutcome request(const QByteArray &frame, PowerWait wait, CompletionHandler done = {});

    LinkEngine &link_;
};

} // namespace stand
