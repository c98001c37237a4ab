// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/link/rings.h"

namespace stand {

int RxRing::append(const QByteArray &in)
{
    int dropped = 0;
    for (const char c : in) {
        bytes[static_cast<std::size_t>(rxWriteIndex)] = static_cast<std::uint8_t>(c);
        rxWriteIndex = (rxWriteIndex + 1) % kSize;
        if (rxWriteIndex == rxReadIndex) {
            // Overtaken: give up the oldest byte rather than make the whole ring look empty.
            rxReadIndex = (rxReadIndex + 1) % kSize;
            ++dropped;
        }
    }
    return dropped;
}

bool TxQueue::push(const TxSlot &slot)
{
    if (waiting() >= kCapacity)
        return false;
    cells[static_cast<std::size_t>(txWriteIndex)] = slot;
    txWriteIndex = (txWriteIndex + 1) % kSlots;
    return true;
}

} // namespace stand
