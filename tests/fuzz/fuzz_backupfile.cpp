// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// Opening random backup files: never more packets than the image holds, a refused file never
// counts as opened, only whole packets are accepted, and what is accepted is what the file holds.
#include "core/exchanges/backuptransfer.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace stand;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static LinkEngine link;
    static BackupTransfer transfer(link);
    static QTemporaryDir dir;

    // The fuzzer's inputs are small: the first byte asks for a length (up to past the image),
    // the input repeated gives the bytes.
    const QByteArray unit(reinterpret_cast<const char *>(data), qsizetype(size));
    const int length = size > 0 ? data[0] * 300 + int(size) % 300 : 0;
    const QByteArray bytes = size > 0 ? unit.repeated(length / int(size) + 1).left(length) : QByteArray();
    const QString file = dir.filePath(QStringLiteral("backup.bin"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(bytes);
    f.close();

    const bool accepted = transfer.open(file).status == BackupFileStatus::Ok && transfer.hasOpenedFile();
    if (accepted != (!bytes.isEmpty() && bytes.size() <= BackupImage::kMaxBytes && bytes.size() % 512 == 0))
        __builtin_trap();
    if (accepted) {
        const int n = transfer.packetTotal();
        if (n != bytes.size() / 512 || transfer.imagePackets(n) != bytes)
            __builtin_trap();
    }
    return 0;
}
