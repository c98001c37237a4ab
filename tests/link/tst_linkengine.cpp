// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/link/frames.h"
#include "core/link/linkengine.h"
#include "fakes.h"
#include "linkevents.h"

#include <QtTest>
#include <algorithm>

using namespace stand;
using namespace stand::test;

namespace {

// An event by what it says: the family of an answer, the code of a status reply, whether a box
// is due for a missing answer, the length of a decode.
QString describe(const LinkEvent &e)
{
    const auto hex = [](int v) { return QString::number(v, 16).toUpper(); };
    switch (e.kind) {
    case LinkEvent::Kind::Answered:
        return QStringLiteral("Answered ") + hex(e.family);
    case LinkEvent::Kind::Connected:
        return QStringLiteral("Connected");
    case LinkEvent::Kind::StatusCode:
        return QStringLiteral("StatusCode ") + hex(e.code);
    case LinkEvent::Kind::BadStatusReply:
        return QStringLiteral("BadStatusReply");
    case LinkEvent::Kind::NoAnswer:
        return e.waiting ? QStringLiteral("NoAnswer, box due") : QStringLiteral("NoAnswer");
    case LinkEvent::Kind::LineLost:
        return QStringLiteral("LineLost");
    case LinkEvent::Kind::Flooded:
        return QStringLiteral("Flooded");
    case LinkEvent::Kind::Decoded:
        return QStringLiteral("Decoded ") + QString::number(e.length);
    }
    return {};
}

// Events compared as one line, so that a failed comparison shows them all.
QString trace(const QList<LinkEvent> &events)
{
    QStringList said;
    for (const LinkEvent &e : events)
        said << describe(e);
    return said.join(QStringLiteral("; "));
}

const LinkEvent connected{LinkEvent::Kind::Connected};
const LinkEvent badStatusReply{LinkEvent::Kind::BadStatusReply};
const LinkEvent lineLost{LinkEvent::Kind::LineLost};
// Nothing decodable came: said in the status line, or, for a request that wanted to be told,
// in a message box.
const LinkEvent noAnswer{LinkEvent::Kind::NoAnswer};
const LinkEvent noAnswerBoxDue{.kind = LinkEvent::Kind::NoAnswer, .waiting = true};

// An engine on an open fake port, with every event and handler call recorded.
struct Rig
{
    Rig()
    {
        port.open(1);
        engine.setLine(&port);
        QObject::connect(&port, &SerialPort::received, [this](const QByteArray &b) { engine.onReceived(b); });
        engine.addListener([this](const LinkEvent &e) {
            events << e;
            // The front end opens its message box here, in a nested event loop; a second box due
            // meanwhile is recorded, not opened, so that a fault shows as an event, not a recursion.
            if (e.kind == LinkEvent::Kind::NoAnswer && e.waiting && whileABoxIsOpen && !boxOpen) {
                boxOpen = true;
                whileABoxIsOpen();
                boxOpen = false;
            }
        });
        for (auto f : {frames::SerialReply, frames::CodeReply, frames::WriteAck, frames::PowerReply,
                       frames::BackupPacket, frames::BackupAck, frames::SensitivityReply})
            engine.setHandler(f, [this](Reply r) { handled << bytesOf(r); });
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.tick();
    }
    // Leaves the link as a request that waits for `awaits` does, the frame it wrote forgotten.
    void arm(const Request &r) { armLink(engine, port, r); }
    void awaitAnswer(FamilySet awaits, int settleTicks = 0)
    {
        Request r;
        r.awaits = awaits;
        r.reportMissing = true;
        r.settleTicks = settleTicks;
        r.decode = Decode::AsBefore;
        arm(r);
    }
    // Delivers the bytes as one burst and ticks until they are decoded.
    void receive(const QByteArray &b)
    {
        port.deliver(b);
        ticks(2);
    }
    // What the link told its front ends, without the end of each decode.
    QList<LinkEvent> reported() const
    {
        QList<LinkEvent> r;
        for (const LinkEvent &e : events)
            if (e.kind != LinkEvent::Kind::Decoded)
                r << e;
        return r;
    }
    // The codes of the status replies, as the panel's lamps take them.
    QList<int> statusCodes() const
    {
        QList<int> codes;
        for (const LinkEvent &e : events)
            if (e.kind == LinkEvent::Kind::StatusCode)
                codes << e.code;
        return codes;
    }
    int boxesDue() const
    {
        return int(std::count_if(events.cbegin(), events.cend(),
                                 [](const LinkEvent &e) { return e.kind == LinkEvent::Kind::NoAnswer && e.waiting; }));
    }

