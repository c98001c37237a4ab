// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/link/linkengine.h"

#include <QByteArray>
#include <functional>

namespace stand {

// How one exchange ended, with its reply decoded when the awaited one came.
template <class T>
struct Answer
{
    Completion::Kind ending = Completion::Kind::NoAnswer;
    QByteArray reply; // Answered and OtherReply: the reply's bytes, for reports
    T value{};        // Answered: the reply as the exchange reads it

    bool answered() const { return ending == Completion::Kind::Answered; }
};

template <class T>
using AnswerHandler = std::function<void(const Answer<T> &)>;

// A completion that decodes the awaited reply with `decode` and hands the answer on.
template <class T, class Decode>
CompletionHandler answerWith(Decode decode, AnswerHandler<T> done)
{
    if (!done)
        return {};
    return [decode = std::move(decode), done = std::move(done)](const Completion &c) {
        Answer<T> a;
        a.ending = c.kind;
        a.reply = bytesOf(c.reply);
        if (c.kind == Completion::Kind::Answered)
            a.value = decode(c.reply);
        done(a);
    };
}

} // namespace stand
