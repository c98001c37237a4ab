// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/keytables.h"
#include "fakes.h"

#include <QtTest>

using namespace stand;
using namespace stand::test;

namespace {
// Builds a code.txt body of exactly 40 CRLF-ended lines: the given entry first, then 39 copies of
// "10 00 filler". The entry under test therefore always lands in slot 0.
QByteArray fortyEntries(const QByteArray &first)
{
    QByteArray b = first + "\r\n";
    for (int i = 1; i < 40; ++i)
        b += "10 00 filler\r\n";
    return b;
}
}

class TestKeyTables : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives one entry line and the code, pacing and name expected from it. Traced from
    // the rows: "3C 5" has no fifth character, so both pacing digits come from the fourth, giving
    // 0x55. In "Z1 X2 odd" the Z and X count as 0, giving 0x01 and 0x02.
    void entryFormat_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("pacing");
        QTest::addColumn<QString>("name");
        QTest::newRow("code, pacing, name") << QByteArray("3C 0A Zoom in") << 0x3C << 10 << "Zoom in";
        QTest::newRow("four characters: both pacing digits from the fourth") << QByteArray("3C 5") << 0x3C << 0x55 << "";
        QTest::newRow("non-hex digits count 0") << QByteArray("Z1 X2 odd") << 0x01 << 0x02 << "odd";
        QTest::newRow("name cut at 20 characters")
            << QByteArray("01 00 123456789012345678901234") << 0x01 << 0 << "12345678901234567890";
        QTest::newRow("lower-case hex") << QByteArray("4d ff x") << 0x4D << 0xFF << "x";
    }
    // keyName reads the file again by path, separate from the tables that loadKeyCodes fills. This
    // test checks slot 0 both ways, and checks that slot 40 stays 0 although the file has a 41st
    // line.
    void entryFormat()
    {
        QFETCH(QByteArray, entry);
        QFETCH(int, code);
        QFETCH(int, pacing);
        QFETCH(QString, name);
        ProgramFolder folder;
        // A 41st entry is there to be ignored.
        folder.write(QStringLiteral("code.txt"), fortyEntries(entry) + "7F 09 forty-first\r\n");
        const QString path = folder.path() + QStringLiteral("/code.txt");
        KeyTables t;
        QVERIFY(loadKeyCodes(path, t));
        QCOMPARE(int(t.keyCodes[0]), code);
        QCOMPARE(int(t.keyPacing[0]), pacing);
        QCOMPARE(keyName(path, 0), std::optional<QString>(name));
        QCOMPARE(int(t.keyCodes[40]), 0); // beyond the 40 entries nothing is read
    }

    // keyName goes back to the file on every call. An index beyond the file's single entry gives
    // an empty optional, and so does a lookup after the file is removed.
    void nameLookupOfAVanishedFileFails()
    {
        ProgramFolder folder;
        folder.write(QStringLiteral("code.txt"), "01 00 only one\r\n");
        const QString path = folder.path() + QStringLiteral("/code.txt");
        QCOMPARE(keyName(path, 0), std::optional<QString>(QStringLiteral("only one")));
        QVERIFY(!keyName(path, 5));
        folder.remove(QStringLiteral("code.txt"));
        QVERIFY(!keyName(path, 0));
    }

    // Only zones 6, 7, 28 and 29 have a release entry, at 34, 35, 38 and 39. Each zone in the
    // loop, including its neighbours 5, 8, 27 and 30, returns -1.
    void holdKeysAndTheirReleaseEntries()
    {
        QCOMPARE(releaseEntryOf(6), 34);
        QCOMPARE(releaseEntryOf(7), 35);
        QCOMPARE(releaseEntryOf(28), 38);
        QCOMPARE(releaseEntryOf(29), 39);
        for (int zone : {0, 1, 5, 8, 27, 30, 33})
            QCOMPARE(releaseEntryOf(zone), -1);
    }
};

// No application object is created, since the tests only read files and tables.
QTEST_APPLESS_MAIN(TestKeyTables)
#include "tst_keytables.moc"
