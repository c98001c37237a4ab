// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windowrig.h"

#include "core/link/frames.h"
#include "windows/audiowindow.h"

#include <QAction>
#include <QPushButton>
#include <QSet>

using namespace stand;
using namespace stand::test;

namespace {

// Opens the audio window from the Setup menu and runs the test body while it is "modal".
void withAudioWindow(WindowRig &rig, const std::function<void(AudioWindow *)> &body)
{
    // The menu entry named "AB" opens the window, and the body runs before the window is closed.
    withMenuWindow<AudioWindow>(rig, QStringLiteral("AB"), body);
    // Afterwards exactly one dialog, "Form4", must have been recorded as opened, so the entry
    // opens this window once and nothing else.
    QCOMPARE(rig.desktop.openedDialogs, QStringList{QStringLiteral("Form4")});
}

// Finds button i by its object name "Command1_<i>"; findChild gives null when no child has that
// name.
QPushButton *button(AudioWindow *w, int i)
{
    return w->findChild<QPushButton *>(QStringLiteral("Command1_%1").arg(i));
}

} // namespace

class TestAudioWindow : public QObject
{
    Q_OBJECT
private slots:
    // Each row ties a button index to its two captions and its place in the grid, e.g. "save" is
    // index 11, sends key 0x4B (0x40 + 11) and sits in row 6, left column.
    void everyButtonSendsItsCode_data()
    {
        QTest::addColumn<int>("index"); // the key code is 40 hex plus the index
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::addColumn<int>("row");   // 1..6 from the top
        QTest::addColumn<bool>("right");
        QTest::newRow("factory reset") << 0 << QString::fromUtf8("出厂初始化") << "Initialization" << 6 << true;
        QTest::newRow("mute on") << 1 << QString::fromUtf8("静音开") << "Mute On" << 1 << true;
        QTest::newRow("mute off") << 2 << QString::fromUtf8("静音关") << "Mute Off" << 1 << false;
        QTest::newRow("volume up") << 3 << QString::fromUtf8("音量+1") << "Volume+" << 2 << true;
        QTest::newRow("volume down") << 4 << QString::fromUtf8("音量-1") << "Volume-" << 2 << false;
        QTest::newRow("bass up") << 5 << QString::fromUtf8("低音+1") << "Bass+" << 3 << true;
        QTest::newRow("bass down") << 6 << QString::fromUtf8("低音-1") << "Bass-" << 3 << false;
        QTest::newRow("treble up") << 7 << QString::fromUtf8("高音+1") << "Treble+" << 4 << true;
        QTest::newRow("treble down") << 8 << QString::fromUtf8("高音-1") << "Treble-" << 4 << false;
        QTest::newRow("loudness up") << 9 << QString::fromUtf8("响度+1") << "Loudness+" << 5 << true;
        QTest::newRow("loudness down") << 10 << QString::fromUtf8("响度-1") << "Loudness-" << 5 << false;
        QTest::newRow("save") << 11 << QString::fromUtf8("保存设置") << "Save" << 6 << false;
    }
    void everyButtonSendsItsCode()
    {
        QFETCH(int, index);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        QFETCH(int, row);
        QFETCH(bool, right);
        // Each row is checked under both editions, and the language of each edition picks the
        // expected title and caption.
        for (const Edition *e : {&lunderel(), &quessa()}) {
            StartedRig rig(*e);
            rig.window->link().reset(); // the probe no longer awaited
            withAudioWindow(rig, [&](AudioWindow *w) {
                QCOMPARE(w->windowTitle(), e->language == Language::Chinese ? QString::fromUtf8("音频参数设置")
                                                                            : QStringLiteral("Audio Setup"));
                QPushButton *b = button(w, index);
                QCOMPARE(b->text(), e->language == Language::Chinese ? chinese : english);
                // Its place: as many distinct rows above it as its row number says, and its column.
                QSet<int> rowsAbove;
                for (int i = 0; i < AudioWindow::kButtons; ++i)
                    if (button(w, i)->y() < b->y())
                        rowsAbove.insert(button(w, i)->y());
                // For "bass up" in row 3, the buttons of rows 1 and 2 give two distinct y values
                // above it, so the set holds 2.
                QCOMPARE(int(rowsAbove.size()), row - 1);
                // A centre right of half the window width means the right-hand column.
                QCOMPARE(b->geometry().center().x() > w->width() / 2, right);
                QVERIFY(!w->lampLit());
                // The lamp follows the held mouse button: it is lit only between press and
                // release.
                QTest::mousePress(b, Qt::LeftButton);
                QVERIFY(w->lampLit());
                QTest::mouseRelease(b, Qt::LeftButton);
                QVERIFY(!w->lampLit());
                // no reply timeout is armed by an audio key
                QCOMPARE(rig.window->link().state().rxSettleTicks, 0);
                // Nothing is written until the link runs a tick; after one tick exactly one frame
                // is on the port, e.g. index 3 gives keyCommand(0x43).
                rig.ticks(1);
                QCOMPARE(rig.port.written, QList<QByteArray>{frames::keyCommand(std::uint8_t(0x40 + index))});
            });
        }
    }

    // Five left clicks on Volume- and one right click on Volume+ are queued, and the frames leave
    // in click order. The first is 0x44 and the last is 0x43, at ticks 0, 11 through 55 within the
    // 80 ticks read.
    void quickPressesLeaveElevenTicksApart()
    {
        StartedRig rig(lunderel());
        withAudioWindow(rig, [&](AudioWindow *w) {
            QPushButton *down = button(w, 4);
            for (int i = 0; i < 5; ++i)
                QTest::mouseClick(down, Qt::LeftButton);
            QTest::mouseClick(button(w, 3), Qt::RightButton); // any mouse button sends
            QList<int> ticks;
            for (const auto &sent : framesByTick(rig.window->link(), rig.port, 80))
                ticks << sent.first;
            QCOMPARE(ticks, (QList<int>{0, 11, 22, 33, 44, 55}));
            QCOMPARE(rig.port.written.first(), frames::keyCommand(0x44));
            QCOMPARE(rig.port.written.last(), frames::keyCommand(0x43));
        });
    }

    // click() and the Space and Return keys activate the button without a mouse press. After 30
    // ticks nothing is written and the lamp stays dark, so only mouse presses send.
    void keyboardActivationSendsNothing()
    {
        StartedRig rig(quessa());
        withAudioWindow(rig, [&](AudioWindow *w) {
            QPushButton *b = button(w, 11);
            b->click();
            QTest::keyClick(b, Qt::Key_Space);
            QTest::keyClick(b, Qt::Key_Return);
            rig.ticks(30);
            QVERIFY(rig.port.written.isEmpty());
            QVERIFY(!w->lampLit());
        });
    }

    // Three presses are queued before the window closes. At eleven ticks apart they need ticks 0,
    // 11 and 22, so 30 ticks after closing all 3 frames must be written.
    void commandsOutliveTheWindow()
    {
        StartedRig rig(quessa());
        withAudioWindow(rig, [&](AudioWindow *w) {
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(button(w, 5), Qt::LeftButton);
        });
        rig.ticks(30);
        QCOMPARE(rig.port.written.size(), 3);
    }
};

QTEST_MAIN(TestAudioWindow)
#include "tst_audiowindow.moc"
