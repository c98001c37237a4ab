// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QString>

namespace stand {

// Reads one value of an INI file the way the Windows private-profile reader does: section and
// key compared without regard to case, the value is what follows '=' without surrounding
// blanks, lines starting with ';' are comments, and "" stands for a missing file, section or
// key. QSettings is no use here: it gives commas, backslashes and '%' a meaning of their own.
// The file is text as decodeFileText() takes it: UTF-8, or the run's Windows code page.
QString readIniString(const QString &section, const QString &key, const QString &file);
// The same rule on a file's text already read, for callers that take several keys of one file.
QString iniStringOf(const QString &text, const QString &section, const QString &key);

// What the reader hands back at most, as with a receive area of 10000 characters.
inline constexpr int kIniValueMax = 9999;

} // namespace stand
