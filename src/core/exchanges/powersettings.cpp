// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/exchanges/powersettings.h"

#include "core/files/numbertext.h"
#include "core/link/frames.h"
#include "core/link/linklog.h"

#include <cmath>

namespace stand {

namespace {
constexpr std::uint8_t kWrite = 0x01;
constexpr std::uint8_t kRead = 0x00;
constexpr int kWaitTicks = 50;
}

QByteArray powerWriteFrame(const PowerValues &v)
{
    // Seven bytes: the start byte, the write operation, mode, delay, count, minutes and the end
    // byte.
    const char f[7] = {char(frames::PowerStart), char(kWrite), char(v.mode), char(v.delay), char(v.count),
                       char(v.minutes), char(frames::endByteOf(frames::PowerStart))};
    return QByteArray(f, 7);
}

QByteArray powerReadFrame()
{
    // The same size as the write frame, with the read operation and the four value bytes zero.
    const char f[7] = {char(frames::PowerStart), char(kRead), 0, 0, 0, 0, char(frames::endByteOf(frames::PowerStart))};
    return QByteArray(f, 7);
}

PowerValues powerValuesOf(const PowerControls &c)
{
    PowerValues v;
    v.mode = PowerValues::modeOf(c.functionUsed, c.infrared);
    // Delay positions go in steps of 5 from 10: position 0 gives 10 and position 3 gives 25. Count
    // and minutes are their positions plus one.
    v.delay = std::uint8_t(c.delayPosition * 5 + 10);
    v.count = std::uint8_t(c.countPosition + 1);
    v.minutes = std::uint8_t(c.minutesPosition + 1);
    return v;
}

PowerCheck checkPowerTexts(const QString &delayText, const QString &countText)
{
    // When either text is no number, both texts come back as typed, and the delay is checked
    // first. Otherwise both texts are rewritten below, even when a range fault follows.
    PowerCheck out{std::nullopt, delayText, countText};
    const auto delay = decimalValue(delayText);
    if (!delay) {
        out.fault = PowerFault::DelayNotANumber;
        return out;
    }
    const auto count = decimalValue(countText);
    if (!count) {
        out.fault = PowerFault::CountNotANumber;
        return out;
    }
    // Integer parts, rounded towards minus infinity: 2.7 is 2, -0.5 is -1.
    const double d = std::floor(*delay);
    const double c = std::floor(*count);
    out.delayText = QString::number(d, 'f', 0);
    out.countText = QString::number(c, 'f', 0);
    // BelowOne is checked before the upper limits: a delay of 300 with a count of 0 gives
    // BelowOne.
    if (d <= 0 || c <= 0)
        out.fault = PowerFault::BelowOne;
    else if (d > 255)
        out.fault = PowerFault::DelayTooLong;
    else if (c > 10)
        out.fault = PowerFault::CountTooHigh;
    return out;
}

PowerReply decodePowerReply(Reply r)
{
    PowerReply out;
    // A 3-byte reply answers a write and is accepted when byte 1 is 00. A 7-byte reply ending in
    // PowerStart carries settings in bytes 2..5, in the write frame's order. Anything else is only
    // logged.
    if (int(r.size()) == 3) {
        out.kind = PowerReply::Kind::WriteAnswer;
        out.accepted = r[1] == 0x00;
    } else if (int(r.size()) == 7 && r[6] == frames::PowerStart) {
        out.kind = PowerReply::Kind::Settings;
        out.values = PowerValues{r[2], r[3], r[4], r[5]};
    } else {
        qCDebug(lcLink) << "power reply ignored: length" << int(r.size());
    }
    return out;
}

PowerFill powerFillOf(const PowerValues &v, int delayItems, int countItems, int minutesItems)
{
    PowerFill out;
    // Position -1 counts as fitting. A value outside -1..items-1 leaves that position at its
    // default.
    auto fits = [](int position, int items) { return position >= -1 && position < items; };
    // delay / 5 - 2 to the nearest integer, halves to the even one.
    const int delay = int(std::nearbyint(v.delay / 5.0 - 2.0));
    if (fits(delay, delayItems))
        out.delayPosition = delay;
    // A count of 0 gives position -1, which fits.
    if (fits(v.count - 1, countItems))
        out.countPosition = v.count - 1;
    if (fits(v.minutes - 1, minutesItems))
        out.minutesPosition = v.minutes - 1;
    return out;
}

SendOutcome PowerSettings::request(const QByteArray &frame, PowerWait wait, CompletionHandler done)
{
    Request r;
    r.frame = frame;
    r.awaits = familyBit(frames::PowerReply);
    // Both waits are 50 ticks. ArmTimeout uses them as settle time, the other choice as pacing.
    if (wait == PowerWait::ArmTimeout)
        r.settleTicks = kWaitTicks;
    else
        r.pacingTicks = kWaitTicks;
    r.reportMissing = true;
    r.refuseWhileBusy = true;
    return link_.send(r, std::move(done));
}

SendOutcome PowerSettings::readValues(AnswerHandler<PowerReply> done)
{
    // readValues and writeValues always arm the timeout, whatever the text-driven requests choose.
    return request(powerReadFrame(), PowerWait::ArmTimeout, answerWith<PowerReply>(decodePowerReply, std::move(done)));
}

SendOutcome PowerSettings::writeValues(const PowerValues &values, AnswerHandler<PowerReply> done)
{
    return request(powerWriteFrame(values), PowerWait::ArmTimeout,
                   answerWith<PowerReply>(decodePowerReply, std::move(done)));
}

PowerSettings::WriteResult PowerSettings::requestWrite(const QString &delayText, const QString &countText,
                                                             const PowerControls &controls, PowerWait wait)
{
    // The outcome stays Refused unless the texts pass. The check comes back with its rewritten
    // texts either way.
    WriteResult out{SendOutcome::Refused, checkPowerTexts(delayText, countText)};
    if (out.check.fault)
        return out;
    // The texts only gate the write: the values sent come from the controls.
    out.outcome = requestWrite(controls, wait);
    return out;
}

SendOutcome PowerSettings::requestWrite(const PowerControls &controls, PowerWait wait)
{
    return requestWrite(powerValuesOf(controls), wait);
}

SendOutcome PowerSettings::requestWrite(const PowerValues &values, PowerWait wait)
{
    return request(powerWriteFrame(values), wait);
}

SendOutcome PowerSettings::requestRead(PowerWait wait)
{
    return request(powerReadFrame(), wait);
}

SendOutcome PowerSettings::startIrLearning()
{
    Request r;
    // Awaits no reply and passes no completion; the only condition is that the link is not busy.
    r.frame = frames::keyCommand(frames::kIrLearningCode);
    r.refuseWhileBusy = true;
    return link_.send(r);
}

} // namespace stand
