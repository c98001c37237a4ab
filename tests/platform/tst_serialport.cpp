// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "fakes.h"
#include "hangingserver.h"
#include "platform/linkdriver.h"
#include "platform/portdiscovery.h"
#include "platform/routedserialport.h"
#include "platform/settingsstore.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace stand;
using namespace stand::test;

namespace {
// "usb:/dev/serial/by-id/x, /dev/ttyS0": the ports present, USB adapters marked
QList<PresentPort> portsOf(const QString &list)
{
    // Returns an empty list for an empty string, because empty items are skipped in the split.
    QList<PresentPort> ports;
    for (QString item : list.split(u',', Qt::SkipEmptyParts)) {
        item = item.trimmed();
        PresentPort p;
        // A "usb:" prefix marks an adapter and is stripped, leaving device and systemName equal.
        // For example, "usb:/dev/ttyUSB0" gives device "/dev/ttyUSB0" with usb true.
        p.usb = item.startsWith(QLatin1String("usb:"));
        p.device = p.systemName = p.usb ? item.mid(4) : item;
        ports << p;
    }
    return ports;
}
// Keeps only the device names, the form every ordering check compares against.
QStringList devicesOf(const QList<PresentPort> &ports)
{
    QStringList out;
    for (const PresentPort &p : ports)
        out << p.device;
    return out;
}

// Ticks as standctl does, draining the port at each tick when it is polled.
struct Ticks
{
    // When polled, the driver's ticks drain the port, so received is emitted only at a tick.
    // Otherwise the port reads by itself and the ticks do nothing to it.
    explicit Ticks(RoutedSerialPort &port, bool polled)
    {
        if (polled)
            driver.drainAtTicks(port);
        // An empty drive callback: here only the draining at each tick matters.
        driver.drive([] {});
        driver.start();
    }
    // Lives as long as the Ticks object, which each test keeps until its end.
    LinkDriver driver;
};
} // namespace

// Covers how RoutedSerialPort and its helpers map COM numbers to devices, order ports and use
// stable adapter names. It also covers how they open, reconnect and lose plain TCP and RFC 2217
// device servers and pseudo-terminals.
class TestSerialPort : public QObject
{
    Q_OBJECT
private slots:
    void devicesOfThePorts_data()
    {
        QTest::addColumn<QString>("present"); // in the order found
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("scanned"); // the ports present were asked for
        // The adapter is listed last, yet it becomes COM1 because adapters are ordered first. COM2
        // is then /dev/ttyS0 and COM3 is /dev/ttyS1.
        const QString pc = QStringLiteral("/dev/ttyS0, /dev/ttyS1, usb:/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
        QTest::newRow("COM1 is the USB adapter") << pc << 1 << QString() << "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0" << true;
        QTest::newRow("COM2 the first built-in port") << pc << 2 << QString() << "/dev/ttyS0" << true;
        // Three ports are present, so COM4 has none and maps to an empty device.
        QTest::newRow("COM4 beyond the ports present") << pc << 4 << QString() << "" << true;
        QTest::newRow("no port present") << QString() << 1 << QString() << "" << true;
        // A device stored under Ports/COMn is used as it stands, and the scan lambda is never
        // called.
        QTest::newRow("a stored device wins") << pc << 1 << "/dev/ttyUSB3" << "/dev/ttyUSB3" << false;
        QTest::newRow("COM3 on a device server") << pc << 3 << "tcp://room102-serial:4001" << "tcp://room102-serial:4001" << false;
    }
    void devicesOfThePorts()
    {
        QFETCH(QString, present);
        QFETCH(int, port);
        QFETCH(QString, stored);
        QFETCH(QString, device);
        QFETCH(bool, scanned);
        TemporaryConfigHome home;
        SettingsStore store(QStringLiteral("Quessa"));
        if (!stored.isEmpty())
            store.write(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port), stored);
        int scans = 0;
        // The lambda counts its calls, so the test sees whether deviceForPort scanned: once when
        // nothing is stored, never otherwise.
        QCOMPARE(deviceForPort(store, port,
                               [&] {
                                   ++scans;
                                   return stand::portOrder(portsOf(present));
                               }),
                 device);
        // A scan made twice would give 2 and fail the row just as a missing scan would.
        QCOMPARE(scans, scanned ? 1 : 0);
    }

