// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windowrig.h"

#include "core/link/frames.h"
#include "windows/kit/panelwidgets.h"

#include <QAction>
#include <QLabel>

using namespace stand;
using namespace stand::test;

namespace {

// Ticks until the queue is quiet and returns, per written frame, the tick it left on.
QList<QPair<int, QByteArray>> drain(WindowRig &rig, int ticks = 60)
{
    // The returned ticks are compared against the expected pacing below, whose last tick is 6, so
    // the default bound of 60 leaves room to spare.
    return framesByTick(rig.window->link(), rig.port, ticks);
}

} // namespace

// Every test drives the window through a rig whose timer is stopped, so each frame's tick is
// counted by the test and not by wall-clock time.
class TestPanel : public QObject
{
    Q_OBJECT
private slots:
    // Each row presses one zone with one button and releases it either on the zone or outside the
    // window. It lists the key command codes expected on the wire, the tick each left on, and the
    // caption Label3 shows afterwards. One-code rows send on the press only. In two-code rows a
    // second code follows six ticks later: zoom out sends 0x16 on tick 0 and 0x36 on tick 6.
    void pressAndRelease_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("releaseOutside");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QList<int>>("onTicks");
        QTest::addColumn<QString>("caption");
        // Codes and pacing as the shipped code.txt has them.
        QTest::newRow("power") << 0 << int(Qt::LeftButton) << false << QList<int>{0x01} << QList<int>{0} << "Power";
        QTest::newRow("zoom out: release code after pacing + 1")
            << 6 << int(Qt::LeftButton) << false << QList<int>{0x16, 0x36} << QList<int>{0, 6} << "Zoom out stop";
        QTest::newRow("zoom in") << 7 << int(Qt::LeftButton) << false << QList<int>{0x17, 0x37} << QList<int>{0, 6}
                                 << "Zoom in stop";
        // Releasing above and to the right of the window must still produce the second code, so
        // the release is honoured wherever the pointer ends up.
        QTest::newRow("focus near released outside the window")
            << 29 << int(Qt::LeftButton) << true << QList<int>{0x2D, 0x39} << QList<int>{0, 6} << "Focus near stop";
        // The right and middle button rows check that a zone answers to any of the three buttons,
        // not only the left one.
        QTest::newRow("focus far, right button") << 28 << int(Qt::RightButton) << false << QList<int>{0x2C, 0x38}
                                                 << QList<int>{0, 6} << "Focus far stop";
        QTest::newRow("lamp, middle button") << 1 << int(Qt::MiddleButton) << false << QList<int>{0x02}
                                             << QList<int>{0} << "Lamp";
    }
    void pressAndRelease()
    {
        QFETCH(int, zone);
        QFETCH(int, button);
        QFETCH(bool, releaseOutside);
        QFETCH(QList<int>, codes);
        QFETCH(QList<int>, onTicks);
        QFETCH(QString, caption);

        // StartedRig has already cleared the start-up probe from the port, so whatever drain finds
        // here comes from this press and release.
        StartedRig rig(lunderel());
        QVERIFY(rig.show());
        auto *z = rig.child(QStringLiteral("Label1_%1").arg(zone));
        auto *lamp = rig.child<Lamp>(QStringLiteral("Shape4"));
        auto *label3 = rig.child<QLabel>(QStringLiteral("Label3"));
        // Events go to the native window handle so they pass through the window's own dispatch, at
        // positions given in top-level coordinates by windowPos.
        QWindow *w = rig.window->windowHandle();

        QTest::mousePress(w, Qt::MouseButton(button), {}, rig.windowPos(z));
        QVERIFY(lamp->isLit());
        // The setting is checked right after the press, before any tick has run.
        QCOMPARE(rig.window->link().state().rxSettleTicks, 20);
        // 40 pixels right of the window and 30 above its top, so no widget of the window lies
        // under the release point.
        const QPoint releaseAt = releaseOutside ? QPoint(rig.window->width() + 40, -30)
                                                : rig.windowPos(z);
        QTest::mouseRelease(w, Qt::MouseButton(button), {}, releaseAt);
        QVERIFY(!lamp->isLit());
        QCOMPARE(label3->text(), caption);

        // The press and release only queue commands because the timer is stopped; nothing is
        // written until drain ticks the link, and that is why the first code is reported on tick
        // 0.
        const auto sent = drain(rig);
        // The sizes must match exactly, so an extra or repeated frame fails the row before the
        // codes are compared.
        QCOMPARE(sent.size(), codes.size());
        for (int i = 0; i < codes.size(); ++i) {
            QCOMPARE(sent[i].second, frames::keyCommand(std::uint8_t(codes[i])));
            QCOMPARE(sent[i].first, onTicks[i]);
        }
    }

    void captionStaysWhenTheKeyFileIsGone()
    {
        StartedRig rig(lunderel());
        QVERIFY(rig.show());
        auto *label3 = rig.child<QLabel>(QStringLiteral("Label3"));
        const QString before = label3->text();
        // The file is removed after start-up and before the click, so the click finds no file on
        // disk; the caption must stay exactly as it was, not be blanked.
        rig.folder.remove(QStringLiteral("code.txt"));
        QTest::mouseClick(rig.window->windowHandle(), Qt::LeftButton, {}, rig.windowPos(rig.child(QStringLiteral("Label1_0"))));
        QCOMPARE(label3->text(), before);
        QCOMPARE(drain(rig).size(), 1); // the command went all the same, from the tables loaded at start
    }

    // Each row feeds status codes in order and gives the lit pattern of the ten lamps. Within a
    // group a later code replaces the earlier one: 05 then 07 moves the lit lamp from Shape1_0 to
    // Shape1_2. Codes of other groups leave a group's lamp lit, and codes outside the groups
    // change nothing.
    void statusCodesSwitchTheLamps_data()
    {
        QTest::addColumn<QByteArray>("codes");
        // Shape3_0 Shape3_1 | Shape1_0..3 | Shape2_0..3, as 0/1
        QTest::addColumn<QString>("lamps");
        QTest::newRow("nothing yet") << QByteArray() << "00 0000 0000";
        QTest::newRow("01") << QByteArray("\x01") << "10 0000 0000";
        QTest::newRow("01 then 02") << QByteArray("\x01\x02") << "01 0000 0000";
        QTest::newRow("05") << QByteArray("\x05") << "00 1000 0000";
        QTest::newRow("05 then 07") << QByteArray("\x05\x07") << "00 0010 0000";
        QTest::newRow("08") << QByteArray("\x08") << "00 0001 0000";
        QTest::newRow("01 then 09") << QByteArray("\x01\x09") << "10 0000 1000";
        QTest::newRow("0A, 0B, 0C") << QByteArray("\x0A\x0B\x0C") << "00 0000 0001";
        QTest::newRow("groups keep each other") << QByteArray("\x06\x0B\x02") << "01 0100 0010";
        QTest::newRow("03 changes nothing") << QByteArray("\x05\x03") << "00 1000 0000";
        // The explicit length of 5 is needed because the data holds a zero byte, and the const
        // char* constructor would stop there and keep only the first byte.
        QTest::newRow("00, 04, 0D, 4C change nothing") << QByteArray("\x09\x00\x04\x0D\x4C", 5) << "00 0000 1000";
    }
    void statusCodesSwitchTheLamps()
    {
        QFETCH(QByteArray, codes);
        QFETCH(QString, lamps);
        StartedRig rig(quessa());
        for (char c : codes) {
            // Each code arrives in a frame of its own between the same fixed bytes, and two ticks
            // run before the next frame is delivered.
            rig.port.deliver(QByteArray::fromHex("5A00") + QByteArray(1, c) + QByteArray::fromHex("A5"));
            rig.ticks(2);
        }
        QString got;
        auto add = [&](const QString &name) { got += rig.child<Lamp>(name)->isLit() ? u'1' : u'0'; };
        add(QStringLiteral("Shape3_0"));
        add(QStringLiteral("Shape3_1"));
        got += u' ';
        for (int i = 0; i < 4; ++i)
            add(QStringLiteral("Shape1_%1").arg(i));
        got += u' ';
        for (int i = 0; i < 4; ++i)
            add(QStringLiteral("Shape2_%1").arg(i));
        QCOMPARE(got, lamps);
        // No status code in any row lights the key lamp Shape4.
        QVERIFY(!rig.child<Lamp>(QStringLiteral("Shape4"))->isLit());
    }

    // A click at the centre of each visible zone reaches that zone and no other; nothing reaches
    // a zone of the hidden picture.
    void zonesUnderTheMouse_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<int>("visibleZones");
        // The index picks the edition through editionByIndex. Brenvik and Tolmari show 20 of the
        // 34 zones, while Quessa and Lunderel show all 34.
        QTest::newRow("Brenvik") << 0 << 20;
        QTest::newRow("Tolmari") << 1 << 20;
        QTest::newRow("Quessa") << 2 << 34;
        QTest::newRow("Lunderel") << 3 << 34;
    }
    void zonesUnderTheMouse()
    {
        QFETCH(int, edition);
        QFETCH(int, visibleZones);
        StartedRig rig(editionByIndex(edition));
        QVERIFY(rig.show());
        QList<int> pressed;
        QList<KeyZone *> zones = rig.window->findChildren<KeyZone *>();
        // Every edition builds all 34 zones; the ones it does not use are only hidden.
        QCOMPARE(zones.size(), 34);
        for (KeyZone *z : zones)
            connect(z, &KeyZone::pressed, this, [&pressed](int i) { pressed << i; });

        QList<int> visible;
        for (KeyZone *z : zones) {
            // isVisibleTo also accounts for hidden ancestors, so zones on the hidden picture are
            // skipped here.
            if (!z->isVisibleTo(rig.window))
                continue;
            visible << z->index();
            // Clearing before each click leaves only that click's presses in the list. A zone
            // lying over another would add a second index and fail the comparison.
            pressed.clear();
            QTest::mouseClick(rig.window->windowHandle(), Qt::LeftButton, {}, rig.windowPos(z));
            QCOMPARE(pressed, QList<int>{z->index()});
        }
        QCOMPARE(visible.size(), visibleZones);

        // Sweep the whole window: every point that lands on a zone lands on a visible one.
        const QSize size = rig.window->size();
        // A 3-pixel grid keeps the sweep short and still hits every zone; zone 19, for example, is
        // 49 by 21 pixels.
        for (int y = 0; y < size.height(); y += 3)
            for (int x = 0; x < size.width(); x += 3)
                if (auto *z = qobject_cast<KeyZone *>(rig.window->childAt(x, y)))
                    QVERIFY(visible.contains(z->index()));
        // The indicator lamps are switched but never seen: below the picture box, or on the hidden one.
        for (const QString &name : {QStringLiteral("Shape1_0"), QStringLiteral("Shape2_3"), QStringLiteral("Shape3_1")}) {
            QWidget *lamp = rig.child(name);
            // Both rectangles are in the parent's coordinates, so this tells whether the lamp
            // overlaps the parent's area at all.
            const bool inBox = lamp->parentWidget()->rect().intersects(lamp->geometry());
            // The check passes when the lamp is hidden or lies wholly outside its parent.
            QVERIFY2(!(lamp->isVisibleTo(rig.window) && inBox), qPrintable(name));
        }
    }

    // No show is needed here, because only geometry and parentage are read.
    void zonesLieOverTheirTableRectangles()
    {
        StartedRig rig(brenvik());
        auto *picture2 = rig.child<QFrame>(QStringLiteral("Picture2"));
        auto *zone19 = rig.child(QStringLiteral("Label1_19"));
        QCOMPARE(zone19->parentWidget(), picture2);
        // The zone's geometry includes Picture2's frame; subtracting the contents rectangle's
        // top-left gives its place inside the frame, 106,156 with size 49 by 21.
        QCOMPARE(zone19->geometry().translated(-picture2->contentsRect().topLeft()), QRect(106, 156, 49, 21));
        auto *zone14 = rig.child(QStringLiteral("Label1_14"));
        QCOMPARE(zone14->parentWidget()->objectName(), QStringLiteral("Picture1"));
        // Zone 14 sits on Picture1, which Brenvik keeps hidden.
        QVERIFY(!zone14->parentWidget()->isVisibleTo(rig.window));
    }

    void widenedChineseWindowShowsTheModelCaption()
    {
        StartedRig rig(lunderel());
        QVERIFY(rig.show());
        auto *label3 = rig.child<QLabel>(QStringLiteral("Label3"));
        const auto onScreen = [&] {
            // mapTo gives the label's top-left in window coordinates; an intersection means at
            // least part of the label falls inside the window.
            const QRect inWindow(label3->mapTo(rig.window, QPoint(0, 0)), label3->size());
            return rig.window->rect().intersects(inWindow);
        };
        QVERIFY(!onScreen());
        // At the default width the label lies past the right edge; 200 more pixels bring it in,
        // with its left side at x 392.
        rig.window->resize(rig.window->width() + 200, rig.window->height());
        QVERIFY(onScreen());
        QCOMPARE(label3->mapTo(rig.window, QPoint(0, 0)).x(), 392);
    }
};

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
