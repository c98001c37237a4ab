// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// What a screen reader hears: every frame, key zone and button of each window has a name, and no
// two frames share one.
#include "windowrig.h"
#include "windows/codewindow.h"
#include "windows/kit/panelwidgets.h"
#include "windows/servicewindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QtTest>

using namespace stand;
using namespace stand::test;

namespace {

QString spokenName(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// Names every unnamed frame, zone and button, and every frame name heard twice.
QStringList faultsOf(QWidget *window)
{
    QStringList faults;
    QStringList frames;
    for (QGroupBox *f : window->findChildren<QGroupBox *>()) {
        const QString name = spokenName(f);
        if (name.isEmpty())
            faults << f->objectName() + QStringLiteral(": no name");
        else if (frames.contains(name))
            faults << f->objectName() + QStringLiteral(": same name as another frame: ") + name;
        frames << name;
    }
    for (KeyZone *z : window->findChildren<KeyZone *>())
        if (spokenName(z).trimmed().isEmpty())
            faults << z->objectName() + QStringLiteral(": no name");
    // Qt's own (the menu bar's overflow button, shown only when the menus do not fit) are Qt's.
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (!b->objectName().startsWith(QLatin1String("qt_")) && spokenName(b).trimmed().isEmpty())
            faults << b->objectName() + QStringLiteral(": no name");
    return faults;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowSpeaks_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("window"); // a menu entry, "service", or "" for the main window
        for (int e : {0, 2, 3}) {
            const QString name = editionByIndex(e).appTitle;
            QTest::newRow(qPrintable(name + QStringLiteral(" main"))) << e << QString();
            QTest::newRow(qPrintable(name + QStringLiteral(" projector"))) << e << "AAA";
            QTest::newRow(qPrintable(name + QStringLiteral(" visualizer"))) << e << "AAB";
            QTest::newRow(qPrintable(name + QStringLiteral(" service"))) << e << "service";
        }
    }
    void everyWindowSpeaks()
    {
        QFETCH(int, edition);
        QFETCH(QString, window);
        StartedRig rig(editionByIndex(edition));
        if (window.isEmpty()) {
            const QStringList faults = faultsOf(rig.window);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
            return;
        }
        if (window == QLatin1String("service")) {
            withModal<ServiceWindow>(rig, [&] { emit rig.window->serviceWindowRequested(); },
                                     [](ServiceWindow *w) { QVERIFY2(faultsOf(w).isEmpty(), qPrintable(faultsOf(w).join(u';'))); });
            return;
        }
        if (!rig.child<QAction>(window))
            QSKIP("this edition has no such window");
        withMenuWindow<CodeWindow>(rig, window, [](CodeWindow *w) { QVERIFY2(faultsOf(w).isEmpty(), qPrintable(faultsOf(w).join(u';'))); });
    }

    // A frame inside another is announced by its own caption, not the outer frame's.
    void innerFrameHasItsOwnCaption()
    {
        StartedRig rig(quessa());
        withMenuWindow<CodeWindow>(rig, QStringLiteral("AAA"), [](CodeWindow *w) {
            for (QGroupBox *f : w->findChildren<QGroupBox *>())
                QCOMPARE(spokenName(f), f->title());
        });
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
