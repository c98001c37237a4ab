// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/files/plainfile.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace stand {

// Key codes and pacing of the panel keys, read from code.txt at start-up.
struct KeyTables
{
    static constexpr int kEntries = 40;
    std::array<std::uint8_t, 101> keyCodes{};
    std::array<std::uint8_t, 101> keyPacing{};
    std::array<QString, kEntries> keyNames{}; // as keyName() gives them, at start-up
};

// Why the key-code file was not taken.
struct KeyFileFault
{
    FileRefusal refusal = FileRefusal::None; // None: the file was read, its entries are wrong
    int entries = 0;                         // the whole entries before the fault
    int line = 0;                            // the bad entry's line; 0: there are too few entries
};

// Fills the tables from the key-code file. False when the file is missing, has fewer than
// 40 entries or an entry too short to hold a pacing value; the entries read so far stay.
bool loadKeyCodes(const QString &path, KeyTables &tables, KeyFileFault *fault = nullptr);

// Characters 7 to 26 of entry e, read afresh from the file; nullopt when the file cannot be read
// or has no entry e.
std::optional<QString> keyName(const QString &path, int entry);

// Release entry of a hold key's zone (zoom and focus arrows), or -1 for keys that send nothing
// on release.
int releaseEntryOf(int zone);

} // namespace stand
