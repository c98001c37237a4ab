#include "fakes.h"
#include "platform/qtserialport.h"
#include "platform/settingsstore.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace stand;
using namespace stand::test;

class TestSerialPort : public QObject
{
    Q_OBJECT
private slots:
    void devicesOfThePorts_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("device");
        QTest::newRow("COM1 default") << 1 << QString() << "/dev/ttyS0";
        QTest::newRow("COM4 default") << 4 << QString() << "/dev/ttyS3";
        QTest::newRow("COM2 on a USB adapter") << 2 << "/dev/ttyUSB0" << "/dev/ttyUSB0";
        QTest::newRow("COM3 on a device server") << 3 << "tcp://room102-serial:4001" << "tcp://room102-serial:4001";
    }
    void devicesOfThePorts()
    {
        QFETCH(int, port);
        QFETCH(QString, stored);
        QFETCH(QString, device);
        TemporaryConfigHome home;
        SettingsStore store(QStringLiteral("Quessa"));
        if (!stored.isEmpty())
            store.write(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port), stored);
        QCOMPARE(deviceForPort(store, port), device);
    }

    void missingDeviceOrNumberDoesNotOpen()
    {
        TemporaryConfigHome home;
        SettingsStore store(QStringLiteral("Quessa"));
        store.write(QStringLiteral("Ports"), QStringLiteral("COM1"), QStringLiteral("/dev/no-such-serial-device"));
        QtSerialPort port(store);
        QVERIFY(!port.open(1));
        QVERIFY(!port.open(0));
        QVERIFY(!port.open(5));
        QVERIFY(!port.isOpen());
        QVERIFY(!port.write(QByteArray::fromHex("A500005A")));
    }

    void tcpAddresses_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("host"); // empty: malformed
        QTest::addColumn<int>("port");
        QTest::newRow("name") << "tcp://room102-serial:4001" << "room102-serial" << 4001;
        QTest::newRow("IPv4") << "tcp://10.0.0.3:23" << "10.0.0.3" << 23;
        QTest::newRow("IPv6") << "tcp://[::1]:4001" << "::1" << 4001;
        QTest::newRow("scheme in capitals") << "TCP://host:1" << "host" << 1;
        QTest::newRow("trailing slash") << "tcp://host:4001/" << "host" << 4001;
        QTest::newRow("no port") << "tcp://host" << "" << 0;
        QTest::newRow("port 0") << "tcp://host:0" << "" << 0;
        QTest::newRow("port too high") << "tcp://host:65536" << "" << 0;
        QTest::newRow("no host") << "tcp://:4001" << "" << 0;
        QTest::newRow("path") << "tcp://host:4001/dev/ttyS0" << "" << 0;
        QTest::newRow("user") << "tcp://user:pw@host:4001" << "" << 0;
        QTest::newRow("query") << "tcp://host:4001?baud=9600" << "" << 0;
    }
    void tcpAddresses()
    {
        QFETCH(QString, device);
        QFETCH(QString, host);
        QFETCH(int, port);
        QVERIFY(isTcpDevice(device));
        const auto address = tcpAddressOf(device);
        QCOMPARE(address.has_value(), !host.isEmpty());
        if (address) {
            QCOMPARE(address->host, host);
            QCOMPARE(int(address->port), port);
        }
    }

    // A device server that drops the connection is reconnected, as a failing serial device is
    // reopened; one that is gone is a lost line.
    void deviceServerDropsTheConnection_data()
    {
        QTest::addColumn<bool>("serverStays");
        QTest::newRow("server still listening") << true;
        QTest::newRow("server gone") << false;
    }
    void deviceServerDropsTheConnection()
    {
        QFETCH(bool, serverStays);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QtSerialPort port;
        QSignalSpy lost(&port, &SerialPort::lost);
        QSignalSpy received(&port, &SerialPort::received);
        QVERIFY(port.openDevice(QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort())));
        QVERIFY(server.waitForNewConnection(3000));
        QTcpSocket *peer = server.nextPendingConnection();
        QVERIFY(port.write(QByteArray::fromHex("a500005a")));
        QByteArray got;
        QTRY_COMPARE((got += peer->readAll()), QByteArray::fromHex("a500005a"));
        peer->write(QByteArray::fromHex("5a00ffa5"));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received[0][0].toByteArray(), QByteArray::fromHex("5a00ffa5"));

        if (!serverStays)
            server.close();
        peer->disconnectFromHost();
        if (serverStays) {
            QTRY_VERIFY(server.hasPendingConnections() || server.waitForNewConnection(100));
            QVERIFY(port.isOpen());
            QCOMPARE(lost.size(), 0);
            QTcpSocket *again = server.nextPendingConnection();
            QVERIFY(port.write(QByteArray::fromHex("a5050c5a")));
            got.clear();
            QTRY_COMPARE((got += again->readAll()), QByteArray::fromHex("a5050c5a"));
        } else {
            QTRY_COMPARE(lost.size(), 1);
            QVERIFY(!port.isOpen());
            QVERIFY(!port.write(QByteArray::fromHex("a500005a")));
        }
    }

    void unreachableServerSaysWhy()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const quint16 free = server.serverPort();
        server.close();
        QtSerialPort port;
        QVERIFY(!port.openDevice(QStringLiteral("tcp://127.0.0.1:%1").arg(free)));
        QVERIFY(!port.errorString().isEmpty());
        QVERIFY(!port.openDevice(QStringLiteral("tcp://127.0.0.1")));
        QVERIFY(port.errorString().contains(QLatin1String("tcp://HOST:PORT")));
        QVERIFY(!port.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serialport.moc"
