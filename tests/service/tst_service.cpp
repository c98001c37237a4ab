// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The service window and its requests, over a fake port.
#include "../console/windowrig.h"

#include "windows/servicewindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace stand;
using namespace stand::test;

namespace {

// Opens the service window by its gesture and runs the body while it is open.
void withServiceWindow(WindowRig &rig, const std::function<void(ServiceWindow *)> &body)
{
    // Emitting the gesture inside withModal opens the window while withModal can still reach it.
    // QVERIFY returns from this lambda when it fails, so body never runs against a window that did
    // not open.
    withModal<ServiceWindow>(rig, [&] { emit rig.window->serviceWindowRequested(); }, [&](ServiceWindow *w) {
        QVERIFY(w->isOpen());
        body(w);
    });
}

// Text1 is the number box. Every caller dereferences the result of findChild, so this object name
// must match the one the window gives its box.
QLineEdit *box(ServiceWindow *w)
{
    return w->findChild<QLineEdit *>(QStringLiteral("Text1"));
}
// Buttons are found by object name (Command1 to Command7 here) and clicked in code, which needs
// neither focus nor keyboard. QAbstractButton::click does nothing on a disabled button.
void click(ServiceWindow *w, const char *name)
{
    w->findChild<QPushButton *>(QLatin1String(name))->click();
}
// Combo1 holds the sensitivity levels. It is editable, since the sensitivity test types a level
// into its line edit.
QComboBox *levels(ServiceWindow *w)
{
    return w->findChild<QComboBox *>(QStringLiteral("Combo1"));
}

} // namespace

