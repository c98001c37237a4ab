// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// Which window carries which icon.
#include "../console/windowrig.h"

#include "windows/kit/icons.h"

#include <QAction>
#include <QBuffer>
#include <QImageReader>

using namespace stand;
using namespace stand::test;

namespace {
QImage imageOf(const QWidget *w)
{
    return w->windowIcon().pixmap(32, 32).toImage();
}
}

class TestIcons : public QObject
{
    Q_OBJECT
private slots:
    // The large editions share one document camera; the compact ones have one each.
    void mainWindowIcons()
    {
        QList<QImage> icons;
        for (int e = 0; e < 4; ++e) {
            StartedRig rig(editionByIndex(e));
            icons << imageOf(rig.window);
            QVERIFY(!icons.last().isNull());
        }
        QCOMPARE(icons[0], icons[1]);  // Brenvik, Tolmari
        QVERIFY(icons[2] != icons[0]); // Quessa
        QVERIFY(icons[3] != icons[0]); // Lunderel
        QVERIFY(icons[2] != icons[3]);
    }

    // Every secondary window shows the same small icon, whatever the edition.
    void secondaryWindowsShareOne()
    {
        QList<QImage> icons;
        for (const Edition *e : {&quessa(), &lunderel()}) {
            StartedRig rig(*e);
            rig.desktop.onModal = [&](QDialog *d) { icons << imageOf(d); };
            for (const char *entry : {"AAA", "AAB", "AB", "AC", "BB"})
                rig.child<QAction>(QLatin1String(entry))->trigger();
            emit rig.window->serviceWindowRequested();
            QVERIFY(icons.last() != imageOf(rig.window));
        }
        QCOMPARE(icons.size(), 12);
        for (const QImage &i : icons)
            QCOMPARE(i, icons.first());
        QCOMPARE(icons.first(), icon(IconArt::Secondary).pixmap(32, 32).toImage());
    }

    // The .ico file a Windows program carries, read back by Qt's own ICO reader: every size, each
    // pixel as drawn (the bitmap entries bottom up, the largest as PNG), in the order written.
    void iconFileHoldsEverySize_data()
    {
        QTest::addColumn<IconArt>("art");
        QTest::newRow("large panel") << IconArt::LargePanel;
        QTest::newRow("quessa") << IconArt::Quessa;
        QTest::newRow("lunderel") << IconArt::Lunderel;
    }
    void iconFileHoldsEverySize()
    {
        QFETCH(IconArt, art);
        if (!QImageReader::supportedImageFormats().contains("ico"))
            QSKIP("this Qt has no ICO reader");
        QByteArray data = iconFile(art);
        QBuffer buffer(&data);
        QImageReader reader(&buffer, "ico");
        const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
        QCOMPARE(reader.imageCount(), sizes.size());
        for (int i = 0; i < sizes.size(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage read = reader.read();
            QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(read.size(), QSize(sizes[i], sizes[i]));
            QCOMPARE(read.convertToFormat(QImage::Format_ARGB32),
                     iconImage(art, sizes[i]).convertToFormat(QImage::Format_ARGB32));
        }
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
