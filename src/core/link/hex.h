// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

namespace stand {

// Value of one hex digit, or nullopt when the character is not one of 0-9, A-F, a-f.
std::optional<int> hexDigitValue(QChar c);

// Lenient: looks at the first and the last character only, a non-digit counts as 0.
// An empty text has no digits at all and yields nullopt; callers take their failure path.
std::optional<int> hexToBytes(QStringView text);

// Strict: 256 when the first or the last character is not a hex digit; nullopt for an empty text.
inline constexpr int kBadHexPair = 256;
std::optional<int> byteFromHexPair(QStringView text);

// "A5 00 FF" for logs and test messages.
QString hexDump(const QByteArray &bytes);

} // namespace stand
