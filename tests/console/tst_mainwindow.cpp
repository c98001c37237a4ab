// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "codes/codereplies.h"
#include "windowrig.h"
#include "fifowatchdog.h"
#include "windows/codedesk.h"

#include "core/exchanges/servicerequests.h"
#include "core/link/frames.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <sys/stat.h>
#include <unistd.h>

using namespace stand;
using namespace stand::test;

namespace {

// Builds entries with distinct, never-zero codes starting at 0x40. For example, i = 0 gives "40 00
// key 0" and i = 11 gives "4B 01 key 11". The nonzero codes let the start-up test count loaded
// entries by code != 0.
QByteArray codeFile(int entries)
{
    QByteArray b;
    for (int i = 0; i < entries; ++i)
        b += QByteArray::number(0x40 + i, 16).toUpper() + " 0" + QByteArray::number(i % 10) + " key " +
             QByteArray::number(i) + "\r\n";
    return b;
}

// Reads the check marks of the four port actions CK_0 to CK_3. Index i stands for port i + 1, so
// an opened port 3 shows as index 2.
QList<bool> portChecks(const WindowRig &rig)
{
    QList<bool> checks;
    for (int i = 0; i < 4; ++i)
        checks << rig.child<QAction>(QStringLiteral("CK_%1").arg(i))->isChecked();
    return checks;
}

// A start-up from the data files and settings it finds, and how far it gets.
struct StartUp
{
    // A data file removed before start-up; an empty value means every file is present.
    QString missingFile = {};
    QByteArray codeTxt = {};  // empty: 40 good entries
    QString storedIndex = {}; // empty: no key stored
    // The value expected from startUp(): false when start-up stops at a failing step.
    bool completes = true;
    // Zone labels are cleared to empty text with no filled background only once start-up has got
    // past type.txt.
    bool zonesCleared = true;
    int keysLoaded = 40; // entries read into the tables
    int openedPort = 0;  // 0: none
    QString said = {};   // on the status line and in a box; empty: nothing
};

} // namespace

