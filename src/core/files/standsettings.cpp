// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/standsettings.h"

#include "core/files/codelibrary.h"
#include "core/link/hex.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace stand {

// Heading lines become "# " comment lines with the heading's empty lines dropped, so
// parseStandSettings skips them. Codes go out in list order, one line each, and hexDump's
// blank-separated pairs are the fields parseSlot reads back.
QString formatStandSettings(const StandSettings &settings, const QString &heading)
{
    QString out;
    for (const QString &line : heading.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out += QStringLiteral("# ") + line + QLatin1Char('\n');
    for (const SlotCode &s : settings.codes) {
        if (s.code.isEmpty())
            out += QStringLiteral("slot %1 empty\n").arg(s.slot);
        else
            out += QStringLiteral("slot %1 %2 %3\n")
                       .arg(s.slot)
                       .arg(QLatin1String(kBaudLibraryTexts[std::size_t(s.baudIndex)]))
                       .arg(hexDump(s.code));
    }
    // At most one power line is written, and only when power values are present.
    if (const auto &p = settings.power)
        out += QStringLiteral("power %1 %2 %3 %4 %5\n")
                   .arg(p->minutes)
                   .arg(QLatin1String(p->inputCodeUsed() ? "on" : "off"))
                   .arg(QLatin1String(p->infrared() ? "ir" : "rs232"))
                   .arg(p->delay)
                   .arg(p->count);
    return out;
}

namespace {

// toInt would take a leading '+', which is refused here; leading zeros, as in "007", pass.
std::optional<int> byteNumber(const QString &text, int low, int high)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= low && n <= high && !text.startsWith(QLatin1Char('+')) ? std::optional<int>(n) : std::nullopt;
}

bool parseSlot(const QStringList &f, StandSettings &out)
{
    // Fewer than three fields, a slot outside 0-15, or slot 5 fails the line.
    const auto slot = f.size() >= 3 ? byteNumber(f[1], 0, 15) : std::nullopt;
    if (!slot || !isCodeSlot(*slot))
        return false;
    // A slot given twice fails the whole text; a later line does not replace an earlier one.
    for (const SlotCode &s : out.codes)
        if (s.slot == *slot)
            return false;
    SlotCode s;
    s.slot = std::uint8_t(*slot);
    if (f[2] == QLatin1String("empty")) {
        // An empty-slot line must have exactly three fields.
        if (f.size() != 3)
            return false;
        out.codes << s;
        return true;
    }
    const auto baud = baudIndexOf(f[2]);
    // The line needs at least one code byte and at most kMaxCodeBytes, taken from the fourth field
    // onward.
    if (!baud || f.size() < 4 || f.size() > 3 + kMaxCodeBytes)
        return false;
    s.baudIndex = *baud;
    for (qsizetype i = 3; i < f.size(); ++i) {
        bool ok = false;
        const uint b = f[i].toUInt(&ok, 16);
        // Each byte must be one or two hex digits, so "A5" and "5" pass but "0A5" fails.
        if (!ok || f[i].size() > 2 || b > 0xFF)
            return false;
        s.code += char(b);
    }
    out.codes << s;
    return true;
}

bool parsePower(const QStringList &f, StandSettings &out)
{
    // The line needs exactly six fields, and a second power line is refused.
    if (f.size() != 6 || out.power)
        return false;
    const auto minutes = byteNumber(f[1], 0, 255), delay = byteNumber(f[4], 0, 255), count = byteNumber(f[5], 0, 255);
    const bool on = f[2] == QLatin1String("on"), off = f[2] == QLatin1String("off");
    const bool ir = f[3] == QLatin1String("ir"), rs232 = f[3] == QLatin1String("rs232");
    if (!minutes || !delay || !count || !(on || off) || !(ir || rs232))
        return false;
    // What power write would refuse on the command line is no more written from a file.
    if (!kPowerMinutes.fits(*minutes) || !kPowerDelay.fits(*delay) || !kPowerCount.fits(*count))
        return false;
    PowerValues v;
    v.minutes = std::uint8_t(*minutes);
    // off is the only other value f[2] can hold here, so !off means on.
    v.mode = PowerValues::modeOf(!off, ir);
    v.delay = std::uint8_t(*delay);
    v.count = std::uint8_t(*count);
    out.power = v;
    return true;
}

} // namespace

std::optional<StandSettings> parseStandSettings(const QString &text, int &line, QString &bad)
{
    StandSettings out;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // The count includes every raw line, blank and comment lines too, so on failure it is the
    // 1-based number of the bad line.
    line = 0;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++line;
        QString l = raw;
        // A '#' anywhere cuts the line, so "slot 3 empty # spare" parses as "slot 3 empty".
        const qsizetype hash = l.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            l.truncate(hash);
        // Splitting on \s+ also drops the '\r' that a CRLF line end leaves behind.
        const QStringList f = l.split(blanks, Qt::SkipEmptyParts);
        if (f.isEmpty())
            continue;
        // A first word other than slot or power fails the && test, and so fails the line.
        const bool ok = f[0] == QLatin1String("slot") ? parseSlot(f, out) : f[0] == QLatin1String("power") && parsePower(f, out);
        if (!ok) {
            // bad holds the whole line, comment included, trimmed.
            bad = raw.trimmed();
            return std::nullopt;
        }
    }
    return out;
}

// The suffix is compared without case, so ROOM.BIN gives ROOM.codes, while room101, having no
// .bin, gets .codes appended.
QString settingsFileFor(const QString &backupFile)
{
    const QFileInfo info(backupFile);
    const QString base = info.suffix().compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0
                             ? backupFile.left(backupFile.size() - 4)
                             : backupFile;
    return base + QStringLiteral(".codes");
}

} // namespace stand
