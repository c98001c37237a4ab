// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The backup window through its buttons, over a fake port.
#include "../console/windowrig.h"

#include "core/exchanges/backuptransfer.h"
#include "windows/backupwindow.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <sys/stat.h>

using namespace stand;
using namespace stand::test;

namespace {

// Builds a 517-byte frame: a marker byte, the packet count n, the packet index p, 512 bytes each
// equal to p, a byte of (p * 512) & 0xFF, and the marker again. For p = 1 that byte is (1 * 512) &
// 0xFF = 0.
QByteArray packet(int n, int p)
{
    QByteArray d(512, char(p));
    return QByteArray(1, char(0xAA)) + char(n) + char(p) + d + char((p * 512) & 0xFF) + char(0xAA);
}

// Passes the rig, the menu action name "AC" and body to withMenuWindow. The tests below find the
// download forgotten after each call returns.
void withBackupWindow(StartedRig &rig, const std::function<void(BackupWindow *)> &body)
{
    withMenuWindow<BackupWindow>(rig, QStringLiteral("AC"), body);
}

// findChild gives nullptr when no QPushButton has that object name, and callers dereference the
// result straight away.
QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

class TestBackupWindow : public QObject
{
    Q_OBJECT
private slots:
    // Two editions, chosen by index 3 and 2. Captions run in the order window, Command1, Command3,
    // Command2, Command4, which is read, write, save, open. The Quessa row expects an empty status
    // line where Lunderel greets.
    void captionsAndRefusals_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QStringList>("captions"); // window, read, write, save, open
        QTest::addColumn<QString>("welcome");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("filter");
        QTest::newRow("Lunderel") << 3
                                  << QStringList{QString::fromUtf8("系统设置保存"), QString::fromUtf8("读取设置"),
                                                 QString::fromUtf8("写入设置"), QString::fromUtf8("保存文件"),
                                                 QString::fromUtf8("打开文件")}
                                  << QString::fromUtf8("欢迎使用")
                                  << QStringList{QString::fromUtf8("请先读取数据"), QString::fromUtf8("请先打开文件")}
                                  << QString::fromUtf8("中控设置(*.bin)|*.bin");
        QTest::newRow("Quessa") << 2 << QStringList{"Code Import/Export", "Download", "Upload", "Save File", "Open File"}
                                << QString()
                                << QStringList{"Must Download The Data Before Save File", "Must Open The File Before Upload"}
                                << "Code(*.bin)|*.bin";
    }
    // Save (Command2) is clicked before write (Command3), so the two refusal messages must arrive
    // in that order.
    void captionsAndRefusals()
    {
        QFETCH(int, edition);
        QFETCH(QStringList, captions);
        QFETCH(QString, welcome);
        QFETCH(QStringList, messages);
        QFETCH(QString, filter);
        StartedRig rig(editionByIndex(edition));
        QVERIFY(rig.child<QAction>(QStringLiteral("AC"))->isEnabled());
        withBackupWindow(rig, [&](BackupWindow *w) {
            QCOMPARE(w->objectName(), QStringLiteral("Form5"));
            QCOMPARE((QStringList{w->windowTitle(), button(w, "Command1")->text(), button(w, "Command3")->text(),
                                  button(w, "Command2")->text(), button(w, "Command4")->text()}),
                     captions);
            QCOMPARE(w->statusText(), welcome);
            QCOMPARE(w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value(), 0);
            button(w, "Command2")->click();
            button(w, "Command3")->click();
            QCOMPARE(rig.desktop.messageTexts(), messages);
            // An empty dialog list shows that both refusals happened before any file dialog was
            // asked for.
            QVERIFY(rig.desktop.fileDialogs.isEmpty()); // refused before any dialog
            button(w, "Command4")->click();
            // The fake desktop records each dialog as its kind, the title and the edition's
            // filter.
            QCOMPARE(rig.desktop.fileDialogs,
                     QStringList{QString::fromUtf8("open: 请设定保存/打开存路径: ") + filter});
        });
    }

