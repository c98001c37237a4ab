// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The item reader and the INI reader on random file contents.
#include "core/files/inireader.h"
#include "core/files/itemreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace stand;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ItemReader reader(bytes);
    int items = 0;
    while (reader.next())
        if (++items > int(size) + 1) // every item consumes at least one byte, but the last
            __builtin_trap();

    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("model.ini"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(bytes);
    f.close();
    for (const char *key : {"BaudRate", "Open", "Close", "lamp_stop", ""})
        if (readIniString(QStringLiteral("Option"), QLatin1String(key), file).size() > kIniValueMax)
            __builtin_trap();
    return 0;
}
