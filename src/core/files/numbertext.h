// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace stand {

// A decimal number typed into a box: optional sign, digits with an optional fraction and
// exponent, blanks around it allowed. nullopt for anything else, the empty text included.
std::optional<double> decimalValue(const QString &text);

// The same, rounded to the nearest whole number (halves to the even one); nullopt outside the
// 32-bit range.
std::optional<std::int32_t> wholeNumber(const QString &text);

// A number as a plain decimal text, never in exponent form: 1000000, 2.5, -0.25.
QString plainDecimal(double value);

// A whole number written as one: optional sign and decimal digits, blanks around it allowed.
// Unlike wholeNumber, "1.6" and "1e1" are no numbers here: a slot or a delay given on a
// command line is taken exactly as written or not at all.
std::optional<int> integerValue(const QString &text);

} // namespace stand
