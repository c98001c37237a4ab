// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/powersettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace stand {

// What a stand keeps outside its settings memory: the code slots of both code windows and the
// power settings. They travel in their own exchanges, so a backup file does not hold them.
inline constexpr std::uint8_t kCodeSlots[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Slot 5 belongs to neither code window.
constexpr bool isCodeSlot(int slot) { return slot >= 0 && slot <= 15 && slot != 5; }

struct SlotCode
{
    std::uint8_t slot = 0;
    QByteArray code; // empty: the slot is empty
    int baudIndex = 3;
    bool operator==(const SlotCode &) const = default;
};

struct StandSettings
{
    QList<SlotCode> codes;
    std::optional<PowerValues> power;
};

// The text file beside a backup file, a line each:
//   slot N BAUD HEX...   a code slot: the baud rate, then the code's bytes in hex
//   slot N empty
//   power MINUTES on|off rs232|ir DELAY COUNT
// `#` starts a comment; blank lines are skipped. The values are those standctl's options take.
QString formatStandSettings(const StandSettings &settings, const QString &heading);
// nullopt with `line` and `text` naming the first line that is none of the above.
std::optional<StandSettings> parseStandSettings(const QString &text, int &line, QString &bad);

// The file beside a backup file: room101.bin -> room101.codes
QString settingsFileFor(const QString &backupFile);

} // namespace stand
