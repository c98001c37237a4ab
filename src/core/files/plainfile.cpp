// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/plainfile.h"

#include "core/text/catalogue.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDir>
#include <QRegularExpression>
#include <qt_windows.h>
#endif

namespace stand {

namespace {

#ifdef Q_OS_UNIX
// Anything not regular, folder, FIFO or socket, such as a character or block device, counts as
// Device.
FileRefusal kindOf(const struct stat &st)
{
    if (S_ISREG(st.st_mode))
        return FileRefusal::None;
    if (S_ISDIR(st.st_mode))
        return FileRefusal::Folder;
    if (S_ISFIFO(st.st_mode))
        return FileRefusal::Fifo;
    if (S_ISSOCK(st.st_mode))
        return FileRefusal::Socket;
    return FileRefusal::Device;
}

// ENOTDIR means that a part of the path is no folder, so the file cannot be there either. Both
// errors read as Missing, and any other error, permissions included, reads as Unreadable.
FileRefusal errnoRefusal(int error)
{
    if (error == ELOOP)
        return FileRefusal::LinkLoop;
    if (error == ENOENT || error == ENOTDIR)
        return FileRefusal::Missing;
    return FileRefusal::Unreadable;
}

FileRefusal statOf(const QString &path, struct stat &st)
{
    // An empty path is refused before stat is asked.
    if (path.isEmpty())
        return FileRefusal::Missing;
    // stat follows links, so a link to a regular file passes and a link cycle gives ELOOP.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errnoRefusal(errno);
    return kindOf(st);
}
#else
// Windows has its devices in every folder ("NUL", "com1.txt") and under \\.\, and named pipes
// under \\SERVER\pipe\. Opening one talks to the device or to the pipe's server, so the name
// is told first, and what the handle is once opened.
FileRefusal nameRefusal(const QString &native)
{
    static const QRegularExpression pipe(QStringLiteral(R"(^\\\\[^\\]+\\pipe\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression device(QStringLiteral(R"(^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9]|CONIN\$|CONOUT\$) *$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (pipe.match(native).hasMatch())
        return FileRefusal::Fifo;
    if (native.startsWith(QLatin1String("\\\\.\\")))
        return FileRefusal::Device;
    // The base is the last path part up to its first dot: C:\data\com1.txt gives com1, and "nul
    // .log" gives "nul ", which the pattern's trailing blanks still match.
    const QString base = native.section(QLatin1Char('\\'), -1).section(QLatin1Char('.'), 0, 0);
    return device.match(base).hasMatch() ? FileRefusal::Device : FileRefusal::None;
}

FileRefusal errorRefusal(DWORD error)
{
    if (error == ERROR_CANT_RESOLVE_FILENAME)
        return FileRefusal::LinkLoop;
    // An invalid name cannot name an existing file, so it reads as missing.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
        return FileRefusal::Missing;
    return FileRefusal::Unreadable;
}

FileRefusal kindOf(HANDLE file)
{
    // FILE_TYPE_CHAR and FILE_TYPE_UNKNOWN both fall to Device.
    switch (GetFileType(file)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION info{};
        // A disk file whose attributes cannot be read is refused rather than taken as regular.
        if (!GetFileInformationByHandle(file, &info))
            return FileRefusal::Unreadable;
        return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileRefusal::Folder : FileRefusal::None;
    }
    case FILE_TYPE_PIPE:
        return FileRefusal::Fifo;
    default:
        return FileRefusal::Device;
    }
}

HANDLE openNative(const QString &native, DWORD access, DWORD flags)
{
    // OPEN_EXISTING never creates a file. Sharing read, write and delete keeps the open from
    // failing on a file that another program holds open.
    return CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags, nullptr);
}

// Links followed, as stat(2) does; no access asked for, and folders open too.
FileRefusal statOf(const QString &native)
{
    if (native.isEmpty())
        return FileRefusal::Missing;
    if (const FileRefusal byName = nameRefusal(native); byName != FileRefusal::None)
        return byName;
    // Access 0 asks to read nothing. FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder, so
    // a folder comes back as Folder rather than as an open error.
    const HANDLE file = openNative(native, 0, FILE_FLAG_BACKUP_SEMANTICS);
    if (file == INVALID_HANDLE_VALUE)
        return errorRefusal(GetLastError());
    const FileRefusal kind = kindOf(file);
    CloseHandle(file);
    return kind;
}
#endif

} // namespace

FileRefusal fileKindProblem(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st{};
    return statOf(path, st);
#else
    // With native separators, nameRefusal's backslash patterns also catch a path written as
    // //server/pipe/x.
    return statOf(QDir::toNativeSeparators(path));
#endif
}

