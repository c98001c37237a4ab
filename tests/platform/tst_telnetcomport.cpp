// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The Telnet side of an RFC 2217 device server: line bytes in and out, negotiation kept apart.
#include "platform/telnetcomport.h"

#include <QtTest>

using namespace stand;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The server's answers to the four settings, as ser2net sends them.
const char *const kConfirmed = "fffa2c6500002580fff0 fffa2c6608fff0 fffa2c6701fff0 fffa2c6801fff0";

} // namespace

class TestTelnetComPort : public QObject
{
    Q_OBJECT
private slots:
    // What the server sends, in the pieces the socket delivers them: only the line's bytes come
    // out, whatever the negotiation around and inside them.
    void lineBytes_data()
    {
        QTest::addColumn<QByteArrayList>("reads");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("plain bytes") << QByteArrayList{hex("5a00a5")} << hex("5a00a5");
        QTest::newRow("a doubled FF") << QByteArrayList{hex("5a00ffffa5")} << hex("5a00ffa5");
        QTest::newRow("a doubled FF across two reads") << QByteArrayList{hex("5a00ff"), hex("ffa5")} << hex("5a00ffa5");
        QTest::newRow("FF FF FF FF is two FFs") << QByteArrayList{hex("ffff"), hex("ff"), hex("ff")} << hex("ffff");
        QTest::newRow("an option amid a reply") << QByteArrayList{hex("5a00fffb01a5")} << hex("5a00a5");
        QTest::newRow("an option cut after IAC") << QByteArrayList{hex("5aff"), hex("fd"), hex("0300")} << hex("5a00");
        QTest::newRow("a modem state report amid a reply")
            << QByteArrayList{hex("a9fffa2c6b"), hex("30fff0"), hex("01")} << hex("a901");
        QTest::newRow("FF FF inside a subnegotiation is no data")
            << QByteArrayList{hex("fffa2c65"), hex("0000ffff"), hex("fff0ee")} << hex("ee");
        QTest::newRow("NOP and go-ahead") << QByteArrayList{hex("01fff102fff903")} << hex("010203");
        QTest::newRow("a subnegotiation that never ends is cut, not kept")
            << QByteArrayList{hex("fffa2c") + QByteArray(5000, '\x11'), hex("fff0aa")} << hex("aa");
    }
    void lineBytes()
    {
        QFETCH(QByteArrayList, reads);
        QFETCH(QByteArray, data);
        TelnetComPort telnet;
        telnet.start();
        QByteArray got;
        for (const QByteArray &r : reads)
            got += telnet.decode(r).data;
        QCOMPARE(got.toHex(' '), data.toHex(' '));
    }