    // Ports 1 to n come from the adapters' stable names when there are n of them; only then is
    // the system not scanned.
    void leadingPortsScanOnlyWhenNeeded_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<bool>("scanned");
        // Two adapters have stable names. Counts 1 and 2 are answered from the by-id folder alone,
        // but count 3 needs /dev/ttyS0, which only the scan finds.
        QTest::newRow("one of two adapters") << 1 << QStringList{"usb-A"} << false;
        QTest::newRow("both adapters") << 2 << QStringList{"usb-A", "usb-B"} << false;
        QTest::newRow("past the adapters") << 3 << QStringList{"usb-A", "usb-B", "/dev/ttyS0"} << true;
    }
    void leadingPortsScanOnlyWhenNeeded()
    {
        QFETCH(int, count);
        QFETCH(QStringList, ports);
        QFETCH(bool, scanned);
        QTemporaryDir dir;
        const QString byId = dir.filePath(QStringLiteral("by-id"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("by-id")));
        // Empty regular files named ttyUSB0 and ttyUSB1 give the links below real targets.
        for (const char *tty : {"ttyUSB0", "ttyUSB1"}) {
            QFile f(dir.filePath(QLatin1String(tty)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Listed against the order: B's adapter is ttyUSB0. A second name for one adapter
        // counts once, and a link to nothing not at all.
        QVERIFY(QFile::link(QStringLiteral("../ttyUSB0"), byId + QStringLiteral("/usb-B")));
        // A second name for the same adapter (usb-C, pointing at ttyUSB1 again) must count once. A
        // link to the missing ttyUSB9 (usb-0) must not count, though its name sorts first.
        QVERIFY(QFile::link(QStringLiteral("../ttyUSB1"), byId + QStringLiteral("/usb-A")));
        QVERIFY(QFile::link(QStringLiteral("../ttyUSB1"), byId + QStringLiteral("/usb-C")));
        QVERIFY(QFile::link(QStringLiteral("../ttyUSB9"), byId + QStringLiteral("/usb-0")));
        int scans = 0;
        // The scan gives a built-in port and both adapters, renamed to their stable names through
        // withStableNames and then ordered.
        const QList<PresentPort> found = leadingPorts(count, byId, [&] {
            ++scans;
            return stand::portOrder(withStableNames(
                portsOf(QStringLiteral("/dev/ttyS0, usb:%1, usb:%2")
                            .arg(dir.filePath(QStringLiteral("ttyUSB0")), dir.filePath(QStringLiteral("ttyUSB1")))),
                byId));
        });
        QStringList devices = devicesOf(found);
        // The folder prefix is stripped so that rows compare short names such as "usb-A".
        for (QString &d : devices)
            d.remove(byId + QLatin1Char('/'));
        QCOMPARE(scans, scanned ? 1 : 0);
        // The expected order is A, then B, although B's adapter is ttyUSB0: adapters are ordered
        // by stable name, not by system name.
        QCOMPARE(devices, ports);
    }

    // The same adapters give the same ports whatever order the system lists them in.
    void portOrder_data()
    {
        QTest::addColumn<QString>("found");
        QTest::addColumn<QStringList>("ordered");
        QTest::newRow("USB adapters first, by stable name")
            << "/dev/ttyS0, usb:/dev/serial/by-id/usb-Prolific_B, usb:/dev/serial/by-id/usb-FTDI_A"
            << QStringList{"/dev/serial/by-id/usb-FTDI_A", "/dev/serial/by-id/usb-Prolific_B", "/dev/ttyS0"};
        // Ordered by number: ttyS10 comes after ttyS2, not before it as plain string order would
        // put it.
        QTest::newRow("built-in ports by number") << "/dev/ttyS10, /dev/ttyS2, /dev/ttyS1"
                                                  << QStringList{"/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS10"};
        // Expected ttyACM0, ttyUSB9, ttyUSB10: ttyUSB10 after ttyUSB9, unlike plain string order.
        QTest::newRow("adapters without a stable name by number") << "usb:/dev/ttyUSB10, usb:/dev/ttyACM0, usb:/dev/ttyUSB9"
                                                                  << QStringList{"/dev/ttyACM0", "/dev/ttyUSB9", "/dev/ttyUSB10"};
    }
    void portOrder()
    {
        QFETCH(QString, found);
        QFETCH(QStringList, ordered);
        QCOMPARE(devicesOf(stand::portOrder(portsOf(found))), ordered);
        QList<PresentPort> reversed = portsOf(found);
        // The reversed list must give the same result, so the order depends only on which ports
        // are present.
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(devicesOf(stand::portOrder(reversed)), ordered);
    }

    // An adapter is opened under the name that stays with it, where the system gives one.
    void stableNamesFromTheLinks()
    {
        QTemporaryDir dir;
        const QString byId = dir.filePath(QStringLiteral("by-id"));
        QVERIFY(QDir().mkpath(byId));
        const QString usb0 = dir.filePath(QStringLiteral("ttyUSB0")), usb1 = dir.filePath(QStringLiteral("ttyUSB1"));
        for (const QString &f : {usb0, usb1}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString stable = byId + QStringLiteral("/usb-FTDI_FT232R_A1-if00-port0");
        // Only ttyUSB1 has a link in by-id, so only it should be renamed.
        QVERIFY(QFile::link(QStringLiteral("../ttyUSB1"), stable));
        const QList<PresentPort> ports = withStableNames(portsOf(QStringLiteral("usb:%1, usb:%2").arg(usb0, usb1)), byId);
        // ttyUSB0 keeps its plain path, and ttyUSB1 is opened under the by-id name. The next line
        // checks that systemName still holds the path the system gave.
        QCOMPARE(devicesOf(ports), (QStringList{usb0, stable}));
        QCOMPARE(ports[1].systemName, usb1);
    }

    // A serial device answers before open() returns.
    void missingDeviceOrNumberDoesNotOpen()
    {
        TemporaryConfigHome home;
        SettingsStore store(QStringLiteral("Quessa"));
        store.write(QStringLiteral("Ports"), QStringLiteral("COM1"), QStringLiteral("/dev/no-such-serial-device"));
        RoutedSerialPort port(store);
        QSignalSpy opened(&port, &SerialPort::opened);
        QSignalSpy failed(&port, &SerialPort::openFailed);
        int expected = 0;
        // COM1 is stored with a path that does not exist, so it fails as Missing. Ports 0 and 5
        // have nothing stored and fail as NoDevice. Each failure must be emitted before open()
        // returns, since the count is checked right after each call.
        const std::pair<int, OpenFailure::Cause> cases[] = {
            {1, OpenFailure::Cause::Missing}, {0, OpenFailure::Cause::NoDevice}, {5, OpenFailure::Cause::NoDevice}};
        for (const auto &[n, cause] : cases) {
            port.open(n);
            QCOMPARE(failed.size(), ++expected);
            // Every failure carries a reason that is not empty.
            const auto failure = failed.last()[0].value<OpenFailure>();
            QCOMPARE(failure.cause, cause);
            QVERIFY(!failure.reason.isEmpty());
        }
        // The first failure names the stored path as its device.
        QCOMPARE(failed[0][0].value<OpenFailure>().device, QStringLiteral("/dev/no-such-serial-device"));
        QCOMPARE(opened.size(), 0);
        QVERIFY(!port.isOpen());
        // write() on a port that never opened returns false.
        QVERIFY(!port.write(QByteArray::fromHex("A500005A")));
    }

    void tcpAddresses_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("host"); // empty: malformed
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("telnet");
        QTest::newRow("name") << "tcp://room102-serial:4001" << "room102-serial" << 4001 << false;
        QTest::newRow("rfc2217") << "rfc2217://room102-serial:4001" << "room102-serial" << 4001 << true;
        QTest::newRow("rfc2217 in capitals") << "RFC2217://10.0.0.3:2217" << "10.0.0.3" << 2217 << true;
        // An rfc2217 address without a port is malformed too; its telnet column is then never
        // compared.
        QTest::newRow("rfc2217, no port") << "rfc2217://host" << "" << 0 << true;
        QTest::newRow("IPv4") << "tcp://10.0.0.3:23" << "10.0.0.3" << 23 << false;
        QTest::newRow("IPv6") << "tcp://[::1]:4001" << "::1" << 4001 << false;
        QTest::newRow("scheme in capitals") << "TCP://host:1" << "host" << 1 << false;
        QTest::newRow("trailing slash") << "tcp://host:4001/" << "host" << 4001 << false;
        QTest::newRow("no port") << "tcp://host" << "" << 0 << false;
        // The port must lie from 1 to 65535, so both 0 and 65536 make the address malformed.
        QTest::newRow("port 0") << "tcp://host:0" << "" << 0 << false;
        QTest::newRow("port too high") << "tcp://host:65536" << "" << 0 << false;
        QTest::newRow("no host") << "tcp://:4001" << "" << 0 << false;
        // Anything after host:port other than a lone trailing slash makes the address malformed,
        // as do user details before the host.
        QTest::newRow("path") << "tcp://host:4001/dev/ttyS0" << "" << 0 << false;
        QTest::newRow("user") << "tcp://user:pw@host:4001" << "" << 0 << false;
        QTest::newRow("query") << "tcp://host:4001?baud=9600" << "" << 0 << false;
    }
    void tcpAddresses()
    {
        QFETCH(QString, device);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, telnet);
        // Every row, malformed ones included, must count as a network device, so the scheme alone
        // decides that.
        QVERIFY(isNetworkDevice(device));
        const auto address = tcpAddressOf(device);
        // An empty expected host means tcpAddressOf gives no value. The fields are compared only
        // when it does give one.
        QCOMPARE(address.has_value(), !host.isEmpty());
        if (address) {
            QCOMPARE(address->host, host);
            QCOMPARE(int(address->port), port);
            QCOMPARE(address->telnet, telnet);
        }
    }

    // A device server that drops the connection is reconnected, as a failing serial device is
    // reopened; one that is gone is a lost line.
    void deviceServerDropsTheConnection_data()
    {
        QTest::addColumn<bool>("serverStays");
        QTest::addColumn<bool>("polled"); // read at the ticks only
        QTest::newRow("server still listening") << true << false;
        QTest::newRow("server gone") << false << false;
        QTest::newRow("server still listening, polled") << true << true;
        QTest::newRow("server gone, polled") << false << true;
    }
    void deviceServerDropsTheConnection()
    {
        QFETCH(bool, serverStays);
        QFETCH(bool, polled);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        RoutedSerialPort port;
        // Built before the spies and the open, so that in polled rows the driver already drains
        // the port when the first bytes arrive.
        Ticks ticks(port, polled);
        QSignalSpy lost(&port, &SerialPort::lost);
        QSignalSpy received(&port, &SerialPort::received);
        QSignalSpy opened(&port, &SerialPort::opened);
        port.openDevice(QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort()));
        // A connection reaching the server does not yet mean opened has been emitted, so the next
        // line waits for it.
        QVERIFY(server.waitForNewConnection(3000));
        QTRY_COMPARE(opened.size(), 1);
        QTcpSocket *peer = server.nextPendingConnection();
        QVERIFY(port.write(QByteArray::fromHex("a500005a")));
        QByteArray got;
        // readAll empties the socket on each try, so got collects bytes across the retries until
        // all four have come.
        QTRY_COMPARE((got += peer->readAll()), QByteArray::fromHex("a500005a"));
        peer->write(QByteArray::fromHex("5a00ffa5"));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received[0][0].toByteArray(), QByteArray::fromHex("5a00ffa5"));
        // Without a decoded reply, a dropped connection counts as the server turning it away (see
        // serverTurnsTheConnectionAway) and is not tried again.
        port.replyDecoded(); // as the link does: the stand is there

        // The listener is closed before the peer drops, so no reconnect can succeed and the port
        // must end in lost.
        if (!serverStays)
            server.close();
        peer->disconnectFromHost();
        if (serverStays) {
            // The port's reconnect shows up as a new pending connection on the server. Up to 10 s
            // is allowed for the pauses between tries.
            QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections() || server.waitForNewConnection(100), 10000);
            QTRY_VERIFY(port.isOpen());
            QCOMPARE(lost.size(), 0);
            // Still 1: a successful reconnect emits no second opened.
            QCOMPARE(opened.size(), 1); // the reconnect is the port's own business
            QTcpSocket *again = server.nextPendingConnection();
            QVERIFY(port.write(QByteArray::fromHex("a5050c5a")));
            got.clear();
            QTRY_COMPARE((got += again->readAll()), QByteArray::fromHex("a5050c5a"));
        } else {
            // With the listener gone, the reconnect tries end in exactly one lost signal.
            QTRY_COMPARE(lost.size(), 1);
            QVERIFY(!port.isOpen());
            QVERIFY(!port.write(QByteArray::fromHex("a500005a")));
        }
    }

    // A polled line leaves what arrives in the system until it is drained, so that the event
    // loop does not wake for it; the drain hands over all of it at once, and finds a server
    // that has closed.
    void polledLineTakesBytesWhenDrained()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        RoutedSerialPort port;
        // Set before openDevice, so the line is polled from the start.
        port.setPolled(true);
        QSignalSpy received(&port, &SerialPort::received);
        QSignalSpy opened(&port, &SerialPort::opened);
        QSignalSpy lost(&port, &SerialPort::lost);
        port.openDevice(QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort()));
        QVERIFY(server.waitForNewConnection(3000));
        QTRY_COMPARE(opened.size(), 1);
        // A non-null polledLine() shows that the TCP line has gone into polled mode.
        QVERIFY(port.polledLine());
        QTcpSocket *peer = server.nextPendingConnection();
        // Four one-byte writes, each flushed, are expected to arrive as a single received signal
        // when the port is drained.
        for (const char *piece : {"5a", "00", "ff", "a5"}) {
            peer->write(QByteArray::fromHex(piece));
            peer->flush();
        }
        QTest::qWait(100); // the event loop runs, and hears nothing of the line
        QCOMPARE(received.size(), 0);
        // The first drain hands over all four bytes at once.
        port.drain();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0][0].toByteArray(), QByteArray::fromHex("5a00ffa5"));
        // A second drain with nothing waiting emits nothing.
        port.drain();
        QCOMPARE(received.size(), 1);

        port.replyDecoded();
        // A window of 0 means no reconnect tries, so the dropped connection should turn straight
        // into lost.
        port.setReconnectWindow(0); // a server that is gone is lost at once
        server.close();
        peer->abort();
        QTest::qWait(100);
        // Nothing notices the closed server until a drain runs: after 100 ms of event loop, lost
        // is still 0.
        QCOMPARE(lost.size(), 0);
        port.drain();
        // QTRY lets lost arrive through the event loop after drain() has returned.
        QTRY_COMPARE(lost.size(), 1);
    }

    // A server that takes the connection and drops it before the stand has answered serves
    // another client: the open fails, with the server's words where it sent some, and is not
    // tried again.
    void serverTurnsTheConnectionAway_data()
    {
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<QString>("words");
        QTest::newRow("silent") << QByteArray() << QString();
        QTest::newRow("ser2net's words") << QByteArray("Port already in use\r\n") << "Port already in use";
        // A single byte is expected to fail the same way. Only replyDecoded() counts as the stand
        // answering, and this test never calls it.
        QTest::newRow("a byte, not a reply") << QByteArray::fromHex("a5") << QString();
        QTest::newRow("binary") << QByteArray::fromHex("0001ff7f") << QString();
    }
    void serverTurnsTheConnectionAway()
    {
        QFETCH(QByteArray, greeting);
        QFETCH(QString, words);
        QTcpServer server;
        int accepted = 0;
        // Every connection gets the greeting and is dropped at once; accepted counts how many
        // tries the port made.
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *peer = server.nextPendingConnection()) {
                ++accepted;
                peer->write(greeting);
                peer->flush();
                peer->disconnectFromHost();
            }
        });
        QVERIFY(server.listen(QHostAddress::LocalHost));
        RoutedSerialPort port;
        QSignalSpy failed(&port, &SerialPort::openFailed);
        QSignalSpy lost(&port, &SerialPort::lost);
        QSignalSpy received(&port, &SerialPort::received);
        const QString device = QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort());
        port.openDevice(device);
        // For the worded row, the expected reason has the server's line end removed. For the
        // binary row and the lone byte, no words are expected.
        QTRY_COMPARE(failed.size(), 1);
        const auto failure = failed[0][0].value<OpenFailure>();
        QCOMPARE(failure.cause, OpenFailure::Cause::ServerClosed);
        QCOMPARE(failure.device, device);
        QCOMPARE(failure.reason, words);
        QVERIFY(!port.isOpen());
        // A 300 ms wait shows that no second connection is tried.
        QTest::qWait(300); // no second try meanwhile
        QCOMPARE(accepted, 1);
        QCOMPARE(lost.size(), 0);
        QCOMPARE(failed.size(), 1);
        // The bytes went to the link as any others: it decides what they were.
        QCOMPARE(received.size(), greeting.isEmpty() ? 0 : 1);
    }

    // Once the stand has answered, a connection that drops is made again with growing pauses,
    // also when the server takes each new one and drops it: a few tries in the window, not a
    // storm, then the line is lost. A reply on the new connection ends the outage.
    void reconnectsBackOff_data()
    {
        QTest::addColumn<bool>("accepts");
        QTest::newRow("server gone") << false;
        QTest::newRow("server drops every new connection") << true;
    }
    void reconnectsBackOff()
    {
        QFETCH(bool, accepts);
        QTcpServer server;
        int accepted = 0;
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *peer = server.nextPendingConnection()) {
                // The first connection is kept, so the port opens. Every later one receives "x"
                // and is dropped, which is no reply, so the outage goes on.
                if (++accepted == 1)
                    continue;
                peer->write("x");
                peer->flush();
                peer->disconnectFromHost();
            }
        });
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const quint16 tcpPort = server.serverPort();
        RoutedSerialPort port;
        // A 1500 ms window, against which the elapsed-time bounds below are set.
        port.setReconnectWindow(1500);
        QSignalSpy opened(&port, &SerialPort::opened);
        QSignalSpy failed(&port, &SerialPort::openFailed);
        QSignalSpy reconnecting(&port, &SerialPort::reconnecting);
        QSignalSpy lost(&port, &SerialPort::lost);
        port.openDevice(QStringLiteral("tcp://127.0.0.1:%1").arg(tcpPort));
        QTRY_COMPARE(accepted, 1);
        QTRY_COMPARE(opened.size(), 1);
        // The reply is what makes the later drops reconnects rather than a failed open.
        port.replyDecoded();
        QElapsedTimer down;
        down.start();
        // Closing the listener in the "server gone" row makes every reconnect fail outright.
        if (!accepts)
            server.close();
        // The server parents the sockets it hands out, so this finds the connection kept from the
        // first try.
        const auto peers = server.findChildren<QTcpSocket *>();
        for (QTcpSocket *peer : peers)
            peer->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 5000);
        // Bounds set against the 1500 ms window: not under 600 ms, and not past 3 s.
        QVERIFY2(down.elapsed() >= 600, "gave up before its window");
        QVERIFY2(down.elapsed() < 3000, "kept trying past its window");
        QVERIFY(reconnecting.size() >= 1);
        // After a reply, drops end in reconnecting and then lost, never in openFailed.
        QCOMPARE(failed.size(), 0);
        // accepted includes the first connection. With pauses of 100, 200 and 400 ms, tries fall
        // at about 0, 100, 300, 700 and 1500 ms, so 4 to 8 connections in all leaves room for
        // timing.
        if (accepts) // at once, then after 100, 200, 400 ms ...
            QVERIFY2(accepted >= 4 && accepted <= 8, qPrintable(QString::number(accepted)));
        QVERIFY(!port.isOpen());
    }

    // A device server that restarts (ser2net restarted, a server rebooting) is waited out.
    void serverThatRestartsIsWaitedOut()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const quint16 tcpPort = server.serverPort();
        RoutedSerialPort port;
        // A 60 s window, far longer than the test, so lost must never come while the server is
        // down.
        port.setReconnectWindow(60'000);
        QSignalSpy reconnecting(&port, &SerialPort::reconnecting);
        QSignalSpy reconnected(&port, &SerialPort::reconnected);
        QSignalSpy lost(&port, &SerialPort::lost);
        port.openDevice(QStringLiteral("tcp://127.0.0.1:%1").arg(tcpPort));
        QVERIFY(server.waitForNewConnection(3000));
        QTcpSocket *peer = server.nextPendingConnection();
        QTRY_VERIFY(port.isOpen());
        port.replyDecoded();

        server.close();
        peer->disconnectFromHost();
        // Refused meanwhile, tried again and again: each failed try says so.
        QTRY_VERIFY_WITH_TIMEOUT(reconnecting.size() >= 5, 5000);
        QCOMPARE(lost.size(), 0);
        QVERIFY(!port.isOpen());
        // Listening again on the same port number lets the next try succeed.
        QVERIFY(server.listen(QHostAddress::LocalHost, tcpPort));
        // The recovery is reported as reconnected, not as a second opened. 6 s leaves room for the
        // pause grown during the outage.
        QTRY_COMPARE_WITH_TIMEOUT(reconnected.size(), 1, 6000);
        QVERIFY(port.isOpen());
        QVERIFY(server.waitForNewConnection(1000) || server.hasPendingConnections());
        QTcpSocket *again = server.nextPendingConnection();
        QVERIFY(port.write(QByteArray::fromHex("a500005a")));
        QByteArray got;
        QTRY_COMPARE((got += again->readAll()), QByteArray::fromHex("a500005a"));
        QCOMPARE(lost.size(), 0);
    }

    // The stand side of a pseudo-terminal goes away: the port tries the device again, finds it
    // gone and reports the line lost.
    void hungUpPseudoTerminalIsLost()
    {
        // posix_openpt gives a pseudo-terminal master. The slave's path from ptsname is what the
        // port opens as its device.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString device = QString::fromLocal8Bit(::ptsname(master));
        RoutedSerialPort port;
        QSignalSpy opened(&port, &SerialPort::opened);
        QSignalSpy received(&port, &SerialPort::received);
        QSignalSpy lost(&port, &SerialPort::lost);
        port.openDevice(device);
        // Checked right after openDevice without waiting, so a local device is expected to open
        // before the call returns.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(::write(master, "\x5a", 1), 1);
        QTRY_COMPARE(received.size(), 1);

        // ignoreMessage must be registered before the messages are logged, so both go in before
        // the master is closed.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^cannot open \"%1\"").arg(device)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^lost \"%1\"").arg(device)));
        ::close(master);
        QTRY_COMPARE(lost.size(), 1);
        QVERIFY(!port.isOpen());
        QVERIFY(!port.write(QByteArray::fromHex("a500005a")));
        // Still one opened: the failed reopen emits no opened and no openFailed of its own.
        QCOMPARE(opened.size(), 1);
    }

    void unreachableServerSaysWhy()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // Listening and then closing gives a port number that nothing listens on, so the connect
        // is refused.
        const quint16 free = server.serverPort();
        server.close();
        RoutedSerialPort port;
        QSignalSpy opened(&port, &SerialPort::opened);
        QSignalSpy failed(&port, &SerialPort::openFailed);
        port.openDevice(QStringLiteral("tcp://127.0.0.1:%1").arg(free));
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(!port.errorString().isEmpty());
        // The failure's reason is the same text as errorString().
        QCOMPARE(failed[0][0].value<OpenFailure>().reason, port.errorString());
        QCOMPARE(failed[0][0].value<OpenFailure>().cause, OpenFailure::Cause::Refused);
        // A malformed address is refused before openDevice() returns.
        port.openDevice(QStringLiteral("tcp://127.0.0.1"));
        // The malformed address failed synchronously: the count is already 2 with no wait.
        QCOMPARE(failed.size(), 2);
        QVERIFY(port.errorString().contains(QLatin1String("tcp://HOST:PORT")));
        QCOMPARE(failed[1][0].value<OpenFailure>().cause, OpenFailure::Cause::Malformed);
        QVERIFY(!port.isOpen());
        QCOMPARE(opened.size(), 0);
    }

    // An RFC 2217 server: the port opens once the server has confirmed 9600 8N1, and not before;
    // frames cross with their FF bytes doubled on the wire and nothing of the negotiation in the
    // replies. A server that does not set the line says why.
    void rfc2217Server_data()
    {
        QTest::addColumn<QByteArray>("answers"); // the server's answer to the client's first bytes
        QTest::addColumn<int>("cause");           // -1: opens; -2: opens, and is polled
        QTest::addColumn<QString>("reason");
        // Rows name what each server answer does. The first two share the confirming answer and
        // differ only in polling: -2 makes Ticks drain the port.
        const QByteArray confirmed = QByteArray::fromHex("fffd2c fffa2c6500002580fff0 fffa2c6608fff0 fffa2c6701fff0 fffa2c6801fff0");
        QTest::newRow("confirms 9600 8N1") << confirmed << -1 << "";
        QTest::newRow("confirms 9600 8N1, polled") << confirmed << -2 << "";
        QTest::newRow("refuses the option") << QByteArray::fromHex("fffe2c") << int(OpenFailure::Cause::LineSettings) << "refused";
        QTest::newRow("keeps 115200") << QByteArray::fromHex("fffd2c fffa2c650001c200fff0") << int(OpenFailure::Cause::LineSettings)
                                      << "115200 instead of 9600";
        QTest::newRow("never confirms") << QByteArray::fromHex("fffd2c") << int(OpenFailure::Cause::LineSettings)
                                        << "no confirmation";
    }
    void rfc2217Server()
    {
        QFETCH(QByteArray, answers);
        QFETCH(int, cause);
        QFETCH(QString, reason);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        RoutedSerialPort port;
        // A 500 ms limit, so the "never confirms" row fails quickly.
        port.setConnectTimeout(500);
        Ticks ticks(port, cause == -2);
        QSignalSpy opened(&port, &SerialPort::opened);
        QSignalSpy failed(&port, &SerialPort::openFailed);
        QByteArray replies;
        // All received bytes are collected, because the data may come across several signals.
        connect(&port, &SerialPort::received, this, [&](const QByteArray &bytes) { replies += bytes; });
        port.openDevice(QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.serverPort()));
        QVERIFY(server.waitForNewConnection(2000));
        QTcpSocket *peer = server.nextPendingConnection();
        QTRY_VERIFY(peer->bytesAvailable() > 0);
        // The client speaks first; opened must not be emitted before the server answers.
        QVERIFY(peer->readAll().contains(QByteArray::fromHex("fffb2c"))); // WILL COM-PORT-OPTION
        QCOMPARE(opened.size(), 0);
        peer->write(answers);
        peer->flush();
        // Failure rows check the cause and the reason text, then stop.
        if (cause >= 0) {
            QTRY_COMPARE(failed.size(), 1);
            QCOMPARE(int(failed[0][0].value<OpenFailure>().cause), cause);
            QVERIFY2(port.errorString().contains(reason), qPrintable(port.errorString()));
            QCOMPARE(opened.size(), 0);
            return;
        }
        QTRY_COMPARE(opened.size(), 1);
        QVERIFY(port.isOpen());
        // polledLine() is non-null only in the polled row.
        QCOMPARE(port.polledLine() != nullptr, cause == -2);
        QVERIFY(port.write(QByteArray::fromHex("a9ff00ff9a")));
        QByteArray wire;
        // Each ff in the frame goes out as ff ff: a9 ff 00 ff 9a becomes a9 ff ff 00 ff ff 9a on
        // the wire.
        QTRY_VERIFY((wire += peer->readAll()).endsWith(QByteArray::fromHex("a9ffff00ffff9a")));
        // Data bytes 5a 00, a sequence from the server, ff ff standing for one data ff, a5, and a
        // trailing two-byte sequence. Only 5a 00 ff a5 may reach received.
        peer->write(QByteArray::fromHex("5a00 fffa2c6b30fff0 ffff a5 fff1"));
        peer->flush();
        QTRY_COMPARE(replies.toHex(' '), QByteArray("5a 00 ff a5"));
        QCOMPARE(failed.size(), 0);
    }

    // A server that never accepts holds up neither openDevice() nor the event loop; the open fails
    // after the time-out, unless the caller has moved on: then nothing more is heard of it.
    void serverThatNeverAccepts_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("fails");
        QTest::newRow("nothing") << "" << true;
        // "close" closes the port before the time-out. "reopen" points the same port at a
        // listening server, which replaces the hanging attempt.
        QTest::newRow("port closed") << "close" << false;
        QTest::newRow("another server opened") << "reopen" << false;
    }
    void serverThatNeverAccepts()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, fails);
        // 600 ms time-out; the waits below are multiples of it.
        constexpr int timeoutMs = 600;
        HangingServer hanging;
        QVERIFY(hanging.listening());
        QTcpServer good;
        QVERIFY(good.listen(QHostAddress::LocalHost));
        RoutedSerialPort port;
        port.setConnectTimeout(timeoutMs);
        QSignalSpy opened(&port, &SerialPort::opened);
        QSignalSpy failed(&port, &SerialPort::openFailed);
        port.openDevice(hanging.device());
        // Returned with the outcome still to come: a connect that waited would have failed by now.
        QCOMPARE(failed.size(), 0);
        QCOMPARE(opened.size(), 0);
        QVERIFY(!port.isOpen());
        // After 50 ms of event loop, still no failure: the wait happens outside the call.
        QTest::qWait(50); // the event loop runs meanwhile
        QCOMPARE(failed.size(), 0);
        if (meanwhile == QLatin1String("close"))
            port.close();
        else if (meanwhile == QLatin1String("reopen"))
            port.openDevice(QStringLiteral("tcp://127.0.0.1:%1").arg(good.serverPort()));
        if (fails) {
            // Waits up to five time-outs for the single failure.
            QVERIFY(failed.wait(5 * timeoutMs));
            QCOMPARE(failed[0][0].value<OpenFailure>().reason, port.errorString());
            QCOMPARE(failed[0][0].value<OpenFailure>().cause, OpenFailure::Cause::NoAnswer);
            // The error text names the time-out in milliseconds, here "600".
            QVERIFY2(port.errorString().contains(QString::number(timeoutMs)), qPrintable(port.errorString())); // the time-out's
            QCOMPARE(opened.size(), 0);
        } else {
            // Waits twice the time-out; the abandoned attempt's failure must never surface.
            QTest::qWait(2 * timeoutMs); // past the time-out: no failure comes
            QCOMPARE(failed.size(), 0);
            // Only the reopen row ends open, through the listening server.
            QCOMPARE(opened.size(), meanwhile == QLatin1String("reopen") ? 1 : 0);
            QCOMPARE(port.isOpen(), meanwhile == QLatin1String("reopen"));
        }
    }
};

// Sockets, timers and QTRY waits need the QCoreApplication event loop, but no GUI.
QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serialport.moc"
