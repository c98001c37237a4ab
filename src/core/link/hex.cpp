// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/link/hex.h"

#include <QString>

namespace stand {

// 'c' and 'C' both give 12; anything outside the three ranges, full-width digits included, gives
// nullopt.
std::optional<int> hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    return std::nullopt;
}

std::optional<int> hexToBytes(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Only the first and last characters are read: "1C" gives 1*16+12 = 28, "G5" gives 0*16+5 = 5,
    // and a single "7" serves as both digits, giving 0x77 = 119.
    const int high = hexDigitValue(text.front()).value_or(0);
    const int low = hexDigitValue(text.back()).value_or(0);
    return high * 16 + low;
}

// A bad digit gives 256, so callers can tell it from every byte 0-255: "ZZ" gives 256 and "0A"
// gives 10.
std::optional<int> byteFromHexPair(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    const auto high = hexDigitValue(text.front());
    if (!high)
        return kBadHexPair;
    const auto low = hexDigitValue(text.back());
    if (!low)
        return kBadHexPair;
    return *high * 16 + *low;
}

QString hexDump(const QByteArray &bytes)
{
    // toHex(' ') writes lowercase pairs with a blank between them, and toUpper turns "a5 00 ff"
    // into "A5 00 FF".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace stand