    // Closing the window forgets the download, though the image still holds it.
    void reopeningForgetsTheDownload()
    {
        // The download is sent as two packets, so the window can be checked halfway through.
        StartedRig rig(lunderel());
        withBackupWindow(rig, [&](BackupWindow *w) {
            button(w, "Command1")->click();
            rig.port.deliver(packet(2, 1));
            // Two ticks let the window's timer take up the delivered frame.
            rig.ticks(2);
            // With 1 of 2 packets in, Save stays disabled.
            QVERIFY(!button(w, "Command2")->isEnabled());
            rig.port.deliver(packet(2, 2));
            rig.ticks(2);
            QCOMPARE(w->statusText(), QString::fromUtf8("读取文件结束2/2"));
            QCOMPARE(w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value(), 100);
            QVERIFY(button(w, "Command2")->isEnabled());
        });
        // Once the first window is gone, the backup is no longer attached to the main window.
        QVERIFY(!rig.window->backup().attached());
        withBackupWindow(rig, [&](BackupWindow *w) {
            button(w, "Command2")->click();
            QCOMPARE(rig.desktop.messageTexts(), QStringList{QString::fromUtf8("请先读取数据")});
            // The image still holds packet 1's payload, 512 bytes of 0x01, even though Save
            // refuses.
            QCOMPARE(rig.window->backup().imagePackets(1), QByteArray(512, '\x01'));
        });
    }

