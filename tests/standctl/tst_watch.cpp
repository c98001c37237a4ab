// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// standctl watch: what a round finds on real ports, how it is shown, and the HTTP listener
// against clients that misbehave.
#include "core/link/frames.h"
#include "core/text/catalogue.h"
#include "hangingserver.h"
#include "integration/ser2net.h"
#include "integration/simulator.h"
#include "standctl/watch/exposition.h"
#include "standctl/watch/fleetwatch.h"
#include "standctl/watch/watchserver.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace stand;
using namespace stand::test;

// Registering StandHealth with the meta-type system lets it serve as a QTest data column, so
// metricsShowEachStand can QFETCH a whole stand from its data rows.
Q_DECLARE_METATYPE(stand::StandHealth)

namespace {

// A device server that takes the connection and drops it at once, as a busy one does.
class ClosingServer
{
public:
    // Listening on loopback port 0 lets the system pick a free port. Every pending connection is
    // closed and handed to deleteLater as soon as it is accepted, which a probe reports as
    // ProbeFailure::ServerClosed.
    ClosingServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket *s = server_.nextPendingConnection()) {
                s->close();
                s->deleteLater();
            }
        });
    }
    // The device URL carries the port that listen picked, so it is only meaningful after the
    // constructor has bound the server.
    QString device() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    QTcpServer server_;
};

// A loopback port nothing listens on.
QString refusedDevice()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    const quint16 port = s.serverPort();
    s.close();
    return QStringLiteral("tcp://127.0.0.1:%1").arg(port);
}

// A linear search by name over the watch's current stands. A nullptr result is what the tests use
// to tell that a stand is no longer in the list.
const StandHealth *standNamed(const FleetWatch &w, const QString &name)
{
    for (const StandHealth &s : w.health().stands)
        if (s.name == name)
            return &s;
    return nullptr;
}

// One round, on the watch's own timer, until every port is closed again.
bool runRound(FleetWatch &watch)
{
    // The round counter is taken before the start, so completion is seen as that counter growing.
    // A round that takes longer than 20 s makes this return false, and the caller's QVERIFY then
    // fails.
    const int before = watch.health().rounds;
    watch.startRound();
    return QTest::qWaitFor([&] { return watch.health().rounds > before; }, 20000);
}

// Each simulator log entry that matches the pattern is counted. The serial-number test uses this
// count as the number of serial reads the stand received.
qsizetype serialReads(Simulator &sim)
{
    return sim.log().count(QRegularExpression(QStringLiteral(" in +A6 00")));
}

// The defaults are fixed so the metrics rows can name exact values. For example, lastAnswerMs
// 1'797'000'060'000 shows as the timestamp 1797000060 in seconds. A given failure also records 2
// under that cause, indexed by the enum's value.
StandHealth health(QString name, bool up, std::optional<ProbeFailure> failure = {}, std::optional<int> serial = {})
{
    StandHealth s;
    s.name = std::move(name);
    s.port = QStringLiteral("tcp://10.0.0.7:4001");
    s.probes = 3;
    s.up = up;
    s.sinceMs = 1'797'000'000'000;
    s.probeSeconds = 0.25;
    if (up)
        s.lastAnswerMs = 1'797'000'060'000;
    if (failure) {
        s.lastFailure = failure;
        s.lastFailureMs = 1'797'000'120'000;
        s.failures[std::size_t(*failure)] = 2;
    }
    s.serial = serial;
    return s;
}

// A raw HTTP exchange, with the server in this thread: what comes back until the server closes
// the connection, or the headers of an answer that keeps it open.
QByteArray exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket s;
    QByteArray answer;
    // The request is written only once the connection is up, and every chunk that arrives is
    // appended, so the answer accumulates across several readyRead signals.
    QObject::connect(&s, &QTcpSocket::connected, &s, [&] { s.write(request); });
    QObject::connect(&s, &QTcpSocket::readyRead, &s, [&] { answer += s.readAll(); });
    s.connectToHost(QHostAddress::LocalHost, port);
    // Done when closed, or when the whole body its length announces is in.
    static const QRegularExpression length(QStringLiteral("\r\nContent-Length: (\\d+)\r\n"),
                                           QRegularExpression::CaseInsensitiveOption);
    (void)QTest::qWaitFor([&] {
        // A server that closes the connection ends the wait at once, whether or not any answer
        // came.
        if (s.state() == QAbstractSocket::UnconnectedState)
            return true;
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        // The header block is cut to just after the last header's CRLF, so the pattern, which
        // needs a CRLF on both sides, still matches when Content-Length is the last header. For
        // example, with headEnd 40 and a length of 10, the wait ends once 54 bytes are in.
        const auto m = length.match(QString::fromLatin1(answer.left(headEnd + 2)));
        return m.hasMatch() && answer.size() >= headEnd + 4 + m.captured(1).toLongLong();
    }, 5000);
    // Bytes that arrived after the last readyRead was handled are collected here too. A timeout
    // still returns whatever came, and the caller judges it by its status.
    return answer + s.readAll();
}

