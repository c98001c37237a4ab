// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/text/catalogue.h"
#include "core/text/eventtexts.h"

#include <QtTest>

using namespace stand;

// QTEST_APPLESS_MAIN creates no application object, so every check here builds a Catalogue
// directly from a Language.
class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    // The port number is put into a fixed sentence per language, so port 2 and port 4 differ only
    // in that digit.
    void portFailure_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese COM2") << int(Language::Chinese) << 2
                                      << QString::fromUtf8("运行失败，串口 2不存在或被其他程序占用");
        QTest::newRow("English COM2") << int(Language::English) << 2
                                      << "Error! Serial port 2 does not exist, or being used by other programme";
        QTest::newRow("English COM4") << int(Language::English) << 4
                                      << "Error! Serial port 4 does not exist, or being used by other programme";
    }
    void portFailure()
    {
        QFETCH(int, language);
        QFETCH(int, port);
        QFETCH(QString, text);
        // The language travels through the data table as an int and is cast back to the enum here.
        QCOMPARE(Catalogue(Language(language)).portFailure(port), text);
    }

    // The remedy names the group whose members may open the device, dialout when none is known.
    void openFailureText_data()
    {
        // The cause is stored as an int for the same reason and is cast back when the failure is
        // built.
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("text");
        using C = OpenFailure::Cause;
        // The group appears twice, in the sentence and in the adduser command, together with the
        // user name passed in the call below.
        QTest::newRow("group of the device") << int(C::NoPermission) << "/dev/ttyUSB0" << "uucp"
                                             << "You have no permission to open /dev/ttyUSB0. Add your user to the group "
                                                "uucp, whose members may open serial devices: sudo adduser teacher uucp, "
                                                "then log out and log in again.";
        QTest::newRow("no group may") << int(C::NoPermission) << "/dev/ttyS0" << ""
                                      << "You have no permission to open /dev/ttyS0. Add your user to the group dialout, "
                                         "whose members may open serial devices: sudo adduser teacher dialout, then log "
                                         "out and log in again.";
        // The Refused and HostNotFound texts name only the device string; neither uses the group
        // or the system's error text.
        QTest::newRow("refused") << int(C::Refused) << "tcp://room102:4001" << ""
                                 << "The device server tcp://room102:4001 refused the connection. Check the address, "
                                    "and that no other program is connected to it.";
        // A name that does not resolve is no adapter to plug in.
        QTest::newRow("host not found") << int(C::HostNotFound) << "tcp://room102-serial:4001" << ""
                                        << "The host name of tcp://room102-serial:4001 could not be found. Check the name, "
                                           "and this computer's network and DNS settings.";
#ifdef Q_OS_WIN
        // The driver is what Windows users most often lack; Busy covers a port another program holds.
        QTest::newRow("missing COM port") << int(C::Missing) << "COM3" << ""
                                          << "COM3 does not exist. Check that the USB serial adapter is plugged in and its "
                                             "driver is installed: Device Manager lists the adapter under Ports (COM & LPT) "
                                             "with its COM number.";
        // Busy and the COM-style Missing text exist only in Windows builds; elsewhere Missing
        // gives the device-name text instead.
        QTest::newRow("COM port in use") << int(C::Busy) << "COM1" << ""
                                         << "COM1 is in use by another program. Close that program and choose the port again.";
#else
        QTest::newRow("missing device") << int(C::Missing) << "/dev/ttyUSB0" << ""
                                        << "/dev/ttyUSB0 does not exist. Check that the adapter is plugged in and the device "
                                           "name is right.";
#endif
        // Only Other quotes the system's message, after a colon, taken from the text every row
        // shares.
        QTest::newRow("other, in the system's words") << int(C::Other) << "/dev/ttyS1" << ""
                                                      << "/dev/ttyS1 cannot be opened: Input/output error";
    }
    void openFailureText()
    {
        QFETCH(int, cause);
        QFETCH(QString, device);
        QFETCH(QString, group);
        QFETCH(QString, text);
        // The fields are set by position: cause, device, system error text and then group.
        const OpenFailure failure{OpenFailure::Cause(cause), device, QStringLiteral("Input/output error"), group};
        QCOMPARE(stand::openFailureText(Catalogue(Language::English), failure, QStringLiteral("teacher")), text);
    }

    // Every Text id below Count is visited, and the failure message prints the failing id's
    // number.
    void everyTextExistsInBothLanguages()
    {
        const Catalogue zh(Language::Chinese), en(Language::English);
        for (int i = 0; i < int(Text::Count); ++i) {
            QVERIFY2(!zh.text(Text(i)).isEmpty(), qPrintable(QString::number(i)));
            // Only the welcome text is empty in English.
            if (Text(i) != Text::Welcome)
                QVERIFY2(!en.text(Text(i)).isEmpty(), qPrintable(QString::number(i)));
        }
        QVERIFY(en.text(Text::Welcome).isEmpty());
    }

    // Index 2 is "AV" in the Large Chinese layout but a different word in Compact, while English
    // uses "MONITOR" in Large and "PREVIEW" for index 14 in Compact.
    void largeChinesePictureNamesAvAndRgb()
    {
        const Catalogue zh(Language::Chinese), en(Language::English);
        QCOMPARE(zh.keyLegend(2, PanelLayout::Large), QStringLiteral("AV"));
        QCOMPARE(zh.keyLegend(3, PanelLayout::Large), QStringLiteral("RGB"));
        QCOMPARE(zh.keyLegend(2, PanelLayout::Compact), QString::fromUtf8("预览"));
        QCOMPARE(en.keyLegend(2, PanelLayout::Large), QStringLiteral("MONITOR"));
        QCOMPARE(en.keyLegend(14, PanelLayout::Compact), QStringLiteral("PREVIEW"));
    }
};

QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
