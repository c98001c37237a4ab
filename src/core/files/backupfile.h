// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/files/plainfile.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace stand {

// The stand's settings memory as the PC holds it: packet p (1-based) in slot p-1, its 512 data
// bytes at positions 1..512.
struct BackupImage
{
    static constexpr int kSlots = 128;
    static constexpr int kPacketSize = 512;
    static constexpr int kMaxBytes = kSlots * kPacketSize;
    using Slot = std::array<std::uint8_t, kPacketSize + 1>;

    // Slot k (0..kSlots-1). The slots are made on the first write: a link that never transfers
    // a memory costs no 64 KB for it. Unwritten slots read as zeros.
    Slot &slot(int k);
    const Slot &slot(int k) const;

    QByteArray packets(int count) const; // the data of packets 1..count, end to end
    // Fills packets 1.. from the data, which holds whole packets; returns how many.
    int load(const QByteArray &data);

private:
    std::vector<Slot> slots_;
};

// A backup file is the packets' data end to end, nothing else. A stand only ever sends whole
// packets, so any other length is a file cut off, or no backup.
enum class BackupFileStatus {
    Ok,
    NoName,          // the dialog was cancelled
    Missing,         // no such file
    Folder,          // a folder, not a file
    Unreadable,      // cannot be read
    Empty,           // holds no byte
    TooLong,         // more than the stand's 128 packets; `data` holds the first of them
    NotWholePackets, // its length is no whole number of packets; nothing is taken from it
    NotAFile,        // a FIFO, a device, a link loop: `refusal` says which; never opened
};

struct BackupFileContents
{
    BackupFileStatus status = BackupFileStatus::NoName;
    QByteArray data; // Ok and TooLong: at most kMaxBytes + 1 bytes
    qint64 size = 0; // the file's length
    FileRefusal refusal = FileRefusal::None; // NotAFile: what it is
};

BackupFileContents readBackupFile(const QString &fileName);
// The same checks for a memory held in hand.
BackupFileContents backupContentsOf(const QByteArray &data);
// Written beside the target and put in its place only when complete: a failed save never
// leaves half a backup where a good one was, and an old longer file leaves no tail. A target
// that is there and no regular file (a FIFO, a device) is never replaced: `refusal` says why.
bool writeBackupFile(const QString &fileName, const QByteArray &data, FileRefusal *refusal = nullptr);

} // namespace stand