int statusOf(const QByteArray &answer)
{
    // Without a status line the result is 0, which never equals an expected status, so an empty or
    // non-HTTP answer fails the comparison.
    static const QRegularExpression line(QStringLiteral("^HTTP/1\\.[01] (\\d{3})"));
    const auto m = line.match(QString::fromLatin1(answer));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

// The tests fall into three groups. The first renders metrics and the status page from hand-made
// health. The second runs real rounds against simulators and loopback servers. The third drives
// the HTTP listener with malformed, silent and concurrent clients.
class TstWatch : public QObject
{
    Q_OBJECT

private slots:
    void metricsShowEachStand_data();
    void metricsShowEachStand();
    void labelValuesAreEscaped();
    void statusPageShowsEachStand_data();
    void statusPageShowsEachStand();

    void roundFindsEachStandAsItIs();
    void serialNumberIsReadOnFirstAnswerThenHourly();
    void deviceServerIsFreeBetweenRounds();
    void newStandsWaitForTheRoundToEnd();

    void badRequestsGetA4xx_data();
    void badRequestsGetA4xx();
    void silentClientIsDropped();
    void manyScrapesAtOnce();
};

void TstWatch::metricsShowEachStand_data()
{
    QTest::addColumn<StandHealth>("stand");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // The brace is left open so that each row can add its own extra label, such as serial or
    // cause, before closing it with "}".
    const QString labels = QStringLiteral("{stand=\"r214\",port=\"tcp://10.0.0.7:4001\"");
    QTest::newRow("up, serial known")
        << health(QStringLiteral("r214"), true, {}, 4242)
        << QStringList{"stand_up" + labels + "} 1", "stand_last_answer_timestamp_seconds" + labels + "} 1797000060",
                       "stand_probe_duration_seconds" + labels + "} 0.25", "stand_probes_total" + labels + "} 3",
                       "stand_info" + labels + ",serial=\"4242\"} 1"}
        << QStringList{"stand_last_failure_info{", "stand_probe_failures_total{"};
    QTest::newRow("down, silent") << health(QStringLiteral("r214"), false, ProbeFailure::NoAnswer)
                                  << QStringList{"stand_up" + labels + "} 0",
                                                 "stand_last_failure_info" + labels + ",cause=\"no_answer\"} 1",
                                                 "stand_last_failure_timestamp_seconds" + labels + "} 1797000120",
                                                 "stand_probe_failures_total" + labels + ",cause=\"no_answer\"} 2"}
                                  << QStringList{"stand_last_answer_timestamp_seconds{", "stand_info{"};
    QTest::newRow("down, device server refuses")
        << health(QStringLiteral("r214"), false, ProbeFailure::Refused)
        << QStringList{"stand_last_failure_info" + labels + ",cause=\"refused\"} 1"} << QStringList{};
    // A default-constructed stand has never been probed. Only its probe counter of 0 may appear,
    // and no up or duration sample.
    StandHealth fresh;
    fresh.name = QStringLiteral("r214");
    fresh.port = QStringLiteral("tcp://10.0.0.7:4001");
    QTest::newRow("not yet probed") << fresh << QStringList{"stand_probes_total" + labels + "} 0"}
                                    << QStringList{"stand_up{", "stand_probe_duration_seconds{"};
}

void TstWatch::metricsShowEachStand()
{
    QFETCH(StandHealth, stand);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    FleetHealth fleet;
    fleet.stands << stand;
    fleet.rounds = 4;
    fleet.roundSeconds = 1.5;
    const Catalogue cat(Language::English);
    const QString text = QString::fromUtf8(metricsText(fleet, cat));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Present entries must equal a whole output line, while absent entries are searched as
    // substrings. Each absent entry ends in "{", so it hits only samples and never the HELP or
    // TYPE lines of the same family.
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral(" missing from:\n") + text));
    for (const QString &start : absent)
        QVERIFY2(!text.contains(start), qPrintable(start));
    QVERIFY(lines.contains(QStringLiteral("stand_watch_round_duration_seconds 1.5")));
    QVERIFY(lines.contains(QStringLiteral("stand_watch_rounds_total 4")));
    // Every sample belongs to a family announced with its help and type.
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The family name is everything before the first brace or blank. For example,
        // "stand_up{stand=..." gives stand_up, and "stand_watch_rounds_total 4" gives
        // stand_watch_rounds_total.
        const QString name = line.section(QRegularExpression(QStringLiteral("[{ ]")), 0, 0);
        QVERIFY2(lines.contains(QRegularExpression(QStringLiteral("^# TYPE %1 (gauge|counter)$").arg(name))),
                 qPrintable(name));
        QVERIFY2(lines.contains(QRegularExpression(QStringLiteral("^# HELP %1 \\S.*").arg(name))), qPrintable(name));
        // Any family named with _total must be announced as a counter, not a gauge.
        QVERIFY2(!name.endsWith(QLatin1String("_total")) || text.contains(QStringLiteral("# TYPE %1 counter").arg(name)),
                 qPrintable(name));
    }
}

