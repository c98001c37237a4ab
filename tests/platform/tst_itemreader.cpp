#include "core/files/itemreader.h"

#include <QtTest>

using namespace stand;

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
        QTest::newRow("comma ends an item") << QByteArray("a,b\nc") << QStringList{"a", "b", "c"};
        QTest::newRow("leading and trailing blanks") << QByteArray("   x y  \n") << QStringList{"x y"};
        QTest::newRow("quoted keeps commas and blanks") << QByteArray("\" a,b \",c\n") << QStringList{" a,b ", "c"};
        QTest::newRow("empty line is an empty item") << QByteArray("a\n\nb\n") << QStringList{"a", "", "b"};
        QTest::newRow("utf-8 text") << QByteArray("展示台 A\n") << QStringList{QString::fromUtf8("展示台 A")};
    }
    void items()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, items);
        ItemReader r(data);
        QStringList got;
        while (auto item = r.next())
            got << *item;
        QCOMPARE(got, items);
    }

    void missingFileIsReported()
    {
        QVERIFY(!ItemReader::fromFile(QStringLiteral("/nonexistent/type.txt")).has_value());
    }
};

QTEST_APPLESS_MAIN(TestItemReader)
#include "tst_itemreader.moc"
