// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// Which window carries which icon.
#include "../console/windowrig.h"

#include "windows/kit/icons.h"

#include <QAction>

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
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
