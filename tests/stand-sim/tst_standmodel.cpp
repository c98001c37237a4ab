// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standmodel.h"

#include <QtTest>

using namespace standsim;

namespace {
// Turns a hex literal into the simulator's byte vector; QByteArray::fromHex skips characters that
// are not hex digits, so a blank inside a literal such as "A6010102030 66A" still leaves the seven
// bytes A6 01 01 02 03 06 6A.
Bytes hex(const char *h)
{
    const QByteArray b = QByteArray::fromHex(h);
    return Bytes(b.begin(), b.end());
}
// Copies a reply into a QByteArray so QCOMPARE can set it against a fromHex literal and print both
// on failure.
QByteArray toQ(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}
// The sums are the test's own: bytes 4..61 of a slot write, 3..514 of a backup packet, mod 256.
std::uint8_t sumOf(const Bytes &f, std::size_t from, std::size_t to)
{
    // Summing into an unsigned and keeping the low byte gives the sum mod 256; the range is
    // half-open, so sumOf(f, 4, 62) covers bytes 4..61.
    unsigned s = 0;
    for (std::size_t i = from; i < to; ++i)
        s += f[i];
    return std::uint8_t(s & 0xFF);
}
// Lays out a 64-byte slot write: start byte, slot, baud index, code length, code from byte 4, sum
// at 62, end byte at 63. The code must fit bytes 4..61, so it holds at most 58 bytes. sumOffset
// spoils the sum on purpose: code {1, 2, 3} sums to 06, and an offset of 1 stores 07.
Bytes slotWrite(std::uint8_t slot, std::uint8_t baud, const Bytes &code, int sumOffset = 0)
{
    Bytes f(64, 0);
    f[0] = 0xA8;
    f[1] = slot;
    f[2] = baud;
    f[3] = std::uint8_t(code.size());
    std::copy(code.begin(), code.end(), f.begin() + 4);
    f[62] = std::uint8_t(sumOf(f, 4, 62) + sumOffset);
    f[63] = 0x8A;
    return f;
}
// Lays out a 517-byte backup write: start byte, total packets n, packet number p, 512 fill bytes
// at 3..514, sum at 515 and end byte at 516. The fill first covers every byte, so the header and
// trailer must be written after it.
Bytes backupWriteFrame(std::uint8_t n, std::uint8_t p, std::uint8_t fill, int sumOffset = 0)
{
    Bytes f(517, fill);
    f[0] = 0xAB;
    f[1] = n;
    f[2] = p;
    f[515] = std::uint8_t(0x00 + sumOffset); // 512 equal bytes always sum to 0 mod 256
    f[516] = 0xBA;
    return f;
}
} // namespace