    FakePort port;
    LinkEngine engine;
    QList<LinkEvent> events;
    std::function<void()> whileABoxIsOpen;
    bool boxOpen = false;
    QList<QByteArray> handled;
};

// One burst of bytes and what the link makes of it.
struct ReplyCase
{
    QByteArray received = {};
    FamilySet awaits = 0; // 0: no request waits
    QList<LinkEvent> reported = {};
    bool replyPendingAfter = false; // a box is still due should nothing more come
    QByteArray handled = {};        // what its family's handler had
};

// What befalls a request right after it is sent.
enum class Then { Nothing, LineLost, NewerRequest };

// A request awaiting a code reply, and how its wait ends.
struct CompletionCase
{
    int settle = 0;
    int pacing = 0;
    int replyOnTick = -1; // -1: none
    QByteArray reply = {};
    Then then = Then::Nothing;
    Completion::Kind ending = Completion::Kind::NoAnswer;
    int endsOnTick = 0;
    bool handled = false; // the reply reached its family's handler
    int boxes = 0;        // missing answers reported as a box due
};

} // namespace

Q_DECLARE_METATYPE(stand::LinkEvent)
Q_DECLARE_METATYPE(ReplyCase)
Q_DECLARE_METATYPE(CompletionCase)

class TestLinkEngine : public QObject
{
    Q_OBJECT
private slots:
    void queuedCommandsLeaveByTheirPacing_data()
    {
        QTest::addColumn<QList<int>>("pacing");
        QTest::addColumn<QList<int>>("sentOnTick");
        QTest::newRow("5, 0, 3") << QList<int>{5, 0, 3} << QList<int>{0, 6, 7};
        QTest::newRow("no pacing: one per tick") << QList<int>{0, 0, 0} << QList<int>{0, 1, 2};
        QTest::newRow("audio pacing 10") << QList<int>{10, 10, 10} << QList<int>{0, 11, 22};
    }
    void queuedCommandsLeaveByTheirPacing()
    {
        QFETCH(QList<int>, pacing);
        QFETCH(QList<int>, sentOnTick);
        Rig rig;
        for (int i = 0; i < pacing.size(); ++i)
            QVERIFY(rig.engine.queueKeyCommand(std::uint8_t(0x10 + i), std::uint8_t(pacing[i]), false));
        QList<int> sent;
        for (const auto &[tick, frame] : framesByTick(rig.engine, rig.port, 40)) {
            QCOMPARE(frame, frames::keyCommand(std::uint8_t(0x10 + sent.size())));
            sent << tick;
        }
        QCOMPARE(sent, sentOnTick);
    }

