// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// Settings backup and the service window against the stand simulator, over the console's own port.
#include "core/exchanges/backuptransfer.h"
#include "simulator.h"
#include "windows/backupwindow.h"
#include "windows/servicewindow.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace stand;
using namespace stand::test;

namespace {

// Upper bound, in milliseconds, for one whole transfer to end; the 120-packet transfers below must
// finish inside it.
constexpr int kTransferTimeout = 60000;

// Finds a push button by object name among all descendants of w; findChild gives null when nothing
// matches, so a renamed button fails at the caller's click.
QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QLatin1String(name));
}

// Clicks a transfer button and waits until the transfer has ended, one way or another.
void runTransfer(LiveRig &rig, BackupWindow *w, const char *name)
{
    button(w, name)->click();
    // Idle is reached after success and after failure alike, so this returns either way and the
    // caller tells them apart by the status text.
    QTRY_VERIFY_WITH_TIMEOUT(rig.window->backup().state() == BackupTransfer::State::Idle, kTransferTimeout);
}

} // namespace

// Each slot builds its own simulator and rig, so no port or memory state carries from one test to
// the next.
class TestBackupIntegration : public QObject
{
    Q_OBJECT
private slots:
    // 120 packets down, to a file, another file up, the first file up again: the stand ends
    // with its own memory, byte for byte.
    void roundTripIsByteExact()
    {
        QTemporaryDir dir;
        const QString memory = dir.filePath(QStringLiteral("stand.bin"));
        // Two different memories of 120 packets: uploading other proves an upload rewrites the
        // stand, and uploading the saved file back proves the download kept every byte.
        const QByteArray original = randomMemory(120, 1), other = randomMemory(120, 2);
        QVERIFY(writeAll(memory, original));
        QVERIFY(writeAll(dir.filePath(QStringLiteral("other.bin")), other));
        // The simulator keeps its memory in this file, so the test reads what each upload left
        // straight from disk.
        Simulator sim({QStringLiteral("--memory"), memory});
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        LiveRig rig(device, quessa());
        QVERIFY(rig.window->startUp());
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QStringLiteral("Connected"), 5000);

