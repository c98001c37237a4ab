#include "core/files/backupfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace stand {

QByteArray BackupImage::packets(int count) const
{
    QByteArray out;
    out.reserve(count * kPacketSize);
    for (int k = 0; k < count && k < kSlots; ++k)
        out.append(reinterpret_cast<const char *>(slot[std::size_t(k)].data()) + 1, kPacketSize);
    return out;
}

int BackupImage::load(const QByteArray &data)
{
    const int count = int((std::min<qsizetype>(data.size(), kMaxBytes) + kPacketSize - 1) / kPacketSize);
    for (int k = 0; k < count; ++k) {
        auto &s = slot[std::size_t(k)];
        std::fill(s.begin() + 1, s.end(), 0);
        const QByteArray part = data.mid(qsizetype(k) * kPacketSize, kPacketSize);
        std::copy(part.begin(), part.end(), s.begin() + 1);
    }
    return count;
}

BackupFileContents readBackupFile(const QString &fileName)
{
    BackupFileContents out;
    if (fileName.isEmpty())
        return out;
    if (!QFileInfo(fileName).isFile()) {
        out.status = BackupFileStatus::Missing;
        return out;
    }
    // The whole file first: one that cannot be read, or holds no packet, changes nothing.
    QFile file(fileName);
    out.data = file.open(QIODevice::ReadOnly) ? file.read(BackupImage::kMaxBytes + 1) : QByteArray();
    if (!file.isOpen() || file.error() != QFileDevice::NoError || out.data.isEmpty()) {
        out.data.clear();
        out.status = BackupFileStatus::Unreadable;
        return out;
    }
    out.status = out.data.size() > BackupImage::kMaxBytes ? BackupFileStatus::TooLong : BackupFileStatus::Ok;
    return out;
}

bool writeBackupFile(const QString &fileName, const QByteArray &data)
{
    QSaveFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    return file.write(data) == data.size() && file.commit();
}

} // namespace stand