// Names come from a stands file: whatever they hold stays inside its label.
void TstWatch::labelValuesAreEscaped()
{
    FleetHealth fleet;
    StandHealth s = health(QStringLiteral("a\"b\\c"), true);
    s.port = QStringLiteral("tcp://h:1");
    fleet.stands << s;
    const QByteArray text = metricsText(fleet, Catalogue(Language::English));
    QVERIFY2(text.contains("stand_up{stand=\"a\\\"b\\\\c\",port=\"tcp://h:1\"} 1\n"), text.constData());
}

void TstWatch::statusPageShowsEachStand_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("en") << int(Language::English)
                        << QStringList{"lang=\"en\"", "1 of 3 stands answer", ">up<", ">down<", ">not yet probed<",
                                       "no answer from the stand", "serial number 4242", "since "};
    QTest::newRow("zh") << int(Language::Chinese)
                        << QStringList{"lang=\"zh\"", "3 台展示台中 1 台应答", ">正常<", ">无应答<", ">尚未检测<",
                                       "展示台没有应答", "序号 4242"};
}

void TstWatch::statusPageShowsEachStand()
{
    QFETCH(int, language);
    QFETCH(QStringList, words);
    FleetHealth fleet;
    // everySeconds is expected to reappear as the page's meta refresh interval of 60.
    fleet.everySeconds = 60;
    fleet.stands << health(QStringLiteral("<script>alert(1)</script>"), true, {}, 4242)
                 << health(QStringLiteral("r215"), false, ProbeFailure::NoAnswer);
    StandHealth fresh;
    fresh.name = QStringLiteral("r216");
    fresh.port = QStringLiteral("tcp://10.0.0.9:4001");
    fleet.stands << fresh;
    // The page is built for a fixed time, here 1'797'000'200'000 ms, so any "since" text it
    // renders does not depend on the real clock.
    const QString page = QString::fromUtf8(statusPage(fleet, Catalogue(Language(language)), 1'797'000'200'000));
    for (const QString &w : words)
        QVERIFY2(page.contains(w), qPrintable(w));
    QVERIFY(!page.contains(QLatin1String("<script")));
    QVERIFY(page.contains(QLatin1String("&lt;script&gt;alert(1)&lt;/script&gt;")));
    QVERIFY(page.contains(QLatin1String("<meta http-equiv=\"refresh\" content=\"60\">")));
    // One row per stand, three in all, whatever the state of each.
    QCOMPARE(page.count(QLatin1String("<tr class=")), 3);
}

