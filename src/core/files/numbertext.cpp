// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/numbertext.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace stand {

std::optional<double> decimalValue(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // An exponent beyond the double range, as in 1e999, is refused here instead of giving
    // infinity.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::int32_t> wholeNumber(const QString &text)
{
    const auto v = decimalValue(text);
    if (!v)
        return std::nullopt;
    // For example, 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
    const double r = std::nearbyint(*v); // the default rounding: halves to even
    // 2147483647.4 rounds into range and passes; 2147483648 does not.
    if (r < double(std::numeric_limits<std::int32_t>::min()) || r > double(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

QString plainDecimal(double value)
{
    // 'f' with FloatingPointShortest gives the fewest digits that read back as the same double,
    // and never an exponent: 1e6 gives "1000000".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

std::optional<int> integerValue(const QString &text)
{
    bool ok = false;
    // toInt in base 10 fails on any fraction, exponent or value beyond int, so "1.6", "1e1" and
    // "99999999999" give nullopt.
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace stand
