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
#endif

namespace stand {

namespace {

#ifdef Q_OS_UNIX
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
    if (path.isEmpty())
        return FileRefusal::Missing;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errnoRefusal(errno);
    return kindOf(st);
}
#else
FileRefusal infoOf(const QFileInfo &info)
{
    if (!info.exists())
        return info.isSymLink() ? FileRefusal::LinkLoop : FileRefusal::Missing;
    if (info.isDir())
        return FileRefusal::Folder;
    return info.isFile() ? FileRefusal::None : FileRefusal::Device;
}
#endif

} // namespace

FileRefusal fileKindProblem(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st{};
    return statOf(path, st);
#else
    return path.isEmpty() ? FileRefusal::Missing : infoOf(QFileInfo(path));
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
        out.refusal = kindOf(st) != FileRefusal::None ? kindOf(st) : FileRefusal::Unreadable;
        ::close(fd);
        return out;
    }
    out.data.resize(qsizetype(limit + 1));
    qint64 got = 0;
    while (got <= limit) {
        const ssize_t n = ::read(fd, out.data.data() + got, std::size_t(limit + 1 - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return PlainFile{FileRefusal::Unreadable, {}, 0};
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    out.data.truncate(qsizetype(got));
    out.size = std::max<qint64>(qint64(st.st_size), got);
#else
    out.refusal = path.isEmpty() ? FileRefusal::Missing : infoOf(QFileInfo(path));
    if (out.refusal != FileRefusal::None)
        return out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PlainFile{FileRefusal::Unreadable, {}, 0};
    out.data = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return PlainFile{FileRefusal::Unreadable, {}, 0};
    out.size = std::max<qint64>(file.size(), out.data.size());
#endif
    out.refusal = out.data.size() > limit ? FileRefusal::TooLarge : FileRefusal::None;
    return out;
}

FileRefusal outputProblem(const QString &path)
{
    const FileRefusal kind = fileKindProblem(path);
    // A dangling link is written through, as a missing file is.
    return kind == FileRefusal::Missing || kind == FileRefusal::Unreadable ? FileRefusal::None : kind;
}

QString fileLimitText(qint64 limit)
{
    if (limit >= 1024 * 1024 && limit % (1024 * 1024) == 0)
        return QStringLiteral("%1 MB").arg(limit / (1024 * 1024));
    if (limit >= 1024 && limit % 1024 == 0)
        return QStringLiteral("%1 KB").arg(limit / 1024);
    return QStringLiteral("%1 B").arg(limit);
}

QString fileRefusalText(const Catalogue &cat, const QString &file, FileRefusal refusal, qint64 limit)
{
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
