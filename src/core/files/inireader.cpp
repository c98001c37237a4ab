// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/inireader.h"

#include "core/files/legacytext.h"
#include "core/files/plainfile.h"

#include <QStringList>

namespace stand {

namespace {

QString trimBlanks(const QString &s)
{
    // Only spaces and tabs count as blanks; the caller strips the CR separately.
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString readIniString(const QString &section, const QString &key, const QString &file)
{
    if (file.isEmpty())
        return {};
    const PlainFile read = readPlainFile(file, kTextFileLimit);
    if (read.refusal != FileRefusal::None)
        return {};
    return iniStringOf(decodeFileText(read.data), section, key);
}

QString iniStringOf(const QString &text, const QString &section, const QString &key)
{
    bool inSection = false;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = trimBlanks(line);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A header with no ']' takes the rest of the line as its name.
            const QString name = trimBlanks(line.mid(1, close < 0 ? -1 : close - 1));
            // The first section of that name is the one read.
            if (inSection)
                return {};
            inSection = sameName(name, section);
            continue;
        }
        // Lines before any header, or in other sections, are skipped.
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (!sameName(trimBlanks(line.left(eq)), key))
            continue;
        // The first key that matches wins. Its value is trimmed, then cut to 9999 characters.
        return trimBlanks(line.mid(eq + 1)).left(kIniValueMax);
    }
    return {};
}

} // namespace stand
