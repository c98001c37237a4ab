// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/text/catalogue.h"
#include "core/text/eventtexts.h"
#include "core/text/messagekinds.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace stand;

// The guides as the build wrote them beside the programs.
class TestGuide : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a language with its guide's path, relative to the folder named by
    // STAND_GUIDES.
    void everyMessageIsInTheGuideOfItsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("guide");
        QTest::newRow("Chinese") << int(Language::Chinese) << "zh/index.html";
        QTest::newRow("English") << int(Language::English) << "en/index.html";
    }
    void everyMessageIsInTheGuideOfItsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, guide);
        QFile f(QDir(qEnvironmentVariable("STAND_GUIDES")).filePath(guide));
        // The file name is printed when the guide cannot be opened, so a wrong folder shows up at
        // once.
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QString html = QString::fromUtf8(f.readAll());
        const Catalogue catalogue{Language(language)};

        // Each piece of a message between the places a value goes in, as the guide shows it.
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        // The counter makes the test fail if no text is shown as a message, instead of passing
        // with nothing checked.
        int shown = 0;
        for (int i = 0; i < int(Text::Count); ++i) {
            const Text id = Text(i);
            if (!isShownAsMessage(id))
                continue;
            ++shown;
            // Splitting at %1, %2 and so on drops the placeholders: a text "A %1 B" gives "A " and
            // " B". Each piece is HTML-escaped before the search because the guide stores
            // characters such as & as entities.
            for (const QString &piece : catalogue(id).split(placeholder, Qt::SkipEmptyParts))
                QVERIFY2(html.contains(piece.toHtmlEscaped()),
                         qPrintable(QStringLiteral("Text::%1: %2").arg(QLatin1String(textName(id)), piece)));
        }
        QVERIFY(shown > 0);
    }

    // The guide prints a joined message as the console puts it together, with "…" where the
    // console puts a value: the port, the function, the packets.
    void messageFormsAreWhatTheConsoleShows_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Chinese") << int(Language::Chinese);
        QTest::newRow("English") << int(Language::English);
    }
    void messageFormsAreWhatTheConsoleShows()
    {
        QFETCH(int, language);
        const Catalogue c{Language(language)};
        // Each "…" in the form is replaced from left to right by the next value, since indexOf
        // always finds the first one left.
        auto filled = [&](Text id, QStringList values) {
            QString form = messageForm(c, id);
            for (const QString &v : values)
                form.replace(form.indexOf(QStringLiteral("…")), 1, v);
            return form;
        };
        // Filling the port failure form with 3 must give exactly what portFailure(3) returns.
        QCOMPARE(filled(Text::PortFailurePrefix, {"3"}), c.portFailure(3));
        for (const bool accepted : {true, false})
            QCOMPARE(filled(accepted ? Text::WriteCodeSucceededSuffix : Text::WriteCodeFailedSuffix, {"FUN2"}),
                     writeAckMessage(c, WriteAck{true, accepted}, QStringLiteral("FUN2")));
        // All four pairs of kind and direction are checked. The prefix is chosen from both, and 7
        // and 20 fill the form's two gaps in that order.
        for (const auto kind : {BackupEvent::Kind::Progress, BackupEvent::Kind::Finished})
            for (const bool reading : {true, false}) {
                BackupEvent e;
                e.kind = kind;
                e.reading = reading;
                e.done = 7;
                e.total = 20;
                const Text prefix = reading ? (kind == BackupEvent::Kind::Finished ? Text::BackupDownloadedPrefix
                                                                                   : Text::BackupDownloadingPrefix)
                                            : (kind == BackupEvent::Kind::Finished ? Text::BackupUploadedPrefix
                                                                                   : Text::BackupUploadingPrefix);
                QCOMPARE(filled(prefix, {"7", "20"}), backupProgressText(c, e));
            }
        QCOMPARE(filled(Text::BackupSavedTo, {"/tmp/a.bin"}), c(Text::BackupSavedTo).arg("/tmp/a.bin"));
        // The length message is built as prefix, value and suffix, so its form must have a single
        // gap between those two parts.
        QCOMPARE(filled(Text::BackupLengthPrefix, {"12"}),
                 c(Text::BackupLengthPrefix) + "12" + c(Text::BackupLengthSuffix));
        // A part is explained with the message it belongs to; a caption is no message.
        QVERIFY(messageForm(c, Text::WriteCodePrefix).isEmpty());
        QVERIFY(messageForm(c, Text::PortMenu).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestGuide)
#include "tst_guide.moc"