        const QString saved = dir.filePath(QStringLiteral("room101.bin"));
        // File dialogs take these names in order: the save, the upload of other.bin, then the
        // saved file again, one name for each of the Command2, Command4 and Command4 clicks.
        rig.desktop.fileNames << saved << dir.filePath(QStringLiteral("other.bin")) << saved;
        // Triggering the action opens the backup window, and this callback drives it while it is
        // shown.
        rig.desktop.onModal = [&](QDialog *d) {
            auto *w = qobject_cast<BackupWindow *>(d);
            QVERIFY(w);
            runTransfer(rig, w, "Command1");
            QCOMPARE(w->statusText(), QStringLiteral("Download is End120/120"));
            button(w, "Command2")->click();
            // Save writes the downloaded bytes, so equality here proves the download was exact.
            QCOMPARE(readAll(saved), original);

            button(w, "Command4")->click();
            // Opening a file reports its length in packets before any upload: 120 for other.bin.
            QCOMPARE(w->statusText(), QStringLiteral("Lenth:120Packages"));
            runTransfer(rig, w, "Command3");
            QCOMPARE(w->statusText(), QStringLiteral("Upload Is End120/120"));
            // Retried, since the simulator's file may be written a moment after the window reports
            // the end.
            QTRY_COMPARE_WITH_TIMEOUT(readAll(memory), other, 5000);

            // The second open takes the third name, the saved file, putting the original memory
            // back.
            button(w, "Command4")->click();
            runTransfer(rig, w, "Command3");
            QCOMPARE(w->statusText(), QStringLiteral("Upload Is End120/120"));
        };
        rig.window->findChild<QAction *>(QStringLiteral("AC"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(readAll(memory), original, 5000);
        // No message box appeared during the whole round trip.
        QVERIFY(rig.desktop.messages.isEmpty());
    }

    // A download that the line breaks stops with its text and leaves nothing to save.
    void brokenDownload_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("probed"); // the main window's status once the probe is over
        QTest::addColumn<QString>("status");
        const QString connected = QStringLiteral("Connected"), silent = QStringLiteral("System Is Disconnected");
        // A bad sum shows as bad data, while a dropped reply or closed line shows as disconnected.
        QTest::newRow("wrong sum on packet 50") << QStringList{"--corrupt-packet", "50"} << connected << "Error Data";
        QTest::newRow("a reply dropped") << QStringList{"--drop-every", "30"} << connected << silent;
        QTest::newRow("line closed mid-transfer") << QStringList{"--close-after", "40"} << connected << silent;
        // The long gap also breaks the probe's reply, so the main window is already disconnected
        // before the download starts.
        QTest::newRow("reply split by a long gap") << QStringList{"--split-gap", "120"} << silent << "Error Data";
    }
    void brokenDownload()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, probed);
        QFETCH(QString, status);
        // With 120 packets to offer, each fault at 30, 40 or 50 lands in the middle of the
        // download.
        Simulator sim(args + QStringList{QStringLiteral("--packets"), QStringLiteral("120")});
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        LiveRig rig(device, quessa());
        QVERIFY(rig.window->startUp());
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), probed, 5000);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("broken.bin"));
        rig.desktop.fileNames << target;
        rig.desktop.onModal = [&](QDialog *d) {
            auto *w = qobject_cast<BackupWindow *>(d);
            QVERIFY(w);
            runTransfer(rig, w, "Command1");
            QCOMPARE(w->statusText(), status);
            QVERIFY(button(w, "Command1")->isEnabled()); // the user can try again
            // With no complete download and no file opened, these clicks only raise the two boxes
            // checked after the window closes.
            button(w, "Command2")->click();
            button(w, "Command3")->click();
        };
        rig.window->findChild<QAction *>(QStringLiteral("AC"))->trigger();
        QCOMPARE(rig.desktop.messageTexts(), (QStringList{"Must Download The Data Before Save File",
                                                          "Must Open The File Before Upload"}));
        // Neither the broken download nor the refused save created the target file.
        QVERIFY(!QFile::exists(target));
    }

    // An upload that loses an acknowledgement stops; the stand's memory file is not rewritten.
    void brokenUpload()
    {
        QTemporaryDir dir;
        const QString memory = dir.filePath(QStringLiteral("stand.bin"));
        const QByteArray original = randomMemory(40, 3);
        QVERIFY(writeAll(memory, original));
        QVERIFY(writeAll(dir.filePath(QStringLiteral("new.bin")), randomMemory(40, 4)));
        // Every 20th acknowledgement is dropped, so the 40-packet upload breaks partway.
        Simulator sim({QStringLiteral("--memory"), memory, QStringLiteral("--drop-every"), QStringLiteral("20")});
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        LiveRig rig(device, quessa());
        QVERIFY(rig.window->startUp());
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QStringLiteral("Connected"), 5000);
        rig.desktop.fileNames << dir.filePath(QStringLiteral("new.bin"));
        rig.desktop.onModal = [&](QDialog *d) {
            auto *w = qobject_cast<BackupWindow *>(d);
            // Opens new.bin, the only queued name, then uploads it.
            button(w, "Command4")->click();
            runTransfer(rig, w, "Command3");
            QCOMPARE(w->statusText(), QStringLiteral("System Is Disconnected"));
        };
        rig.window->findChild<QAction *>(QStringLiteral("AC"))->trigger();
        // After the broken upload the stand's memory file still holds the original bytes.
        QCOMPARE(readAll(memory), original);
    }

    void serviceWindowAgainstTheStand()
    {
        Simulator sim({});
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        // With lunderel() the texts compared here are the Chinese ones.
        LiveRig rig(device, lunderel());
        QVERIFY(rig.window->startUp());
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QString::fromUtf8("系统连接成功"), 5000);
        rig.desktop.onModal = [&](QDialog *d) {
            auto *w = qobject_cast<ServiceWindow *>(d);
            QVERIFY(w);
            auto *box = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
            // Writing 66051 reports success and leaves 66052 in the box; the read below brings
            // 66051 back.
            box->setText(QStringLiteral("66051"));
            button(w, "Command1")->click();
            QTRY_COMPARE_WITH_TIMEOUT(rig.desktop.messageTexts(), QStringList{QString::fromUtf8("写入成功")}, 5000);
            QCOMPARE(box->text(), QStringLiteral("66052"));
            // Waits until the link's transmit pacing has run down to zero before the next request.
            QTRY_VERIFY_WITH_TIMEOUT(rig.window->link().state().txPacingTicks == 0, 5000);
            button(w, "Command2")->click();
            QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("66051"), 5000);
            QTRY_VERIFY_WITH_TIMEOUT(rig.window->link().state().txPacingTicks == 0, 5000);
            button(w, "Command7")->click();
            // Command7's request shows in the simulator log as the bytes CA 00 07 AC going out.
            QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains(QStringLiteral("out CA 00 07 AC")), 5000);
        };
        // The service window opens from this signal rather than from a menu action.
        emit rig.window->serviceWindowRequested();
        // Only the single write-success box was shown during the whole visit to the window.
        QCOMPARE(rig.desktop.messageTexts(), QStringList{QString::fromUtf8("写入成功")});
    }
};

// QTEST_MAIN runs every private slot; the moc include supplies the Q_OBJECT code for a class
// defined in this .cpp.
QTEST_MAIN(TestBackupIntegration)
#include "tst_backup_integration.moc"
