// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// make-icons: writes the editions' icons as PNG files, for the menu entries of an installation.
// usage: make-icons OUTDIR  ->  OUTDIR/<size>x<size>/apps/<edition>.png
#include "windows/kit/icons.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

using namespace stand;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icons OUTDIR\n");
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
