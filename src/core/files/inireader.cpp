#include "core/files/inireader.h"

#include <QFile>

namespace stand {

namespace {

QByteArray trimBlanks(QByteArray s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    qsizetype b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool sameName(const QByteArray &a, const QString &b)
{
    return QString::fromLocal8Bit(a).compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString ReadIniString(const QString &section, const QString &key, const QString &file)
{
    if (file.isEmpty())
        return {};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();

    bool inSection = false;
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        line = trimBlanks(line);
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArray name = trimBlanks(line.mid(1, close < 0 ? -1 : close - 1));
            // The first section of that name is the one read.
            if (inSection)
                return {};
            inSection = sameName(name, section);
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (!sameName(trimBlanks(line.left(eq)), key))
            continue;
        return QString::fromLocal8Bit(trimBlanks(line.mid(eq + 1))).left(kIniValueMax);
    }
    return {};
}

} // namespace stand