    // Every FF of a frame doubled on the way out, and undoubled on the way back.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("no FF") << hex("a5000100035a");
        QTest::newRow("all FF") << QByteArray(517, '\xff');
        QTest::newRow("FF first and last") << hex("ff0102ff");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, frame);
        const QByteArray wire = TelnetComPort::encode(frame);
        QCOMPARE(wire.size(), frame.size() + frame.count('\xff'));
        TelnetComPort telnet;
        QCOMPARE(telnet.decode(wire).data, frame);
    }

    // The line is set once the server takes the option and confirms 9600 8N1; a server that
    // refuses, or sets other values, is told apart.
    void negotiation_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<bool>("settingsSent");
        QTest::addColumn<bool>("lineSet");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("agrees and confirms") << hex("fffd2c") + hex(kConfirmed) << true << true << "";
        QTest::newRow("agrees, confirms in the other order")
            << hex("fffd2c fffa2c6801fff0 fffa2c6701fff0 fffa2c6608fff0 fffa2c6500002580fff0") << true << true << "";
        QTest::newRow("agrees, has not confirmed yet") << hex("fffd2c fffa2c6500002580fff0") << true << false << "";
        QTest::newRow("refuses the option") << hex("fffe2c") << false << false << "COM-PORT-OPTION refused";
        QTest::newRow("keeps its own rate") << hex("fffd2c fffa2c650001c200fff0") << true << false
                                            << "baud rate 115200 instead of 9600";
        QTest::newRow("keeps even parity") << hex("fffd2c fffa2c6703fff0") << true << false << "parity 3 instead of 1";
        QTest::newRow("says nothing") << QByteArray() << false << false << "";
    }
    void negotiation()
    {
        QFETCH(QByteArray, server);
        QFETCH(bool, settingsSent);
        QFETCH(bool, lineSet);
        QFETCH(QString, refusal);
        TelnetComPort telnet;
        const QByteArray first = telnet.start();
        QVERIFY(first.contains(hex("fffb2c"))); // WILL COM-PORT-OPTION
        const TelnetComPort::Decoded d = telnet.decode(server);
        QVERIFY(d.data.isEmpty());
        // SET-BAUDRATE 9600, SET-DATASIZE 8, SET-PARITY NONE, SET-STOPSIZE 1
        for (const char *setting : {"fffa2c0100002580fff0", "fffa2c0208fff0", "fffa2c0301fff0", "fffa2c0401fff0"})
            QCOMPARE(d.answer.contains(hex(setting)), settingsSent);
        QCOMPARE(telnet.lineSet(), lineSet);
        QCOMPARE(telnet.refusal().value_or(QString()).contains(refusal), true);
        QCOMPARE(telnet.refusal().has_value(), !refusal.isEmpty());
        if (lineSet)
            QCOMPARE(telnet.confirmed(), QStringLiteral("9600 8N1"));
    }

    // Options the client asked for are not asked again when granted; others are declined once.
    void optionAnswers_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("binary granted both ways") << hex("fffd00fffb00") << QByteArray();
        QTest::newRow("suppress go-ahead granted") << hex("fffb03") << QByteArray();
        QTest::newRow("echo offered") << hex("fffb01") << hex("fffe01");
        QTest::newRow("terminal type asked") << hex("fffd18") << hex("fffc18");
        QTest::newRow("binary withdrawn") << hex("fffc00") << hex("fffe00");
    }
    void optionAnswers()
    {
        QFETCH(QByteArray, server);
        QFETCH(QByteArray, answer);
        TelnetComPort telnet;
        telnet.start();
        QCOMPARE(telnet.decode(server).answer.toHex(' '), answer.toHex(' '));
    }

    // A server that counters every answer of ours: the exchange ends after a round or two, not
    // after 900,000 of them. The line is still set when the server confirms it.
    void negotiationLoopsEnd_data()
    {
        QTest::addColumn<QByteArrayList>("counters"); // the server's next word, in turn
        QTest::newRow("asks again what was declined") << QByteArrayList{hex("fffd18")};
        QTest::newRow("offers again what was declined") << QByteArrayList{hex("fffb01")};
        QTest::newRow("offers COM-PORT-OPTION back") << QByteArrayList{hex("fffb2c")};
        QTest::newRow("withdraws and offers binary in turn") << QByteArrayList{hex("fffc00"), hex("fffb00")};
        QTest::newRow("asks us to stop and start binary in turn") << QByteArrayList{hex("fffe00"), hex("fffd00")};
    }
    void negotiationLoopsEnd()
    {
        QFETCH(QByteArrayList, counters);
        TelnetComPort telnet;
        telnet.start();
        telnet.decode(hex("fffd2c"));
        int answered = 0;
        for (int round = 0; round < 10'000; ++round)
            answered += !telnet.decode(counters[round % counters.size()]).answer.isEmpty();
        QVERIFY2(answered <= 8, qPrintable(QString::number(answered)));
        QVERIFY(answered >= 1);
        telnet.decode(hex(kConfirmed));
        QVERIFY(telnet.lineSet());
    }
};

QTEST_GUILESS_MAIN(TestTelnetComPort)
#include "tst_telnetcomport.moc"