// A round on real ports: each stand is found as it is, with the cause of its failure.
void TstWatch::roundFindsEachStandAsItIs()
{
    // Each of these servers shows one kind of stand. The simulator started without --tcp is listed
    // as "pty" and is expected to answer like the TCP one.
    Simulator answering({QStringLiteral("--tcp"), QStringLiteral("0")});
    Simulator silent({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--silent"), QStringLiteral("A5")});
    Simulator onPty({});
    ClosingServer closing;
    HangingServer hanging;
    FleetWatch watch(60);
    // The 1000 ms connect timeout bounds the stand whose server never accepts, and that stand sets
    // the length of the round. The checks of probeSeconds and roundSeconds against 6 s rely on
    // this timeout.
    watch.setConnectTimeout(1000);
    watch.setStands({{QStringLiteral("answering"), answering.device()},
                     {QStringLiteral("silent"), silent.device()},
                     {QStringLiteral("pty"), onPty.device()},
                     {QStringLiteral("closing"), closing.device()},
                     {QStringLiteral("hanging"), hanging.device()},
                     {QStringLiteral("refused"), refusedDevice()},
                     {QStringLiteral("missing"), QStringLiteral("/dev/no-such-stand")}});
    QVERIFY(runRound(watch));

    // An empty failure means that the stand answered and is up.
    const struct
    {
        const char *name;
        std::optional<ProbeFailure> failure;
    } expected[]{
        {"answering", {}},
        {"silent", ProbeFailure::NoAnswer},
        {"pty", {}},
        {"closing", ProbeFailure::ServerClosed},
        {"hanging", ProbeFailure::ServerTimeout},
        {"refused", ProbeFailure::Refused},
        {"missing", ProbeFailure::Missing},
    };
    for (const auto &e : expected) {
        const StandHealth *s = standNamed(watch, QLatin1String(e.name));
        QVERIFY(s);
        QCOMPARE(s->probes, 1);
        QVERIFY2(s->up == !e.failure, e.name);
        QVERIFY2(s->lastFailure == e.failure,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(e.name),
                                                           QLatin1String(s->lastFailure ? probeFailureLabel(*s->lastFailure)
                                                                                        : "answered"))));
        QVERIFY(s->probeSeconds >= 0 && s->probeSeconds < 6);
    }
    // The answering simulator's serial reads back as 0 in this setup. A stand that never answered
    // keeps lastAnswerMs at 0.
    QCOMPARE(standNamed(watch, QStringLiteral("answering"))->serial, std::optional<std::int32_t>(0));
    QVERIFY(standNamed(watch, QStringLiteral("answering"))->lastAnswerMs > 0);
    QCOMPARE(standNamed(watch, QStringLiteral("silent"))->lastAnswerMs, qint64(0));
    // The slowest stand bounds the round: the device server that never accepts.
    QVERIFY(watch.health().roundSeconds < 6);
}

void TstWatch::serialNumberIsReadOnFirstAnswerThenHourly()
{
    Simulator sim({QStringLiteral("--tcp"), QStringLiteral("0")});
    FleetWatch watch(60);
    // Both clocks are injected. The wall clock advances only when the test moves it, and the
    // monotonic clock stays at 0.
    qint64 now = 1'797'000'000'000;
    qint64 mono = 0;
    watch.setClocks({[&] { return now; }, [&] { return mono; }});
    watch.setStands({{QStringLiteral("r214"), sim.device()}});
    QVERIFY(runRound(watch));
    // QTRY is used because the simulator's log entry can land after the round itself has ended.
    QTRY_COMPARE(serialReads(sim), 1);
    // This stops 1000 ms short of the serial interval since the first read, so the second round
    // must not read again.
    now += FleetWatch::kSerialEveryMs - 1000;
    QVERIFY(runRound(watch));
    QCOMPARE(serialReads(sim), 1);
    // This reaches exactly kSerialEveryMs after the first read, so the interval counts as elapsed
    // when it is equal to the limit. The third round reads again and sets serialReadMs to this
    // now.
    now += 1000;
    QVERIFY(runRound(watch));
    QTRY_COMPARE(serialReads(sim), 2);
    const StandHealth &s = watch.health().stands.first();
    QCOMPARE(s.probes, 3);
    QVERIFY(s.up);
    QCOMPARE(s.serialReadMs, now);
    // sinceMs keeps the first round's time, because the stand stayed up through all three rounds.
    QCOMPARE(s.sinceMs, qint64(1'797'000'000'000));
}

