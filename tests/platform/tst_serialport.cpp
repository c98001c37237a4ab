#include "fakes.h"
#include "platform/qtserialport.h"
#include "platform/settingsstore.h"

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
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serialport.moc"
