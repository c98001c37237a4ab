// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/keytables.h"

#include "core/files/itemreader.h"
#include "core/link/hex.h"

namespace stand {

// Each item fills index e of all three tables, so a failure part-way leaves entries 0 to e-1
// written. The item "1C 03 Zoom in" gives code 0x1C (28) from characters 0-1, pacing 3 from
// characters 3-4, and the name "Zoom in" from character 6 on.
bool loadKeyCodes(const QString &path, KeyTables &tables, KeyFileFault *fault)
{
    KeyFileFault found;
    auto failed = [&] {
        if (fault)
            *fault = found;
        return false;
    };
    auto reader = ItemReader::fromFile(path, &found.refusal);
    if (!reader)
        return failed();
    for (int e = 0; e < KeyTables::kEntries; ++e) {
        // This is set before the read, so on failure it counts the entries taken whole.
        found.entries = e;
        const auto item = reader->next();
        // The data ran out: line stays 0, which the fault reads as too few entries.
        if (!item)
            return failed();
        const auto code = hexToBytes(QStringView(*item).mid(0, 2));
        const auto pacing = hexToBytes(QStringView(*item).mid(3, 2));
        // Only an empty text fails hexToBytes, so this catches an item of three characters or
        // fewer, whose pacing text is empty.
        if (!code || !pacing) {
            found.line = reader->line();
            return failed();
        }
        tables.keyCodes[static_cast<std::size_t>(e)] = static_cast<std::uint8_t>(*code);
        tables.keyPacing[static_cast<std::size_t>(e)] = static_cast<std::uint8_t>(*pacing);
        tables.keyNames[static_cast<std::size_t>(e)] = item->mid(6, 20);
    }
    return true;
}

std::optional<QString> keyName(const QString &path, int entry)
{
    auto reader = ItemReader::fromFile(path);
    if (!reader)
        return std::nullopt;
    std::optional<QString> item;
    // Reads items 0 to entry and keeps the last one.
    for (int e = 0; e <= entry; ++e) {
        item = reader->next();
        if (!item)
            return std::nullopt;
    }
    return item->mid(6, 20);
}

// Zones 6 and 7 give entries 34 and 35, and zones 28 and 29 give 38 and 39; all of them lie below
// kEntries.
int releaseEntryOf(int zone)
{
    switch (zone) {
    case 6: case 7: return zone + 28;
    case 28: case 29: return zone + 10;
    default: return -1;
    }
}

} // namespace stand