// ser2net serves one client at a time: between rounds another one gets in.
void TstWatch::deviceServerIsFreeBetweenRounds()
{
    // The test needs the ser2net binary and is skipped when it is absent.
    if (!Ser2net::present())
        QSKIP("ser2net is not unpacked (scripts/setup-deps.sh)");
    Simulator sim({});
    Ser2net server(sim.device());
    QVERIFY(server.start());
    FleetWatch watch(60);
    watch.setStands({{QStringLiteral("r214"), QStringLiteral("tcp://127.0.0.1:%1").arg(server.port())}});
    for (int round = 0; round < 2; ++round) {
        QVERIFY(runRound(watch));
        QVERIFY(watch.health().stands.first().up);
        // Another client, as the console's own port is one, is served in the gap.
        RoutedSerialPort other;
        // The second client can open the port and get an answer to portProbe only if the watch has
        // released ser2net's single client slot after its round.
        QSignalSpy opened(&other, &SerialPort::opened);
        QSignalSpy received(&other, &SerialPort::received);
        other.openDevice(QStringLiteral("tcp://127.0.0.1:%1").arg(server.port()));
        QTRY_COMPARE(opened.size(), 1);
        QVERIFY(other.write(frames::portProbe()));
        QTRY_VERIFY(!received.isEmpty());
        other.close();
        QTest::qWait(100); // ser2net counts a client until it has seen it go
    }
}

// A stands file read again in mid-round takes effect when the round is over; stands that stay
// keep what is known of them.
void TstWatch::newStandsWaitForTheRoundToEnd()
{
    Simulator firstSim({QStringLiteral("--tcp"), QStringLiteral("0")});
    Simulator secondSim({QStringLiteral("--tcp"), QStringLiteral("0")});
    const QString first = firstSim.device(), second = secondSim.device();
    HangingServer hanging;
    FleetWatch watch(60);
    watch.setConnectTimeout(800);
    watch.setStands({{QStringLiteral("a"), first}, {QStringLiteral("h"), hanging.device()}});
    QVERIFY(runRound(watch));
    // The hanging stand, with its 800 ms connect timeout, keeps this round running long enough for
    // setStands to land in the middle of it.
    watch.startRound();
    QVERIFY(watch.roundRunning());
    watch.setStands({{QStringLiteral("a"), first}, {QStringLiteral("b"), second}});
    // During the round the old list stands, so "h" is still present and "b" not yet.
    QCOMPARE(watch.health().stands.size(), 2);
    QVERIFY(standNamed(watch, QStringLiteral("h")));
    QTRY_VERIFY_WITH_TIMEOUT(!watch.roundRunning(), 10000);
    QVERIFY(!standNamed(watch, QStringLiteral("h")));
    // "a" stays and keeps its history from the first round, so it has 2 probes. "b" has been added
    // but not yet probed.
    QCOMPARE(standNamed(watch, QStringLiteral("a"))->probes, 2);
    QCOMPARE(standNamed(watch, QStringLiteral("b"))->probes, 0);
    QVERIFY(runRound(watch));
    QCOMPARE(standNamed(watch, QStringLiteral("b"))->probes, 1);
    QVERIFY(standNamed(watch, QStringLiteral("b"))->up);
}