// Registered so that StartUp can be a QTest data column.
Q_DECLARE_METATYPE(StartUp)

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void startUpStopsAtTheFailingStep_data()
    {
        QTest::addColumn<StartUp>("c");
        // With nothing stored, index 0 is used, so port 1 opens.
        QTest::newRow("all there, nothing stored") << StartUp{.openedPort = 1};
        // The stored index is zero-based, so index 2 opens port 3.
        QTest::newRow("stored index 2 opens COM3") << StartUp{.storedIndex = "2", .openedPort = 3};
        // A missing type.txt stops start-up before the zones are cleared and before any key is
        // read. A missing code.txt stops it after the zones are cleared.
        QTest::newRow("type.txt missing")
            << StartUp{.missingFile = "type.txt", .completes = false, .zonesCleared = false, .keysLoaded = 0,
                       .said = QString::fromUtf8("type.txt 不存在")};
        QTest::newRow("code.txt missing") << StartUp{.missingFile = "code.txt", .completes = false, .keysLoaded = 0,
                                                     .said = QString::fromUtf8("code.txt 不存在")};
        QTest::newRow("code.txt of 39 entries")
            << StartUp{.codeTxt = codeFile(39), .completes = false, .keysLoaded = 39,
                       .said = QString::fromUtf8("code.txt 只有 39 个按键条目，面板需要 40 个")};
        QTest::newRow("entry of 3 characters")
            << StartUp{.codeTxt = codeFile(10) + "41A\r\n" + codeFile(29), .completes = false, .keysLoaded = 10,
                       .said = QString::fromUtf8("code.txt 第 11 行：第 11 个按键条目太短")};
        // A stored index that is not a number, or 4 (beyond the four ports), stops start-up with
        // all 40 keys loaded and no port opened. said stays empty, so only the log names it. Index
        // -1 lets start-up complete without opening any port.
        QTest::newRow("stored index not a number") << StartUp{.storedIndex = "x", .completes = false};
        QTest::newRow("stored index 4") << StartUp{.storedIndex = "4", .completes = false};
        QTest::newRow("stored index -1") << StartUp{.storedIndex = "-1"};
    }
    void startUpStopsAtTheFailingStep()
    {
        QFETCH(StartUp, c);
        // The lambda prepares the folder and settings before the window starts. code.txt is
        // rewritten unless it is the missing file, by default with 40 good entries.
        WindowRig rig(lunderel(), [&](WindowRig &r) {
            if (!c.missingFile.isEmpty())
                r.folder.remove(c.missingFile);
            if (c.missingFile != QStringLiteral("code.txt"))
                r.folder.write(QStringLiteral("code.txt"), c.codeTxt.isEmpty() ? codeFile(40) : c.codeTxt);
            if (!c.storedIndex.isEmpty())
                r.settings.write(QStringLiteral("Settings"), QStringLiteral("combo1.listindex"), c.storedIndex);
        });
        // A start-up that stops says why in the log, naming the file or the value.
        const QString named = !c.missingFile.isEmpty() ? c.missingFile
                              : !c.codeTxt.isEmpty()     ? QStringLiteral("code.txt")
                                                         : c.storedIndex;
        // A stopped start-up must log exactly one warning ending with the file or value named
        // above; the ignoreMessage consumes it.
        if (!c.completes)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("start-up stopped: .*") + QRegularExpression::escape(named)));
        // Any other "start-up stopped" warning fails the row. This covers the rows that are
        // expected to complete.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("start-up stopped")));
        QCOMPARE(rig.startUp(), c.completes);

        // Zone 0 stands for all zones. Cleared means empty text and no filled background, which is
        // the state the row expects.
        auto *zone0 = rig.child<QLabel>(QStringLiteral("Label1_0"));
        QCOMPARE(zone0->text().isEmpty(), c.zonesCleared);
        QCOMPARE(zone0->autoFillBackground(), !c.zonesCleared);
        // Label3 keeps the text "Label3" only when type.txt is missing; otherwise start-up
        // replaces it with the model caption.
        QCOMPARE(rig.child<QLabel>(QStringLiteral("Label3"))->text() == QStringLiteral("Label3"), c.missingFile == "type.txt");

        // Entry e must have a nonzero code exactly when e < keysLoaded. With keysLoaded 10,
        // entries 0 to 9 are nonzero and 10 to 39 are zero.
        const KeyTables &k = rig.window->keyTables();
        for (int e = 0; e < KeyTables::kEntries; ++e)
            QVERIFY2((k.keyCodes[e] != 0) == (e < c.keysLoaded), qPrintable(QString::number(e)));

        QCOMPARE(rig.port.openPort, c.openedPort);
        // Opening a port writes one probe frame and nothing else; with no port opened nothing is
        // written.
        QCOMPARE(rig.port.written, c.openedPort ? QList<QByteArray>{frames::portProbe()} : QList<QByteArray>{});
        // Without a failure the status line shows the welcome text and no box appears. With one,
        // the same text appears on the status line and as the only message box.
        if (c.said.isEmpty()) {
            QVERIFY(rig.desktop.messages.isEmpty());
            QCOMPARE(rig.window->statusText(), QString::fromUtf8("欢迎使用"));
        } else {
            // A broken data file is named where the user looks, not only in the log.
            QVERIFY2(rig.window->statusText().contains(c.said), qPrintable(rig.window->statusText()));
            QCOMPARE(rig.desktop.messageTexts(), QStringList{rig.window->statusText()});
        }
        if (c.openedPort) {
            // Sending the probe leaves 20 receive-settle ticks for its answer. The check mark sits
            // on the opened port, index openedPort - 1.
            QCOMPARE(rig.window->link().state().rxSettleTicks, 20);
            QCOMPARE(portChecks(rig).indexOf(true), c.openedPort - 1);
        } else {
            QVERIFY(!portChecks(rig).contains(true));
        }
    }

    // A data file that is no file, or never ends, stops the start-up at once, named in the
    // status line and a box: a FIFO would block before the window appears, /dev/zero would eat
    // the memory.
    void startUpRefusesHostileDataFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        for (const char *file : {"code.txt", "type.txt"}) {
            const QString f = QLatin1String(file);
            QTest::addRow("%s a FIFO", file) << f << "fifo" << QString::fromUtf8("%1 是命名管道（FIFO），不是文件").arg(f);
            QTest::addRow("%s /dev/zero", file) << f << "zero" << QString::fromUtf8("%1 是设备，不是文件").arg(f);
            QTest::addRow("%s a folder", file) << f << "folder" << QString::fromUtf8("%1 是文件夹，不是文件").arg(f);
            QTest::addRow("%s a link loop", file) << f << "loop" << QString::fromUtf8("%1 是循环的符号链接").arg(f);
            QTest::addRow("%s of 2 MB", file) << f << "large" << QString::fromUtf8("%1 大于 1 MB").arg(f);
        }
        // An empty file gets a different message for each file: code.txt is counted as having 0
        // entries, while type.txt has no model name.
        QTest::newRow("code.txt empty") << "code.txt" << "empty" << QString::fromUtf8("code.txt 只有 0 个按键条目");
        QTest::newRow("type.txt empty") << "type.txt" << "empty" << QString::fromUtf8("type.txt 中没有型号名称");
    }
    void startUpRefusesHostileDataFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, said);
        QString path;
        // The named data file is replaced with a FIFO, a link to /dev/zero, a folder, a symlink
        // that points to itself, a 2 MB file, or an empty file.
        WindowRig rig(lunderel(), [&](WindowRig &r) {
            r.folder.remove(file);
            path = QDir(r.folder.path()).filePath(file);
            const QByteArray native = QFile::encodeName(path);
            if (kind == QLatin1String("fifo"))
                QVERIFY(::mkfifo(native.constData(), 0600) == 0);
            else if (kind == QLatin1String("zero"))
                QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
            else if (kind == QLatin1String("folder"))
                QVERIFY(QDir().mkdir(path));
            else if (kind == QLatin1String("loop"))
                QVERIFY(::symlink(native.constData(), native.constData()) == 0);
            else
                r.folder.write(file, kind == QLatin1String("large") ? QByteArray(2 * 1024 * 1024, 'A') : QByteArray());
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("start-up stopped: .*") + QRegularExpression::escape(file)));
        // The watchdog is scoped to startUp() alone, and fifoWasOpened() is read before it is
        // destroyed.
        bool started = true, fifoOpened = false;
        {
            FifoWatchdog watchdog({path});
            started = rig.startUp();
            fifoOpened = watchdog.fifoWasOpened();
        }
        QVERIFY2(!fifoOpened, "the FIFO was opened");
        QVERIFY(!started);
        // No port is opened after a refused data file, and the refusal is shown both on the status
        // line and as the only box.
        QCOMPARE(rig.port.openPort, 0);
        QVERIFY2(rig.window->statusText().contains(said), qPrintable(rig.window->statusText()));
        QCOMPARE(rig.desktop.messageTexts(), QStringList{rig.window->statusText()});
    }

    // The model caption from a type.txt written on Windows, in the edition's code page.
    void modelCaptionFromAWindowsInstallation_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QByteArray>("typeTxt");
        QTest::addColumn<QString>("caption");
        // The bytes are type.txt as a Windows installation stores it, in the edition's code page.
        // The third row shows that UTF-8 is also accepted by the Chinese edition.
        QTest::newRow("GBK, Chinese edition") << true << QByteArray::fromHex("cdb6d3b0bbfa0d0a")
                                              << QString::fromUtf8("投影机");
        QTest::newRow("Windows-1252, English edition") << false << QByteArray::fromHex("436166e90d0a")
                                                       << QString::fromUtf8("Café");
        QTest::newRow("UTF-8, Chinese edition") << true << QByteArray("展示台\n") << QString::fromUtf8("展示台");
    }
    void modelCaptionFromAWindowsInstallation()
    {
        QFETCH(bool, chinese);
        QFETCH(QByteArray, typeTxt);
        QFETCH(QString, caption);
        // lunderel is the Chinese edition and quessa the English one; the edition picks the code
        // page used to read type.txt.
        WindowRig rig(chinese ? lunderel() : quessa(),
                      [&](WindowRig &r) { r.folder.write(QStringLiteral("type.txt"), typeTxt); });
        QVERIFY(rig.startUp());
        QCOMPARE(rig.child<QLabel>(QStringLiteral("Label3"))->text(), caption);
    }

    // The message names the device and the cause, and says what to do, in the edition's language.
    void storedPortThatCannotBeOpened_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << false << int(OpenFailure::Cause::Missing)
                                 << "Error! Serial port 2 does not exist, or being used by other programme\n\n"
                                    "/dev/ttyFAKE1 does not exist. Check that the adapter is plugged in and the "
                                    "device name is right.";
        QTest::newRow("busy") << false << int(OpenFailure::Cause::Busy)
                              << "Error! Serial port 2 does not exist, or being used by other programme\n\n"
                                 "/dev/ttyFAKE1 is in use by another program. Close that program and choose the port again.";
        QTest::newRow("no permission") << false << int(OpenFailure::Cause::NoPermission)
                                       << "Error! Serial port 2 does not exist, or being used by other programme\n\n"
                                          "You have no permission to open /dev/ttyFAKE1. Add your user to the group "
                                          "dialout, whose members may open serial devices: sudo adduser teacher dialout, "
                                          "then log out and log in again.";
        QTest::newRow("no permission, Chinese")
            << true << int(OpenFailure::Cause::NoPermission)
            << QString::fromUtf8("运行失败，串口 2不存在或被其他程序占用\n\n没有打开 /dev/ttyFAKE1 的权限。请把用户加入可以打开"
                                 "串口设备的用户组 dialout：sudo adduser teacher dialout，然后注销并重新登录。");
        QTest::newRow("no port present") << false << int(OpenFailure::Cause::NoDevice)
                                         << "Error! Serial port 2 does not exist, or being used by other programme\n\n"
                                            "No serial port is present. Plug in a USB serial adapter, or name the "
                                            "device in the [Ports] group of the settings file.";
    }
    void storedPortThatCannotBeOpened()
    {
        QFETCH(bool, chinese);
        QFETCH(int, cause);
        QFETCH(QString, message);
        // USER is set so that the permission text names a known user in its adduser command.
        qputenv("USER", "teacher");
        WindowRig rig(chinese ? lunderel() : quessa(), [&](WindowRig &r) {
            // Stored index 1 chooses port 2 (/dev/ttyFAKE1). The fake port then fails the open
            // with the row's cause, and that cause picks the second paragraph of the message.
            r.settings.write(QStringLiteral("Settings"), QStringLiteral("combo1.listindex"), QStringLiteral("1"));
            r.port.existing = {1};
            r.port.failure = OpenFailure::Cause(cause);
        });
        // A port that fails to open does not stop start-up. The box uses the edition's caption,
        // the status line reports that no port is open, no check mark is set and no probe is
        // written.
        QVERIFY(rig.startUp());
        QCOMPARE(rig.desktop.messages.size(), 1);
        QCOMPARE(rig.desktop.messages[0].caption, chinese ? QStringLiteral("Lunderel") : QStringLiteral("Quessa"));
        QCOMPARE(rig.desktop.messages[0].text, message);
        QCOMPARE(rig.window->statusText(), Catalogue(chinese ? Language::Chinese : Language::English)(Text::NoPortOpenStatus));
        QVERIFY(!rig.port.isOpen());
        QVERIFY(!portChecks(rig).contains(true));
        QVERIFY(rig.port.written.isEmpty());
    }

    // Each port's entry names its device, as things are when the menu opens. Start-up finds no
    // devices for it: that is a scan of the system's ports, and it would hold up the probe.
    void portMenuNamesTheDevices()
    {
        // Ports 1 and 2 exist, so their entries show a device description and ports 3 and 4 show
        // "not present".
        WindowRig rig(quessa(), [](WindowRig &r) { r.port.existing = {1, 2}; });
        QVERIFY(rig.startUp());
        auto *menu = rig.child<QMenu>(QStringLiteral("C"));
        auto captions = [&] {
            QStringList out;
            for (int i = 0; i < 4; ++i)
                out << rig.child<QAction>(QStringLiteral("CK_%1").arg(i))->text();
            return out;
        };
        // Start-up makes no describe call; the first scan happens when the menu is about to show.
        QCOMPARE(rig.port.describeCalls, 0);
        QCOMPARE(captions(), (QStringList{"Port 1", "Port 2", "Port 3", "Port 4"}));
        emit menu->aboutToShow();
        QCOMPARE(captions(), (QStringList{"Port 1  /dev/ttyFAKE0 (Fake UART)", "Port 2  /dev/ttyFAKE1 (Fake UART)",
                                          "Port 3  /dev/ttyFAKE2 (not present)", "Port 4  /dev/ttyFAKE3 (not present)"}));
        // Each aboutToShow scans again, so a port that appears between two openings of the menu is
        // named at the second one.
        rig.port.existing = {1, 2, 3}; // an adapter plugged in meanwhile
        emit menu->aboutToShow();
        QCOMPARE(captions()[2], QStringLiteral("Port 3  /dev/ttyFAKE2 (Fake UART)"));
    }

    void choosingPorts()
    {
        // Nothing is stored, so start-up opens port 1. Ports 1 to 3 exist.
        WindowRig rig(lunderel(), [](WindowRig &r) { r.port.existing = {1, 2, 3}; });
        QVERIFY(rig.startUp());
        QCOMPARE(rig.port.openPort, 1);

        // The port in use: closed, reopened and probed again.
        rig.window->link().reset(); // the probe no longer awaited
        // Choosing the port already in use opens it a second time and sends a second probe, which
        // gives two attempts on port 1 and two probe frames.
        rig.child<QAction>(QStringLiteral("CK_0"))->trigger();
        QCOMPARE(rig.port.openAttempts, (QList<int>{1, 1}));
        QCOMPARE(rig.port.written, (QList<QByteArray>{frames::portProbe(), frames::portProbe()}));
        QCOMPARE(rig.window->link().state().rxSettleTicks, 20);
        QCOMPARE(portChecks(rig), (QList<bool>{true, false, false, false}));

        rig.child<QAction>(QStringLiteral("CK_2"))->trigger();
        QCOMPARE(rig.port.openPort, 3);
        QCOMPARE(portChecks(rig), (QList<bool>{false, false, true, false}));

        // A port that does not exist: the message, no check mark at all, and a status line that
        // no longer says the line works.
        rig.port.deliver(bytes("5A00FFA5"));
        rig.ticks(25);
        QCOMPARE(rig.window->statusText(), QString::fromUtf8("系统连接成功"));
        // Port 4 does not exist. The box names port 4 and its device, the status line changes to
        // "no port open", and no probe is added to the three already written.
        rig.child<QAction>(QStringLiteral("CK_3"))->trigger();
        QCOMPARE(rig.desktop.messages.size(), 1);
        QVERIFY(rig.desktop.messages[0].text.startsWith(QString::fromUtf8("运行失败，串口 4不存在或被其他程序占用\n\n/dev/ttyFAKE3 ")));
        QCOMPARE(rig.window->statusText(), QString::fromUtf8("未打开串口"));
        QCOMPARE(portChecks(rig), (QList<bool>{false, false, false, false}));
        QVERIFY(!rig.port.isOpen());
        QCOMPARE(rig.port.written.size(), 3);
    }

    void connectionReplyShowsConnected()
    {
        WindowRig rig(lunderel());
        QVERIFY(rig.startUp());
        rig.port.deliver(bytes("5A00FFA5"));
        // Two ticks are enough for a delivered reply to reach the status line.
        rig.ticks(2);
        QCOMPARE(rig.window->statusText(), QString::fromUtf8("系统连接成功"));
    }

    void unansweredProbeShowsNotConnected()
    {
        WindowRig rig(quessa());
        QVERIFY(rig.startUp());
        // The probe's 20 settle ticks run out with no reply. Nothing is waiting, so the silence
        // shows as a status text and no box appears.
        rig.ticks(20);
        QCOMPARE(rig.window->statusText(), QStringLiteral("System Is Disconnected"));
        QVERIFY(rig.desktop.messages.isEmpty());
    }

    void unpluggedPortIsClosedAndUnchecked()
    {
        WindowRig rig(lunderel());
        QVERIFY(rig.startUp());
        // Unplugging closes the port, removes every check mark and shows the not-connected text.
        rig.port.unplug();
        QVERIFY(!portChecks(rig).contains(true));
        QCOMPARE(rig.window->statusText(), QString::fromUtf8("系统未连接，请检查连接线并确认设备处于正常开机状态"));
        // Picking the port again reopens it.
        rig.child<QAction>(QStringLiteral("CK_0"))->trigger();
        QCOMPARE(rig.port.openPort, 1);
        QCOMPARE(portChecks(rig).indexOf(true), 0);
    }

    // A port that brings 64 KB of what no stand sends is closed, with a box that says why.
    void floodedPortIsClosed()
    {
        WindowRig rig(quessa());
        QVERIFY(rig.startUp());
        // 70 deliveries of 1024 bytes give 70 KB, past the 64 KB limit. QTRY_COMPARE allows the
        // closing to happen on a later event-loop turn.
        for (int i = 0; i < 70; ++i) {
            rig.port.deliver(QByteArray(1024, '\x01'));
            rig.ticks(1);
        }
        QTRY_COMPARE(rig.port.openPort, 0);
        QVERIFY(!portChecks(rig).contains(true));
        QCOMPARE(rig.desktop.messageTexts().size(), 1);
        QVERIFY(rig.desktop.messageTexts()[0].startsWith(QLatin1String("The port brought more than 64 KB")));
        // The status line reads "No Port Open" after the further ticks.
        rig.ticks(30);
        QCOMPARE(rig.window->statusText(), QStringLiteral("No Port Open"));
    }

    void exitStoresThePortAndExpand_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("stored");
        // choosePort takes the zero-based index, and that index is what is stored. Index 3 is port
        // 4, which does not exist here, yet its index is still stored on exit.
        QTest::newRow("COM2") << 1 << "1";
        QTest::newRow("failed COM4 keeps its index") << 3 << "3";
    }
    void exitStoresThePortAndExpand()
    {
        QFETCH(int, chosen);
        QFETCH(QString, stored);
        WindowRig rig(brenvik(), [](WindowRig &r) { r.port.existing = {1, 2}; });
        QVERIFY(rig.startUp());
        rig.window->choosePort(chosen);
        rig.window->close();
        // The settings are re-read from a new store named after the edition. Its file lies under
        // the rig's config folder, at Brenvik/Brenvik.conf.
        const SettingsStore reread(QStringLiteral("Brenvik"));
        QCOMPARE(reread.read(QStringLiteral("Settings"), QStringLiteral("combo1.listindex"), QString()), stored);
        QCOMPARE(reread.read(QStringLiteral("Settings"), QStringLiteral("expand"), QString()), QStringLiteral("False"));
        QVERIFY(reread.fileName().startsWith(rig.config.path()));
        QVERIFY(reread.fileName().endsWith(QStringLiteral("Brenvik/Brenvik.conf")));
    }

    void serviceGesture_data()
    {
        QTest::addColumn<QList<int>>("clicks"); // modifiers of each mouse-down on Label2
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("countAfter");
        const int shift = Qt::ShiftModifier, plain = Qt::NoModifier;
        const int shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier, shiftAlt = Qt::ShiftModifier | Qt::AltModifier;
        // Five shift-only clicks in a row emit serviceWindowRequested and set the count back to 0.
        QTest::newRow("five shift-clicks") << QList<int>{shift, shift, shift, shift, shift} << 1 << 0;
        QTest::newRow("ten shift-clicks open twice") << QList<int>(10, shift) << 2 << 0;
        // Any click that is not shift-only resets the count. The plain row goes 4, then 0, then 4
        // more, ending at 4 with nothing opened; one more shift-click reaches 5 and opens.
        QTest::newRow("plain click resets") << QList<int>{shift, shift, shift, shift, plain, shift, shift, shift, shift}
                                            << 0 << 4;
        QTest::newRow("then a fifth") << QList<int>{shift, shift, shift, shift, plain, shift, shift, shift, shift, shift}
                                      << 1 << 0;
        // Shift with Ctrl also resets: 4, then 0, then 1. Shift with Alt after two clicks leaves
        // 0.
        QTest::newRow("shift+ctrl resets") << QList<int>{shift, shift, shift, shift, shiftCtrl, shift} << 0 << 1;
        QTest::newRow("shift+alt resets") << QList<int>{shift, shift, shiftAlt} << 0 << 0;
    }
    void serviceGesture()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, opened);
        QFETCH(int, countAfter);
        WindowRig rig(lunderel());
        // The start-up result is not checked here; the test only needs a shown window with the
        // Label2 zone.
        rig.startUp();
        QVERIFY(rig.show());
        QSignalSpy spy(rig.window, &MainWindow::serviceWindowRequested);
        auto *label2 = rig.child(QStringLiteral("Label2"));
        for (int m : clicks)
            QTest::mouseClick(rig.window->windowHandle(), Qt::LeftButton, Qt::KeyboardModifiers(m),
                              rig.windowPos(label2));
        QCOMPARE(spy.count(), opened);
        QCOMPARE(rig.window->serviceClickCount(), countAfter);
    }

    void gestureZoneIsOutOfReachInTheLargeLayout()
    {
        WindowRig rig(tolmari());
        rig.startUp();
        QVERIFY(rig.show());
        auto *label2 = rig.child(QStringLiteral("Label2"));
        // In the Tolmari layout Label2 is hidden. Shift-clicks at the point of Picture2 named here
        // neither emit the signal nor raise the count.
        QVERIFY(!label2->isVisibleTo(rig.window));
        QSignalSpy spy(rig.window, &MainWindow::serviceWindowRequested);
        // Where the compact picture would have it, the large picture has something else.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(rig.window->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                              rig.windowPos(rig.child(QStringLiteral("Picture2")), QPoint(174, 92)));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(rig.window->serviceClickCount(), 0);
    }

    void menusOfEachEdition_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QString>("portItem");
        QTest::newRow("Brenvik") << 0 << QStringList{QString::fromUtf8("串口选择")} << QString::fromUtf8("串口1");
        QTest::newRow("Tolmari") << 1 << QStringList{"Serial Port"} << "Port 1";
        QTest::newRow("Quessa") << 2 << QStringList{"Serial Port", "Setup", "Help"} << "Port 1";
        QTest::newRow("Lunderel") << 3
                                  << QStringList{QString::fromUtf8("串口选择"), QString::fromUtf8("设置"), QString::fromUtf8("帮助")}
                                  << QString::fromUtf8("串口1");
    }
    void menusOfEachEdition()
    {
        QFETCH(int, edition);
        QFETCH(QStringList, menus);
        QFETCH(QString, portItem);
        // editionByIndex maps 0 to 3 to Brenvik, Tolmari, Quessa and Lunderel, the same order as
        // the rows.
        WindowRig rig(editionByIndex(edition));
        QStringList titles;
        for (QAction *a : rig.window->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, menus);
        // The port's own caption first, then the device it opens.
        emit rig.child<QMenu>(QStringLiteral("C"))->aboutToShow();
        const QString item = rig.child<QAction>(QStringLiteral("CK_0"))->text();
        QVERIFY2(item.startsWith(portItem + QStringLiteral("  /dev/ttyFAKE0")), qPrintable(item));
        QCOMPARE(rig.window->windowTitle(), editionByIndex(edition).caption);
        // Editions with Setup and Help menus hide AA and AAB and show the other five actions. In
        // the other editions AB is not created at all, so child() returns null.
        if (menus.size() > 1) {
            QVERIFY(!rig.child<QAction>(QStringLiteral("AA"))->isVisible());
            QVERIFY(!rig.child<QAction>(QStringLiteral("AAB"))->isVisible());
            for (const char *visible : {"AAA", "AB", "AC", "BA", "BB"})
                QVERIFY(rig.child<QAction>(QLatin1String(visible))->isVisible());
        } else {
            QVERIFY(!rig.child<QAction>(QStringLiteral("AB")));
        }
    }

    void windowSizeAndBorder_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("sizable");
        QTest::newRow("Brenvik") << 0 << QSize(338, 621) << true;
        QTest::newRow("Tolmari") << 1 << QSize(338, 618) << false;
        QTest::newRow("Quessa") << 2 << QSize(346, 679) << false;
        QTest::newRow("Lunderel") << 3 << QSize(347, 680) << true;
    }
    void windowSizeAndBorder()
    {
        QFETCH(int, edition);
        QFETCH(QSize, client);
        QFETCH(bool, sizable);
        WindowRig rig(editionByIndex(edition));
        const int menuHeight = rig.window->menuBar()->sizeHint().height();
        // The window is the client size plus the menu bar's height. An edition that is not sizable
        // has equal minimum and maximum sizes, and no edition has a maximize button.
        QCOMPARE(rig.window->size(), client + QSize(0, menuHeight));
        QCOMPARE(rig.window->minimumSize() == rig.window->maximumSize(), !sizable);
        QVERIFY(!(rig.window->windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    // With its real timer: the tick sleeps while it has nothing to do and wakes for work, and the
    // frames keep their spacing in ticks.
    void timerSleepsWhileIdle()
    {
        // ModalRig runs the window with its real Timer1. The timer stops once the connection reply
        // has been handled and nothing else is pending.
        ModalRig rig(quessa());
        auto *timer = rig.window->findChild<QTimer *>(QStringLiteral("Timer1"));
        rig.port.deliver(bytes("5a00ffa5"));
        QTRY_VERIFY(!timer->isActive());
        QCOMPARE(rig.window->statusText(), QStringLiteral("Connected"));

        // The tick on which each frame left, counted from the wake-up.
        int ticks = 0;
        QList<int> sentOnTick;
        // This handler is connected after the window's own, so on each timeout it sees the frames
        // written during that same timeout. The first frame is recorded on timeout 0, and with
        // pacing 5 the second on timeout 6.
        QObject::connect(timer, &QTimer::timeout, rig.window, [&] {
            while (sentOnTick.size() < rig.port.written.size())
                sentOnTick << ticks;
            ++ticks;
        });
        rig.window->link().queueKeyCommand(0x07, 5, false);
        rig.window->link().queueKeyCommand(0x08, 0, false);
        // Queueing a command restarts the sleeping timer at once.
        QVERIFY(timer->isActive());
        QTRY_COMPARE(rig.port.written.size(), 2);
        QTRY_VERIFY(!timer->isActive());
        QCOMPARE(rig.port.written, (QList<QByteArray>{frames::keyCommand(0x07), frames::keyCommand(0x08)}));
        QCOMPARE(sentOnTick, (QList<int>{0, 6})); // the pacing of 5 ticks, kept across the wake-up

        // Bytes from the line wake it too.
        rig.port.deliver(bytes("5a0005a5"));
        QVERIFY(timer->isActive());
        QTRY_COMPARE(rig.window->statusText(), QStringLiteral("The Data Is Right"));
        QTRY_VERIFY(!timer->isActive());
    }

    // A code read that the stand answers ends the wait for it. An unanswered probe after that (the
    // port picked again) is a status text, not a box, and the timer goes back to sleep.
    void answeredCodeRequestLeavesNothingPending_data()
    {
        QTest::addColumn<bool>("read"); // else delete
        QTest::newRow("read") << true;
        QTest::newRow("delete") << false;
    }
    void answeredCodeRequestLeavesNothingPending()
    {
        QFETCH(bool, read);
        ModalRig rig(quessa());
        auto *timer = rig.window->findChild<QTimer *>(QStringLiteral("Timer1"));
        rig.port.deliver(bytes("5a00ffa5"));
        QTRY_VERIFY(!timer->isActive());

        // Slot 1 is read or deleted. The delivered code reply shows the success text, and no reply
        // stays pending afterwards.
        CodeSlots &codeSlots = rig.window->codeDesk().codeSlots();
        QCOMPARE(read ? codeSlots.requestRead(1) : codeSlots.requestDelete(1), SendOutcome::Sent);
        rig.port.deliver(codeReply(3, bytes("0a01ff"), 3, 0, 1));
        QTRY_COMPARE(rig.window->statusText(), QStringLiteral("Communication Success"));
        QTRY_VERIFY(!timer->isActive());
        QVERIFY(!rig.window->link().state().replyPending);

        // Choosing port 1 again sends a new probe, which wakes the timer. Its silence is a status
        // text only, because the code request is no longer waiting.
        rig.window->choosePort(0);
        QVERIFY(timer->isActive());
        QTRY_COMPARE(rig.window->statusText(), QStringLiteral("System Is Disconnected"));
        QVERIFY(rig.desktop.messages.isEmpty());
        QTRY_VERIFY(!timer->isActive());
    }

    // A request to a stand that stays silent wakes the sleeping timer, which reports the silence
    // when the request's wait runs out and then sleeps again: a code read waits by its settle
    // count, a serial number write by its pacing alone.
    void silentStandWakesTheTimerUntilItsWaitRunsOut_data()
    {
        QTest::addColumn<bool>("serialWrite");
        QTest::newRow("code read") << false;
        QTest::newRow("serial number write") << true;
    }
    void silentStandWakesTheTimerUntilItsWaitRunsOut()
    {
        QFETCH(bool, serialWrite);
        ModalRig rig(quessa());
        auto *timer = rig.window->findChild<QTimer *>(QStringLiteral("Timer1"));
        rig.port.deliver(bytes("5a00ffa5"));
        QTRY_VERIFY(!timer->isActive());
        // Either request waits for an answer. When the wait runs out, the silence shows as a
        // single box, and replyPending is cleared before the timer sleeps again.
        ServiceRequests service(rig.window->link());
        QCOMPARE(serialWrite ? service.writeSerial(5) : rig.window->codeDesk().codeSlots().requestRead(2),
                 SendOutcome::Sent);
        QVERIFY(timer->isActive());
        // The 4-second timeout allows for the longer of the two waits.
        QTRY_COMPARE_WITH_TIMEOUT(rig.desktop.messageTexts(), QStringList{QStringLiteral("System is Disconnected")}, 4000);
        QTRY_VERIFY(!timer->isActive());
        QVERIFY(!rig.window->link().state().replyPending);
    }

    // F1 opens the guide in the edition's language in every edition, also those without a help
    // menu; the help menu opens the same guide.
    void helpOpensTheGuideOfTheEditionsLanguage_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("guide");
        QTest::newRow("Brenvik") << 0 << "help/zh/index.html";
        QTest::newRow("Tolmari") << 1 << "help/en/index.html";
        QTest::newRow("Quessa") << 2 << "help/en/index.html";
        QTest::newRow("Lunderel") << 3 << "help/zh/index.html";
    }
    void helpOpensTheGuideOfTheEditionsLanguage()
    {
        QFETCH(int, edition);
        QFETCH(QString, guide);
        WindowRig rig(editionByIndex(edition));
        rig.startUp();
        QVERIFY(rig.show());
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window));
        // F1 asks to open the edition's guide under the program folder, and that file must exist.
        QTest::keyClick(rig.window, Qt::Key_F1);
        QCOMPARE(rig.desktop.openedDocuments, QStringList{QDir(rig.folder.path()).filePath(guide)});
        QVERIFY(QFile::exists(rig.desktop.openedDocuments[0]));

        // BA is the help menu's contents action. It opens the same path a second time, and it
        // exists only in editions whose setupAndHelpMenus is set.
        if (QAction *contents = rig.child<QAction>(QStringLiteral("BA"))) {
            contents->trigger();
            QCOMPARE(rig.desktop.openedDocuments.size(), 2);
            QCOMPARE(rig.desktop.openedDocuments[1], rig.desktop.openedDocuments[0]);
        } else {
            QVERIFY(!rig.edition.setupAndHelpMenus);
        }
    }

    // Without a program for the guide, F1 says so and where the guide is, in the edition's
    // language, instead of doing nothing.
    void helpWithoutAProgramSaysWhereTheGuideIs_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("start");
        QTest::newRow("Chinese") << 0 << QString::fromUtf8("本机没有能打开使用帮助的程序。");
        QTest::newRow("English") << 1 << "No program on this computer opens the guide.";
    }
    void helpWithoutAProgramSaysWhereTheGuideIs()
    {
        QFETCH(int, edition);
        QFETCH(QString, start);
        WindowRig rig(editionByIndex(edition));
        rig.startUp();
        // Opening documents is made to fail. The attempt is still recorded, followed by one box
        // with the app title that starts with the language's sentence and contains the guide's
        // native path.
        rig.desktop.documentsOpen = false;
        QVERIFY(rig.show());
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window));
        QTest::keyClick(rig.window, Qt::Key_F1);
        QCOMPARE(rig.desktop.openedDocuments.size(), 1);
        QCOMPARE(rig.desktop.messages.size(), 1);
        QCOMPARE(rig.desktop.messages[0].caption, rig.edition.appTitle);
        QVERIFY2(rig.desktop.messages[0].text.startsWith(start), qPrintable(rig.desktop.messages[0].text));
        QVERIFY2(rig.desktop.messages[0].text.contains(QDir::toNativeSeparators(rig.desktop.openedDocuments[0])),
                 qPrintable(rig.desktop.messages[0].text));
    }

    void about()
    {
        WindowRig rig(lunderel());
        rig.startUp();
        QString credit;
        // onModal runs while the dialog is open, so its title and label text can be read before it
        // closes.
        rig.desktop.onModal = [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("About"));
            credit = d->findChild<QLabel *>()->text();
        };
        // BB opens the About dialog Form6, whose label carries a non-empty credit text.
        rig.child<QAction>(QStringLiteral("BB"))->trigger();
        QCOMPARE(rig.desktop.openedDialogs, QStringList{QStringLiteral("Form6")});
        QVERIFY(!credit.isEmpty());
    }
};

// Needs a full QApplication, as these tests create and show widgets.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