    void repliesAreDecodedAndDispatched_data()
    {
        QTest::addColumn<ReplyCase>("c");
        const LinkEvent status = answered(frames::StatusReply);
        const FamilySet codeRequest = familyBit(frames::CodeReply) | familyBit(frames::WriteAck);
        const FamilySet powerRequest = familyBit(frames::PowerReply);
        QTest::newRow("junk before a status reply")
            << ReplyCase{.received = bytes("00FF5A0105A5"), .reported = {status, statusCode(5)}};
        QTest::newRow("status reply") << ReplyCase{.received = bytes("5A0005A5"), .reported = {status, statusCode(5)}};
        QTest::newRow("connection reply") << ReplyCase{.received = bytes("5A00FFA5"), .reported = {status, connected}};
        QTest::newRow("two status replies in one burst")
            << ReplyCase{.received = bytes("5A0001A55A0005A5"), .reported = {status, badStatusReply}};
        QTest::newRow("status reply with wrong last byte")
            << ReplyCase{.received = bytes("5A0001A6"), .reported = {status, badStatusReply}};
        QTest::newRow("status reply cut short")
            << ReplyCase{.received = bytes("5A00"), .reported = {status, badStatusReply}};
        QTest::newRow("infrared learning prompt")
            << ReplyCase{.received = bytes("5A004DA5"), .reported = {status, statusCode(frames::kIrLearningCode)}};
        QTest::newRow("5A reply keeps a pending request")
            << ReplyCase{.received = bytes("5A0009A5"), .awaits = codeRequest, .reported = {status, statusCode(9)},
                         .replyPendingAfter = true};
        QTest::newRow("only a start byte, request pending")
            << ReplyCase{.received = bytes("A5"), .awaits = codeRequest, .reported = {noAnswerBoxDue}};
        QTest::newRow("only a start byte, nothing pending")
            << ReplyCase{.received = bytes("A5"), .reported = {noAnswer}};
        QTest::newRow("a byte that begins nothing, request pending")
            << ReplyCase{.received = bytes("01"), .awaits = familyBit(frames::CodeReply), .reported = {noAnswerBoxDue}};
        QTest::newRow("a byte that begins nothing, nothing pending")
            << ReplyCase{.received = bytes("01"), .reported = {noAnswer}};
        QTest::newRow("write acknowledgement clears pending")
            << ReplyCase{.received = bytes("8A0000A8"), .awaits = codeRequest, .reported = {answered(frames::WriteAck)},
                         .handled = bytes("8A0000A8")};
        QTest::newRow("power reply clears pending")
            << ReplyCase{.received = bytes("9A00A9"), .awaits = powerRequest,
                         .reported = {answered(frames::PowerReply)}, .handled = bytes("9A00A9")};
        QTest::newRow("code reply ends the wait of a code request")
            << ReplyCase{.received = bytes("7A00"), .awaits = codeRequest, .reported = {answered(frames::CodeReply)},
                         .handled = bytes("7A00")};
        QTest::newRow("code reply keeps the wait of a power request")
            << ReplyCase{.received = bytes("7A00"), .awaits = powerRequest, .reported = {answered(frames::CodeReply)},
                         .replyPendingAfter = true, .handled = bytes("7A00")};
        QTest::newRow("code reply of three bytes")
            << ReplyCase{.received = bytes("7A0000"), .reported = {answered(frames::CodeReply)},
                         .handled = bytes("7A0000")};
        QTest::newRow("sensitivity reply ends its wait")
            << ReplyCase{.received = bytes("CA0003AC"), .awaits = familyBit(frames::SensitivityReply),
                         .reported = {answered(frames::SensitivityReply)}, .handled = bytes("CA0003AC")};
        QTest::newRow("serial answer ends its wait")
            << ReplyCase{.received = bytes("6A00A6"), .awaits = familyBit(frames::SerialReply),
                         .reported = {answered(frames::SerialReply)}, .handled = bytes("6A00A6")};
        QTest::newRow("backup packet starting with AA")
            << ReplyCase{.received = bytes("AA0101AA"), .reported = {answered(frames::BackupPacket)},
                         .handled = bytes("AA0101AA")};
        QTest::newRow("backup acknowledgement")
            << ReplyCase{.received = bytes("BA0101AB"), .reported = {answered(frames::BackupAck)},
                         .handled = bytes("BA0101AB")};
    }

    // The rest of a reply that reached the port while the thread was busy, its receive event
    // not yet run when the settle count runs out, still belongs to the reply.
    void bytesWaitingInThePortJoinTheReply()
    {
        Rig rig;
        rig.port.deliver(bytes("7A0001"));
        rig.port.waiting = bytes("02A7");
        rig.ticks(2);
        QVERIFY(rig.handled.isEmpty());
        rig.ticks(2);
        QCOMPARE(rig.handled, QList<QByteArray>{bytes("7A000102A7")});
    }

