// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/backupfile.h"

#include <QSaveFile>
#include <algorithm>

namespace stand {

// The first non-const access allocates all 128 slots at once. at() throws std::out_of_range for k
// outside 0..127.
BackupImage::Slot &BackupImage::slot(int k)
{
    if (slots_.empty())
        slots_.resize(kSlots);
    return slots_.at(std::size_t(k));
}

const BackupImage::Slot &BackupImage::slot(int k) const
{
    static const Slot unwritten{};
    // Before any write, every index gets the same static zero slot, so reading allocates nothing.
    return slots_.empty() ? unwritten : slots_.at(std::size_t(k));
}

QByteArray BackupImage::packets(int count) const
{
    QByteArray out;
    out.reserve(count * kPacketSize);
    // The count is capped at kSlots, and a count of zero or less gives an empty array. Byte 0 of
    // each slot is skipped, so count 2 gives 1024 bytes.
    for (int k = 0; k < count && k < kSlots; ++k)
        out.append(reinterpret_cast<const char *>(slot(k).data()) + 1, kPacketSize);
    return out;
}

int BackupImage::load(const QByteArray &data)
{
    // Input past kMaxBytes is dropped and a partial packet rounds up. For 513 bytes this gives 2,
    // and the second slot holds 1 byte followed by 511 zeros.
    const int count = int((std::min<qsizetype>(data.size(), kMaxBytes) + kPacketSize - 1) / kPacketSize);
    for (int k = 0; k < count; ++k) {
        auto &s = slot(k);
        // Clears the old contents first, so a short last packet leaves no stale bytes. Byte 0 is
        // never touched.
        std::fill(s.begin() + 1, s.end(), 0);
        const QByteArray part = data.mid(qsizetype(k) * kPacketSize, kPacketSize);
        std::copy(part.begin(), part.end(), s.begin() + 1);
    }
    return count;
}

BackupFileContents readBackupFile(const QString &fileName)
{
    BackupFileContents out;
    // An empty name keeps the default status, NoName.
    if (fileName.isEmpty())
        return out;
    // The whole file first: one that cannot be read, or holds no packet, changes nothing.
    const PlainFile file = readPlainFile(fileName, BackupImage::kMaxBytes);
    switch (file.refusal) {
    case FileRefusal::None:
    // A file over the limit still goes through the content checks, which sort it by the length of
    // the data returned.
    case FileRefusal::TooLarge:
        break;
    case FileRefusal::Missing:
        out.status = BackupFileStatus::Missing;
        return out;
    case FileRefusal::Folder:
        out.status = BackupFileStatus::Folder;
        return out;
    case FileRefusal::Unreadable:
        out.status = BackupFileStatus::Unreadable;
        return out;
    default:
        out.status = BackupFileStatus::NotAFile;
        out.refusal = file.refusal;
        return out;
    }
    out = backupContentsOf(file.data);
    // Replaces the data length set by backupContentsOf with the file's own length.
    out.size = file.size;
    return out;
}

BackupFileContents backupContentsOf(const QByteArray &data)
{
    BackupFileContents out;
    // Keeping one byte past the limit tells an oversized file apart from exactly 128 packets. For
    // 65537 bytes the status is TooLong and 65537 bytes are kept.
    out.data = data.left(BackupImage::kMaxBytes + 1);
    out.size = data.size();
    if (out.data.isEmpty())
        out.status = BackupFileStatus::Empty;
    else if (out.data.size() > BackupImage::kMaxBytes)
        out.status = BackupFileStatus::TooLong;
    else if (out.data.size() % BackupImage::kPacketSize != 0)
        out.status = BackupFileStatus::NotWholePackets;
    else
        out.status = BackupFileStatus::Ok;
    // Every other status clears the data; for example, 1000 bytes (1000 % 512 = 488) gives
    // NotWholePackets and no data.
    if (out.status != BackupFileStatus::Ok && out.status != BackupFileStatus::TooLong)
        out.data.clear();
    return out;
}

bool writeBackupFile(const QString &fileName, const QByteArray &data, FileRefusal *refusal)
{
    const FileRefusal problem = outputProblem(fileName);
    // The refusal is filled in on every call, so a successful write reports None.
    if (refusal)
        *refusal = problem;
    if (problem != FileRefusal::None)
        return false;
    QSaveFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    // If the write is short or the commit fails, the result is false. A QSaveFile destroyed
    // without a commit discards its temporary file, leaving the target as it was.
    return file.write(data) == data.size() && file.commit();
}

} // namespace stand
