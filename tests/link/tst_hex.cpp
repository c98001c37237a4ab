// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/link/frames.h"
#include "core/link/hex.h"

#include <QtTest>

using namespace stand;

class TestHex : public QObject
{
    Q_OBJECT
private slots:
    // hexToBytes reads only the first and last character, so "5" serves as both (0x55) and "ABC"
    // skips the B (0xAC); any character that is not an ASCII hex digit, a blank included, counts
    // as 0 nibble.
    void hex2Data_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("upper") << "A5" << 0xA5;
        QTest::newRow("lower") << "5a" << 0x5A;
        QTest::newRow("mixed") << "4d" << 0x4D;
        QTest::newRow("max") << "FF" << 0xFF;
        QTest::newRow("one char doubles") << "5" << 0x55;
        QTest::newRow("middle ignored") << "ABC" << 0xAC;
        QTest::newRow("bad high is 0") << "G1" << 0x01;
        QTest::newRow("bad low is 0") << "1G" << 0x10;
        QTest::newRow("blank counts 0") << " 5" << 0x05;
        // The full-width digit is no ASCII hex digit, so it counts as 0: "１2" gives 0x02.
        QTest::newRow("full-width digit") << QString::fromUtf8("１2") << 0x02;
    }
    void hex2Data()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(hexToBytes(text), std::optional<int>(value));
    }

    // byteFromHexPair takes the same two ends, so "123" gives 0x13, but a bad character at either
    // end yields kBadHexPair instead of a 0 nibble.
    void hexPairToByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("lower") << "a6" << 0xA6;
        QTest::newRow("upper") << "6A" << 0x6A;
        QTest::newRow("digits") << "40" << 0x40;
        QTest::newRow("one char doubles") << "7" << 0x77;
        QTest::newRow("middle ignored") << "123" << 0x13;
        QTest::newRow("bad low") << "0G" << kBadHexPair;
        QTest::newRow("bad high") << "G0" << kBadHexPair;
        QTest::newRow("full-width letter") << QString::fromUtf8("Ａ1") << kBadHexPair;
    }
    void hexPairToByte()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(byteFromHexPair(text), std::optional<int>(value));
    }

    // Empty text has no value from either function, unlike a bad character.
    void emptyTextIsAnError()
    {
        QVERIFY(!hexToBytes(u"").has_value());
        QVERIFY(!byteFromHexPair(u"").has_value());
    }

    void exactlyTheFamiliesFirstBytesBeginAReply()
    {
        const QList<int> replyStarts{0x5A, 0x6A, 0x7A, 0x8A, 0x9A, 0xAA, 0xBA, 0xCA};
        // All 256 byte values are checked, so any extra or missing reply start fails.
        for (int b = 0; b < 256; ++b)
            QCOMPARE(frames::beginsReply(std::uint8_t(b)), replyStarts.contains(b));
    }
};

QTEST_APPLESS_MAIN(TestHex)
#include "tst_hex.moc"