    void repliesAreDecodedAndDispatched()
    {
        QFETCH(ReplyCase, c);
        Rig rig;
        if (c.awaits != 0)
            rig.awaitAnswer(c.awaits);
        rig.receive(c.received);
        QCOMPARE(trace(rig.reported()), trace(c.reported));
        QCOMPARE(rig.engine.state().replyPending, c.replyPendingAfter);
        QCOMPARE(rig.handled.value(0), c.handled);
        QVERIFY(!rig.engine.state().received);
    }

    void replyIsDecodedTwoTicksAfterItsLastChunk()
    {
        Rig rig;
        Request timeout; // a sender's timeout, cut short by the first byte
        timeout.settleTicks = 50;
        rig.arm(timeout);
        rig.port.deliver(bytes("5A00"));
        rig.engine.tick();
        rig.port.deliver(bytes("FFA5")); // second chunk one tick later: still the same reply
        rig.engine.tick();
        QVERIFY(rig.events.isEmpty());
        rig.engine.tick();
        QCOMPARE(trace(rig.reported()), trace({answered(frames::StatusReply), connected}));
        QCOMPARE(rig.engine.state().replyLength, 4);
    }

    // When a reply ends: after the line's quiet gap, or on a device server as soon as it is as
    // long as its family's longest reply. A serial line keeps its two-tick gap in any case.
    void replyEnds_data()
    {
        QTest::addColumn<int>("gap");            // the line's quiet ticks
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("pieces");         // delivered in this many pieces
        QTest::addColumn<int>("ticksBetween");   // ticks between the pieces
        QTest::addColumn<QList<int>>("lengths"); // the replies decoded, in order
        QTest::addColumn<int>("decodedAfter");   // ticks after the last piece
        QByteArray packet(517, '\x33');
        packet[0] = char(0xAA);
        packet[1] = 20;
        packet[2] = 1;
        packet[516] = char(0xAA);
        QByteArray code(64, '\0');
        code[0] = char(0x7A);
        code[63] = char(0xA7);
        const int serial = Line::kSerialReplyGapTicks, network = Line::kNetworkReplyGapTicks;
        // the second half is no reply of its own, but its last byte can begin one
        QTest::newRow("serial: a 3-tick gap cuts a packet") << serial << packet << 2 << 3 << QList<int>{259, 1} << 2;
        QTest::newRow("serial: a whole packet still waits its gap") << serial << packet << 1 << 0 << QList<int>{517} << 2;
        QTest::newRow("server: pieces 4 ticks apart are one packet") << network << packet << 8 << 4 << QList<int>{517} << 1;
        QTest::newRow("server: a whole code reply ends at once") << network << code << 1 << 0 << QList<int>{64} << 1;
        QTest::newRow("server: a short answer waits the gap") << network << bytes("9A00A9") << 1 << 0 << QList<int>{3}
                                                                << network;
        QTest::newRow("server: a packet's first 4 bytes are no refusal") << network << packet.left(4) << 1 << 0
                                                                         << QList<int>{4} << network;
    }
    void replyEnds()
    {
        QFETCH(int, gap);
        QFETCH(QByteArray, reply);
        QFETCH(int, pieces);
        QFETCH(int, ticksBetween);
        QFETCH(QList<int>, lengths);
        QFETCH(int, decodedAfter);
        Rig rig;
        rig.port.gapTicks = gap;
        QList<int> decoded;
        int ticksAfterLast = -1;
        rig.engine.addListener([&](const LinkEvent &e) {
            if (e.kind == LinkEvent::Kind::Decoded && e.length > 0) {
                decoded << e.length;
                if (decoded.size() == lengths.size())
                    QCOMPARE(ticksAfterLast, decodedAfter);
            }
        });
        const qsizetype size = (reply.size() + pieces - 1) / pieces;
        for (int i = 0; i < pieces; ++i) {
            rig.port.deliver(reply.mid(i * size, size));
            ticksAfterLast = 0;
            for (int t = 0; t < (i + 1 < pieces ? ticksBetween : 10); ++t) {
                ++ticksAfterLast;
                rig.engine.tick();
            }
        }
        QCOMPARE(decoded, lengths);
    }

