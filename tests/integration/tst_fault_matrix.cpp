// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// Every request family against every line fault of the simulator, as one table: the console
// shows the text its rules give, keeps running, and a later good exchange still works.
#include "core/exchanges/backuptransfer.h"
#include "simulator.h"
#include "windows/backupwindow.h"
#include "windows/codewindow.h"
#include "windows/servicewindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace stand;
using namespace stand::test;

namespace {

enum class Family { Key, SerialRead, CodeRead, CodeWrite, PowerRead, BackupRead, BackupWrite, Sensitivity };

const char *startByte(Family f)
{
    switch (f) {
    case Family::Key: return "A5";
    case Family::SerialRead: return "A6";
    case Family::CodeRead: return "A7";
    case Family::CodeWrite: return "A8";
    case Family::PowerRead: return "A9";
    case Family::BackupRead: return "AA";
    case Family::BackupWrite: return "AB";
    case Family::Sensitivity: return "AC";
    }
    return "";
}

QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QLatin1String(name));
}

struct Case
{
    LiveRig &rig;
    Simulator &sim;
    QString backupFile;
    QString backupStatus;

    // Runs the family's request in its window and waits for its outcome: until `until` holds,
    // or, without it, long enough for every late text to show.
    void run(Family f, const std::function<bool()> &until = {})
    {
        const auto settle = [&] {
            if (until)
                QTRY_VERIFY_WITH_TIMEOUT(until(), 5000);
            else
                settleFully();
        };
        rig.desktop.onModal = [&](QDialog *d) {
            switch (f) {
            case Family::SerialRead: button(d, "Command2")->click(); break;
            case Family::Sensitivity: button(d, "Command6")->click(); break;
            case Family::CodeRead: button(d, "Command3")->click(); break;
            case Family::CodeWrite: button(d, "Command1")->click(); break;
            case Family::PowerRead: button(d, "Command5")->click(); break;
            case Family::BackupRead: button(d, "Command1")->click(); break;
            case Family::BackupWrite:
                rig.desktop.fileNames << backupFile;
                button(d, "Command4")->click();
                button(d, "Command3")->click();
                break;
            case Family::Key: break;
            }
            settle();
            if (auto *b = qobject_cast<BackupWindow *>(d))
                backupStatus = b->statusText();
        };
        switch (f) {
        case Family::Key: {
            auto *zone = rig.window->findChild<QWidget *>(QStringLiteral("Label1_16")); // SIGNAL, code 07
            QTest::mouseClick(zone, Qt::LeftButton);
            settle();
            break;
        }
        case Family::SerialRead:
        case Family::Sensitivity: emit rig.window->serviceWindowRequested(); break;
        case Family::CodeRead:
        case Family::CodeWrite:
        case Family::PowerRead: rig.window->findChild<QAction *>(QStringLiteral("AAA"))->trigger(); break;
        case Family::BackupRead:
        case Family::BackupWrite: rig.window->findChild<QAction *>(QStringLiteral("AC"))->trigger(); break;
        }
        rig.desktop.onModal = {};
    }

    // Until every answer has come and been taken: the stand owes no reply (a split reply's
    // second half comes late), the link waits for nothing, and no transfer runs.
    void settleFully()
    {
        QTRY_VERIFY_WITH_TIMEOUT(sim.repliesOwed() == 0 && (rig.window->link().idle() || commandWaitsForAPort())
                                     && rig.window->backup().state() == BackupTransfer::State::Idle,
                                 30000);
        // A command waiting for a port has no end to wait for: nothing may show while it waits,
        // for longer than the longest wait of any request (50 ticks).
        if (commandWaitsForAPort())
            QTest::qWait(1400);
    }
    // A key command held back because the line closed; the tick decodes nothing until a port opens.
    bool commandWaitsForAPort() const { return !rig.port->isOpen() && rig.window->link().state().queued > 0; }
};

} // namespace

Q_DECLARE_METATYPE(Family)

namespace {
// The status line's text just before a row's request.
const QString kBefore = QStringLiteral("(before the request)");
}

