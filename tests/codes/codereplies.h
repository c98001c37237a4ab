// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QByteArray>
#include <cstdint>

namespace stand::test {

// A 64-byte code reply as the stand sends it: the slot, baud index, length byte n, the code, its
// sum over bytes 4..61. `sumDelta` spoils the sum.
inline QByteArray codeReply(int baudIndex, const QByteArray &code, int n, int sumDelta = 0, int slot = 0)
{
    QByteArray r(64, '\0');
    r[0] = char(0x7A);
    r[1] = char(slot);
    r[2] = char(baudIndex);
    r[3] = char(n);
    for (int i = 0; i < code.size() && i < 58; ++i)
        r[4 + i] = code[i];
    unsigned sum = 0;
    for (int i = 4; i < 62; ++i)
        sum += std::uint8_t(r[i]);
    r[62] = char(sum + unsigned(sumDelta));
    r[63] = char(0xA7);
    return r;
}

} // namespace stand::test