    // Each sent request's completion runs exactly once, with how its wait ended; only replies
    // that it does not await reach their family's handler.
    void everyRequestCompletesOnce_data()
    {
        QTest::addColumn<CompletionCase>("c");
        using K = Completion::Kind;
        QTest::newRow("awaited reply") << CompletionCase{.settle = 50, .replyOnTick = 3, .reply = bytes("7A00"),
                                                         .ending = K::Answered, .endsOnTick = 4};
        QTest::newRow("another family's reply")
            << CompletionCase{.settle = 50, .replyOnTick = 3, .reply = bytes("8A0000A8"), .ending = K::OtherReply,
                              .endsOnTick = 4, .handled = true};
        QTest::newRow("nothing within the settle count")
            << CompletionCase{.settle = 50, .ending = K::NoAnswer, .endsOnTick = 49, .boxes = 1};
        QTest::newRow("pacing only, nothing")
            << CompletionCase{.pacing = 100, .ending = K::NoAnswer, .endsOnTick = 99, .boxes = 1};
        QTest::newRow("pacing only, answered") << CompletionCase{.pacing = 100, .replyOnTick = 30, .reply = bytes("7A00"),
                                                                 .ending = K::Answered, .endsOnTick = 31};
        QTest::newRow("pacing only, answer under way when it runs out")
            << CompletionCase{.pacing = 10, .replyOnTick = 9, .reply = bytes("7A00"), .ending = K::Answered,
                              .endsOnTick = 10};
        QTest::newRow("line lost") << CompletionCase{.settle = 50, .then = Then::LineLost, .ending = K::LineLost,
                                                     .endsOnTick = 0, .boxes = 1};
        QTest::newRow("a newer request") << CompletionCase{.settle = 50, .then = Then::NewerRequest,
                                                           .ending = K::Dropped, .endsOnTick = 0, .boxes = 1};
    }
    void everyRequestCompletesOnce()
    {
        QFETCH(CompletionCase, c);
        Rig rig;
        Request r;
        r.frame = bytes("A70001 7A");
        r.awaits = familyBit(frames::CodeReply);
        r.settleTicks = c.settle;
        r.pacingTicks = c.pacing;
        r.reportMissing = true;
        QList<QPair<int, int>> ends; // tick, kind
        int tick = 0;
        QByteArray answered;
        QCOMPARE(rig.engine.send(r, [&](const Completion &done) {
            ends << qMakePair(tick, int(done.kind));
            answered = bytesOf(done.reply);
        }),
                 SendOutcome::Sent);
        QVERIFY(rig.engine.state().completionPending);
        if (c.then == Then::LineLost)
            rig.engine.onLineLost();
        if (c.then == Then::NewerRequest) {
            Request newer = r;
            QCOMPARE(rig.engine.send(newer), SendOutcome::Sent);
        }
        for (; tick < 150; ++tick) {
            if (tick == c.replyOnTick)
                rig.port.deliver(c.reply);
            rig.engine.tick();
        }
        QCOMPARE(ends, (QList<QPair<int, int>>{qMakePair(c.endsOnTick, int(c.ending))}));
        QCOMPARE(!rig.handled.isEmpty(), c.handled);
        if (c.ending == Completion::Kind::Answered || c.ending == Completion::Kind::OtherReply)
            QCOMPARE(answered, c.reply);
        QCOMPARE(rig.boxesDue(), c.boxes);
        QVERIFY(!rig.engine.state().completionPending);
    }

    // A request the stand answers only after its pacing is over finds its answer at its family's
    // handler: its wait is over, and a later quiet decode shows no box for it.
    void lateAnswerAfterPacingGoesToTheHandler()
    {
        Rig rig;
        Request r;
        r.frame = bytes("A6000000006A");
        r.awaits = familyBit(frames::SerialReply);
        r.pacingTicks = 10;
        r.reportMissing = true;
        int completions = 0;
        rig.engine.send(r, [&](const Completion &c) {
            ++completions;
            QCOMPARE(c.kind, Completion::Kind::NoAnswer);
        });
        rig.ticks(10);
        QVERIFY(rig.engine.idle());
        rig.receive(bytes("6A00A6"));
        QCOMPARE(rig.handled, QList<QByteArray>{bytes("6A00A6")});
        QCOMPARE(completions, 1);
        QCOMPARE(rig.boxesDue(), 1);
    }

