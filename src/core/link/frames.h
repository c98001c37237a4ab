// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

// The envelope every frame shares: a request runs S ... E, its reply E ... S,
// where E is S with its two hex digits exchanged.
namespace stand::frames {

constexpr std::uint8_t endByteOf(std::uint8_t start)
{
    return static_cast<std::uint8_t>(((start & 0x0F) << 4) | (start >> 4));
}

enum Start : std::uint8_t {
    KeyStart = 0xA5,
    SerialStart = 0xA6,
    SlotRequestStart = 0xA7,
    SlotWriteStart = 0xA8,
    PowerStart = 0xA9,
    BackupReadStart = 0xAA,
    BackupWriteStart = 0xAB,
    SensitivityStart = 0xAC,
};

// Reply families, named by the first byte of the reply.
enum Family : std::uint8_t {
    StatusReply = 0x5A,
    SerialReply = 0x6A,
    CodeReply = 0x7A,
    WriteAck = 0x8A,
    PowerReply = 0x9A,
    BackupPacket = 0xAA,
    BackupAck = 0xBA,
    SensitivityReply = 0xCA,
};

// The longest reply of each family (0: no family): one that long, with its end byte, is whole.
constexpr int longestReply(std::uint8_t family)
{
    switch (family) {
    case StatusReply: return 4;
    case SerialReply: return 7;
    case CodeReply: return 64;
    case WriteAck: return 4;
    case PowerReply: return 7;
    case BackupPacket: return 517;
    case BackupAck: return 4;
    case SensitivityReply: return 4;
    default: return 0;
    }
}

// A reply's family, named by its first byte.
inline Family familyOf(std::span<const std::uint8_t> reply)
{
    return static_cast<Family>(reply.empty() ? 0 : reply[0]);
}

// A byte that can begin a reply: the first byte of one of the families.
constexpr bool beginsReply(std::uint8_t b)
{
    return longestReply(b) > 0;
}

constexpr std::uint8_t kConnectedCode = 0xFF;
constexpr std::uint8_t kKeyCommandMarker = 0x05;
constexpr std::uint8_t kIrLearningCode = 0x4D;

inline QByteArray keyCommand(std::uint8_t code)
{
    const char f[4] = {char(KeyStart), char(kKeyCommandMarker), char(code), char(endByteOf(KeyStart))};
    return QByteArray(f, 4);
}

inline QByteArray portProbe()
{
    const char f[4] = {char(KeyStart), 0, 0, char(endByteOf(KeyStart))};
    return QByteArray(f, 4);
}

} // namespace stand::frames
