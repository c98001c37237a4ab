#include "core/link/rings.h"

#include <QtTest>

using namespace stand;

class TestRings : public QObject
{
    Q_OBJECT
private slots:
    void rxRingKeepsNewestBytesOnOverflow()
    {
        RxRing ring;
        QByteArray in;
        for (int i = 0; i < 2048; ++i)
            in.append(char(i & 0xFF));
        const int dropped = ring.append(in);
        QCOMPARE(dropped, 1);
        QVERIFY(!ring.isEmpty());
        // 2047 bytes wait, starting with the second one received.
        QCOMPARE((ring.rxWriteIndex - ring.rxReadIndex + RxRing::kSize) % RxRing::kSize, 2047);
        QCOMPARE(int(ring.at(ring.rxReadIndex)), 1);
        QCOMPARE(int(ring.at((ring.rxWriteIndex + RxRing::kSize - 1) % RxRing::kSize)), 2047 & 0xFF);
    }

    void rxRingWrapsWithoutLoss()
    {
        RxRing ring;
        ring.rxReadIndex = ring.rxWriteIndex = 2046;
        QCOMPARE(ring.append(QByteArray::fromHex("5AA5C3")), 0);
        QCOMPARE(ring.rxWriteIndex, 1);
        QCOMPARE(int(ring.at(2046)), 0x5A);
        QCOMPARE(int(ring.at(0)), 0xC3);
    }

    void txQueueRefusesWhenFullAndKeepsWhatItHolds()
    {
        TxQueue q;
        for (int i = 0; i < TxQueue::kCapacity; ++i)
            QVERIFY(q.push(TxSlot{std::uint8_t(i), 0, false}));
        QVERIFY(!q.push(TxSlot{0xEE, 0, false}));
        QCOMPARE(q.waiting(), 255);
        for (int i = 0; i < TxQueue::kCapacity; ++i) {
            QCOMPARE(int(q.front().code), i);
            q.pop();
        }
        QVERIFY(q.isEmpty());
        QVERIFY(q.push(TxSlot{0xEE, 0, false}));
    }
};

QTEST_APPLESS_MAIN(TestRings)
#include "tst_rings.moc"