void TstWatch::badRequestsGetA4xx_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    // Only these two paths answer 200. Any other path, method or malformed request must get the
    // 4xx given in its row.
    QTest::newRow("metrics") << QByteArray("GET /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n") << 200;
    QTest::newRow("page") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n") << 200;
    QTest::newRow("unknown path") << QByteArray("GET /admin HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
    QTest::newRow("path beyond a page") << QByteArray("GET /metrics/x HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
    QTest::newRow("climbing path") << QByteArray("GET /../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
    QTest::newRow("POST") << QByteArray("POST /metrics HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nab") << 405;
    QTest::newRow("DELETE") << QByteArray("DELETE / HTTP/1.1\r\nHost: x\r\n\r\n") << 405;
    QTest::newRow("PUT") << QByteArray("PUT / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n") << 405;
    QTest::newRow("unknown method") << QByteArray("BREW /metrics HTTP/1.1\r\nHost: x\r\n\r\n") << 405;
    QTest::newRow("not HTTP") << QByteArray("HELLO THERE\r\n\r\n") << 400;
    QTest::newRow("HTTP/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << 400;
    QTest::newRow("blank in the target") << QByteArray("GET /me trics HTTP/1.1\r\nHost: x\r\n\r\n") << 400;
    // A 5000-character target gets 414. A 40000-byte header gets 413, and so does a declared
    // 100000-byte body.
    QTest::newRow("target too long") << QByteArray("GET /" + QByteArray(5000, 'm') + " HTTP/1.1\r\n\r\n") << 414;
    // These 11 raw bytes do not form an HTTP request line and must get a 400.
    QTest::newRow("binary") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) << 400;
    QTest::newRow("header too large")
        << QByteArray("GET /metrics HTTP/1.1\r\nHost: x\r\nX-Long: " + QByteArray(40000, 'a') + "\r\n\r\n") << 413;
    QTest::newRow("body too large")
        << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n" + QByteArray(100000, 'b')) << 413;
}

// Each bad request costs one answer of 4xx, and the service answers as before afterwards.
void TstWatch::badRequestsGetA4xx()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    FleetWatch watch(60);
    // No round is ever run, so this stand stays unprobed. Metrics still count it, and the
    // follow-up request checks for stand_watch_stands 1.
    watch.setStands({{QStringLiteral("r214"), QStringLiteral("tcp://127.0.0.1:1")}});
    const Catalogue cat(Language::English);
    WatchServer server(watch, cat, cat);
    // Port 0 lets the system choose, and server.port() then reports the chosen port. The check
    // passes only when listen returns a false value.
    QVERIFY(!server.listen(QHostAddress::LocalHost, 0));
    const QByteArray answer = exchange(server.port(), request);
    QVERIFY2(statusOf(answer) == status, answer.left(200).constData());
    // Each 405 answer must also list the allowed methods.
    if (status == 405)
        QVERIFY(answer.contains("Allow: GET, HEAD"));
    // A fresh, well-formed scrape after the bad one shows that the listener still serves normally.
    const QByteArray after = exchange(server.port(), "GET /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    QCOMPARE(statusOf(after), 200);
    QVERIFY(after.contains("stand_watch_stands 1"));
    QVERIFY(after.contains("Content-Type: text/plain; version=0.0.4"));
}

// A client that connects and says nothing holds nothing for long.
void TstWatch::silentClientIsDropped()
{
    FleetWatch watch(60);
    const Catalogue cat(Language::English);
    WatchServer server(watch, cat, cat);
    // The 300 ms idle limit keeps this test well inside its 3 s waits.
    server.tcp().setIdleTimeout(300);
    QVERIFY(!server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket quiet, trickling;
    quiet.connectToHost(QHostAddress::LocalHost, server.port());
    trickling.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(quiet.waitForConnected(2000) && trickling.waitForConnected(2000));
    QTRY_COMPARE(server.tcp().openConnections(), 2);
    // A request that never ends, a byte at a time, is dropped all the same.
    QTimer drip;
    // A byte arrives every 50 ms, well within the 300 ms limit. The test passes only if the server
    // also drops a request that keeps arriving but never completes.
    connect(&drip, &QTimer::timeout, &trickling, [&trickling] { trickling.write("G"); });
    drip.start(50);
    QTRY_COMPARE_WITH_TIMEOUT(quiet.state(), QAbstractSocket::UnconnectedState, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(trickling.state(), QAbstractSocket::UnconnectedState, 3000);
    // Both connections must be counted as closed on the server side, not only on the client side.
    QTRY_COMPARE(server.tcp().openConnections(), 0);
}

// Scrapes from many clients at once are all served.
void TstWatch::manyScrapesAtOnce()
{
    FleetWatch watch(60);
    const Catalogue cat(Language::English);
    WatchServer server(watch, cat, cat);
    QVERIFY(!server.listen(QHostAddress::LocalHost, 0));
    constexpr int kClients = 100;
    // All 100 sockets start connecting before the event loop runs, so their requests reach the
    // server at about the same time.
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    std::vector<QByteArray> answers(kClients);
    for (int i = 0; i < kClients; ++i) {
        auto &c = clients.emplace_back(std::make_unique<QTcpSocket>());
        connect(c.get(), &QTcpSocket::connected, c.get(), [s = c.get()] {
            s->write("GET /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        });
        // Each answer goes to its own slot by the captured index i. The answers vector is sized
        // before any connect and is never resized, so each slot stays in place.
        connect(c.get(), &QTcpSocket::readyRead, c.get(), [s = c.get(), &answers, i] { answers[std::size_t(i)] += s->readAll(); });
        c->connectToHost(QHostAddress::LocalHost, server.port());
    }
    // No stands are set, so every complete metrics answer reports stand_watch_stands 0. The wait
    // ends only when all 100 clients have one.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(answers.begin(), answers.end(),
                                         [](const QByteArray &a) { return a.contains("stand_watch_stands 0"); }),
                             10000);
    for (const QByteArray &a : answers)
        QCOMPARE(statusOf(a), 200);
}

// The tests need an event loop for their sockets and timers but no GUI, so they run without a GUI
// application.
QTEST_GUILESS_MAIN(TstWatch)
#include "tst_watch.moc"
