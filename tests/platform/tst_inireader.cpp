// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/inireader.h"
#include "core/files/legacytext.h"
#include "fakes.h"

#include <QtTest>

using namespace stand;
using namespace stand::test;

// Checks readIniString against files written into a temporary ProgramFolder: a table of layouts, a
// GBK-encoded value, and missing or empty paths.
class TestIniReader : public QObject
{
    Q_OBJECT
private slots:
    // Every row is read the same way by values(). An empty expected value covers both a missing
    // key and a key whose value is empty, so the table cannot tell those apart.
    void values_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The shared model uses CRLF line ends and a blank on each side of "9600". Rows built on
        // it therefore also check that neither the line end nor the outer blanks become part of a
        // value.
        const QByteArray model("[Option]\r\nBaudRate = 9600 \r\nOpen=02 50,4F%4E\\03\r\n");
        QTest::newRow("value without outer blanks") << model << "Option" << "BaudRate" << "9600";
        QTest::newRow("commas, percent and backslash are plain") << model << "Option" << "Open" << "02 50,4F%4E\\03";
        QTest::newRow("section and key in any case") << model << "OPTION" << "baudrate" << "9600";
        QTest::newRow("missing key") << model << "Option" << "Close" << "";
        QTest::newRow("missing section") << model << "Other" << "Open" << "";
        QTest::newRow("key of another section") << QByteArray("[A]\nx=1\n[Option]\ny=2\n") << "Option" << "x" << "";
        QTest::newRow("comment line") << QByteArray("[Option]\n;Open=01\nOpen=02\n") << "Option" << "Open" << "02";
        // Expected "02": a key inside a comment line counts neither before the section header nor
        // inside the section.
        QTest::newRow("comment with a key in it, before the section")
            << QByteArray("; Reference: manual, Open=99\n[Option]\n; Open=98\nOpen=02\n") << "Option" << "Open" << "02";
        QTest::newRow("commented-out section") << QByteArray(";[Option]\nOpen=01\n") << "Option" << "Open" << "";
        // Two "Open" lines in one section: the first one wins, and the later duplicate is ignored.
        QTest::newRow("first of two keys") << QByteArray("[Option]\nOpen=01\nOpen=02\n") << "Option" << "Open" << "01";
        QTest::newRow("empty value") << QByteArray("[Option]\nOpen=\n") << "Option" << "Open" << "";
        QTest::newRow("no final line end") << QByteArray("[Option]\nlamp_stop=A0") << "Option" << "lamp_stop" << "A0";
        QTest::newRow("keys with signs") << QByteArray("[Option]\nbrt+=1\nbrt-=2\n") << "Option" << "brt-" << "2";
        // 10000 characters are written and 9999 are expected back, so the value is cut at that
        // length.
        QTest::newRow("cut to 9999 characters") << "[Option]\nOpen=" + QByteArray(10000, 'A') + "\n" << "Option"
                                                << "Open" << QString(9999, QLatin1Char('A'));
    }
    void values()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        ProgramFolder folder;
        folder.write(QStringLiteral("model.ini"), ini);
        // The path is built from the folder each time, so every row reads the file it has just
        // written.
        QCOMPARE(readIniString(section, key, folder.path() + QStringLiteral("/model.ini")), value);
    }

    // A library file written on Windows in a Chinese installation: GBK.
    void gbkValuesInAChineseEdition()
    {
        ProgramFolder folder;
        folder.write(QStringLiteral("model.ini"), "[Option]\r\nName=" + QByteArray::fromHex("b0aec6d5c9fa") + "\r\n");
        // The code page is global state. It is set only around the read and put back to
        // Windows1252 before the comparison. A failing QCOMPARE returns from the slot, so
        // restoring afterwards would leave GBK active for later tests.
        setWindowsCodePage(CodePage::Gbk);
        const QString name = readIniString(QStringLiteral("Option"), QStringLiteral("Name"),
                                           folder.path() + QStringLiteral("/model.ini"));
        setWindowsCodePage(CodePage::Windows1252);
        QCOMPARE(name, QString::fromUtf8("爱普生"));
    }

    void missingFileGivesEmpty()
    {
        // A path that does not exist and an empty path both give a null QString; neither is
        // reported as an error.
        QCOMPARE(readIniString(QStringLiteral("Option"), QStringLiteral("Open"), QStringLiteral("/nonexistent/x.ini")),
                 QString());
        QCOMPARE(readIniString(QStringLiteral("Option"), QStringLiteral("Open"), QString()), QString());
    }
};

QTEST_APPLESS_MAIN(TestIniReader)
#include "tst_inireader.moc"
