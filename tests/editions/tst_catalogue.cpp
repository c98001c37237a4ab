// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/text/catalogue.h"

#include <QtTest>

using namespace stand;

class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void portFailure_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese COM2") << int(Language::Chinese) << 2
                                      << QString::fromUtf8("运行失败，串口 2不存在或被其他程序占用");
        QTest::newRow("English COM2") << int(Language::English) << 2
                                      << "Error! Serial port 2 does not exist, or being used by other programme";
        QTest::newRow("English COM4") << int(Language::English) << 4
                                      << "Error! Serial port 4 does not exist, or being used by other programme";
    }
    void portFailure()
    {
        QFETCH(int, language);
        QFETCH(int, port);
        QFETCH(QString, text);
        QCOMPARE(Catalogue(Language(language)).portFailure(port), text);
    }

    void everyTextExistsInBothLanguages()
    {
        const Catalogue zh(Language::Chinese), en(Language::English);
        for (int i = 0; i < int(Text::Count); ++i) {
            QVERIFY2(!zh.text(Text(i)).isEmpty(), qPrintable(QString::number(i)));
            // Only the welcome text is empty in English.
            if (Text(i) != Text::Welcome)
                QVERIFY2(!en.text(Text(i)).isEmpty(), qPrintable(QString::number(i)));
        }
        QVERIFY(en.text(Text::Welcome).isEmpty());
    }

    void largeChinesePictureNamesAvAndRgb()
    {
        const Catalogue zh(Language::Chinese), en(Language::English);
        QCOMPARE(zh.keyLegend(2, PanelLayout::Large), QStringLiteral("AV"));
        QCOMPARE(zh.keyLegend(3, PanelLayout::Large), QStringLiteral("RGB"));
        QCOMPARE(zh.keyLegend(2, PanelLayout::Compact), QString::fromUtf8("预览"));
        QCOMPARE(en.keyLegend(2, PanelLayout::Large), QStringLiteral("MONITOR"));
        QCOMPARE(en.keyLegend(14, PanelLayout::Compact), QStringLiteral("PREVIEW"));
    }
};

QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