    void missingAnswerIsReportedWhenTheTimeoutRunsOut()
    {
        Rig rig;
        rig.engine.probe();
        rig.ticks(19);
        QVERIFY(rig.events.isEmpty());
        rig.engine.tick();
        QCOMPARE(trace(rig.reported()), trace({noAnswer})); // the probe wants no box
        rig.ticks(30);
        QCOMPARE(trace(rig.reported()), trace({noAnswer}));
    }

    void recNotDecodeDropsOneReplySilently()
    {
        Rig rig;
        Request skip;
        skip.decode = Decode::Skip;
        skip.reportMissing = true;
        rig.arm(skip);
        rig.receive(bytes("5A0005A5"));
        QVERIFY(rig.reported().isEmpty());
        QVERIFY(!rig.engine.state().skipNextDecode);
        QVERIFY(!rig.engine.state().received);
        rig.receive(bytes("5A0005A5"));
        QCOMPARE(trace(rig.reported()), trace({answered(frames::StatusReply), statusCode(5)}));
    }

    void commandsWaitForAPortAndNothingIsDecodedMeanwhile()
    {
        Rig rig;
        rig.port.close();
        rig.engine.queueKeyCommand(0x21, 2, false);
        rig.engine.queueKeyCommand(0x22, 0, false, 3);
        rig.ticks(10);
        QVERIFY(rig.port.written.isEmpty());
        QCOMPARE(rig.engine.state().rxSettleTicks, 3);
        QVERIFY(rig.events.isEmpty());

        rig.port.open(2);
        rig.ticks(4);
        QCOMPARE(rig.port.written, (QList<QByteArray>{frames::keyCommand(0x21), frames::keyCommand(0x22)}));
    }

    // A port opened again is probed; the commands that waited for it follow once the probe's
    // answer is in, so that the two answers do not run together into one wrong reply.
    void commandsThatWaitedFollowTheProbesAnswer()
    {
        Rig rig;
        rig.port.close();
        rig.engine.queueKeyCommand(0x21, 0, false);
        rig.ticks(3);
        rig.port.open(1);
        QCOMPARE(rig.engine.probe(), SendOutcome::Sent);
        rig.ticks(5);
        QCOMPARE(rig.port.written, QList<QByteArray>{frames::portProbe()});
        rig.port.deliver(bytes("5A00FFA5"));
        rig.ticks(2);
        QCOMPARE(trace(rig.reported()), trace({answered(frames::StatusReply), connected}));
        rig.ticks(1);
        QCOMPARE(rig.port.written, (QList<QByteArray>{frames::portProbe(), frames::keyCommand(0x21)}));
        // A key pressed while a probe waits with nothing queued goes out at once, as always.
        QCOMPARE(rig.engine.probe(), SendOutcome::Sent);
        rig.engine.queueKeyCommand(0x22, 0, false);
        rig.ticks(1);
        QCOMPARE(rig.port.written.last(), frames::keyCommand(0x22));
    }

