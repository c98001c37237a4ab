// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QByteArray>
#include <QString>

namespace stand {

class Catalogue;

// Every data file the programs read goes through here: a FIFO would block the read for ever,
// a device like /dev/zero never ends, so only a regular file is opened, and only so much of it
// is read as its kind can hold.
enum class FileRefusal {
    None,
    Missing,
    Folder,
    Fifo,
    Device,
    Socket,
    LinkLoop,
    TooLarge,
    Unreadable,
};

inline constexpr qint64 kBackupFileLimit = 64 * 1024; // the stand's 128 packets of 512 bytes
inline constexpr qint64 kTextFileLimit = 1024 * 1024;

struct PlainFile
{
    FileRefusal refusal = FileRefusal::Missing;
    QByteArray data; // None: the whole file; TooLarge: its first limit + 1 bytes
    qint64 size = 0; // the file's length as the file system has it
};

// What the path names, links followed: None for a regular file, whatever its length.
FileRefusal fileKindProblem(const QString &path);
// The file's bytes, at most `limit` of them; the file is checked before it is opened.
PlainFile readPlainFile(const QString &path, qint64 limit);
// A file about to be written: refused when it exists and is no regular file, so that saving
// never puts a file in the place of a FIFO or a device. None for a path not there yet.
FileRefusal outputProblem(const QString &path);

// "1 MB", "64 KB"
QString fileLimitText(qint64 limit);
// Why the file is refused, naming it: "FILE is a FIFO, not a file".
QString fileRefusalText(const Catalogue &catalogue, const QString &file, FileRefusal refusal, qint64 limit);

} // namespace stand
