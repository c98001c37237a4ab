// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/answer.h"
#include "core/link/linkengine.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace stand {

// The stand's own settings: its serial number, the sensitivity of its touch keys and its IC card.
QByteArray serialWriteFrame(std::int32_t number); // the number's low 24 bits with their sum
constexpr std::int32_t kMaxSerialNumber = 0xFFFFFF;  // the most those 24 bits hold
QByteArray serialReadFrame();
QByteArray sensitivityFrame(bool set, int levelIndex);

// A decoded 6A reply.
struct SerialReply
{
    enum class Kind { WriteAnswer, Number, BadSum, Ignored } kind = Kind::Ignored;
    bool wellEnded = false; // WriteAnswer: last byte A6
    bool accepted = false;  // WriteAnswer: status other than 01
    std::int32_t number = 0;
};

SerialReply decodeSerialReply(Reply r);
// The level index now in force, when the reply is well formed.
std::optional<int> decodeSensitivityReply(Reply r);

// The exchange, with no window.
class ServiceRequests
{
public:
    static constexpr int kLevels = 16;

    explicit ServiceRequests(LinkEngine &link) : link_(link) {}

    // The link is pacing a command: the guarded requests are refused silently.
    bool busy() const { return link_.busy(); }

    // Each may end in its answer; a serial number request waits only by its pacing.
    SendOutcome writeSerial(std::int32_t number, AnswerHandler<SerialReply> done = {});
    SendOutcome readSerial(AnswerHandler<SerialReply> done = {});
    SendOutcome readSensitivity(AnswerHandler<std::optional<int>> done = {});
    SendOutcome setSensitivity(int levelIndex, AnswerHandler<std::optional<int>> done = {});
    SendOutcome initIcCard();

    SerialReply serialReplyOf(Reply r) const { return decodeSerialReply(r); }
    std::optional<int> sensitivityReplyOf(Reply r) const { return decodeSensitivityReply(r); }

private:
    SendOutcome sensitivity(bool set, int levelIndex, AnswerHandler<std::optional<int>> done);

    LinkEngine &link_;
};

} // namespace stand
