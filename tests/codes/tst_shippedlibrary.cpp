// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The code library that ships beside the program, file by file: what the code windows read from
// it must be there and must be codes the stand takes.
#include "core/exchanges/codeslots.h"
#include "core/files/codelibrary.h"
#include "core/files/inireader.h"

#include <QDirIterator>
#include <QtTest>

using namespace stand;

namespace {

QString libraryRoot()
{
    return qEnvironmentVariable("STAND_DATA");
}

const QStringList kProjectorKeys{"Open", "Close"};
const QStringList kCameraKeys{"tele", "tele_stop", "wide", "wide_stop", "brt+", "brt+_stop",
                              "brt-", "brt-_stop", "lamp", "lamp_stop"};

} // namespace

class TestShippedLibrary : public QObject
{
    Q_OBJECT
private slots:
    void modelFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("projector");
        for (const char *folder : {"232Code", "V232Code"}) {
            QDirIterator it(libraryRoot() + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.ini")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString name = QDir(libraryRoot()).relativeFilePath(path);
                QTest::newRow(qPrintable(name)) << path << (QLatin1String(folder) == QLatin1String("232Code"));
            }
        }
    }
    void modelFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, projector);
        // Where its codes come from, before anything else in the file.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QVERIFY2(lines.first().startsWith(';'), "no comment at the top");
        bool reference = false;
        for (const QByteArray &line : lines) {
            if (!line.startsWith(';'))
                break;
            reference = reference || line.startsWith("; Reference: ");
        }
        QVERIFY2(reference, "no '; Reference: ' line in the comment at the top");

        const QString baud = readIniString(QStringLiteral("Option"), QStringLiteral("BaudRate"), path);
        QVERIFY2(baudIndexOf(baud), qPrintable(QStringLiteral("BaudRate '%1' is not in the table").arg(baud)));

        int codes = 0;
        for (const QString &key : projector ? kProjectorKeys : kCameraKeys) {
            const QString text = readIniString(QStringLiteral("Option"), key, path);
            if (text.isEmpty()) {
                // A projector needs both; a camera has what its maker publishes.
                QVERIFY2(!projector, qPrintable(key + QStringLiteral(" missing")));
                continue;
            }
            const ParsedCode code = parseHexCode(text);
            QVERIFY2(!code.fault, qPrintable(QStringLiteral("%1 '%2' is no hex code").arg(key, text)));
            QVERIFY(code.bytes.size() >= 1 && code.bytes.size() <= kMaxCodeBytes);
            QCOMPARE(code.trimmed, text); // written as the window shows it: no stray blanks
            ++codes;
        }
        QVERIFY2(codes > 0, "no code at all");
    }
};

QTEST_GUILESS_MAIN(TestShippedLibrary)
#include "tst_shippedlibrary.moc"
