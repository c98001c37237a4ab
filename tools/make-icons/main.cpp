// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// make-icons: writes the editions' icons as PNG files, for the menu entries of an installation,
// or as .ico files for the Windows programs' resources.
// usage: make-icons OUTDIR        ->  OUTDIR/<size>x<size>/apps/<edition>.png
//        make-icons --ico OUTDIR  ->  OUTDIR/<edition>.ico
#include "windows/kit/icons.h"

#include <QDir>
#include <QSaveFile>
#include <QGuiApplication>
#include <cstdio>

using namespace stand;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool ico = argc == 3 && qstrcmp(argv[1], "--ico") == 0;
    if (argc != 2 && !ico) {
        std::fprintf(stderr, "usage: make-icons [--ico] OUTDIR\n");
        return 2;
    }
    const struct
    {
        const char *name;
        IconArt art;
    } icons[] = {{"brenvik", IconArt::LargePanel},
                 {"tolmari", IconArt::LargePanel},
                 {"quessa", IconArt::Quessa},
                 {"lunderel", IconArt::Lunderel}};
    if (ico) {
        const QString dir = QString::fromLocal8Bit(argv[2]);
        if (!QDir().mkpath(dir))
            return 1;
        for (const auto &i : icons) {
            QSaveFile file(dir + QLatin1Char('/') + QLatin1String(i.name) + QStringLiteral(".ico"));
            const QByteArray data = iconFile(i.art);
            if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
                return 1;
        }
        return 0;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(dir))
            return 1;
        for (const auto &i : icons)
            if (!iconImage(i.art, size).save(dir + QLatin1Char('/') + QLatin1String(i.name) + QStringLiteral(".png")))
                return 1;
    }
    return 0;
}
