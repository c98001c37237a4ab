// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The projector and visualizer code windows, driven through their widgets over a fake port.
#include "../console/windowrig.h"
#include "core/text/catalogue.h"
#include "standctl/commandline.h"

#include "codereplies.h"
#include "core/link/frames.h"
#include "windows/codewindow.h"

#include <QAction>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace stand;
using namespace stand::test;

namespace {

// Object names of the menu actions that open the projector and visualizer code windows.
const QString kProjector = QStringLiteral("AAA");
const QString kVisualizer = QStringLiteral("AAB");

// A small library in place of the shipped one.
void writeLibrary(WindowRig &rig)
{
    // The shipped library folders are removed first, so the lists hold only the entries written
    // here.
    QDir(rig.folder.path() + QStringLiteral("/232Code")).removeRecursively();
    QDir(rig.folder.path() + QStringLiteral("/V232Code")).removeRecursively();
    // Alpha has two models at different rates, and Beta has one model with no Close line.
    // name1.txt gives the five projector zone captions, one per line.
    rig.folder.write(QStringLiteral("232Code/Alpha/A1.ini"), "[Option]\r\nBaudRate=9600\r\nOpen=01 02\r\nClose=03 04\r\n");
    rig.folder.write(QStringLiteral("232Code/Alpha/A2.ini"), "[Option]\r\nBaudRate=19200\r\nOpen=11\r\nClose=12\r\n");
    rig.folder.write(QStringLiteral("232Code/Beta/B1.ini"), "[Option]\r\nBaudRate=4800\r\nOpen=21\r\n");
    rig.folder.write(QStringLiteral("name1.txt"), "Power On\r\nPower Off\r\nF1\r\nF2\r\nF3\r\n");
    // The visualizer model has a press code and a release code for each of five keys: key i
    // presses with 5i and releases with 6i, so lamp is 54 and lamp_stop is 64.
    QByteArray cam("[Option]\r\nBaudRate=9600\r\n");
    const char *keys[] = {"tele", "wide", "brt+", "brt-", "lamp"};
    for (int i = 0; i < 5; ++i)
        cam += QByteArray(keys[i]) + "=5" + QByteArray::number(i) + "\r\n" + keys[i] + "_stop=6" +
               QByteArray::number(i) + "\r\n";
    rig.folder.write(QStringLiteral("V232Code/Cam/C1.ini"), cam);
    // The visualizer names come comma-separated on one line, unlike the projector's names.
    rig.folder.write(QStringLiteral("name2.txt"), "Zoom In,Zoom Out,Bright+,Bright-,Lamp\r\n");
}

// A started console with the test library, the port probe off the line.
struct CodeRig : WindowRig
{
    // Lunderel is the default edition. Tests that expect English messages pass quessa().
    explicit CodeRig(const Edition &e = lunderel()) : WindowRig(e, writeLibrary)
    {
        startUp();
        // The frames and the awaited reply of start-up are dropped, so a test sees only its own
        // writes and its first reply is not taken for the probe's answer.
        port.written.clear();
        window->link().reset(); // the probe no longer awaited
    }

    // Opens a code window from its menu entry and runs the body while it is open.
    void with(const QString &entry, const std::function<void(CodeWindow *)> &body)
    {
        withMenuWindow<CodeWindow>(*this, entry, [&](CodeWindow *w) {
            QVERIFY(w->isOpen());
            body(w);
        });
    }
    // Two ticks after delivery let the link take in the bytes before the test looks at their
    // effect.
    void receive(const QByteArray &b)
    {
        port.deliver(b);
        ticks(2);
    }
};

// qFatal stops the run at once on a missing control and names it, instead of letting a renamed
// control crash on a null pointer later.
template <typename T = QWidget> T *ctl(CodeWindow *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}
// Text1 is the code box, Label15 the caption of the chosen zone, Label14_n the clickable zone
// labels, and Combo1 the rate list.
QString text1(CodeWindow *w) { return ctl<QLineEdit>(w, "Text1")->text(); }
QString caption(CodeWindow *w) { return ctl<QLabel>(w, "Label15")->text(); }
void clickZone(CodeWindow *w, int zone)
{
    QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("Label14_%1").arg(zone)), Qt::LeftButton);
}
void click(CodeWindow *w, const char *name) { ctl<QAbstractButton>(w, name)->click(); }
bool enabled(CodeWindow *w, const char *name) { return ctl(w, name)->isEnabled(); }
bool checked(CodeWindow *w, const char *name) { return ctl<QAbstractButton>(w, name)->isChecked(); }
QString baud(CodeWindow *w) { return ctl<QComboBox>(w, "Combo1")->currentText(); }

} // namespace