// Each slot builds its own StandModel, so no state carries from one test to the next; feed returns
// one Exchange per complete request, read here through [0].reply.
class TestStandModel : public QObject
{
    Q_OBJECT
private slots:
    void framing_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QList<QByteArray>>("replies");
        // In the probe row the request opens with A5 and closes with 5A, and the reply swaps the
        // two; the other rows vary only how those bytes arrive.
        QTest::newRow("probe") << QByteArray::fromHex("A500005A") << QList<QByteArray>{QByteArray::fromHex("5A00FFA5")};
        QTest::newRow("junk is skipped") << QByteArray::fromHex("0011A5050B5A")
                                         << QList<QByteArray>{QByteArray::fromHex("5A000BA5")};
        QTest::newRow("two requests in one read")
            << QByteArray::fromHex("A505055AAC0000CA")
            << QList<QByteArray>{QByteArray::fromHex("5A0005A5"), QByteArray::fromHex("CA0007AC")};
        // Read as a frame from the first A5, the fourth byte is 00 instead of the end byte 5A; the
        // model moves on and answers the frame that starts at the second A5, as in the probe row.
        QTest::newRow("wrong end byte resyncs") << QByteArray::fromHex("A5A500005A")
                                                << QList<QByteArray>{QByteArray::fromHex("5A00FFA5")};
        // Three bytes of a four-byte request give no Exchange: the model keeps them until the rest
        // arrives.
        QTest::newRow("unfinished request waits") << QByteArray::fromHex("A50000") << QList<QByteArray>{};
    }
    void framing()
    {
        QFETCH(QByteArray, in);
        QFETCH(QList<QByteArray>, replies);
        StandModel m;
        QList<QByteArray> got;
        // One read can finish several requests; their replies are collected in the order feed
        // returns them.
        for (const Exchange &e : m.feed(Bytes(in.begin(), in.end())))
            got << toQ(e.reply);
        QCOMPARE(got, replies);
    }

    void requestSplitAcrossReads()
    {
        StandModel m;
        // The first read holds only two bytes of a seven-byte request, so feed returns nothing and
        // the model must keep them for the next read.
        QVERIFY(m.feed(hex("A600")).empty());
        const auto ex = m.feed(hex("000000006A"));
        QCOMPARE(ex.size(), std::size_t(1));
        QCOMPARE(toQ(ex[0].reply), QByteArray::fromHex("6A0000000000A6"));
    }

    void serialNumber()
    {
        StandModel m;
        // The write carries serial bytes 01 02 03 and their sum 06 before the end byte; the
        // reply's 00 marks it taken, and the model stores 0x010203.
        QCOMPARE(toQ(m.feed(hex("A6010102030 66A"))[0].reply), QByteArray::fromHex("6A00A6"));
        QCOMPARE(m.serial, 0x010203u);
        // A read returns the three stored bytes followed by their sum 06.
        QCOMPARE(toQ(m.feed(hex("A60000000000 6A"))[0].reply), QByteArray::fromHex("6A0001020306A6"));
        // The same write with sum 07 is answered with 01 where the good one got 00.
        QCOMPARE(toQ(m.feed(hex("A6010102030 76A"))[0].reply), QByteArray::fromHex("6A01A6")); // bad sum
    }

    void codeSlots()
    {
        StandModel m;
        QCOMPARE(slotWrite(2, 3, {1, 2, 3})[62], 0x06); // the sum of 1, 2, 3
        QCOMPARE(toQ(m.feed(slotWrite(2, 3, {1, 2, 3}))[0].reply), QByteArray::fromHex("8A0200A8"));
        // A7 with 01 in its third byte reads slot 2 back as a 64-byte frame laid out like the
        // write: baud index at 2, length at 3, sum at 62.
        const Bytes reply = m.feed(hex("A702017A"))[0].reply;
        QCOMPARE(reply.size(), std::size_t(64));
        QCOMPARE(int(reply[0]), 0x7A);
        QCOMPARE(int(reply[2]), 3);
        QCOMPARE(int(reply[3]), 3);
        QCOMPARE(int(reply[62]), 6);
        // The same write with its sum raised by one gets 01 where the good write got 00.
        QCOMPARE(toQ(m.feed(slotWrite(2, 3, {1, 2, 3}, 1))[0].reply), QByteArray::fromHex("8A0201A8"));
        // Baud index 10 is refused with the same 01 even though its sum is right.
        QCOMPARE(toQ(m.feed(slotWrite(2, 10, {1}))[0].reply), QByteArray::fromHex("8A0201A8")); // baud index
        // With 00 in place of 01 in the third byte the request deletes: the reply's length byte
        // reads 0 and slot 2 is left empty.
        QCOMPARE(int(m.feed(hex("A702007A"))[0].reply[3]), 0); // delete
        QVERIFY(m.codeSlots[2].code.empty());
    }

    void powerSettings()
    {
        StandModel m;
        // Between A9 01 and the end byte a power frame carries an input-code mode, a delay, a
        // count and the minutes; this write stores 02, 0x14, 03 and 05, and the read below returns
        // them in that order.
        QCOMPARE(toQ(m.feed(hex("A9010214030 59A"))[0].reply), QByteArray::fromHex("9A00A9"));
        QCOMPARE(toQ(m.feed(hex("A90000000000 9A"))[0].reply), QByteArray::fromHex("9A0002140305A9"));
        QCOMPARE(toQ(m.feed(hex("A901040A010 29A"))[0].reply), QByteArray::fromHex("9A01A9")); // mode 4
    }

    void sensitivity()
    {
        StandModel m;
        // AC with 01 writes the sensitivity byte; 0F is taken and echoed back.
        QCOMPARE(toQ(m.feed(hex("AC010FCA"))[0].reply), QByteArray::fromHex("CA000FAC"));
        QCOMPARE(toQ(m.feed(hex("AC0110CA"))[0].reply), QByteArray::fromHex("CA000FAC")); // out of range kept
    }

    void backupRead()
    {
        // StandModel(3) holds three backup packets, so packet 3 is the last that can be read and
        // packet 4 lies past the end.
        StandModel m(3);
        const Bytes packet = m.feed(hex("AA0103AA"))[0].reply;
        QCOMPARE(packet.size(), std::size_t(517));
        QCOMPARE(int(packet[1]), 3);
        QCOMPARE(int(packet[2]), 3);
        // The sum covers bytes 3..514, the 512 data bytes, as in a write frame.
        QCOMPARE(packet[515], sumOf(packet, 3, 515));
        QCOMPARE(int(packet[516]), 0xAA);
        QCOMPARE(toQ(m.feed(hex("AA0104AA"))[0].reply), QByteArray::fromHex("AA0104AA")); // refusal
    }

    void backupWrite_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("packet");
        QTest::addColumn<int>("sumOffset");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("taken") << 2 << 1 << 0 << QByteArray::fromHex("BA0101AB");
        QTest::newRow("total 0") << 0 << 1 << 0 << QByteArray::fromHex("BA0001AB");
        QTest::newRow("total 121") << 121 << 1 << 0 << QByteArray::fromHex("BA0001AB");
        QTest::newRow("packet above total") << 2 << 3 << 0 << QByteArray::fromHex("BA0203AB");
        // With sumOffset 1 the sum byte is 01 instead of 00; the model still returns an Exchange,
        // but its reply is empty, compared here as an empty QByteArray.
        QTest::newRow("wrong sum: no answer") << 2 << 1 << 1 << QByteArray();
    }
    void backupWrite()
    {
        QFETCH(int, total);
        QFETCH(int, packet);
        QFETCH(int, sumOffset);
        QFETCH(QByteArray, reply);
        StandModel m;
        // A 0x5C fill sums to 0 mod 256 like any fill, so only sumOffset decides whether the sum
        // is right.
        QCOMPARE(toQ(m.feed(backupWriteFrame(std::uint8_t(total), std::uint8_t(packet), 0x5C, sumOffset))[0].reply), reply);
    }

    void backupWriteThenReadBack()
    {
        StandModel m(20);
        // Writing packets 1 and 2 of a two-packet backup replaces the model's 20 packets: packets
        // becomes 2 and packet 3 is past the end.
        m.feed(backupWriteFrame(2, 1, 0x11));
        m.feed(backupWriteFrame(2, 2, 0x22));
        QCOMPARE(m.packets, 2);
        const Bytes p2 = m.feed(hex("AA0102AA"))[0].reply;
        QCOMPARE(int(p2[1]), 2);
        // Byte 3 is the first data byte, so packet 2 reads back the 0x22 fill it was written with.
        QCOMPARE(int(p2[3]), 0x22);
        QCOMPARE(toQ(m.feed(hex("AA0103AA"))[0].reply), QByteArray::fromHex("AA0103AA"));
    }

    void faults()
    {
        // Faults are counted over exchanges of every family: with dropEvery 3 the third request is
        // dropped although the first two were of other kinds.
        Faults f;
        f.silentFamilies = {0xAC};
        f.dropEvery = 3;
        f.garbageBytes = 2;
        StandModel m(20, f);
        QVERIFY(m.feed(hex("AC0000CA"))[0].reply.empty());                                  // 1: silent family
        QCOMPARE(toQ(m.feed(hex("A500005A"))[0].reply), QByteArray::fromHex("11115A00FFA5")); // 2: garbage first
        QVERIFY(m.feed(hex("A500005A"))[0].reply.empty());                                  // 3: dropped

        Faults bad;
        bad.badChecksum = true;
        // With badChecksum the byte at 515 of a packet the model sends no longer matches the sum
        // of bytes 3..514.
        StandModel b(20, bad);
        const Bytes packet = b.feed(hex("AA0101AA"))[0].reply;
        QVERIFY(packet[515] != sumOf(packet, 3, 515));
    }

    // A refused write leaves the stand as it was; reads are still answered.
    void refusedWritesChangeNothing()
    {
        Faults f;
        f.refuseWrites = true;
        StandModel m(20, f);
        // Each write is answered with 01 and leaves its field at the starting value: slot 2 empty,
        // minutes 2, serial 0.
        QCOMPARE(toQ(m.feed(slotWrite(2, 3, {1, 2, 3}))[0].reply), QByteArray::fromHex("8A0201A8"));
        QVERIFY(m.codeSlots[2].code.empty());
        QCOMPARE(toQ(m.feed(hex("A9010214030 59A"))[0].reply), QByteArray::fromHex("9A01A9"));
        QCOMPARE(int(m.power.minutes), 2);
        QCOMPARE(toQ(m.feed(hex("A6010102030 66A"))[0].reply), QByteArray::fromHex("6A01A6"));
        QCOMPARE(m.serial, 0u);
        // The power read is still answered, with the starting values mode 01, delay 0x0A, count 01
        // and minutes 02; fromHex skips the blank in the literal.
        QCOMPARE(toQ(m.feed(hex("A90000000000 9A"))[0].reply), QByteArray::fromHex("9A0001 0A0102A9"));
    }

    void extraByteOnlyForTheFamiliesAsked()
    {
        Faults f;
        f.extraByte = true;
        f.faultFamilies = {0xA8};
        StandModel m(20, f);
        // Only a request of the 0xA8 family gets the trailing 00; the A5 probe reply stays as it
        // was.
        QCOMPARE(toQ(m.feed(slotWrite(2, 3, {1}))[0].reply), QByteArray::fromHex("8A0200A800"));
        QCOMPARE(toQ(m.feed(hex("A500005A"))[0].reply), QByteArray::fromHex("5A00FFA5"));
    }
};

// Runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestStandModel)
#include "tst_standmodel.moc"