class TestFaultMatrix : public QObject
{
    Q_OBJECT
private slots:
    void faults_data()
    {
        QTest::addColumn<Family>("family");
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("status"); // the backup window's for the backup families, else the main window's

        const QStringList silent{"--silent"}, badSum{"--bad-checksum"}, garbage{"--garbage", "3"},
            split{"--split-gap", "120"}, closed{"--close-after", "1"};
        const QString disconnected = QStringLiteral("System Is Disconnected"), ok = QStringLiteral("Communication Success");
        const QString noAnswer = QStringLiteral("System is Disconnected"), errorData = QStringLiteral("Error Data");
        auto row = [](Family f, const char *fault, QStringList args, QStringList messages, QString status) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(startByte(f)), QLatin1String(fault))))
                << f << args << messages << (status == QStringLiteral("unchanged") ? kBefore : status);
        };

        row(Family::Key, "no answer", silent, {}, disconnected);
        row(Family::Key, "wrong sum", badSum, {}, "The Data Is Right");
        row(Family::Key, "garbage", garbage, {}, "The Data Is Right");
        row(Family::Key, "split", split, {}, disconnected); // "5A 00" is malformed, "07 A5" is nothing
        row(Family::Key, "line closed", closed, {}, "unchanged"); // the command waits for a port

        row(Family::SerialRead, "no answer", silent, {}, "unchanged"); // the read waits for nothing
        row(Family::SerialRead, "wrong sum", badSum, {"Reading the sequence num fail"}, ok);
        row(Family::SerialRead, "garbage", garbage, {}, ok);
        row(Family::SerialRead, "split", split, {}, disconnected);
        row(Family::SerialRead, "line closed", closed, {QString::fromUtf8("数据错误")}, "unchanged");

        // A request that waits for its answer reports the silence in a box, not in the status line.
        row(Family::CodeRead, "no answer", silent, {noAnswer}, "unchanged");
        row(Family::CodeRead, "wrong sum", badSum, {"Reading projector codes fail"}, ok);
        row(Family::CodeRead, "garbage", garbage, {}, ok);
        // The first half is the awaited reply, cut: it ends the wait, so the second half, which
        // holds nothing decodable, is only a status text.
        row(Family::CodeRead, "split", split, {"Reading projector codes fail"}, disconnected);
        row(Family::CodeRead, "line closed", closed, {}, disconnected); // says so: nothing was sent

        row(Family::CodeWrite, "no answer", silent, {noAnswer}, "unchanged");
        row(Family::CodeWrite, "wrong sum", badSum, {"Writing projector code ON succeed"}, ok);
        row(Family::CodeWrite, "garbage", garbage, {"Writing projector code ON succeed"}, ok);
        row(Family::CodeWrite, "split", split, {"Writing projector codes fail"}, disconnected);
        row(Family::CodeWrite, "line closed", closed, {}, disconnected);

        row(Family::PowerRead, "no answer", silent, {noAnswer}, "unchanged");
        row(Family::PowerRead, "wrong sum", badSum, {}, ok);
        row(Family::PowerRead, "garbage", garbage, {}, ok);
        // The first 3 bytes look like a write's answer.
        row(Family::PowerRead, "split", split, {"Setting projector Power ON mode succeed"}, disconnected);
        row(Family::PowerRead, "line closed", closed, {}, "unchanged");

        row(Family::BackupRead, "no answer", silent, {}, disconnected);
        row(Family::BackupRead, "wrong sum", badSum, {}, errorData);
        row(Family::BackupRead, "garbage", garbage, {}, "Download is End20/20");
        row(Family::BackupRead, "split", split, {}, errorData);
        row(Family::BackupRead, "line closed", closed, {errorData}, QString());

        row(Family::BackupWrite, "no answer", silent, {}, disconnected);
        row(Family::BackupWrite, "wrong sum", badSum, {}, "Upload Is End2/2");
        row(Family::BackupWrite, "garbage", garbage, {}, "Upload Is End2/2");
        row(Family::BackupWrite, "split", split, {}, errorData);
        row(Family::BackupWrite, "line closed", closed, {errorData}, "Lenth:2Packages");

        row(Family::Sensitivity, "no answer", silent, {noAnswer}, "unchanged");
        row(Family::Sensitivity, "wrong sum", badSum, {}, "unchanged"); // no status text for this family
        row(Family::Sensitivity, "garbage", garbage, {}, "unchanged");
        row(Family::Sensitivity, "split", split, {}, disconnected);
        row(Family::Sensitivity, "line closed", closed, {QString::fromUtf8("数据错误")}, "unchanged");
    }
    void faults()
    {
        QFETCH(Family, family);
        QFETCH(QStringList, fault);
        QFETCH(QStringList, messages);
        QFETCH(QString, status);
        const QString start = QLatin1String(startByte(family));
        QStringList args = fault;
        if (args.first() == QStringLiteral("--silent"))
            args << start;
        else if (args.first() != QStringLiteral("--close-after"))
            args << QStringLiteral("--fault-families") << start;
        Simulator sim(args);
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        LiveRig rig(device, quessa());
        QTemporaryDir dir;
        Case c{rig, sim, dir.filePath(QStringLiteral("two.bin")), QString()};
        {
            QFile f(c.backupFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(1024, '\x42'));
        }
        QVERIFY(rig.window->startUp());
        // The probe's exchange ends first: answered, unanswered or with the line closing after it.
        const QString kind = fault.first();
        const bool closedLine = kind == QStringLiteral("--close-after");
        if (closedLine) {
            QTRY_VERIFY_WITH_TIMEOUT(!rig.port->isOpen(), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QStringLiteral("System Is Disconnected"), 5000);
        } else if (family == Family::Key && (kind == QStringLiteral("--silent") || kind == QStringLiteral("--split-gap")))
            QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QStringLiteral("System Is Disconnected"), 5000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QStringLiteral("Connected"), 5000);
        // A text of its own, so that a row's status is what its request left, not what was there;
        // set once the probe's exchange has quite ended (its wait runs on after a closed line).
        QTRY_VERIFY_WITH_TIMEOUT(rig.window->link().idle(), 5000);
        rig.window->showStatus(kBefore);

        c.run(family);
        const bool backup = family == Family::BackupRead || family == Family::BackupWrite;
        QCOMPARE(rig.desktop.messageTexts(), messages);
        QCOMPARE(backup ? c.backupStatus : rig.window->statusText(), status);
        // The request reached the stand, unless the line had closed before it.
        const QString request = QStringLiteral("in  ") + start + (family == Family::Key ? QStringLiteral(" 05") : QString());
        QCOMPARE(sim.log().contains(request), !closedLine);
        // Nothing broken in a backup may be saved or uploaded.
        if (family == Family::BackupRead)
            QCOMPARE(rig.window->backup().hasDownload(), status == QStringLiteral("Download is End20/20"));

        // A later exchange of another family still works; after a closed line, on a stand that
        // is there again once its port is picked again.
        Simulator again({});
        if (!rig.port->isOpen()) {
            rig.settings.write(QStringLiteral("Ports"), QStringLiteral("COM1"), again.device());
            rig.window->findChild<QAction *>(QStringLiteral("CK_0"))->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QStringLiteral("Connected"), 5000);
            // The key command that waited for a port goes out now, and is answered.
            if (family == Family::Key)
                QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QStringLiteral("The Data Is Right"), 5000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(rig.window->link().idle(), 5000);
        rig.desktop.messages.clear();
        rig.window->showStatus(QString());
        if (family == Family::Key)
            c.run(Family::CodeRead, [&] { return rig.window->statusText() == QStringLiteral("Communication Success"); });
        else
            c.run(Family::Key, [&] { return rig.window->statusText() == QStringLiteral("The Data Is Right"); });
        QVERIFY(rig.desktop.messages.isEmpty());
    }
};

QTEST_MAIN(TestFaultMatrix)
#include "tst_fault_matrix.moc"