class TestCodeWindow : public QObject
{
    Q_OBJECT
private slots:
    // Edition index 3 is Lunderel with Chinese texts, and index 2 is Quessa with English ones.
    void firstOpeningShowsTheFirstModel_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("write");
        QTest::newRow("Lunderel") << 3 << QString::fromUtf8("设置投影机RS232C代码") << QString::fromUtf8("写入代码");
        QTest::newRow("Quessa") << 2 << "Projector Code Setup" << "Write";
    }
    void firstOpeningShowsTheFirstModel()
    {
        QFETCH(int, edition);
        QFETCH(QString, title);
        QFETCH(QString, write);
        CodeRig rig(editionByIndex(edition));
        // The projector entry must be enabled once the console has started.
        QVERIFY(rig.child<QAction>(kProjector)->isEnabled());
        rig.with(kProjector, [&](CodeWindow *w) {
            QCOMPARE(w->objectName(), QStringLiteral("Form2"));
            QCOMPARE(w->windowTitle(), title);
            QCOMPARE(ctl<QPushButton>(w, "Command1")->text(), write);
            // On first opening the first brand and model are chosen, and zone 0 shows A1's Open
            // code at its 9600 rate, baud index 3. Brand mode locks both the rate list and the
            // code box.
            QCOMPARE(ctl<QComboBox>(w, "Combo3")->currentText(), QStringLiteral("Alpha"));
            QCOMPARE(ctl<QComboBox>(w, "Combo4")->currentText(), QStringLiteral("A1"));
            QCOMPARE(baud(w), QStringLiteral("9600b/s"));
            QCOMPARE(w->baudIndex(), 3);
            QVERIFY(!enabled(w, "Combo1"));
            QCOMPARE(caption(w), QStringLiteral("Power On"));
            QCOMPARE(text1(w), QStringLiteral("01 02"));
            QVERIFY(!enabled(w, "Text1"));
            // Option2 is brand mode and Option3 the hex form. The ASCII choice, Option4, is
            // disabled while a library code is shown.
            QVERIFY(checked(w, "Option2") && checked(w, "Option3") && !enabled(w, "Option4"));
            QCOMPARE(ctl<QComboBox>(w, "Combo7")->currentText(), QStringLiteral("2"));
            QCOMPARE(ctl<QComboBox>(w, "Combo5")->currentText(), QStringLiteral("Combo5"));
            // the library code is written as it stands, with the model's rate
            click(w, "Command1");
            // A8, slot 0, baud index 3, length 2, then 01 02.
            QCOMPARE(rig.port.written.last().left(6), bytes("a80003020102"));
        });
        QVERIFY(rig.desktop.messages.isEmpty());
    }

    void typedZoneInBrandModeKeepsTheModelsRate()
    {
        CodeRig rig;
        rig.with(kProjector, [&](CodeWindow *w) {
            // A1 has no code for zone 3, so the box is empty and open for typing and the ASCII
            // choice is enabled, but the rate stays the model's.
            clickZone(w, 3);
            QCOMPARE(caption(w), QStringLiteral("F2"));
            QCOMPARE(text1(w), QString());
            QVERIFY(enabled(w, "Text1") && enabled(w, "Option4"));
            QVERIFY(!enabled(w, "Combo1"));
            ctl<QLineEdit>(w, "Text1")->setText(QStringLiteral(" 0A 1 ff "));
            click(w, "Command1");
            // Writing replaces the box text with the trimmed text the parser reports back.
            QCOMPARE(text1(w), QStringLiteral("0A 1 ff"));
            const QByteArray f = rig.port.written.last();
            // Slot 3, baud index 3, three bytes. The closing bytes sit at offsets 62 and 63 of the
            // 64-byte frame.
            QCOMPARE(f.left(7), bytes("a80303030a01ff"));
            QCOMPARE(f.mid(62), bytes("0a8a"));
            // The write arms the same 50-tick reply wait as a read.
            QCOMPARE(rig.window->link().state().rxSettleTicks, 50);
        });
    }

    // standctl's --model writes what the projector window writes in brand mode: the same slot,
    // rate and bytes, from the same library.
    void standctlModelWritesWhatTheWindowWrites_data()
    {
        QTest::addColumn<int>("brand");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("zone");
        // Zone 0 is the model's Open function and zone 1 its Close.
        QTest::newRow("Alpha/A1 open") << 0 << 0 << "Alpha/A1" << 0;
        QTest::newRow("Alpha/A2 close") << 0 << 1 << "Alpha/A2" << 1;
        QTest::newRow("Beta/B1 open") << 1 << 0 << "Beta/B1" << 0;
    }
    void standctlModelWritesWhatTheWindowWrites()
    {
        QFETCH(int, brand);
        QFETCH(int, model);
        QFETCH(QString, name);
        QFETCH(int, zone);
        CodeRig rig;
        QByteArray frame;
        rig.with(kProjector, [&](CodeWindow *w) {
            ctl<QComboBox>(w, "Combo3")->setCurrentIndex(brand);
            ctl<QComboBox>(w, "Combo4")->setCurrentIndex(model);
            clickZone(w, zone);
            click(w, "Command1");
            frame = rig.port.written.last();
        });
        const Catalogue cat(Language::English);
        const QStringList byModel{QStringLiteral("--model"), name, QStringLiteral("--function"),
                                  QLatin1String(zone == 0 ? "open" : "close"), QStringLiteral("--port"), QStringLiteral("/dev/p")};
        // standctl reads the same library through the folder of code.txt, with the English
        // catalogue for its messages.
        const ParseResult r = parseCommandLine(QStringList{QStringLiteral("code"), QStringLiteral("write"), QString::number(zone)} + byModel,
                                               cat, rig.folder.path() + QStringLiteral("/code.txt"));
        // A usage error fails the row with the parser's own text.
        if (const auto *e = std::get_if<UsageError>(&r))
            QFAIL(qPrintable(e->text));
        const Command &c = std::get<Command>(r);
        const QByteArray &code = c.code;
        // A8, slot, baud index, length, then the code
        const QByteArray head{"\xa8", 1};
        // Comparing the first 4 + N bytes as spaced hex makes a mismatch readable byte by byte.
        // The closing bytes are not compared.
        QCOMPARE(frame.left(4 + code.size()).toHex(' '),
                 (head + char(c.slot) + char(c.baudIndex) + char(code.size()) + code).toHex(' '));
        // Without a slot standctl takes the one the window writes the function to.
        const ParseResult slotless = parseCommandLine(QStringList{QStringLiteral("code"), QStringLiteral("write")} + byModel, cat,
                                                      rig.folder.path() + QStringLiteral("/code.txt"));
        // Leaving the slot out must still parse, with the function's zone as the slot.
        QVERIFY(std::holds_alternative<Command>(slotless));
        QCOMPARE(int(std::get<Command>(slotless).slot), zone);
    }

    void customAndBrandMode()
    {
        CodeRig rig;
        rig.with(kProjector, [&](CodeWindow *w) {
            // Custom mode empties the box and enables the box, the rate list and the ASCII choice,
            // while the brand and model lists are disabled.
            click(w, "Option1");
            QCOMPARE(text1(w), QString());
            QVERIFY(enabled(w, "Text1") && enabled(w, "Combo1") && enabled(w, "Option4"));
            QVERIFY(!enabled(w, "Combo3") && !enabled(w, "Combo4"));
            ctl<QLineEdit>(w, "Text1")->setText(QStringLiteral("PWR"));
            click(w, "Option4");
            clickZone(w, 1);
            QCOMPARE(caption(w), QStringLiteral("Power Off"));
            // In custom mode the typed text stays when the zone changes.
            QCOMPARE(text1(w), QStringLiteral("PWR"));
            ctl<QComboBox>(w, "Combo1")->setCurrentIndex(9);
            QCOMPARE(w->baudIndex(), 9);

            // Going back to brand mode returns to hex, locks the box and the rate again, and fills
            // in the model's rate and zone 1's Close code.
            click(w, "Option2");
            QVERIFY(checked(w, "Option3"));
            QVERIFY(!enabled(w, "Option4") && !enabled(w, "Text1") && !enabled(w, "Combo1"));
            QCOMPARE(baud(w), QStringLiteral("9600b/s"));
            QCOMPARE(text1(w), QStringLiteral("03 04"));
        });
    }

    // A library code is a hex text: a zone that shows one goes back to the hex form.
    void libraryCodeIsNeverWrittenAsAscii()
    {
        CodeRig rig;
        rig.with(kProjector, [&](CodeWindow *w) {
            // Zone 2 has no library code, so ASCII can be picked there. Zone 0 then brings back
            // hex along with its code.
            clickZone(w, 2);
            click(w, "Option4");
            clickZone(w, 0);
            QCOMPARE(text1(w), QStringLiteral("01 02"));
            QVERIFY(checked(w, "Option3"));
            click(w, "Command1");
            QCOMPARE(rig.port.written.last().left(6), bytes("a80003020102"));
        });
    }

    // A long model name shows whole in the open list; the closed box keeps its size.
    void modelListShowsWholeNames()
    {
        const QString longName = QStringLiteral("PowerLite Pro Z8450WUNL series");
        CodeRig rig(quessa());
        // The extra model is written after start-up and still appears under Beta.
        rig.folder.write(QStringLiteral("232Code/Beta/") + longName + QStringLiteral(".ini"),
                         "[Option]\r\nBaudRate=9600\r\nOpen=01\r\nClose=02\r\n");
        rig.with(kProjector, [&](CodeWindow *w) {
            clickZone(w, 1);
            auto *models = ctl<QComboBox>(w, "Combo4");
            // The size is taken before the brand changes, so the check below shows that the choice
            // did not grow the closed box.
            const QSize closed = models->size();
            ctl<QComboBox>(w, "Combo3")->setCurrentIndex(1);
            QCOMPARE(models->itemText(1), longName);
            models->showPopup();
            const int needed = QFontMetrics(models->view()->font()).horizontalAdvance(longName);
            QVERIFY2(models->view()->viewport()->width() > needed,
                     qPrintable(QStringLiteral("%1 px for %2 px").arg(models->view()->viewport()->width()).arg(needed)));
            models->hidePopup();
            QCOMPARE(models->size(), closed);
            // The box is narrower than the name, so only the open list was widened to fit it.
            QVERIFY(closed.width() < needed);
        });
    }

    void anotherBrandAndAModelWithoutClose()
    {
        CodeRig rig;
        rig.with(kProjector, [&](CodeWindow *w) {
            clickZone(w, 1);
            // A2 brings its own rate and Close code. B1 has no Close line, so zone 1 stays chosen
            // with its caption but its box is empty.
            ctl<QComboBox>(w, "Combo4")->setCurrentIndex(1);
            QCOMPARE(baud(w), QStringLiteral("19200b/s"));
            QCOMPARE(text1(w), QStringLiteral("12"));
            ctl<QComboBox>(w, "Combo3")->setCurrentIndex(1);
            QCOMPARE(ctl<QComboBox>(w, "Combo4")->currentText(), QStringLiteral("B1"));
            QCOMPARE(baud(w), QStringLiteral("4800b/s"));
            QCOMPARE(caption(w), QStringLiteral("Power Off"));
            QCOMPARE(text1(w), QString());
        });
        QVERIFY(rig.desktop.messages.isEmpty());
    }

    void reopeningKeepsTheZone()
    {
        CodeRig rig;
        rig.with(kProjector, [&](CodeWindow *w) { clickZone(w, 4); });
        // Each window keeps its own zone: choosing zone 4 in the projector window leaves the
        // visualizer at 0.
        rig.with(kVisualizer, [&](CodeWindow *w) { QCOMPARE(w->zone(), 0); }); // one zone per window
        rig.with(kProjector, [&](CodeWindow *w) {
            // Reopening restores the zone together with its caption, its mode and whether the box
            // can be typed in.
            QCOMPARE(w->zone(), 4);
            QCOMPARE(caption(w), QStringLiteral("F3"));
            QVERIFY(enabled(w, "Text1"));
            QVERIFY(checked(w, "Option2"));
        });
    }

    // What the library cannot give leaves the box empty and shows nothing.
    void missingLibraryPieces_data()
    {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QByteArray>("names");
        QTest::addColumn<QString>("caption");
        // The names file here is one comma-separated line, and "A" alone has no name for zone 1.
        QTest::newRow("no library") << "232Code" << QByteArray("A,B,C,D,E") << "A";
        QTest::newRow("brand without models") << "232Code/Alpha" << QByteArray("A,B,C,D,E") << "A";
        QTest::newRow("name file too short") << "" << QByteArray("A") << "";
    }
    void missingLibraryPieces()
    {
        QFETCH(QString, remove);
        QFETCH(QByteArray, names);
        QFETCH(QString, caption);
        CodeRig rig;
        if (!remove.isEmpty()) {
            // Removing 232Code drops the whole library. For a brand, the empty folder is made
            // again so the brand exists without models.
            QDir(rig.folder.path() + QLatin1Char('/') + remove).removeRecursively();
            if (remove != QStringLiteral("232Code"))
                QDir(rig.folder.path()).mkpath(remove);
        }
        rig.folder.write(QStringLiteral("name1.txt"), names);
        rig.with(kProjector, [&](CodeWindow *w) {
            clickZone(w, 1);
            // With the library cut, captions still come from the names file, there is no code, and
            // the rate shows 2400. With the names cut short, zone 1 has no caption, but the
            // library code and rate remain.
            QCOMPARE(::caption(w), remove.isEmpty() ? caption : QStringLiteral("B"));
            QCOMPARE(text1(w), remove.isEmpty() ? QStringLiteral("03 04") : QString());
            QCOMPARE(baud(w), remove.isEmpty() ? QStringLiteral("9600b/s") : QStringLiteral("2400b/s"));
        });
        QVERIFY(rig.desktop.messages.isEmpty());
    }

    void visualizerSlotsAndCaptions_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<bool>("released");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("slot");
        // Press codes use slots 6 to 10 and release codes 11 to 15, one per zone: zone 0 uses 6 or
        // 11, and zone 4 uses 10 or 15. The caption adds a press or release note to the key's
        // name.
        QTest::newRow("zoom in, press") << 0 << false << QString::fromUtf8("Zoom In(按下按键)") << "50" << 6;
        QTest::newRow("zoom in, release") << 0 << true << QString::fromUtf8("Zoom In(松开按键)") << "60" << 11;
        QTest::newRow("lamp, press") << 4 << false << QString::fromUtf8("Lamp(按下按键)") << "54" << 10;
        QTest::newRow("lamp, release") << 4 << true << QString::fromUtf8("Lamp(松开按键)") << "64" << 15;
    }
    void visualizerSlotsAndCaptions()
    {
        QFETCH(int, zone);
        QFETCH(bool, released);
        QFETCH(QString, caption);
        QFETCH(QString, code);
        QFETCH(int, slot);
        CodeRig rig(quessa());
        rig.with(kVisualizer, [&](CodeWindow *w) {
            QCOMPARE(w->objectName(), QStringLiteral("Form3"));
            QCOMPARE(w->windowTitle(), QString::fromUtf8("视频展示台RS232代码设置")); // Chinese in every edition
            // start from the other choice, so that the click is what switches
            click(w, released ? "Option5_0" : "Option5_1");
            clickZone(w, zone);
            click(w, released ? "Option5_1" : "Option5_0");
            QCOMPARE(::caption(w), caption);
            QCOMPARE(text1(w), code);
            QVERIFY(!enabled(w, "Text1"));
            // A read empties the box before it is sent, so the later write has nothing to send and
            // shows the input error message instead.
            click(w, "Command3");
            QCOMPARE(text1(w), QString()); // emptied before sending, also in library mode
            click(w, "Command2");
            click(w, "Command1");
            QCOMPARE(rig.port.written.size(), 2); // the read cleared the library code: nothing to write
            // The visualizer's frames carry its own slot at byte 1.
            QByteArray read = bytes("a700017a"), remove = bytes("a700007a");
            read[1] = remove[1] = char(slot);
            QCOMPARE(rig.port.written, (QList<QByteArray>{read, remove}));
            // Only the write's refusal reaches the desktop.
            QCOMPARE(rig.desktop.messageTexts(), QStringList{"Input data error,please input again"});
        });
    }

    void visualizerTypedMode()
    {
        CodeRig rig;
        rig.with(kVisualizer, [&](CodeWindow *w) {
            // Typed mode keeps what the box holds and enables the box, the ASCII choice and the
            // rate list.
            ctl<QLineEdit>(w, "Text1")->setText(QStringLiteral("kept"));
            click(w, "Option1");
            QCOMPARE(text1(w), QStringLiteral("kept")); // typed mode keeps the text
            QVERIFY(enabled(w, "Text1") && enabled(w, "Option4") && enabled(w, "Combo1"));
            clickZone(w, 3);
            QCOMPARE(caption(w), QString::fromUtf8("Bright-(按下按键)"));
            QCOMPARE(text1(w), QStringLiteral("kept"));
            QVERIFY(enabled(w, "Text1"));
            // Back in brand mode, zone 3 shows its press code 53 and the model's rate, index 3.
            click(w, "Option2");
            QCOMPARE(text1(w), QStringLiteral("53"));
            QVERIFY(!enabled(w, "Text1") && !enabled(w, "Option4"));
            QCOMPARE(w->baudIndex(), 3);
        });
    }

    void codeReplyFillsTheOpenWindow_data()
    {
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<QString>("shown");
        // The reply carries baud index 5 and the bytes 41 0A FF. They are shown as hex, or in
        // ASCII as A, a line feed and the Latin-1 character FF.
        QTest::newRow("hex") << false << "41 0A FF";
        QTest::newRow("ASCII") << true << QString::fromLatin1("A\n\xFF");
    }
    void codeReplyFillsTheOpenWindow()
    {
        QFETCH(bool, ascii);
        QFETCH(QString, shown);
        CodeRig rig;
        rig.with(kProjector, [&](CodeWindow *w) {
            if (ascii) {
                click(w, "Option1");
                click(w, "Option4");
            }
            click(w, "Command3");
            // The reply arrives a few ticks after the read, within its 50-tick wait.
            rig.ticks(5);
            rig.receive(codeReply(5, bytes("410aff"), 3));
            QCOMPARE(text1(w), shown);
            QCOMPARE(baud(w), QStringLiteral("19200b/s")); // also while the list is disabled
            QCOMPARE(w->baudIndex(), 5);
            // A good reply also sets the status line.
            QCOMPARE(rig.window->statusText(), QString::fromUtf8("通信成功"));
        });
    }

    void repliesWithNoWindowOpen()
    {
        CodeRig rig(quessa());
        // A 63-byte reply fails with a message even with no window open.
        rig.receive(codeReply(3, bytes("01"), 1).left(63));
        QCOMPARE(rig.desktop.messageTexts(), QStringList{"Reading projector codes fail"});
        // A settings record with nothing to fill brings no message. The refused write answer that
        // follows does bring one.
        rig.receive(bytes("9a0003140205a9")); // settings with no window to fill
        rig.receive(bytes("9a01a9"));
        QCOMPARE(rig.desktop.messageTexts().last(), QStringLiteral("Setting projector Power ON mode fail"));
    }

    // The acknowledgement names the function the write was sent for, also when it comes late.
    void acknowledgementNamesTheWrittenFunction()
    {
        CodeRig rig(quessa());
        rig.with(kVisualizer, [&](CodeWindow *w) {
            // Lamp's release code lives in slot 15.
            click(w, "Option5_1");
            clickZone(w, 4);
            click(w, "Command1");
        });
        // The acknowledgement arrives after the window has closed, still names the function, and
        // ends the reply wait.
        rig.receive(bytes("8a0f00a8"));
        QCOMPARE(rig.desktop.messageTexts(), QStringList{QString::fromUtf8("Writing projector code Lamp(松开按键) succeed")});
        QVERIFY(!rig.window->link().state().replyPending);
    }

    // With no port open nothing reaches the stand and nothing typed is lost: the status line says
    // why.
    void requestsWithNoPortKeepTheTypedCode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("write") << "Command1";
        QTest::newRow("delete") << "Command2";
        QTest::newRow("read") << "Command3";
    }
    void requestsWithNoPortKeepTheTypedCode()
    {
        QFETCH(QString, button);
        CodeRig rig(quessa());
        rig.port.close();
        rig.with(kProjector, [&](CodeWindow *w) {
            // In custom mode the typed "01 02" must survive each button.
            click(w, "Option1");
            ctl<QLineEdit>(w, "Text1")->setText(QStringLiteral("01 02"));
            click(w, qPrintable(button));
            QCOMPARE(text1(w), QStringLiteral("01 02"));
            // The reason is shown on the status line, not in a message box.
            QCOMPARE(rig.window->statusText(), QStringLiteral("System Is Disconnected"));
            QVERIFY(rig.desktop.messages.isEmpty());
        });
        QVERIFY(rig.port.written.isEmpty());
    }

    // A stand may acknowledge a delete: the acknowledgement names the deleted function, not the
    // last one written.
    void deleteAnswerNamesTheDeletedFunction_data()
    {
        QTest::addColumn<bool>("writeFirst");
        QTest::newRow("no write before") << false;
        QTest::newRow("after a write of another function") << true;
    }
    void deleteAnswerNamesTheDeletedFunction()
    {
        QFETCH(bool, writeFirst);
        CodeRig rig(quessa());
        rig.with(kProjector, [&](CodeWindow *w) {
            click(w, "Option1");
            if (writeFirst) {
                clickZone(w, 0);
                ctl<QLineEdit>(w, "Text1")->setText(QStringLiteral("01"));
                click(w, "Command1");
                // The write of zone 0 is acknowledged before zone 1 is deleted, so the last
                // function written is Power On when the delete's answer comes.
                rig.receive(bytes("8a0000a8"));
            }
            clickZone(w, 1);
            click(w, "Command2");
        });
        // The delete's answer names zone 1's function.
        rig.receive(bytes("8a0100a8"));
        QCOMPARE(rig.desktop.messageTexts().last(), QStringLiteral("Writing projector code Power Off succeed"));
    }

    void powerSettingsWrite()
    {
        CodeRig rig;
        rig.with(kProjector, [&](CodeWindow *w) {
            click(w, "Command6");
            // An untouched window sends the same frame as the untouched row of the exchange test:
            // unused, delay 5, count 0, 2 minutes.
            QCOMPARE(rig.port.written.last(), bytes("a901010500029a"));
            rig.receive(bytes("9a00a9"));
            QCOMPARE(rig.desktop.messageTexts().last(), QString::fromUtf8("设置开机方式成功"));

            // Turning the function on with infrared, 20 s, 3 times and 5 minutes gives mode 02 and
            // the bytes 14 03 05.
            ctl<QCheckBox>(w, "Check1")->click();
            click(w, "Option7");
            ctl<QComboBox>(w, "Combo5")->setCurrentIndex(2);
            ctl<QComboBox>(w, "Combo6")->setCurrentIndex(2);
            ctl<QComboBox>(w, "Combo7")->setCurrentIndex(4);
            click(w, "Command6");
            QCOMPARE(rig.port.written.last(), bytes("a901021403059a"));

            // The send delay and count boxes lie out of sight: whatever they hold, the frame
            // comes from the lists and goes out.
            ctl<QLineEdit>(w, "Text7")->setText(QStringLiteral("2.7"));
            ctl<QLineEdit>(w, "Text8")->setText(QStringLiteral("11"));
            const auto messages = rig.desktop.messages.size();
            click(w, "Command6");
            // The third frame goes out unchanged, no message is added, and the box keeps its text.
            QCOMPARE(rig.port.written.size(), 3);
            QCOMPARE(rig.port.written.last(), bytes("a901021403059a"));
            QCOMPARE(rig.desktop.messages.size(), messages);
            QCOMPARE(ctl<QLineEdit>(w, "Text7")->text(), QStringLiteral("2.7"));
        });
    }

    // What the stand returns never makes the next write fail, in either window: a record with
    // send count 0 (what an untouched window writes) fills the boxes, and the write still goes.
    void powerRecordFromTheStandNeverStopsAWrite_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("projector") << kProjector;
        QTest::newRow("visualizer") << kVisualizer;
    }
    void powerRecordFromTheStandNeverStopsAWrite()
    {
        QFETCH(QString, entry);
        CodeRig rig(quessa());
        rig.with(entry, [&](CodeWindow *w) {
            click(w, "Command6");
            // Sixty ticks after each request let its 50-tick wait run out before the next request.
            rig.ticks(60);
            rig.port.written.clear();
            click(w, "Command5");
            rig.ticks(60);
            // The record has a delay of 0 and a count of 0, and the count box shows the 0.
            rig.receive(bytes("9a0000000002a9"));
            QCOMPARE(ctl<QLineEdit>(w, "Text8")->text(), QStringLiteral("0"));
            rig.ticks(60);
            click(w, "Command6");
            // After the clear, only the read and this write have gone out.
            QCOMPARE(rig.port.written.size(), 2);
            QVERIFY(rig.port.written.last().startsWith(bytes("a901"))); // a write, count from the list
            QVERIFY(!rig.desktop.messageTexts().contains(QStringLiteral("Error, data is less than 1")));
        });
    }

    // The power-off list is in sight: a delay it does not offer is said, not left to an old entry.
    void powerOffDelayNotInTheList()
    {
        CodeRig rig(quessa());
        rig.with(kProjector, [&](CodeWindow *w) {
            auto *minutes = ctl<QComboBox>(w, "Combo7");
            // The minutes list starts at 2.
            QCOMPARE(minutes->currentText(), QStringLiteral("2"));
            click(w, "Command5");
            rig.receive(bytes("9a0000000b0ba9")); // delay 11 s and 11 minutes: neither list has them
            // No list entry fits 11 minutes, so none is selected, and that is the only message.
            QCOMPARE(minutes->currentIndex(), -1);
            QCOMPARE(minutes->currentText(), QString());
            QCOMPARE(rig.desktop.messageTexts(),
                     QStringList{"The stand's power-off delay is 11 minutes, which the list does not offer."});
            rig.receive(bytes("9a0000000b04a9")); // the delay still fits no entry; 4 minutes does
            // A later record that fits selects its entry again.
            QCOMPARE(minutes->currentText(), QStringLiteral("4"));
        });
    }

    // A typed entry selects the list entry it names, so the frame carries what the box shows.
    void typedListTextIsWhatIsSent()
    {
        CodeRig rig;
        rig.with(kProjector, [&](CodeWindow *w) {
            auto *minutes = ctl<QComboBox>(w, "Combo7");
            minutes->lineEdit()->selectAll();
            // Typing 7 selects entry 6, since minutes are position + 1, so the frame ends in 07.
            QTest::keyClicks(minutes->lineEdit(), QStringLiteral("7"));
            QCOMPARE(minutes->currentIndex(), 6);
            click(w, "Command6");
            QCOMPARE(rig.port.written.last(), bytes("a901010500079a"));
            QTest::keyClicks(minutes->lineEdit(), QStringLiteral("x"));
            // Text that names no entry deselects the list and keeps the typed text.
            QCOMPARE(minutes->currentIndex(), -1);
            QCOMPARE(minutes->currentText(), QStringLiteral("7x"));
        });
    }

    void powerSettingsRead_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("functionUsed");
        QTest::addColumn<bool>("infrared");
        QTest::addColumn<QStringList>("texts");   // Text7, Text8, Text2
        QTest::addColumn<QStringList>("lists");   // Combo5, Combo6, Combo7
        QTest::newRow("infrared, 20 s, twice, 5 min")
            << bytes("9a0003140205a9") << false << true << QStringList{"20", "2", "5"} << QStringList{"20", "2", "5"};
        QTest::newRow("mode 1: RS-232")
            << bytes("9a00011e0103a9") << false << false << QStringList{"30", "1", "3"} << QStringList{"30", "1", "3"};
        // A delay of 0 fits no entry, so Combo5 keeps its starting text while the other lists take
        // 4 and 6.
        QTest::newRow("delay 0 leaves only its own list")
            << bytes("9a0000000406a9") << true << false << QStringList{"0", "4", "6"}
            << QStringList{"Combo5", "4", "6"};
        // A record that does not end in A9 is ignored, so the boxes and lists keep their starting
        // texts.
        QTest::newRow("last byte not A9") << bytes("9a0003140205a8") << false << false
                                          << QStringList{"10", "1", "Text2"} << QStringList{"Combo5", "Combo6", "2"};
    }
    void powerSettingsRead()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, functionUsed);
        QFETCH(bool, infrared);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, lists);
        CodeRig rig;
        rig.with(kVisualizer, [&](CodeWindow *w) {
            click(w, "Command5");
            QCOMPARE(rig.port.written.last(), bytes("a900000000009a"));
            // The visualizer holds the queue for 50 ticks rather than arming a settle count.
            QCOMPARE(rig.window->link().state().txPacingTicks, 50);
            rig.receive(reply);
            QCOMPARE(checked(w, "Check1"), functionUsed);
            QCOMPARE(checked(w, "Option7"), infrared);
            const bool filled = reply.endsWith(char(0xA9));
            if (filled) {
                // the fill runs the clicks: lists and learning follow the check box and the options
                QCOMPARE(enabled(w, "Combo5"), functionUsed);
                QCOMPARE(enabled(w, "Command7"), infrared);
            } else {
                QVERIFY(enabled(w, "Combo5") && enabled(w, "Command7"));
            }
            QCOMPARE((QStringList{ctl<QLineEdit>(w, "Text7")->text(), ctl<QLineEdit>(w, "Text8")->text(),
                                  ctl<QLineEdit>(w, "Text2")->text()}),
                     texts);
            QCOMPARE((QStringList{ctl<QComboBox>(w, "Combo5")->currentText(), ctl<QComboBox>(w, "Combo6")->currentText(),
                                  ctl<QComboBox>(w, "Combo7")->currentText()}),
                     lists);
        });
    }

    void irLearningBringsItsPrompt()
    {
        CodeRig rig;
        rig.with(kProjector, [&](CodeWindow *w) {
            click(w, "Command7");
            // The answer 5A 00 4D A5 brings the prompt to restart the stand after learning.
            QCOMPARE(rig.port.written.last(), bytes("a5054d5a"));
            rig.receive(bytes("5a004da5"));
            QCOMPARE(rig.desktop.messageTexts(), QStringList{QString::fromUtf8("请进行红外学习,学习完毕后重新启动展示台")});
        });
    }

    void powerFramesLieWhereTheyLie()
    {
        CodeRig rig(quessa());
        rig.with(kProjector, [&](CodeWindow *w) {
            const QRect client = w->rect();
            // In the projector window the write button lies inside the client area and the power
            // check box below it, and the window has a fixed size. In the visualizer both lie
            // below, and the window can be resized.
            QVERIFY(client.contains(ctl(w, "Command6")->mapTo(w, QPoint(0, 0))));
            QVERIFY(ctl(w, "Check1")->mapTo(w, QPoint(0, 0)).y() > client.bottom());
            QCOMPARE(w->minimumSize(), w->maximumSize());
        });
        rig.with(kVisualizer, [&](CodeWindow *w) {
            const int bottom = w->rect().bottom();
            QVERIFY(ctl(w, "Command6")->mapTo(w, QPoint(0, 0)).y() > bottom);
            QVERIFY(ctl(w, "Check1")->mapTo(w, QPoint(0, 0)).y() > bottom);
            QVERIFY(w->minimumSize() != w->maximumSize());
        });
    }

    // A real modal loop: F1 reaches past it to the help file, Escape closes the window.
    void f1OpensHelpInTheModalWindow()
    {
        // ModalRig runs the window's real modal loop, so trigger() below returns only when the
        // code window closes.
        ModalRig rig(quessa());
        MainWindow &window = *rig.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool wasOpen = false;
        QPointer<CodeWindow> opened;
        // The single shot is queued before trigger(), so it runs inside the modal loop that the
        // trigger starts.
        QTimer::singleShot(0, &window, [&] {
            opened = window.findChild<CodeWindow *>(QStringLiteral("Form2"));
            QVERIFY(opened);
            QTRY_VERIFY(opened->isVisible());
            wasOpen = opened->isOpen();
            // F1 goes to the focused widget when there is one, and otherwise to the window.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : opened.data(), Qt::Key_F1);
            QTest::keyClick(opened.data(), Qt::Key_Escape);
        });
        window.findChild<QAction *>(QStringLiteral("AAA"))->trigger();
        QVERIFY(wasOpen);
        // The QPointer is null, so the closed window was also deleted.
        QVERIFY(!opened); // closed and gone
        QCOMPARE(rig.desktop.openedDocuments.size(), 1);
        // The help page opened is the English one.
        QVERIFY(rig.desktop.openedDocuments[0].endsWith(QStringLiteral("help/en/index.html")));
    }

    // A real modal loop with the 20 ms timer running: the reply to a read reaches the window.
    void replyReachesTheModalWindow()
    {
        ModalRig rig(lunderel());
        MainWindow &window = *rig.window;
        QString shown;
        QTimer::singleShot(0, &window, [&] {
            auto *w = window.findChild<CodeWindow *>(QStringLiteral("Form3"));
            QVERIFY(w);
            QTRY_VERIFY(w->isVisible());
            click(w, "Command3");
            // The reply is delivered while the read is still pending, and QTRY_COMPARE waits until
            // the loop has shown it.
            rig.port.deliver(codeReply(3, bytes("0102"), 2, 0, 6)); // the visualizer's first slot
            QTRY_COMPARE(text1(w), QStringLiteral("01 02"));
            shown = text1(w);
            // Closing the window ends the modal loop, so trigger() returns.
            w->close();
        });
        window.findChild<QAction *>(QStringLiteral("AAB"))->trigger();
        QCOMPARE(shown, QStringLiteral("01 02"));
        QVERIFY(!window.findChild<QAction *>(QStringLiteral("AAB"))->isVisible());
    }
};

// QTEST_MAIN builds main() for this test class. The moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_MAIN(TestCodeWindow)
#include "tst_codewindow.moc"