    // Bytes that are not the probe's answer (the tail of a packet for a program that was
    // interrupted) are dropped once the line is quiet, and the probe goes once more; only its
    // second answer is reported. A right first answer is taken at once.
    void staleBytesBeforeTheProbesAnswer_data()
    {
        QTest::addColumn<QByteArray>("waiting");  // in the ring before the port was probed
        QTest::addColumn<QByteArray>("first");    // what answers the first probe
        QTest::addColumn<QByteArray>("second");   // what answers the second, if one goes
        QTest::addColumn<int>("probes");
        QTest::addColumn<QList<LinkEvent>>("reported"); // of the answer taken
        const QList<LinkEvent> right{answered(frames::StatusReply), connected};
        const QList<LinkEvent> wrong{answered(frames::StatusReply), badStatusReply};
        const QList<LinkEvent> missing{noAnswer};
        const QByteArray tail = QByteArray(300, '\x81').prepend(bytes("7A"));
        QTest::newRow("right at once") << QByteArray() << bytes("5A00FFA5") << QByteArray() << 1 << right;
        QTest::newRow("left from before the opening") << tail << bytes("5A00FFA5") << QByteArray() << 1 << right;
        QTest::newRow("a packet's tail, then the answer") << QByteArray() << tail << bytes("5A00FFA5") << 2 << right;
        QTest::newRow("tail and answer run together") << QByteArray() << tail + bytes("5A00FFA5") << bytes("5A00FFA5") << 2 << right;
        QTest::newRow("wrong twice is reported") << QByteArray() << bytes("7A0102") << bytes("5A00FF") << 2 << wrong;
        QTest::newRow("tail, then silence") << QByteArray() << tail << QByteArray() << 2 << missing;
    }
    void staleBytesBeforeTheProbesAnswer()
    {
        QFETCH(QByteArray, waiting);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(int, probes);
        QFETCH(QList<LinkEvent>, reported);
        Rig rig;
        int decodes = 0;
        rig.engine.addListener([&](const LinkEvent &e) { decodes += e.kind == LinkEvent::Kind::Decoded; });
        if (!waiting.isEmpty())
            rig.port.deliver(waiting);
        QCOMPARE(rig.engine.probe(), SendOutcome::Sent);
        rig.port.deliver(first);
        rig.ticks(2);
        if (probes == 1) {
            QCOMPARE(trace(rig.reported()), trace(reported));
            QCOMPARE(rig.port.written.size(), 1);
            QCOMPARE(decodes, 1);
            return;
        }
        QCOMPARE(decodes, 0);
        QVERIFY(rig.events.isEmpty());
        // More of the tail keeps the second probe back until the line has been quiet.
        rig.port.deliver(bytes("8181"));
        rig.ticks(1);
        rig.port.deliver(bytes("81"));
        rig.ticks(1);
        QCOMPARE(rig.port.written.size(), 1);
        rig.ticks(1);
        QCOMPARE(rig.port.written, (QList<QByteArray>{frames::portProbe(), frames::portProbe()}));
        if (!second.isEmpty())
            rig.port.deliver(second);
        rig.ticks(20);
        QCOMPARE(trace(rig.reported()), trace(reported));
        QCOMPARE(decodes, 1);
        rig.ticks(30);
        QCOMPARE(rig.port.written.size(), 2);
    }

    // A line that never goes quiet cannot hold a wait open: bytes that begin no reply are
    // dropped as they come, and a run longer than any reply of its family is taken.
    void hostileStreamsCannotHoldAWait_data()
    {
        QTest::addColumn<bool>("probe");
        QTest::addColumn<QByteArray>("everyTick");
        QTest::addColumn<int>("decodedBy"); // a code request waits 50 ticks
        QTest::newRow("a byte that begins nothing") << false << bytes("01") << 51;
        QTest::newRow("FF after FF (Telnet's doubled IAC)") << false << bytes("FFFF") << 51;
        QTest::newRow("code reply starts without end") << false << bytes("7A") << 70;
        QTest::newRow("a status reply's start, again and again") << false << bytes("5A00") << 8;
        // The probe drops its first answer and waits for quiet, which never comes.
        QTest::newRow("the probe, on a line that never goes quiet") << true << bytes("7A01") << 150;
    }
    void hostileStreamsCannotHoldAWait()
    {
        QFETCH(bool, probe);
        QFETCH(QByteArray, everyTick);
        QFETCH(int, decodedBy);
        Rig rig;
        int firstDecode = 0;
        int tick = 0;
        rig.engine.addListener([&](const LinkEvent &e) {
            if (e.kind == LinkEvent::Kind::Decoded && firstDecode == 0)
                firstDecode = tick;
        });
        if (probe)
            rig.engine.probe();
        else
            rig.awaitAnswer(familyBit(frames::CodeReply), 50);
        for (tick = 1; tick <= 200 && firstDecode == 0; ++tick) {
            rig.port.deliver(everyTick);
            rig.engine.tick();
        }
        QVERIFY2(firstDecode > 0 && firstDecode <= decodedBy, qPrintable(QString::number(firstDecode)));
    }