PlainFile readPlainFile(const QString &path, qint64 limit)
{
    PlainFile out;
#ifdef Q_OS_UNIX
    struct stat st{};
    out.refusal = statOf(path, st);
    if (out.refusal != FileRefusal::None)
        return out;
    // Non-blocking and checked again once open: the name may have changed hands since.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        out.refusal = errnoRefusal(errno);
        return out;
    }
    if (::fstat(fd, &st) != 0 || kindOf(st) != FileRefusal::None) {
        // This gives the kind of the opened file when it is not regular, and Unreadable when fstat
        // itself failed and st still reads as regular.
        out.refusal = kindOf(st) != FileRefusal::None ? kindOf(st) : FileRefusal::Unreadable;
        ::close(fd);
        return out;
    }
    // The read asks for one byte more than the limit, so getting that byte shows the file is too
    // large without reading the rest. With limit 65536 and a 70000-byte file, the loop stops at
    // 65537 bytes and the end gives TooLarge.
    out.data.resize(qsizetype(limit + 1));
    qint64 got = 0;
    while (got <= limit) {
        const ssize_t n = ::read(fd, out.data.data() + got, std::size_t(limit + 1 - got));
        // A read cut short by a signal is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            // A failed read returns no partial data.
            return PlainFile{FileRefusal::Unreadable, {}, 0};
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    out.data.truncate(qsizetype(got));
    // Taking the larger value means size never falls below what was read, even when the recorded
    // length is smaller than that.
    out.size = std::max<qint64>(qint64(st.st_size), got);
#else
    const QString native = QDir::toNativeSeparators(path);
    out.refusal = statOf(native);
    if (out.refusal != FileRefusal::None)
        return out;
    // Checked again once open: the name may have changed hands since.
    const HANDLE file = openNative(native, GENERIC_READ, FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE) {
        out.refusal = errorRefusal(GetLastError());
        return out;
    }
    if (const FileRefusal kind = kindOf(file); kind != FileRefusal::None) {
        out.refusal = kind;
        CloseHandle(file);
        return out;
    }
    out.data.resize(qsizetype(limit + 1));
    qint64 got = 0;
    while (got <= limit) {
        DWORD n = 0;
        if (!ReadFile(file, out.data.data() + got, DWORD(limit + 1 - got), &n, nullptr)) {
            CloseHandle(file);
            return PlainFile{FileRefusal::Unreadable, {}, 0};
        }
        if (n == 0)
            break;
        got += n;
    }
    LARGE_INTEGER size{};
    // If GetFileSizeEx fails, size stays 0, and the max below then gives the bytes read.
    GetFileSizeEx(file, &size);
    CloseHandle(file);
    out.data.truncate(qsizetype(got));
    out.size = std::max<qint64>(qint64(size.QuadPart), got);
#endif
    // Both platforms end here: more than limit bytes in hand means that limit + 1 bytes were read.
    out.refusal = out.data.size() > limit ? FileRefusal::TooLarge : FileRefusal::None;
    return out;
}

// Only a path that exists as something other than a regular file is refused. A path that could not
// be inspected (Unreadable) is let through as well.
FileRefusal outputProblem(const QString &path)
{
    const FileRefusal kind = fileKindProblem(path);
    // A dangling link is written through, as a missing file is.
    return kind == FileRefusal::Missing || kind == FileRefusal::Unreadable ? FileRefusal::None : kind;
}

QString fileLimitText(qint64 limit)
{
    // This uses the largest unit that divides the limit exactly: 65536 gives "64 KB", 1048576
    // gives "1 MB", and 1536 gives "1536 B".
    if (limit >= 1024 * 1024 && limit % (1024 * 1024) == 0)
        return QStringLiteral("%1 MB").arg(limit / (1024 * 1024));
    if (limit >= 1024 && limit % 1024 == 0)
        return QStringLiteral("%1 KB").arg(limit / 1024);
    return QStringLiteral("%1 B").arg(limit);
}

QString fileRefusalText(const Catalogue &cat, const QString &file, FileRefusal refusal, qint64 limit)
{
    // None gives an empty text. The limit matters only for TooLarge, where it fills the second
    // placeholder.
    switch (refusal) {
    case FileRefusal::None:
        break;
    case FileRefusal::Missing:
        return cat(Text::FileMissing).arg(file);
    case FileRefusal::Folder:
        return cat(Text::FileIsFolder).arg(file);
    case FileRefusal::Fifo:
        return cat(Text::FileIsFifo).arg(file);
    case FileRefusal::Device:
        return cat(Text::FileIsDevice).arg(file);
    case FileRefusal::Socket:
        return cat(Text::FileIsSocket).arg(file);
    case FileRefusal::LinkLoop:
        return cat(Text::FileIsLinkLoop).arg(file);
    case FileRefusal::TooLarge:
        return cat(Text::FileTooLarge).arg(file, fileLimitText(limit));
    case FileRefusal::Unreadable:
        return cat(Text::FileUnreadable).arg(file);
    }
    return {};
}

} // namespace stand
