// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The code-text, power-text and number-text parsers on random text.
#include "core/exchanges/codeslots.h"
#include "core/exchanges/powersettings.h"
#include "core/files/numbertext.h"

#include <cstdint>

using namespace stand;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const ParsedCode hex = parseHexCode(text);
        if (!hex.fault && (hex.bytes.isEmpty() || hex.bytes.size() > kMaxCodeBytes))
            __builtin_trap();
        // What is accepted formats back to a text that parses to the same bytes.
        if (!hex.fault && parseHexCode(formatCodeText(hex.bytes, int(hex.bytes.size()), CodeForm::Hex)).bytes != hex.bytes)
            __builtin_trap();
        const ParsedCode ascii = parseAsciiCode(text);
        if (!ascii.fault && formatCodeText(ascii.bytes, int(ascii.bytes.size()), CodeForm::Ascii) != text)
            __builtin_trap();
        const qsizetype half = text.size() / 2;
        const PowerCheck power = checkPowerTexts(text.left(half), text.mid(half));
        if (!power.fault && (power.delayText.toInt() < 1 || power.delayText.toInt() > 255))
            __builtin_trap();
        (void)wholeNumber(text);
    }
    return 0;
}