// Each test starts a rig for a stand model (lunderel or quessa), opens the service window, and
// then checks what went to the fake port, which message boxes came up, the box text and the number
// the window remembers.
class TestService : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the typed text, the single frame expected on the port, and the text the box
    // proposes once the stand confirms. That text is the sent value plus one: " 2.5 " is trimmed
    // and rounds to 2, giving 3, and -1 gives 0. The two halves show that ties go to the even
    // neighbour. Text that is not a number, or 2147483648 (one past the largest signed 32-bit
    // value), sends nothing and stays in the box.
    void serialWrites_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("frame"); // empty: nothing sent
        QTest::addColumn<QString>("next");     // once the stand confirms
        QTest::newRow("5") << "5" << bytes("a601000005056a") << "6";
        QTest::newRow("2 to the 24th") << "16777216" << bytes("a601000000006a") << "16777217";
        QTest::newRow("-1") << "-1" << bytes("a601fffffffd6a") << "0";
        QTest::newRow("blanks, 2.5 rounds to 2") << " 2.5 " << bytes("a601000002026a") << "3";
        QTest::newRow("3.5 rounds to 4") << "3.5" << bytes("a601000004046a") << "5";
        QTest::newRow("not a number") << "12a" << QByteArray() << "12a";
        QTest::newRow("past 32 bits") << "2147483648" << QByteArray() << "2147483648";
    }
    void serialWrites()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, frame);
        QFETCH(QString, next);
        StartedRig rig(lunderel());
        withServiceWindow(rig, [&](ServiceWindow *w) {
            box(w)->setText(text);
            click(w, "Command1");
            // The port must hold exactly this one frame, so nothing else may be written between
            // start-up and the click.
            QCOMPARE(rig.port.written, frame.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{frame});
            QCOMPARE(box(w)->text(), text); // nothing proposed before the stand has answered
            QCOMPARE(rig.desktop.messageTexts(),
                     frame.isEmpty() ? QStringList{QString::fromUtf8("数据错误")} : QStringList());
            if (frame.isEmpty())
                return;
            // A sent write holds the line for 100 ticks and leaves a reply pending. The hold-back
            // test below shows that these 100 ticks are its two seconds.
            QCOMPARE(rig.window->link().state().txPacingTicks, 100);
            QVERIFY(rig.window->link().state().replyPending);
            // The reply that the next test calls taken is delivered, and two ticks let the link
            // decode it before the box is read. Only then does the box advance, for example from
            // 16777216 to 16777217, and the window remembers that value.
            rig.port.deliver(bytes("6a00a6"));
            rig.ticks(2);
            QCOMPARE(box(w)->text(), next);
            QCOMPARE(w->rememberedNumber(), next.toInt());
        });
    }

    // A number the stand did not take stays in the box for the next try, and is not remembered.
    void nextNumberOnlyOnceTheStandConfirms_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("remembered");
        // Only the taken reply moves the box from 7 to 8 and stores 8. Refused and malformed
        // replies leave 7 in the box and remember 0, and the malformed reply raises no box at all.
        QTest::newRow("taken") << bytes("6a00a6") << "8" << QStringList{"写入成功"} << 8;
        QTest::newRow("refused") << bytes("6a01a6") << "7" << QStringList{"写入失败"} << 0;
        QTest::newRow("malformed") << bytes("6a00a5") << "7" << QStringList{} << 0;
        QTest::newRow("no answer") << QByteArray() << "7" << QStringList{"系统未连接，请检查连接线并确认设备处于正常开机状态"} << 0;
    }
    void nextNumberOnlyOnceTheStandConfirms()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, box);
        QFETCH(QStringList, messages);
        QFETCH(int, remembered);
        StartedRig rig(lunderel());
        // Inside this function the fetched QString named box hides the helper, so the helper is
        // reached as ::box.
        withServiceWindow(rig, [&](ServiceWindow *w) {
            ::box(w)->setText(QStringLiteral("7"));
            click(w, "Command1");
            // A row with no answer sends nothing back, which exercises the path where the stand
            // stays silent.
            if (!answer.isEmpty())
                rig.port.deliver(answer);
            rig.ticks(2);
            if (answer.isEmpty()) { // the next quiet decode reports the silence
                rig.port.deliver(bytes("01"));
                // A byte that begins no reply cuts no wait short: the start-up probe's runs out.
                rig.ticks(20);
            }
            QCOMPARE(::box(w)->text(), box);
            QCOMPARE(rig.desktop.messageTexts(), messages);
            QCOMPARE(w->rememberedNumber(), remembered);
        });
    }

    // With no port each of the five buttons says so, and none of them sends or changes anything.
    // A serial write still holds the line for its pacing and waits for its answer, as if sent.
    void everyButtonWithNoPort_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("pacing");
        // Pacing per button: the write sets 100 ticks, the serial read sets 10, and the other
        // three set none, even with no port.
        QTest::newRow("write serial") << "Command1" << 100;
        QTest::newRow("read serial") << "Command2" << 10;
        QTest::newRow("IC card") << "Command3" << 0;
        QTest::newRow("read level") << "Command6" << 0;
        QTest::newRow("set level") << "Command7" << 0;
    }
    void everyButtonWithNoPort()
    {
        QFETCH(QString, button);
        QFETCH(int, pacing);
        StartedRig rig(lunderel());
        // The fake port is closed before the window opens, so every send fails.
        rig.port.close();
        withServiceWindow(rig, [&](ServiceWindow *w) {
            box(w)->setText(QStringLiteral("12"));
            click(w, qPrintable(button));
            QCOMPARE(rig.desktop.messageTexts(), QStringList{QString::fromUtf8("数据错误")});
            QCOMPARE(box(w)->text(), QStringLiteral("12"));
            QCOMPARE(w->rememberedNumber(), 0);
            QCOMPARE(rig.window->link().state().txPacingTicks, pacing);
            // Only the serial write leaves a reply pending. The read is paced but waits for no
            // answer.
            QCOMPARE(rig.window->link().state().replyPending, button == QLatin1String("Command1"));
        });
        // This is checked after the window has closed, so closing it wrote nothing either.
        QVERIFY(rig.port.written.isEmpty());
    }

    // At tick 99 the write, read-level and set-level presses are all dropped, while the serial
    // read and the IC-card button still go out. Ten more ticks take the total past the first
    // write's 100 and past the 10 set by the read. The next write then carries 8, the number
    // proposed after the first write was taken.
    void writesAreHeldBackForTwoSeconds()
    {
        StartedRig rig(quessa());
        withServiceWindow(rig, [&](ServiceWindow *w) {
            box(w)->setText(QStringLiteral("7"));
            click(w, "Command1");
            rig.port.deliver(bytes("6a00a6")); // taken: 8 is proposed
            rig.ticks(99);
            click(w, "Command1"); // within 100 ticks
            click(w, "Command6");
            click(w, "Command7");
            QCOMPARE(rig.port.written.size(), 1);
            click(w, "Command2"); // the read is not held back
            click(w, "Command3");
            // mid(1) skips the first write. The remaining frames are the serial read and the
            // IC-card frame that the stray-keys test searches for.
            QCOMPARE(rig.port.written.mid(1), (QList<QByteArray>{bytes("a600000000006a"), bytes("a5054c5a")}));
            rig.ticks(10);
            click(w, "Command1");
            QCOMPARE(rig.port.written.last(), bytes("a601000008086a"));
        });
    }

    void serialReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");
        // Each row answers a pending write with one reply. In the number row, 66051 is 0x010203,
        // the three bytes after 00 read most significant first, and 06 is their sum 1+2+3. The row
        // with 07 fails that sum check and leaves the box at 0.
        const QString ok = QString::fromUtf8("通信成功");
        QTest::newRow("written") << bytes("6a00a6") << QStringList{QString::fromUtf8("写入成功")} << ok << "0";
        QTest::newRow("write failed") << bytes("6a01a6") << QStringList{QString::fromUtf8("写入失败")} << ok << "0";
        QTest::newRow("bad end") << bytes("6a00a5") << QStringList() << QString::fromUtf8("通信失败") << "0";
        QTest::newRow("number") << bytes("6a0001020306a6") << QStringList() << ok << "66051";
        QTest::newRow("number with a wrong sum") << bytes("6a0001020307a6")
                                                 << QStringList{QString::fromUtf8("读取本机序号错误")} << ok << "0";
        QTest::newRow("byte 1 not 00") << bytes("6a0101020306a6") << QStringList() << ok << "0";
    }
    void serialReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, messages);
        QFETCH(QString, status);
        QFETCH(QString, box);
        StartedRig rig(lunderel());
        withServiceWindow(rig, [&](ServiceWindow *w) {
            // The link is armed as if a write had been sent, without any click, so handling of the
            // reply is tested apart from sending. Only serial replies are awaited.
            Request write;
            write.awaits = familyBit(frames::SerialReply);
            write.reportMissing = true;
            armLink(rig.window->link(), rig.port, write);
            rig.port.deliver(reply);
            rig.ticks(2);
            QCOMPARE(rig.desktop.messageTexts(), messages);
            QCOMPARE(rig.window->statusText(), status);
            QCOMPARE(::box(w)->text(), box);
            // Any serial reply ends the wait of the write.
            QVERIFY(!rig.window->link().state().replyPending);
            // A reply the window did not ask for sets no remembered number, even when it is the
            // taken reply.
            QCOMPARE(w->rememberedNumber(), 0);
        });
    }

    void sensitivity()
    {
        StartedRig rig(quessa());
        withServiceWindow(rig, [&](ServiceWindow *w) {
            // With nothing stored, the level combo starts at 8.
            QCOMPARE(levels(w)->currentText(), QStringLiteral("8"));
            click(w, "Command6");
            levels(w)->setCurrentIndex(15);
            rig.window->link().reset(); // the probe no longer awaited
            click(w, "Command7");
            // Two frames go out: the read, then the set for index 15, which is the entry shown as
            // 16.
            QCOMPARE(rig.port.written, (QList<QByteArray>{bytes("ac0000ca"), bytes("ac010fca")}));
            QCOMPARE(rig.window->link().state().rxSettleTicks, 50);
            // The combo is moved away so that the reply's effect can be seen. The reply with 0f
            // puts it back at 16, and the reply with 10 leaves it at 16.
            levels(w)->setCurrentIndex(0);
            rig.port.deliver(bytes("ca010fac"));
            rig.ticks(2);
            QCOMPARE(levels(w)->currentText(), QStringLiteral("16"));
            rig.port.deliver(bytes("ca0110ac"));
            rig.ticks(2);
            QCOMPARE(levels(w)->currentText(), QStringLiteral("16"));
            // The stand answered: no missing-answer box at the next quiet decode.
            Request quiet;
            quiet.settleTicks = 1;
            quiet.decode = Decode::AsBefore;
            armLink(rig.window->link(), rig.port, quiet);
            rig.ticks(1);
            QVERIFY(rig.desktop.messages.isEmpty());
            // A typed level that is no entry sends nothing.
            levels(w)->lineEdit()->selectAll();
            QTest::keyClicks(levels(w)->lineEdit(), QStringLiteral("17"));
            click(w, "Command7");
            // The count is still two: the typed 17 matched no entry, so nothing was sent.
            QCOMPARE(rig.port.written.size(), 2);
        });
    }

    void repliesForAClosedWindowAreDropped()
    {
        StartedRig rig(lunderel());
        // The window opens and closes at once. The replies below arrive with no window open and
        // raise no message, whether they carry a wrong sum or report a failed write.
        withServiceWindow(rig, [](ServiceWindow *) {});
        rig.port.deliver(bytes("6a0001020307a6"));
        rig.ticks(2);
        rig.port.deliver(bytes("6a01a6"));
        rig.ticks(2);
        QVERIFY(rig.desktop.messages.isEmpty());
    }

    // The box always holds a plain decimal number, however large or however it was typed.
    void plusAndMinusStayPlainDecimals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        // Plus and minus add or subtract one and show the result with no exponent and no grouping.
        // For example, 1e3 reads as 1000 and becomes 1001, and 2.5 minus one gives 1.5.
        QTest::newRow("999999 plus") << "999999" << "Command4" << "1000000";
        QTest::newRow("16777215 plus") << "16777215" << "Command4" << "16777216";
        QTest::newRow("typed in exponent form") << "1e3" << "Command4" << "1001";
        QTest::newRow("-1000000 minus") << "-1000000" << "Command5" << "-1000001";
        QTest::newRow("a fraction") << "2.5" << "Command5" << "1.5";
    }
    void plusAndMinusStayPlainDecimals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, shown);
        StartedRig rig(lunderel());
        withServiceWindow(rig, [&](ServiceWindow *w) {
            box(w)->setText(typed);
            click(w, qPrintable(button));
            QCOMPARE(box(w)->text(), shown);
        });
    }

    void plusAndMinus()
    {
        StartedRig rig(lunderel());
        withServiceWindow(rig, [&](ServiceWindow *w) {
            box(w)->setText(QStringLiteral("41"));
            click(w, "Command4");
            QCOMPARE(box(w)->text(), QStringLiteral("42"));
            click(w, "Command5");
            click(w, "Command5");
            QCOMPARE(box(w)->text(), QStringLiteral("40"));
            // With text that is not a number, plus leaves the box as it is, shows the error once,
            // sends nothing and remembers nothing.
            box(w)->setText(QStringLiteral("x"));
            click(w, "Command4");
            QCOMPARE(box(w)->text(), QStringLiteral("x"));
            QCOMPARE(rig.desktop.messageTexts(), QStringList{QString::fromUtf8("数据错误")});
            QVERIFY(rig.port.written.isEmpty());
            QCOMPARE(w->rememberedNumber(), 0);
        });
    }

    // The next number survives closing the window and restarting the program.
    void rememberedNumberSurvivesARestart()
    {
        StartedRig rig(quessa());
        withServiceWindow(rig, [&](ServiceWindow *w) {
            QCOMPARE(box(w)->text(), QStringLiteral("0"));
            box(w)->setText(QStringLiteral("5"));
            click(w, "Command1");
            rig.port.deliver(bytes("6a00a6"));
            rig.ticks(2);
        });
        rig.console.reset(); // the program ends
        // rig.settings outlives the console. The new Console reads the number from it, and the box
        // shows 6, one past the confirmed 5.
        rig.console = std::make_unique<Console>(quessa(), rig.settings, rig.port, rig.desktop, rig.folder.path());
        rig.window = &rig.console->window();
        // startUp must succeed before the window can be opened again.
        QVERIFY(rig.window->startUp());
        withServiceWindow(rig, [&](ServiceWindow *w) { QCOMPARE(box(w)->text(), QStringLiteral("6")); });
    }

    void storedNumberThatIsNoNumber()
    {
        StartedRig rig(quessa());
        // The value stored under this key is not a number, so the box starts empty rather than at
        // 0, and the level combo keeps its default of 8.
        rig.settings.write(QStringLiteral("Settings"), QStringLiteral("oldrec"), QStringLiteral("abc"));
        withServiceWindow(rig, [&](ServiceWindow *w) {
            QCOMPARE(box(w)->text(), QString());
            QCOMPARE(levels(w)->currentText(), QStringLiteral("8"));
        });
    }

    // A real modal loop: the focus is in the number box, so Enter and Space there send nothing;
    // the IC-card button lies out of sight and out of keyboard reach. Space, Return and Tab on
    // every stop of the focus chain, until it comes round to a stop already visited.
    void strayKeysDoNotInitialiseTheCard()
    {
        // ModalRig runs a real modal loop. The checks are therefore queued on a zero timer, which
        // fires inside that loop once the dialog exists.
        ModalRig rig(lunderel());
        MainWindow &window = *rig.window;
        QString focused;
        QList<QWidget *> stops;
        bool cameRound = false;
        QTimer::singleShot(0, &window, [&] {
            auto *w = window.findChild<ServiceWindow *>(QStringLiteral("Form7"));
            QVERIFY(w);
            // QTRY_VERIFY polls until the dialog is active, so that the focus widget read next
            // belongs to the dialog.
            QTRY_VERIFY(w->isActiveWindow());
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // The walk stops at a widget already visited, or after 100 stops, so a chain that
            // never repeats cannot hang the test.
            for (QWidget *f = QApplication::focusWidget(); f && !stops.contains(f) && stops.size() < 100;
                 f = QApplication::focusWidget()) {
                stops << f;
                QTest::keyClick(f, Qt::Key_Space);
                // Each key goes to whatever holds focus at that moment, since Space or Return may
                // have moved the focus.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            // cameRound tells a chain that closed on itself apart from a walk cut off at 100
            // stops.
            cameRound = stops.contains(QApplication::focusWidget());
            // Escape closes the dialog and ends its modal loop, which lets the emit below return.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // This emit blocks inside the dialog's loop. The values set by the lambda are read only
        // after it returns.
        emit window.serviceWindowRequested();
        QCOMPARE(focused, QStringLiteral("Text1"));
        QVERIFY2(cameRound, "the walk ended before the focus chain came round");
        // Every frame written is scanned, start-up ones included, for the IC-card frame.
        for (const QByteArray &f : rig.port.written)
            QVERIFY2(f != bytes("a5054c5a"), "the IC card was initialised by a stray key");
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets and the focus chain need, unlike the
// GUI-less telnet test.
QTEST_MAIN(TestService)
#include "tst_service.moc"
