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

} // namespace stand