    // A name typed without an extension gets ".bin"; the status line says where the file went;
    // opening a file starts the progress bar afresh.
    void savingAndOpeningAsAUserDoes_data()
    {
        // The written column is the file expected on disk once the window has added any extension.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "room101" << "room101.bin";
        QTest::newRow("an extension of its own") << "room101.bak" << "room101.bak";
        // ".bin" is added because the dot sits in the folder, not in the last path component.
        QTest::newRow("a dot in a folder name only") << "v1.2/room101" << "v1.2/room101.bin";
    }
    void savingAndOpeningAsAUserDoes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        StartedRig rig(quessa());
        // The folder with a dot must exist, or the save into it would have nowhere to go.
        QDir(rig.folder.path()).mkpath(QStringLiteral("v1.2"));
        const QString target = rig.folder.path() + QLatin1Char('/') + written;
        // The fake dialogs answer in queue order: the typed name for Save, then the expected file
        // for Open.
        rig.desktop.fileNames << rig.folder.path() + QLatin1Char('/') + typed << target;
        withBackupWindow(rig, [&](BackupWindow *w) {
            auto *bar = w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
            button(w, "Command1")->click();
            rig.port.deliver(packet(1, 1));
            rig.ticks(2);
            QCOMPARE(bar->value(), 100);
            button(w, "Command2")->click();
            QVERIFY(QFile::exists(target));
            QCOMPARE(w->statusText(), QStringLiteral("Saved to ") + QDir::toNativeSeparators(target));
            button(w, "Command4")->click(); // open what was saved
            // The saved single-packet file reads back as one package, and the bar restarts at 0.
            QCOMPARE(w->statusText(), QStringLiteral("Lenth:1Packages"));
            QCOMPARE(bar->value(), 0);
            // The status text keeps clear of the window's edge.
            auto *panel = w->findChild<QLabel *>(QStringLiteral("Panel1"));
            // The label's contents must start at least 4 pixels in from the window's left edge.
            QVERIFY(panel->mapTo(w, panel->contentsRect().topLeft()).x() >= 4);
        });
    }

    // A FIFO where the backup is to be saved is never replaced by a regular file: nothing is
    // written, and a box says what the chosen name is.
    void savingOverAFifoLeavesIt()
    {
        StartedRig rig(quessa());
        const QString fifo = rig.folder.path() + QStringLiteral("/room101.bin");
        // mode 0600 is owner read/write only; a nonzero result means the FIFO could not be made
        // and the test stops.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        rig.desktop.fileNames << fifo;
        withBackupWindow(rig, [&](BackupWindow *w) {
            button(w, "Command1")->click();
            rig.port.deliver(packet(1, 1));
            rig.ticks(2);
            // An ordinary open of a FIFO for writing can block until a reader appears, so the test
            // also shows the window does not try it.
            button(w, "Command2")->click();
            QCOMPARE(w->statusText(), QStringLiteral("No File"));
        });
        // lstat is used because it describes the path itself without following a link, so a
        // replaced entry would no longer report S_ISFIFO.
        struct stat st{};
        QVERIFY2(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode), "the FIFO was replaced");
        // The message is checked after the window has closed, since the fake desktop keeps every
        // box shown during the rig's life.
        QCOMPARE(rig.desktop.messageTexts(),
                 QStringList{QStringLiteral("Not saved: %1 is a FIFO, not a file. A backup never takes its place.")
                                 .arg(QDir::toNativeSeparators(fifo))});
    }

    // Opening what is no file reads nothing from it, and a box names it and says what it is; a
    // file opened before stays the one an upload would write.
    void openingWhatIsNoFile_data()
    {
        // A data row cannot know the rig's temporary folder, so "fifo" is only a marker and is
        // replaced with a real path below.
        QTest::addColumn<QString>("name"); // "fifo": a FIFO made in the rig's folder
        QTest::addColumn<QString>("what");
        QTest::newRow("FIFO") << "fifo" << "is a FIFO, not a file";
        QTest::newRow("device") << "/dev/zero" << "is a device, not a file";
    }
    void openingWhatIsNoFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, what);
        StartedRig rig(quessa());
        const QString good = rig.folder.path() + QStringLiteral("/good.bin");
        QFile f(good);
        // One full 512-byte packet of 0x07 gives the "Lenth:1Packages" status when opened.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(512, '\x07')) == 512);
        f.close();
        // The device row keeps /dev/zero as it is given.
        if (name == QLatin1String("fifo")) {
            name = rig.folder.path() + QStringLiteral("/room101.bin");
            QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0600) == 0);
        }
        rig.desktop.fileNames << good << name;
        withBackupWindow(rig, [&](BackupWindow *w) {
            button(w, "Command4")->click();
            QCOMPARE(w->statusText(), QStringLiteral("Lenth:1Packages"));
            // The second Open gets the bad name from the queue.
            button(w, "Command4")->click();
            QCOMPARE(w->statusText(), QStringLiteral("No File"));
        });
        QCOMPARE(rig.desktop.messageTexts(),
                 QStringList{QStringLiteral("Not opened: %1 %2. Only an ordinary backup file can be opened.")
                                 .arg(QDir::toNativeSeparators(name), what)});
        // The image still holds good.bin's bytes, so the refused open left nothing half-read.
        QCOMPARE(rig.window->backup().imagePackets(1), QByteArray(512, '\x07'));
    }

    // A real modal loop with the 20 ms timer running: a download reaches the window, Save
    // writes it through the dialog's name, Escape closes the window.
    void downloadAndSaveInTheModalWindow()
    {
        ModalRig rig(quessa());
        MainWindow &window = *rig.window;
        const QString target = rig.folder.path() + QStringLiteral("/room101.bin");
        rig.desktop.fileNames << target;
        QString status;
        // The zero-delay timer is queued before trigger(), so it fires inside the modal loop that
        // trigger() starts.
        QTimer::singleShot(0, &window, [&] {
            auto *w = window.findChild<BackupWindow *>(QStringLiteral("Form5"));
            QVERIFY(w);
            // QTRY_* spins the event loop, so the window's 20 ms timer keeps running while the
            // test waits.
            QTRY_VERIFY(w->isVisible());
            button(w, "Command1")->click();
            rig.port.deliver(packet(1, 1));
            QTRY_COMPARE(w->statusText(), QStringLiteral("Download is End1/1"));
            button(w, "Command2")->click();
            // The status is copied out here because the window is closed before trigger() returns.
            status = w->statusText();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // trigger() blocks until Escape ends the modal loop.
        window.findChild<QAction *>(QStringLiteral("AC"))->trigger();
        QCOMPARE(status, QStringLiteral("Saved to ") + QDir::toNativeSeparators(target));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file holds exactly the downloaded payload, without the frame around it.
        QCOMPARE(f.readAll(), QByteArray(512, '\x01'));
        QVERIFY(!window.backup().attached());
    }
};

// QTEST_MAIN sets up an application object, which the widgets need before any slot runs.
QTEST_MAIN(TestBackupWindow)
#include "tst_backupwindow.moc"
