// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/link/rings.h"

#include <QtTest>

using namespace stand;

namespace {
// count bytes numbered from 0, each its number mod 256
QByteArray numbered(int count)
{
    QByteArray in;
    for (int i = 0; i < count; ++i)
        in.append(char(i & 0xFF));
    return in;
}
} // namespace

class TestRings : public QObject
{
    Q_OBJECT
private slots:
    void rxRing_data()
    {
        QTest::addColumn<int>("start");   // where the ring's read and write indices begin
        QTest::addColumn<int>("count");   // numbered bytes appended in one go
        QTest::addColumn<int>("dropped"); // oldest bytes given way
        QTest::addColumn<int>("first");   // number of the first byte waiting
        QTest::newRow("a few across the wrap") << 2046 << 3 << 0 << 0;
        QTest::newRow("exactly full") << 0 << RxRing::kSize - 1 << 0 << 0;
        QTest::newRow("one too many keeps the newest") << 0 << RxRing::kSize << 1 << 1;
        QTest::newRow("overflow across the wrap") << 2000 << RxRing::kSize + 9 << 10 << 10;
    }
    void rxRing()
    {
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(int, dropped);
        QFETCH(int, first);
        RxRing ring;
        ring.rxReadIndex = ring.rxWriteIndex = start;
        QCOMPARE(ring.append(numbered(count)), dropped);
        const int waiting = (ring.rxWriteIndex - ring.rxReadIndex + RxRing::kSize) % RxRing::kSize;
        QCOMPARE(waiting, count - dropped);
        // every waiting byte in order, up to the newest one received
        for (int i = 0; i < waiting; ++i)
            QCOMPARE(int(ring.at((ring.rxReadIndex + i) % RxRing::kSize)), (first + i) & 0xFF);
    }

    // The engine's test covers a full queue refusing; here the indices wrap with commands waiting.
    void txQueueKeepsOrderAcrossTheWrap()
    {
        TxQueue q;
        for (int i = 0; i < 200; ++i)
            QVERIFY(q.push(TxSlot{std::uint8_t(i), 0, false}));
        for (int i = 0; i < 150; ++i)
            q.pop();
        for (int i = 200; i < 150 + TxQueue::kCapacity; ++i)
            QVERIFY(q.push(TxSlot{std::uint8_t(i), 0, false}));
        QVERIFY(!q.push(TxSlot{0xEE, 0, false}));
        QCOMPARE(q.waiting(), TxQueue::kCapacity);
        for (int i = 150; i < 150 + TxQueue::kCapacity; ++i) {
            QCOMPARE(int(q.front().code), i & 0xFF);
            q.pop();
        }
        QVERIFY(q.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestRings)
#include "tst_rings.moc"
