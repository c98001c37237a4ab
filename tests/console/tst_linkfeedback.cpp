// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/link/frames.h"
#include "core/link/linkengine.h"
#include "core/text/catalogue.h"
#include "fakes.h"
#include "linkevents.h"
#include "windows/linkfeedback.h"

#include <QtTest>

using namespace stand;
using namespace stand::test;

// Registered so that LinkEvent and Language values can be used as QTest data columns.
Q_DECLARE_METATYPE(stand::LinkEvent)
Q_DECLARE_METATYPE(stand::Language)

namespace {

// Builds an event of the given kind with every other field left at its default.
LinkEvent linkEvent(LinkEvent::Kind kind)
{
    return LinkEvent{kind};
}


// The waiting flag decides how the silence is shown: with nothing waiting it is a status text (row
// "no answer"), with a request waiting it is a message box.
LinkEvent noAnswer(bool waiting)
{
    LinkEvent e{LinkEvent::Kind::NoAnswer};
    e.waiting = waiting;
    return e;
}

} // namespace

// What the main window shows for each link event: a status text, a message box, or nothing.
class TestLinkFeedback : public QObject
{
    Q_OBJECT
private slots:
    // Every row is added once per language, so each text is pinned in both catalogues.
    void eventsShowTheirTexts_data()
    {
        QTest::addColumn<LinkEvent>("event");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("status");  // empty: the status line is left alone
        QTest::addColumn<QString>("message"); // empty: no box
        QTest::addColumn<bool>("shown");      // false: the event is the caller's (the panel's lamps)

        // rows puts the expected text in exactly one column: the status column for a status-line
        // event, the message column for a box. shown is always true here, meaning showLinkEvent
        // handles the event itself.
        const auto rows = [](const char *name, const LinkEvent &e, const QString &zh, const QString &en, bool inABox) {
            QTest::addRow("%s, Chinese", name) << e << Language::Chinese << (inABox ? QString() : zh)
                                               << (inABox ? zh : QString()) << true;
            QTest::addRow("%s, English", name) << e << Language::English << (inABox ? QString() : en)
                                               << (inABox ? en : QString()) << true;
        };
        const auto status = [&](const char *name, const LinkEvent &e, const QString &zh, const QString &en) {
            rows(name, e, zh, en, false);
        };
        const auto box = [&](const char *name, const LinkEvent &e, const QString &zh, const QString &en) {
            rows(name, e, zh, en, true);
        };
        // nothing expects no text at all. With shown = false it also expects showLinkEvent to
        // return false, which leaves the event to the caller.
        const auto nothing = [](const char *name, const LinkEvent &e, bool shown = true) {
            QTest::addRow("%s, Chinese", name) << e << Language::Chinese << QString() << QString() << shown;
            QTest::addRow("%s, English", name) << e << Language::English << QString() << QString() << shown;
        };
        // Most replies share the plain success text. The status reply alone has a different
        // English text, "The Data Is Right".
        const QString ok = QStringLiteral("通信成功"), okEn = QStringLiteral("Communication Success");
        const QString notConnected = QStringLiteral("系统未连接，请检查连接线并确认设备处于正常开机状态");

        status("status reply", answered(frames::StatusReply), ok, QStringLiteral("The Data Is Right"));
        status("serial reply", answered(frames::SerialReply), ok, okEn);
        status("code reply", answered(frames::CodeReply), ok, okEn);
        status("write acknowledgement", answered(frames::WriteAck), ok, okEn);
        status("power reply", answered(frames::PowerReply), ok, okEn);
        status("backup packet", answered(frames::BackupPacket), ok, okEn);
        status("backup acknowledgement", answered(frames::BackupAck), ok, okEn);
        nothing("sensitivity reply", answered(frames::SensitivityReply)); // the service window says it itself
        status("connection reply", linkEvent(LinkEvent::Kind::Connected), QStringLiteral("系统连接成功"),
               QStringLiteral("Connected"));
        status("status reply of the wrong shape", linkEvent(LinkEvent::Kind::BadStatusReply),
               QStringLiteral("接收到的数据错误"), QStringLiteral("The Data Is Wrong"));
        status("no answer", noAnswer(false), notConnected, QStringLiteral("System Is Disconnected"));
        // The box text and the status text for the same silence are pinned separately: they share
        // the Chinese wording but differ in the case of one English word.
        box("no answer, a request waits", noAnswer(true), notConnected, QStringLiteral("System is Disconnected"));
        box("infrared learning prompt", statusCode(frames::kIrLearningCode),
            QStringLiteral("请进行红外学习,学习完毕后重新启动展示台"),
            QStringLiteral("Please begin infrared study,after that reopen the equipment"));
        // Status code 5 is not the infrared learning code. showLinkEvent returns false and writes
        // nothing, so the panel's lamps handle it.
        nothing("a lamp's status code", statusCode(5), false);
        nothing("line lost", linkEvent(LinkEvent::Kind::LineLost));
        nothing("flooded", linkEvent(LinkEvent::Kind::Flooded));
        nothing("end of a decode", linkEvent(LinkEvent::Kind::Decoded));
    }
    // RecordingFeedback collects every status and message that showLinkEvent produces for the
    // given Catalogue. The return value is checked first, then the joined texts, then the counts.
    void eventsShowTheirTexts()
    {
        QFETCH(LinkEvent, event);
        QFETCH(Language, language);
        QFETCH(QString, status);
        QFETCH(QString, message);
        QFETCH(bool, shown);
        const Catalogue catalogue(language);
        RecordingFeedback feedback;
        QCOMPARE(showLinkEvent(event, catalogue, feedback), shown);
        // As text first, so that a failure shows what was shown.
        QCOMPARE(feedback.statuses.join(QLatin1Char('|')), status);
        QCOMPARE(feedback.messages.join(QLatin1Char('|')), message);
        // The counts catch what the joined text cannot: a single recorded empty string joins to
        // "", which would pass the text comparison against an empty expectation.
        QCOMPARE(feedback.statuses.size(), status.isEmpty() ? 0 : 1);
        QCOMPARE(feedback.messages.size(), message.isEmpty() ? 0 : 1);
    }
};

// Runs on a QCoreApplication, as no widget is created.
QTEST_GUILESS_MAIN(TestLinkFeedback)
#include "tst_linkfeedback.moc"
