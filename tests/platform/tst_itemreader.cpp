// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/itemreader.h"
#include "core/files/legacytext.h"

#include <QtTest>

using namespace stand;

// Checks how ItemReader splits bytes into items and how it decodes them under the current Windows
// code page, plus the failure of fromFile on a missing path.
class TestItemReader : public QObject
{
    Q_OBJECT
private slots:
    void items_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("lines") << QByteArray("01 00 POWER\r\n02 0A LAMP\r\n") << QStringList{"01 00 POWER", "02 0A LAMP"};
        QTest::newRow("lf only, no final newline") << QByteArray("a\nb") << QStringList{"a", "b"};
        // A comma ends an item just as a line end does, so "a,b\nc" gives three items.
        QTest::newRow("comma ends an item") << QByteArray("a,b\nc") << QStringList{"a", "b", "c"};
        QTest::newRow("leading and trailing blanks") << QByteArray("   x y  \n") << QStringList{"x y"};
        // The quotes keep both the comma and the inner blanks. The quote marks themselves are not
        // part of the item.
        QTest::newRow("quoted keeps commas and blanks") << QByteArray("\" a,b \",c\n") << QStringList{" a,b ", "c"};
        // An empty line between two others is its own empty item. No item follows the final line
        // end, so the "lines" row gives two items, not three.
        QTest::newRow("empty line is an empty item") << QByteArray("a\n\nb\n") << QStringList{"a", "", "b"};
        QTest::newRow("utf-8 text") << QByteArray("展示台 A\n") << QStringList{QString::fromUtf8("展示台 A")};
    }
    void items()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, items);
        ItemReader r(data);
        QStringList got;
        // next() gives an empty optional once the data is used up, which ends the loop.
        while (auto item = r.next())
            got << *item;
        QCOMPARE(got, items);
    }

    // Name files written on Windows are in its code page; UTF-8 is taken as it is.
    void filesFromWindowsInstallations_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QStringList>("items");
        // Code pages pass through the data table as int and are turned back into the enum with
        // CodePage(codePage) in the test slot.
        const int gbk = int(CodePage::Gbk), western = int(CodePage::Windows1252);
        QTest::newRow("GBK model name") << QByteArray::fromHex("cdb6d3b0bbfa2041") << gbk
                                        << QStringList{QString::fromUtf8("投影机 A")};
        QTest::newRow("GBK function names, quoted")
            << QByteArray::fromHex("bfaabbfa0d0a22b5e7d4b42c41220d0a") << gbk
            << QStringList{QString::fromUtf8("开机"), QString::fromUtf8("电源,A")};
        QTest::newRow("Western name with accents")
            << QByteArray::fromHex("436166e9204372e86d652080") << western << QStringList{QString::fromUtf8("Café Crème €")};
        // Valid UTF-8 is expected unchanged even while GBK or Windows1252 is the code page, as
        // this row and the next one show.
        QTest::newRow("UTF-8 in a Chinese edition") << QByteArray("开机\n") << gbk << QStringList{QString::fromUtf8("开机")};
        QTest::newRow("UTF-8 in a Western edition") << QByteArray("Café\n") << western << QStringList{QString::fromUtf8("Café")};
        // The three-byte UTF-8 byte-order mark is skipped. The last item has no line end after it
        // and is still returned.
        QTest::newRow("byte-order mark skipped") << QByteArray("\xEF\xBB\xBF" "开机,x") << gbk
                                                 << QStringList{QString::fromUtf8("开机"), "x"};
    }
    void filesFromWindowsInstallations()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, codePage);
        QFETCH(QStringList, items);
        // Set before the reader is constructed and reset before the comparison, so a failing row
        // still leaves Windows1252 for the rows and tests that follow.
        setWindowsCodePage(CodePage(codePage));
        ItemReader r(data);
        QStringList got;
        while (auto item = r.next())
            got << *item;
        setWindowsCodePage(CodePage::Windows1252);
        QCOMPARE(got, items);
    }

    void missingFileIsReported()
    {
        // fromFile returns an optional, and a missing file gives no value at all.
        QVERIFY(!ItemReader::fromFile(QStringLiteral("/nonexistent/type.txt")).has_value());
    }
};

QTEST_APPLESS_MAIN(TestItemReader)
#include "tst_itemreader.moc"
