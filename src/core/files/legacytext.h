// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QByteArray>
#include <QString>

namespace stand {

// The code page Windows writes text files in for the program's users: GBK in Chinese
// installations, Windows-1252 in Western ones. Data files copied from such an installation
// are in it, where they are not UTF-8.
enum class CodePage { Gbk, Windows1252 };

// The code page of this run, as Windows' ANSI code page is the system's: set once by the front
// end from its edition. Windows-1252 until set.
void setWindowsCodePage(CodePage page);
CodePage windowsCodePage();

// A whole file's bytes as text: UTF-8 when they are valid UTF-8 (a byte-order mark is
// skipped), otherwise the run's Windows code page.
QString decodeFileText(const QByteArray &bytes);

} // namespace stand
