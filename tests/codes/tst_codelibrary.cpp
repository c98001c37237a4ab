// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The code library and the name files, read from the fixtures beside this test.
#include "core/files/codelibrary.h"
#include "core/files/inireader.h"

#include <QtTest>

using namespace stand;

namespace {
// Joins the build-supplied STAND_FIXTURES folder and name by string-literal concatenation.
QString fixture(const QString &name)
{
    return QStringLiteral(STAND_FIXTURES "/") + name;
}
// Built during static initialisation, before main, which QString allows without an application
// object.
const QString kRoot = fixture(QStringLiteral("232Code"));
}

class TestCodeLibrary : public QObject
{
    Q_OBJECT
private slots:
    void listing()
    {
        // Plain files in the root are listed as brands too; hidden entries are not.
        QCOMPARE(listBrands(kRoot), (QStringList{"Acme", "Borel", "Empty", "readme.txt"}));
        // *.ini in any case, without the last four characters; an inner dot stays.
        QCOMPARE(listModels(kRoot, QStringLiteral("Acme")), (QStringList{"Full", "NoClose", "UPPER", "X1.v2"}));
        // A brand folder with no .ini files and a plain file named as a brand both give empty
        // model lists.
        QCOMPARE(listModels(kRoot, QStringLiteral("Empty")), QStringList());
        QCOMPARE(listModels(kRoot, QStringLiteral("readme.txt")), QStringList());
        // A missing root gives an empty list, not an error.
        QCOMPARE(listBrands(fixture(QStringLiteral("no-such-root"))), QStringList());
    }

    // value is the key's text, or empty when the key or file is absent. baudIndex is -1 when the
    // BaudRate text is no exact match.
    void modelValues_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("baudIndex"); // of BaudRate; -1: none
        QTest::newRow("full") << "Full" << "Close" << "02 50 4F 46 03" << 3;
        QTest::newRow("without Close") << "NoClose" << "Close" << "" << 5;
        QTest::newRow("upper-case file, rate with unit") << "UPPER" << "Open" << "01" << -1;
        QTest::newRow("inner dot") << "X1.v2" << "Close" << "BB" << 1;
        QTest::newRow("missing model") << "Gone" << "Open" << "" << -1;
    }
    void modelValues()
    {
        QFETCH(QString, model);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, baudIndex);
        // libraryModelFile is also used for "Gone", which has no file on disk, so readIniString
        // must still return an empty value for it.
        const QString file = libraryModelFile(kRoot, QStringLiteral("Acme"), model);
        QCOMPARE(readIniString(kModelSection, key, file), value);
        // value_or(-1) turns a missing index into the table's -1.
        QCOMPARE(baudIndexOf(readIniString(kModelSection, kBaudRateKey, file)).value_or(-1), baudIndex);
    }

    // Only the bare rate text matches. 2400 is index 0, 9600 is 3 and 115200 is 9, while units,
    // inner blanks or an empty string give no index.
    void baudIndexIsAnExactMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("2400") << "2400" << 0;
        QTest::newRow("9600") << "9600" << 3;
        QTest::newRow("115200") << "115200" << 9;
        QTest::newRow("list text") << "9600b/s" << -1;
        QTest::newRow("blank inside") << "96 00" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void baudIndexIsAnExactMatch()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QCOMPARE(baudIndexOf(text).value_or(-1), index);
    }

    void longValueIsCut()
    {
        // long.ini holds an Open value longer than the limit, and the reader returns only the
        // first 9999 characters.
        QCOMPARE(readIniString(kModelSection, QStringLiteral("Open"), fixture(QStringLiteral("long.ini"))).size(), 9999);
    }

    // The listing reads each model once; it must give what reading that model alone gives.
    void everyModelOfABrand_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QStringList>("models");
        QTest::newRow("any case of .ini") << "Acme" << QStringList{"Full", "NoClose", "UPPER", "X1.v2"};
        QTest::newRow("comment lines, CRLF") << "Borel" << QStringList{"B1", "B2"};
        QTest::newRow("no models") << "Empty" << QStringList();
        QTest::newRow("a file, not a brand") << "readme.txt" << QStringList();
        // The path resolves to Acme on disk, yet must be refused as a brand name.
        QTest::newRow("a path is no brand") << "Empty/../Acme" << QStringList();
        QTest::newRow("missing brand") << "Gone" << QStringList();
    }
    void everyModelOfABrand()
    {
        QFETCH(QString, brand);
        QFETCH(QStringList, models);
        const QList<LibraryModel> all = readLibraryModels(kRoot, brand);
        QStringList names;
        for (const LibraryModel &m : all) {
            names << m.model;
            const auto alone = readLibraryModel(kRoot, brand, m.model);
            QVERIFY(alone);
            // The pointers to members must share one type, so only the QString fields go in this
            // list.
            for (auto field : {&LibraryModel::brand, &LibraryModel::baudText, &LibraryModel::open, &LibraryModel::close,
                               &LibraryModel::reference, &LibraryModel::address})
                QCOMPARE(m.*field, (*alone).*field);
            // baudIndex is an optional<int>, so it is compared on its own.
            QCOMPARE(m.baudIndex, alone->baudIndex);
        }
        QCOMPARE(names, models);
        if (brand == QLatin1String("Borel")) {
            // at(1) relies on the names check above: B2 is the second of Borel's models.
            const LibraryModel &b2 = all.at(1);
            QCOMPARE(b2.reference, QStringLiteral("BX manual, page 12"));
            QCOMPARE(b2.address, QStringLiteral("1F"));
            QCOMPARE(b2.close, QStringLiteral("AA 02"));
            // B2's rate text maps to index 5.
            QCOMPARE(b2.baudIndex, std::optional<int>(5));
        }
    }

    void functionNames_data()
    {
        QTest::addColumn<QString>("file");
        // A name of "-" in a row stands for no name at all for that zone.
        QTest::addColumn<QStringList>("names"); // zones 0..4; "-": no name
        QTest::newRow("one per line") << "names-lines.txt" << QStringList{"ON", "OFF", "FUN1", "FUN2", "FUN3"};
        QTest::newRow("one line, commas") << "names-commas.txt" << QStringList{"ON", "OFF", "FUN1", "FUN2", "FUN3"};
        QTest::newRow("quoted names keep commas")
            << "names-quoted.txt" << QStringList{"ON, at once", "OFF", "FUN 1, 2", "FUN2", "FUN3"};
        // A file naming only two functions leaves zones 2 to 4 without names.
        QTest::newRow("too short") << "names-short.txt" << QStringList{"ON", "OFF", "-", "-", "-"};
        QTest::newRow("missing") << "no-such-names.txt" << QStringList{"-", "-", "-", "-", "-"};
    }
    void functionNames()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, names);
        // Every zone 0 to 4 is read separately from the same file, with a missing name shown as
        // "-".
        for (int zone = 0; zone < 5; ++zone)
            QCOMPARE(readFunctionName(fixture(file), zone).value_or(QStringLiteral("-")), names[zone]);
    }
};

// No application object is created, since these tests only read files.
QTEST_APPLESS_MAIN(TestCodeLibrary)
#include "tst_codelibrary.moc"
