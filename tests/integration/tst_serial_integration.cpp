// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The console's own QSerialPort link against the stand simulator on a pseudo-terminal.
#include "core/link/frames.h"
#include "core/text/catalogue.h"
#include "fakes.h"
#include "hangingserver.h"
#include "platform/routedserialport.h"
#include "platform/settingsstore.h"
#include "ser2net.h"
#include "simulator.h"
#include "windows/codewindow.h"
#include "windows/kit/panelwidgets.h"
#include "windows/mainwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace stand;
using namespace stand::test;


class TestSerialIntegration : public QObject
{
    Q_OBJECT
private slots:
    // The console's port reaches the stand on a serial line or through a serial device server.
    void probeIsAnswered_data()
    {
        QTest::addColumn<QStringList>("transport");
        QTest::newRow("pseudo-terminal") << QStringList{};
        QTest::newRow("tcp") << QStringList{"--tcp", "0"};
    }
    void probeIsAnswered()
    {
        QFETCH(QStringList, transport);
        Simulator sim(transport);
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        LiveRig rig(device);
        QVERIFY(rig.window->startUp());
        QTRY_VERIFY_WITH_TIMEOUT(rig.port->isOpen(), 5000); // a device server answers a moment later
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QString::fromUtf8("系统连接成功"), 5000);
        QVERIFY(rig.desktop.messages.isEmpty());
    }

    // COM1 names a device server that never accepts: the window shows at once and the failure
    // is reported once the connect time-out has passed, unless another port was chosen meanwhile.
    void windowGoesOnWhileTheServerHangs_data()
    {
        QTest::addColumn<bool>("chooseCom2");
        QTest::newRow("COM1 left alone") << false;
        QTest::newRow("COM2 chosen meanwhile") << true;
    }
    void windowGoesOnWhileTheServerHangs()
    {
        QFETCH(bool, chooseCom2);
        HangingServer hanging;
        QVERIFY(hanging.listening());
        Simulator sim({});
        const QString com2 = sim.device();
        QVERIFY(!com2.isEmpty());
        LiveRig rig(hanging.device());
        rig.settings.write(QStringLiteral("Ports"), QStringLiteral("COM2"), com2);
        QVERIFY(rig.window->startUp());
        rig.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window));
        // Shown while the connection is still pending: start-up did not wait for its outcome.
        QVERIFY(!rig.port->isOpen());
        QVERIFY(rig.desktop.messages.isEmpty());
        auto ck = [&](int i) { return rig.window->findChild<QAction *>(QStringLiteral("CK_%1").arg(i)); };
        if (chooseCom2) {
            ck(1)->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QString::fromUtf8("系统连接成功"), 5000);
            QTest::qWait(RoutedSerialPort::kConnectMs + 500); // past COM1's time-out: nothing of it shows
            QVERIFY(rig.desktop.messages.isEmpty());
            QVERIFY(ck(1)->isChecked());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(rig.desktop.messages.size(), 1, 2 * RoutedSerialPort::kConnectMs);
            QVERIFY(rig.desktop.messages[0].text.startsWith(Catalogue(lunderel().language).portFailure(1)));
            QVERIFY2(rig.desktop.messages[0].text.contains(QString::fromUtf8("没有应答")), qPrintable(rig.desktop.messages[0].text));
            QVERIFY(!ck(1)->isChecked());
        }
        QVERIFY(!ck(0)->isChecked());
    }

    // The probe's answer as the simulator's line switches shape it.
    void probeThroughLineFaults_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("status");
        const QString connected = QString::fromUtf8("系统连接成功");
        QTest::newRow("paced like 9600 baud") << QStringList{"--baud", "9600"} << connected;
        QTest::newRow("junk before the reply") << QStringList{"--garbage", "3"} << connected;
        // A gap of more than two ticks splits the reply: its second half begins with no reply byte.
        QTest::newRow("reply split by a long gap")
            << QStringList{"--split-gap", "120"} << QString::fromUtf8("系统未连接，请检查连接线并确认设备处于正常开机状态");
        QTest::newRow("first request dropped") << QStringList{"--drop-every", "1"}
                                               << QString::fromUtf8("系统未连接，请检查连接线并确认设备处于正常开机状态");
    }
    void probeThroughLineFaults()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, status);
        Simulator sim(args);
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        LiveRig rig(device);
        QVERIFY(rig.window->startUp());
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), status, 5000);
    }

    void silentStandShowsNotConnected()
    {
        Simulator sim({QStringLiteral("--silent"), QStringLiteral("A5")});
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        LiveRig rig(device, quessa());
        QVERIFY(rig.window->startUp());
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QStringLiteral("System Is Disconnected"), 5000);
    }

    void unplugLeavesTheConsoleRunning_data() { probeIsAnswered_data(); }
    void unplugLeavesTheConsoleRunning()
    {
        QFETCH(QStringList, transport);
        Simulator sim(transport + QStringList{QStringLiteral("--close-after"), QStringLiteral("2")});
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        LiveRig rig(device);
        QVERIFY(rig.window->startUp());
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QString::fromUtf8("系统连接成功"), 5000);
        rig.window->link().queueKeyCommand(0x05, 0, false); // the second request: the line closes after it
        QTRY_VERIFY_WITH_TIMEOUT(!rig.port->isOpen(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(),
                                  QString::fromUtf8("系统未连接，请检查连接线并确认设备处于正常开机状态"), 5000);
        auto *ck = rig.window->findChild<QAction *>(QStringLiteral("CK_0"));
        QVERIFY(!ck->isChecked());
        // Commands wait for a port again; the window and the tick go on, and the command leaves
        // once the port is picked again.
        rig.window->link().queueKeyCommand(0x06, 0, false);
        QTest::qWait(100); // ticks run meanwhile; the command stays queued
        QCOMPARE(rig.window->link().state().queued, 1);
        Simulator again(transport);
        rig.settings.write(QStringLiteral("Ports"), QStringLiteral("COM1"), again.device());
        ck->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->link().state().queued, 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(again.log().contains(QStringLiteral("in  A5 05 06 5A")), 5000);
    }

    // The room's device server is restarted (ser2net, a server rebooting): the status line says
    // the console is reconnecting, and the stand is connected again once the server is back,
    // with no box and no port chosen again.
    void deviceServerThatRestarts()
    {
        QVERIFY2(Ser2net::present(), "no ser2net: scripts/setup-deps.sh unpacks it into .deps");
        Simulator sim({});
        Ser2net server(sim.device());
        QVERIFY(server.start());
        LiveRig rig(server.address());
        rig.port->setReconnectWindow(120'000);
        QVERIFY(rig.window->startUp());
        const QString connected = QString::fromUtf8("系统连接成功");
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), connected, 5000);

        server.stop();
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QString::fromUtf8("正在重新连接 %1…").arg(server.address()), 5000);
        QTest::qWait(2000); // refused meanwhile: past the connect time, the line is not given up
        QVERIFY(server.start());
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), connected, 10000);
        QVERIFY(rig.desktop.messages.isEmpty());
        QVERIFY(rig.window->findChild<QAction *>(QStringLiteral("CK_0"))->isChecked());
        rig.window->link().queueKeyCommand(0x06, 0, false);
        QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains(QStringLiteral("in  A5 05 06 5A")), 5000);
    }

    // The room's server already has a client: the port fails to open with the server's words,
    // once, and the window does not knock again.
    void busyDeviceServerFailsTheOpen()
    {
        QVERIFY2(Ser2net::present(), "no ser2net: scripts/setup-deps.sh unpacks it into .deps");
        Simulator sim({});
        Ser2net server(sim.device());
        QVERIFY(server.start());
        QTcpSocket other;
        other.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(other.waitForConnected(2000));
        QTRY_VERIFY_WITH_TIMEOUT(server.turnsAway(), 5000);
        LiveRig rig(server.address(), quessa());
        QVERIFY(rig.window->startUp());
        QTRY_COMPARE_WITH_TIMEOUT(rig.desktop.messages.size(), 1, 5000);
        const QString text = rig.desktop.messages[0].text;
        QVERIFY2(text.contains(QLatin1String("closed the connection before the stand answered, saying \"Port already in use\"")), qPrintable(text));
        QCOMPARE(rig.window->statusText(), QStringLiteral("No Port Open"));
        QVERIFY(!rig.port->isOpen());
        QVERIFY(!rig.window->findChild<QAction *>(QStringLiteral("CK_0"))->isChecked());
        QTest::qWait(1000); // no second knock, no second box
        QCOMPARE(rig.desktop.messages.size(), 1);
        QCOMPARE(rig.window->statusText(), QStringLiteral("No Port Open"));
    }

    void keyPressReachesTheStandAndItsReplySwitchesALamp()
    {
        Simulator sim({});
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        LiveRig rig(device);
        QVERIFY(rig.window->startUp());
        rig.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window));
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QString::fromUtf8("系统连接成功"), 5000);

        // SIGNAL sends 07 in the shipped code.txt; the stand echoes it and 07 lights Shape1(2).
        auto *zone = rig.window->findChild<QWidget *>(QStringLiteral("Label1_16"));
        auto *lamp = rig.window->findChild<Lamp *>(QStringLiteral("Shape1_2"));
        QVERIFY(!lamp->isLit());
        QTest::mouseClick(rig.window->windowHandle(), Qt::LeftButton, {},
                          zone->mapTo(rig.window, zone->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(lamp->isLit(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains(QStringLiteral("in  A5 05 07 5A")), 5000);
        QCOMPARE(rig.window->statusText(), QString::fromUtf8("通信成功"));
    }

    void audioWindowAgainstTheStand()
    {
        Simulator sim({});
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        LiveRig rig(device, quessa());
        QVERIFY(rig.window->startUp());
        rig.desktop.onModal = [&](QDialog *d) {
            auto *volumeUp = d->findChild<QPushButton *>(QStringLiteral("Command1_3"));
            auto *save = d->findChild<QPushButton *>(QStringLiteral("Command1_11"));
            QTest::mouseClick(volumeUp, Qt::LeftButton);
            QTest::mouseClick(save, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains(QStringLiteral("in  A5 05 4B 5A")), 5000);
        };
        rig.window->findChild<QAction *>(QStringLiteral("AB"))->trigger();
        const QString log = sim.log();
        const auto volume = log.indexOf(QStringLiteral("in  A5 05 43 5A")), save = log.indexOf(QStringLiteral("in  A5 05 4B 5A"));
        QVERIFY(volume >= 0);
        QVERIFY(volume < save);
    }

    // A code written to a slot comes back the same, in both forms; a delete empties it; the
    // power settings go in and come back; infrared learning brings its prompt.
    // A real projector from the shipped library: its power-on code goes into the stand's ON slot
    // at its rate and comes back byte for byte.
    void libraryModelReachesTheStand_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("open"); // the model's power-on code, as its library file holds it
        QTest::newRow("ASCII protocol") << "Epson" << "EMP-53" << "50 57 52 20 4F 4E 0D";
        QTest::newRow("binary protocol") << "NEC" << "LT75Z" << "02 00 00 00 00 02";
        QTest::newRow("13 bytes at 19200") << "Hitachi" << "CP-X253" << "BE EF 03 06 00 BA D2 01 00 00 60 01 00";
        QTest::newRow("115200") << "BenQ" << "SP920" << "0D 2A 70 6F 77 3D 6F 6E 23 0D";
    }
    void libraryModelReachesTheStand()
    {
        QFETCH(QString, brand);
        QFETCH(QString, model);
        QFETCH(QString, open);
        Simulator sim({});
        LiveRig rig(sim.device(), quessa());
        QVERIFY(rig.window->startUp());
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QStringLiteral("Connected"), 5000);
        bool ran = false;
        rig.desktop.onModal = [&](QDialog *d) {
            auto *w = qobject_cast<CodeWindow *>(d);
            QVERIFY(w);
            auto button = [w](const char *name) { return w->findChild<QAbstractButton *>(QLatin1String(name)); };
            auto *brands = w->findChild<QComboBox *>(QStringLiteral("Combo3"));
            auto *models = w->findChild<QComboBox *>(QStringLiteral("Combo4"));
            auto *text1 = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
            QVERIFY(brands->findText(QStringLiteral("Epson")) >= 0 && brands->findText(QStringLiteral("NEC")) >= 0);
            button("Option2")->click();
            brands->setCurrentIndex(brands->findText(brand));
            models->setCurrentIndex(models->findText(model));
            QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("Label14_0")), Qt::LeftButton);
            QCOMPARE(text1->text(), open);
            const int baud = w->baudIndex();
            button("Command1")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!rig.window->link().state().replyPending, 5000);
            QCOMPARE(rig.desktop.messageTexts().last(), QStringLiteral("Writing projector code ON succeed"));

            button("Option1")->click();
            text1->clear();
            w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(baud == 0 ? 1 : 0);
            button("Command3")->click();
            QTRY_COMPARE_WITH_TIMEOUT(text1->text(), open, 5000);
            QCOMPARE(w->baudIndex(), baud);
            ran = true;
        };
        rig.window->findChild<QAction *>(QStringLiteral("AAA"))->trigger();
        QVERIFY(ran);
    }

    void codeWindowAgainstTheStand()
    {
        Simulator sim({});
        const QString device = sim.device();
        QVERIFY(!device.isEmpty());
        LiveRig rig(device, quessa());
        QVERIFY(rig.window->startUp());
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->statusText(), QStringLiteral("Connected"), 5000);
        QStringList shown;
        rig.desktop.onModal = [&](QDialog *d) {
            auto *w = qobject_cast<CodeWindow *>(d);
            QVERIFY(w);
            auto *text1 = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
            auto button = [w](const char *name) { return w->findChild<QAbstractButton *>(QLatin1String(name)); };
            auto waitForAnswer = [&] {
                QTRY_VERIFY_WITH_TIMEOUT(!rig.window->link().state().replyPending, 5000);
            };
            button("Option1")->click();
            w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(5);
            QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("Label14_2")), Qt::LeftButton);
            text1->setText(QStringLiteral("7E 30 30 21 0D"));
            button("Command1")->click();
            waitForAnswer();
            QCOMPARE(rig.desktop.messageTexts().last(), QStringLiteral("Writing projector code FUN1 succeed"));

            w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(0);
            button("Command3")->click();
            QTRY_COMPARE_WITH_TIMEOUT(text1->text(), QStringLiteral("7E 30 30 21 0D"), 5000);
            QCOMPARE(w->baudIndex(), 5);
            button("Option4")->click();
            button("Command3")->click();
            QTRY_COMPARE_WITH_TIMEOUT(text1->text(), QStringLiteral("~00!\r"), 5000);
            shown << text1->text();

            button("Command2")->click();
            QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains(QStringLiteral("in  A7 02 00 7A")), 5000);
            waitForAnswer();
            // The stand holds nothing there now: a read brings nothing back.
            text1->setText(QStringLiteral("stale"));
            button("Command3")->click();
            waitForAnswer();
            QTRY_COMPARE_WITH_TIMEOUT(text1->text(), QString(), 5000);
            QVERIFY(sim.log().contains(QStringLiteral("in  A7 02 01 7A")));

            w->findChild<QComboBox *>(QStringLiteral("Combo7"))->setCurrentIndex(6);
            button("Command6")->click();
            waitForAnswer();
            QCOMPARE(rig.desktop.messageTexts().last(), QStringLiteral("Setting projector Power ON mode succeed"));
            w->findChild<QComboBox *>(QStringLiteral("Combo7"))->setCurrentIndex(0);
            button("Command5")->click();
            QTRY_COMPARE_WITH_TIMEOUT(w->findChild<QComboBox *>(QStringLiteral("Combo7"))->currentText(),
                                      QStringLiteral("7"), 5000);

            button("Option7")->click(); // the read chose RS-232, which disables learning
            button("Command7")->click();
            QTRY_VERIFY_WITH_TIMEOUT(rig.desktop.messageTexts().last().startsWith(QStringLiteral("Please begin")), 5000);
        };
        rig.window->findChild<QAction *>(QStringLiteral("AAA"))->trigger();
        QCOMPARE(shown, QStringList{QStringLiteral("~00!\r")});
        QVERIFY(rig.desktop.messageTexts().filter(QStringLiteral("Disconnected")).isEmpty());
    }
};

QTEST_MAIN(TestSerialIntegration)
#include "tst_serial_integration.moc"