    // 64 KB without one decodable reply is a flood, said once; a reply starts the count anew.
    void floodIsReportedOnce()
    {
        Rig rig;
        int floods = 0;
        rig.engine.addListener([&](const LinkEvent &e) { floods += e.kind == LinkEvent::Kind::Flooded; });
        const QByteArray junk(1000, '\x7a');
        for (int i = 0; i < 64; ++i) {
            rig.port.deliver(junk);
            rig.engine.tick();
        }
        QCOMPARE(floods, 0);
        for (int i = 0; i < 100; ++i) {
            rig.port.deliver(junk);
            rig.engine.tick();
        }
        QCOMPARE(floods, 1);
        rig.ticks(5);
        rig.receive(bytes("5A0005A5"));
        QCOMPARE(rig.statusCodes(), QList<int>{5});
        for (int i = 0; i < 70; ++i) {
            rig.port.deliver(junk);
            rig.engine.tick();
        }
        QCOMPARE(floods, 2);
    }

    void failedWriteIsRetriedNextTick()
    {
        Rig rig;
        rig.engine.queueKeyCommand(0x30, 7, true);
        rig.port.failWrites = true;
        rig.engine.tick();
        QCOMPARE(rig.engine.state().txPacingTicks, 0);
        QVERIFY(!rig.engine.state().skipNextDecode);
        rig.port.failWrites = false;
        rig.engine.tick();
        QCOMPARE(rig.port.written, QList<QByteArray>{frames::keyCommand(0x30)});
        QCOMPARE(rig.engine.state().txPacingTicks, 7);
        QVERIFY(rig.engine.state().skipNextDecode);
    }

    // A message box opened by the tick runs a nested event loop in which the timer fires on.
    void noTickRunsInsideATick()
    {
        Rig rig;
        rig.awaitAnswer(0, 1);
        rig.engine.queueKeyCommand(0x40, 0, false);
        int nested = 0;
        rig.whileABoxIsOpen = [&] {
            ++nested;
            rig.port.deliver(bytes("5A00"));
            rig.ticks(5);
            rig.port.deliver(bytes("05A5"));
            rig.ticks(5);
        };
        rig.engine.tick(); // sends the command, then finds nothing and opens the box
        QCOMPARE(nested, 1);
        QCOMPARE(rig.boxesDue(), 1);
        QCOMPARE(rig.port.written.size(), 1);
        QVERIFY(!rig.engine.state().replyPending); // cleared once the box was closed
        // Bytes that arrived meanwhile were kept and are decoded after the box.
        rig.ticks(2);
        QCOMPARE(trace(rig.reported()), trace({noAnswerBoxDue, answered(frames::StatusReply), statusCode(5)}));
    }

    // The missing answer that a lost line brings while the box is open is no second box.
    void lostPortWhileABoxIsOpenGoesToTheStatusLine()
    {
        Rig rig;
        rig.awaitAnswer(0, 1);
        rig.whileABoxIsOpen = [&] { rig.engine.onLineLost(); };
        rig.engine.tick();
        QCOMPARE(trace(rig.reported()), trace({noAnswerBoxDue, lineLost, noAnswer}));
    }

    void fullQueueRefusesAndKeepsItsCommands()
    {
        Rig rig;
        rig.port.close();
        for (int i = 0; i < TxQueue::kCapacity; ++i)
            QVERIFY(rig.engine.queueKeyCommand(std::uint8_t(i), 0, false));
        QVERIFY(!rig.engine.queueKeyCommand(0xEE, 0, false));
        rig.port.open(1);
        rig.ticks(TxQueue::kCapacity + 5);
        QCOMPARE(rig.port.written.size(), TxQueue::kCapacity);
        QCOMPARE(rig.port.written.first(), frames::keyCommand(0));
        QCOMPARE(rig.port.written.last(), frames::keyCommand(254));
    }
};

QTEST_GUILESS_MAIN(TestLinkEngine)
#include "tst_linkengine.moc"
