// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace stand {

// Received bytes waiting for the tick to decode them. The receive event writes, the tick reads.
class RxRing
{
public:
    static constexpr int kSize = 2048;

    // Stores the bytes. When the ring is full the oldest unread byte gives way, so the newest
    // 2047 bytes always survive; returns how many old bytes were dropped that way.
    int append(const QByteArray &bytes);

    bool isEmpty() const { return rxWriteIndex == rxReadIndex; }
    int waiting() const { return (rxWriteIndex - rxReadIndex + kSize) % kSize; }
    std::uint8_t at(int index) const { return bytes[static_cast<std::size_t>(index)]; }

    std::array<std::uint8_t, kSize + 1> bytes{};
    int rxWriteIndex = 0;
    int rxReadIndex = 0;
};

struct TxSlot
{
    std::uint8_t code = 0;
    std::uint8_t pacingTicks = 0;
    bool noDecode = false;
};

// Key commands waiting to be sent by the tick, one per tick at most.
class TxQueue
{
public:
    static constexpr int kSlots = 256;
    static constexpr int kCapacity = kSlots - 1; // one slot stays free so full and empty differ

    // False (and nothing stored) when kCapacity commands are already waiting.
    bool push(const TxSlot &slot);
    bool isEmpty() const { return txWriteIndex == txReadIndex; }
    int waiting() const { return (txWriteIndex - txReadIndex + kSlots) % kSlots; }
    const TxSlot &front() const { return cells[static_cast<std::size_t>(txReadIndex)]; }
    void pop() { txReadIndex = (txReadIndex + 1) % kSlots; }

    std::array<TxSlot, kSlots> cells{};
    int txWriteIndex = 0;
    int txReadIndex = 0;
};

} // namespace stand
