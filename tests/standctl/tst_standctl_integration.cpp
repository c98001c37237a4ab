// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// standctl against stand-sim: over pseudo-terminals and over TCP, one stand and several at once.
#include "core/version.h"
#include "hangingserver.h"
#include "integration/ser2net.h"
#include "integration/simulator.h"

#include <QJsonDocument>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <fcntl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

using namespace stand::test;

namespace {

struct Run
{
    int status = -1;
    QString out, err;
};

// The open-file limits standctl starts with: soft, hard.
using FileLimits = std::pair<rlim_t, rlim_t>;

Run standctl(const QStringList &args, std::optional<FileLimits> limits = std::nullopt)
{
    QProcess p;
    if (limits)
        p.setChildProcessModifier([limits] {
            const rlimit l{limits->first, limits->second};
            setrlimit(RLIMIT_NOFILE, &l);
        });
    p.start(qEnvironmentVariable("STANDCTL"), args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The summary line of a port.
QString lineOf(const Run &r, const QString &port)
{
    for (const QString &line : r.out.split(QLatin1Char('\n')))
        if (line.startsWith(port + QLatin1Char(' ')))
            return line;
    return {};
}

QStringList portArgs(const QStringList &ports)
{
    QStringList out;
    for (const QString &p : ports)
        out << QStringLiteral("--port") << p;
    return out;
}

// Three simulators with their own memories, each kept in a file the simulator rewrites when a
// backup write completes.
struct Stands
{
    explicit Stands(const QStringList &transports, const QStringList &extraOfLast = {}, int packets = 120)
    {
        for (int i = 0; i < transports.size(); ++i) {
            const QString memory = dir.filePath(QStringLiteral("memory%1.bin").arg(i));
            memories << randomMemory(packets, quint32(i + 7));
            writeAll(memory, memories.last());
            QStringList args{QStringLiteral("--packets"), QString::number(packets), QStringLiteral("--memory"), memory};
            if (transports[i] == QLatin1String("tcp"))
                args << QStringLiteral("--tcp") << QStringLiteral("0");
            if (i == transports.size() - 1)
                args << extraOfLast;
            sims.push_back(std::make_unique<Simulator>(args));
            ports << sims.back()->device();
            memoryFiles << memory;
        }
    }
    QTemporaryDir dir;
    std::vector<std::unique_ptr<Simulator>> sims;
    QStringList ports, memoryFiles;
    QList<QByteArray> memories;
};

} // namespace

class TestStandctlIntegration : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QFileInfo(qEnvironmentVariable("STANDCTL")).isExecutable()); }

    void transport_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::newRow("pseudo-terminal") << "pty";
        QTest::newRow("tcp") << "tcp";
    }

    // Each command once, in an order where each checks the one before: what was written is read
    // back.
    void commands_data() { transport_data(); }
    void commands()
    {
        QFETCH(QString, transport);
        Stands stand({transport}, {}, 4);
        const QStringList port = portArgs(stand.ports);
        const struct
        {
            QStringList args;
            QString detail;
        } steps[] = {
            {{"probe"}, "connected"},
            {{"key", "Lamp"}, "key Lamp sent; the stand answered: "},
            {{"code", "write", "3", "--hex", "02 50 4F 4E 03", "--baud", "19200"}, "slot 3 written"},
            {{"code", "read", "3"}, "slot 3 holds 02 50 4F 4E 03 at 19200 b/s"},
            {{"code", "write", "7", "--ascii", "~PN"}, "slot 7 written"},
            {{"code", "read", "7"}, "slot 7 holds 7E 50 4E at 9600 b/s"},
            {{"code", "delete", "3"}, "slot 3 deleted"},
            {{"code", "read", "3"}, "slot 3 is empty"},
            {{"power", "write", "--minutes", "4", "--input-code", "rs232", "--delay", "25", "--count", "2"},
             "power settings written"},
            {{"power", "read"}, "power-off after 4 min; input code by rs232, 25 s after power-on, 2 times"},
            {{"serial", "write", "4242"}, "serial number 4242 written"},
            {{"serial", "read"}, "serial number 4242"},
            {{"sensitivity", "write", "3"}, "sensitivity level 3 set"},
            {{"sensitivity", "read"}, "sensitivity level 3"},
        };
        for (const auto &step : steps) {
            const Run r = standctl(step.args + port);
            QVERIFY2(r.status == 0, qPrintable(step.args.join(' ') + ": " + r.out + r.err));
            QVERIFY2(lineOf(r, stand.ports[0]).contains(step.detail), qPrintable(r.out));
        }
    }

    // Stands by name from a file, beside one given by --port: names in the table, the JSON, the
    // progress lines and the backup files.
    void standsByName()
    {
        Stands stands({"pty", "tcp", "pty"}, {}, 4);
        const QString file = stands.dir.filePath(QStringLiteral("campus.stands"));
        QVERIFY(writeAll(file, QStringLiteral("# main building\nroom101 %1\n\nroom102 %2  # device server\n")
                                   .arg(stands.ports[0], stands.ports[1]).toUtf8()));
        const QString pattern = stands.dir.filePath(QStringLiteral("{name}.bin"));
        Run r = standctl(QStringList{"backup", "read", "-o", pattern, "--stands", file, "--port", stands.ports[2]});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.startsWith(QLatin1String("NAME ")), qPrintable(r.out));
        QVERIFY2(lineOf(r, QStringLiteral("room102")).contains(stands.ports[1]), qPrintable(r.out));
        QVERIFY2(r.err.contains(QLatin1String("room101: read 4/4 packets")), qPrintable(r.err));
        QCOMPARE(readAll(stands.dir.filePath(QStringLiteral("room101.bin"))), stands.memories[0]);
        QCOMPARE(readAll(stands.dir.filePath(QStringLiteral("room102.bin"))), stands.memories[1]);
        // a stand with no name goes by its port: /dev/pts/3 as _dev_pts_3
        const QString byPort = QString(stands.ports[2]).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")), QStringLiteral("_"));
        QCOMPARE(readAll(stands.dir.filePath(byPort + QStringLiteral(".bin"))), stands.memories[2]);

        r = standctl(QStringList{"probe", "--json", "--stands", file});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        const QStringList objects = r.out.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(objects.size(), 2);
        QCOMPARE(QJsonDocument::fromJson(objects[1].toUtf8()).object().value(QLatin1String("name")).toString(),
                 QStringLiteral("room102"));
    }

    // One simulator of three stands, each with its own memory file and its own line: a client
    // holding one stand's port leaves the others free, and a backup read of two and a write to
    // the third each meet only their own stand.
    void standsOfOneSimulator()
    {
        QTemporaryDir dir;
        QList<QByteArray> memories;
        const auto memoryFile = [&](int n) { return dir.filePath(QStringLiteral("memory%1.bin").arg(n)); };
        for (int n = 1; n <= 3; ++n) {
            memories << randomMemory(4, quint32(40 + n));
            QVERIFY(writeAll(memoryFile(n), memories.last()));
        }
        Simulator sim({"--packets", "4", "--memory", dir.filePath(QStringLiteral("memory{n}.bin")), "--tcp-stands", "3", "0"});
        const QStringList stands = sim.devices(3);
        QCOMPARE(stands.size(), 3);
        QList<int> ports;
        for (const QString &stand : stands) {
            QVERIFY2(stand.startsWith(QLatin1String("tcp://127.0.0.1:")), qPrintable(stand));
            ports << QUrl(stand).port();
        }
        QCOMPARE(QSet<int>(ports.begin(), ports.end()).size(), 3);

        QTcpSocket holder; // as a console on the second stand would
        holder.connectToHost(QHostAddress::LocalHost, quint16(ports[1]));
        QVERIFY(holder.waitForConnected(2000));
        Run r = standctl({"backup", "read", "-o", dir.filePath(QStringLiteral("{n}.bin")), "--port", stands[0], "--port",
                          stands[2]});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("1.bin"))), memories[0]);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("2.bin"))), memories[2]);

        holder.abort();
        const QByteArray other = randomMemory(4, 99);
        QVERIFY(writeAll(dir.filePath(QStringLiteral("other.bin")), other));
        r = standctl({"backup", "write", dir.filePath(QStringLiteral("other.bin")), "--port", stands[1]});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QTRY_COMPARE(readAll(memoryFile(2)), other);
        QCOMPARE(readAll(memoryFile(1)), memories[0]);
        QCOMPARE(readAll(memoryFile(3)), memories[2]);
    }

    // Command lines that would have stands share one memory file or run past the last port.
    void simulatorOfManyStandsRefuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("one memory file for three stands") << QStringList{"--tcp-stands", "3", "0", "--memory", "m.bin"};
        QTest::newRow("ports past 65535") << QStringList{"--tcp-stands", "10", "65530"};
        QTest::newRow("beside a device") << QStringList{"--tcp-stands", "2", "0", "--device", "/dev/null"};
    }
    void simulatorOfManyStandsRefuses()
    {
        QFETCH(QStringList, args);
        Simulator sim(args);
        QCOMPARE(sim.exitStatus(), 2);
    }

    // A stand behind ser2net as users install it. Raw, in its default configuration: Nagle's
    // algorithm on and replies passed on in pieces. RFC 2217: the server's line starts at another
    // rate and the console sets it; every FF of the memory doubled on the wire. Either way a
    // backup is read and written back whole.
    void throughSer2net_data()
    {
        QTest::addColumn<QString>("accepter");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("line"); // the server's own setting for the line
        QTest::addColumn<int>("packets");
        QTest::newRow("raw") << "tcp" << "tcp" << "9600n81" << 20;
        QTest::newRow("rfc2217") << "telnet(rfc2217),tcp" << "rfc2217" << "115200e71" << 120;
    }
    void throughSer2net()
    {
        QFETCH(QString, accepter);
        QFETCH(QString, scheme);
        QFETCH(QString, line);
        QFETCH(int, packets);
        const QString ser2net = qEnvironmentVariable("STAND_SER2NET");
        QVERIFY2(QFileInfo(ser2net).isExecutable(), "no ser2net: scripts/setup-deps.sh unpacks it into .deps");
        Stands stands({"pty"}, {}, packets);
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        const QString config = stands.dir.filePath(QStringLiteral("ser2net.yaml"));
        QVERIFY(writeAll(config, QStringLiteral("connection: &stand\n    accepter: %1,127.0.0.1,%2\n"
                                                "    connector: serialdev,%3,%4,local\n")
                                     .arg(accepter)
                                     .arg(port)
                                     .arg(stands.ports[0], line)
                                     .toUtf8()));
        QProcess server;
        server.start(ser2net, {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-c"), config});
        QVERIFY(server.waitForStarted());
        auto stop = qScopeGuard([&] {
            server.kill();
            server.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, port);
                return s.waitForConnected(200);
            }(),
            5000);
        const QString device = QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port);
        const QString file = stands.dir.filePath(QStringLiteral("read.bin"));
        Run r = standctl(QStringList{"backup", "read", "-o", file, "--port", device});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QCOMPARE(readAll(file), stands.memories[0]);

        // Half of it FF, in runs and alone.
        QByteArray other = randomMemory(packets, 99);
        for (qsizetype i = 0; i < other.size(); ++i)
            if (i % 4 < 2 || i % 7 == 0)
                other[i] = '\xff';
        QVERIFY(writeAll(file, other));
        r = standctl(QStringList{"backup", "write", file, "--port", device});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QTRY_COMPARE(readAll(stands.memoryFiles[0]), other);
        // Read back, and meanwhile the server's line as the console asked, not as the server was
        // configured (while connected: a pseudo-terminal closed by the server starts afresh).
        QProcess reading;
        reading.start(qEnvironmentVariable("STANDCTL"), {"backup", "read", "-o", file, "--port", device});
        QByteArray progress;
        QTRY_VERIFY_WITH_TIMEOUT((progress += reading.readAllStandardError()).contains("read "), 60000);
        if (scheme == QLatin1String("rfc2217")) {
            const int fd = ::open(qPrintable(stands.ports[0]), O_RDONLY | O_NOCTTY | O_NONBLOCK);
            QVERIFY(fd >= 0);
            termios t{};
            const bool read = ::tcgetattr(fd, &t) == 0;
            ::close(fd);
            QVERIFY(read);
            QCOMPARE(cfgetospeed(&t), speed_t(B9600));
            QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
            QCOMPARE(t.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
        }
        QVERIFY(reading.waitForFinished(120000));
        QVERIFY2(reading.exitCode() == 0, reading.readAllStandardOutput().constData());
        QCOMPARE(readAll(file), other);
    }

    // ser2net serves one client at a time: with the room's console connected, it takes the
    // next connection, says so and closes it. standctl fails that stand at once with those
    // words, and does not knock again and again.
    void busyDeviceServer()
    {
        QVERIFY2(Ser2net::present(), "no ser2net: scripts/setup-deps.sh unpacks it into .deps");
        Stands stands({"pty"}, {}, 4);
        Ser2net server(stands.ports[0]);
        QVERIFY(server.start());
        QTcpSocket console;
        console.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(console.waitForConnected(2000));
        QTRY_VERIFY_WITH_TIMEOUT(server.turnsAway(), 5000);
        QElapsedTimer took;
        took.start();
        const Run r = standctl({"probe", "--verbose", "--port", server.address()});
        QCOMPARE(r.status, 3);
        QVERIFY2(took.elapsed() < stand::RoutedSerialPort::kConnectMs, qPrintable(QString::number(took.elapsed())));
        QVERIFY2(lineOf(r, server.address()).contains(QLatin1String("saying \"Port already in use\"")), qPrintable(r.out));
        QVERIFY2(r.err.count(QLatin1String("opened")) == 1, qPrintable(r.err));
        QVERIFY2(!r.err.contains(QLatin1String("overflow")), qPrintable(r.err));
        // Once the console lets go, the stand answers (as soon as ser2net has seen it go).
        console.abort();
        QTRY_COMPARE_WITH_TIMEOUT(standctl({"probe", "--port", server.address()}).status, 0, 10000);
    }

    // An RFC 2217 server addressed as tcp:// doubles the FF of every reply: the stand seems to
    // answer wrongly, and standctl says which address to use.
    void telnetServerOnATcpPort()
    {
        QVERIFY2(Ser2net::present(), "no ser2net: scripts/setup-deps.sh unpacks it into .deps");
        Stands stands({"pty"}, {}, 4);
        Ser2net server(stands.ports[0], QStringLiteral("telnet(rfc2217),tcp"));
        QVERIFY(server.start());
        const Run r = standctl({"probe", "--port", server.address()});
        QVERIFY2(r.status == 5, qPrintable(r.out + r.err));
        QVERIFY2(lineOf(r, server.address()).contains(QLatin1String("5A 00 FF FF A5")), qPrintable(r.out));
        QVERIFY2(lineOf(r, server.address()).contains(QLatin1String("try rfc2217:// in place of tcp://")), qPrintable(r.out));
        QCOMPARE(standctl({"probe", "--port", server.address(QStringLiteral("rfc2217"))}).status, 0);
    }

    // A backup at 9600 baud is interrupted; the stand finishes its packet regardless. The next
    // command's probe must not take that tail for its answer.
    void tailOfAnInterruptedBackup()
    {
        QTemporaryDir dir;
        Simulator sim({"--baud", "9600", "--packets", "20"});
        const QString port = sim.device();
        QProcess backup;
        backup.start(qEnvironmentVariable("STANDCTL"), {"backup", "read", "-o", dir.filePath(QStringLiteral("x.bin")), "--port", port});
        QByteArray progress;
        QTRY_VERIFY_WITH_TIMEOUT((progress += backup.readAllStandardError()).contains("read 2/20"), 20000);
        // Packet 3 on its way: the stand has its request.
        QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains(QLatin1String("in  AA 01 03 AA")), 5000);
        backup.kill();
        QVERIFY(backup.waitForFinished());
        QElapsedTimer took;
        took.start();
        const Run r = standctl({"probe", "--json", "--verbose", "--port", port});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
    }

    // Servers that never let a reply end, or never stop talking: every stand's job ends, within
    // seconds, with its own reason, and a good stand beside them finishes as always.
    void hostileServers_data()
    {
        QTest::addColumn<QString>("script"); // what the server does with each connection `c`
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("withinMs"); // a bound on a hang, not a speed: sanitizers run slowly
        const QStringList probe{"probe"};
        QTest::newRow("a byte every 10 ms") << "while True: c.send(b'\\x01'); time.sleep(0.01)" << probe << QList<int>{4}
                                            << "no answer" << 10000;
        QTest::newRow("reply starts every 10 ms") << "while True: c.send(b'\\x7a'); time.sleep(0.01)" << probe
                                                  << QList<int>{5} << "unexpected reply" << 10000;
        QTest::newRow("an endless random stream") << "while True: c.send(os.urandom(4096))" << probe << QList<int>{3, 4, 5}
                                                  << "" << 10000;
        QTest::newRow("flooding, no reply start") << "while True: c.send(b'\\x01' * 4096)" << probe << QList<int>{3}
                                                  << "more than 64 KB" << 10000;
        QTest::newRow("a backup that never ends, with a deadline")
            << "while True: c.send(b'\\xaa'); time.sleep(0.002)" << QStringList{"backup", "read", "-o", "@DIR/x.bin", "--timeout", "2"}
            << QList<int>{4, 5} << "" << 9000;
    }
    void hostileServers()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, args);
        QFETCH(QList<int>, statuses);
        QFETCH(QString, detail);
        QFETCH(int, withinMs);
        QTemporaryDir dir;
        QProcess server;
        server.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"), QStringLiteral("import os, socket, sys, time\n"
                                                          "s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen()\n"
                                                          "print(s.getsockname()[1], flush=True)\n"
                                                          "c, _ = s.accept()\n"
                                                          "try:\n"
                                                          "    %1\n"
                                                          "except OSError:\n"
                                                          "    pass\n").arg(script)});
        QVERIFY(server.waitForStarted());
        QVERIFY(server.waitForReadyRead(5000));
        const QString hostile = QStringLiteral("tcp://127.0.0.1:%1").arg(QString::fromLatin1(server.readLine()).trimmed());
        Stands good({"pty"}, {}, 4);
        args.replaceInStrings(QStringLiteral("@DIR"), dir.path());
        if (args.contains(QStringLiteral("-o")))
            args[args.indexOf(QStringLiteral("-o")) + 1].replace(QStringLiteral("x.bin"), QStringLiteral("{n}.bin"));
        QElapsedTimer took;
        took.start();
        const Run r = standctl(args + QStringList{"--json", "--port", hostile, "--port", good.ports[0]});
        server.kill();
        server.waitForFinished();
        QVERIFY2(took.elapsed() < withinMs, qPrintable(QString::number(took.elapsed())));
        QVERIFY2(r.status >= 3, qPrintable(r.out + r.err));
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QJsonObject bad = QJsonDocument::fromJson(lines[0].toUtf8()).object();
        const QJsonObject fine = QJsonDocument::fromJson(lines[1].toUtf8()).object();
        QVERIFY2(statuses.contains(bad.value(QLatin1String("status")).toInt()), qPrintable(lines[0]));
        QVERIFY2(bad.value(QLatin1String("detail")).toString().contains(detail), qPrintable(lines[0]));
        QVERIFY2(fine.value(QLatin1String("status")).toInt() == 0, qPrintable(lines[1]));
    }

    // --timeout holds each stand to its own deadline: a slow one fails alone.
    void deadlineOfEachStand()
    {
        QTemporaryDir dir;
        Simulator slow({"--baud", "9600", "--packets", "20"}); // 11 s on the line
        Stands fast({"pty"}, {}, 4);
        const QString slowPort = slow.device();
        QElapsedTimer took;
        took.start();
        const Run r = standctl({"backup", "read", "-o", dir.filePath(QStringLiteral("{n}.bin")), "--timeout", "2",
                                "--port", slowPort, "--port", fast.ports[0]});
        // Without the deadline the slow stand's 20 packets take 11 s.
        QVERIFY2(took.elapsed() < 9000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(r.status, 4);
        QVERIFY2(lineOf(r, slowPort).contains(QLatin1String("no whole reply within 2 s")), qPrintable(r.out));
        QVERIFY2(lineOf(r, fast.ports[0]).contains(QLatin1String("4 packets saved")), qPrintable(r.out));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("1.bin"))));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("2.bin"))), fast.memories[0]);
    }

    // Reading three stands at once, then cloning one of them onto the others.
    void cloneThreeStands_data()
    {
        QTest::addColumn<QStringList>("transports");
        QTest::newRow("pseudo-terminals") << QStringList{"pty", "pty", "pty"};
        QTest::newRow("tcp") << QStringList{"tcp", "tcp", "tcp"};
        QTest::newRow("mixed") << QStringList{"pty", "tcp", "pty"};
    }
    void cloneThreeStands()
    {
        QFETCH(QStringList, transports);
        Stands stands(transports);
        const QString pattern = stands.dir.filePath(QStringLiteral("room{n}.bin"));
        Run r = standctl(QStringList{"backup", "read", "-o", pattern} + portArgs(stands.ports));
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(readAll(stands.dir.filePath(QStringLiteral("room%1.bin").arg(i + 1))), stands.memories[i]);
            QVERIFY(lineOf(r, stands.ports[i]).contains(QLatin1String("120 packets saved to")));
        }
        // Not a terminal: plain progress lines, not bars.
        QVERIFY2(r.err.contains(stands.ports[2] + QStringLiteral(": read 120/120 packets")), qPrintable(r.err));

        r = standctl(QStringList{"backup", "write", stands.dir.filePath(QStringLiteral("room1.bin")), "--json"}
                     + portArgs(stands.ports));
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        const QStringList objects = r.out.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(objects.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject o = QJsonDocument::fromJson(objects[i].toUtf8()).object();
            QCOMPARE(o.value(QLatin1String("port")).toString(), stands.ports[i]);
            QCOMPARE(o.value(QLatin1String("status")).toInt(), 0);
            QCOMPARE(o.value(QLatin1String("packets")).toInt(), 120);
            QTRY_COMPARE(readAll(stands.memoryFiles[i]), stands.memories[0]);
        }
    }

    // A clone copies what a technician means by the settings: the memory, every code slot with
    // its rate, the power settings; each target is read back. One target lost mid-clone fails
    // alone.
    void cloneCopiesEverything_data()
    {
        QTest::addColumn<QStringList>("lastTarget"); // the simulator arguments of the last target
        QTest::addColumn<int>("status");
        QTest::newRow("all go through") << QStringList{} << 0;
        QTest::newRow("the last target lost") << QStringList{"--close-after", "12"} << 3;
    }
    void cloneCopiesEverything()
    {
        QFETCH(QStringList, lastTarget);
        QFETCH(int, status);
        Stands stands({"pty", "tcp", "pty"}, lastTarget, 6);
        const QString source = stands.ports[0];
        for (const QStringList &write : {QStringList{"code", "write", "0", "--model", "BenQ/SP920", "--function", "open"},
                                         QStringList{"code", "write", "7", "--ascii", "ZOOM\\r", "--baud", "2400"},
                                         QStringList{"power", "write", "--minutes", "5", "--input-code", "ir", "--delay", "30",
                                                     "--count", "2"}}) {
            const Run r = standctl(write + QStringList{"--port", source});
            QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        }
        Run r = standctl({"clone", "--from", source, "--to", stands.ports[1], "--to", stands.ports[2], "--json"});
        QCOMPARE(r.status, status);
        const QStringList objects = r.out.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(objects.size(), 3);
        QJsonObject target = QJsonDocument::fromJson(objects[1].toUtf8()).object();
        QCOMPARE(target.value(QLatin1String("status")).toInt(), 0);
        QVERIFY2(target.value(QLatin1String("detail")).toString().contains(QLatin1String("read back the same")), qPrintable(r.out));
        QTRY_COMPARE(readAll(stands.memoryFiles[1]), stands.memories[0]);

        // What the target now holds, asked afresh.
        auto everything = [](const QString &port) {
            Run all = standctl({"code", "read", "all", "--json", "--port", port});
            const Run power = standctl({"power", "read", "--json", "--port", port});
            QJsonObject o = QJsonDocument::fromJson(all.out.toUtf8()).object();
            const QJsonObject p = QJsonDocument::fromJson(power.out.toUtf8()).object();
            for (const char *key : {"minutes", "inputCode", "delay", "count"})
                o.insert(QLatin1String(key), p.value(QLatin1String(key)));
            for (const char *key : {"port", "detail"})
                o.remove(QLatin1String(key));
            return o;
        };
        const QJsonObject wanted = everything(source);
        QVERIFY(wanted.value(QLatin1String("slots")).toArray().contains(QJsonObject{{"slot", 7}, {"code", "5A 4F 4F 4D 0D"}, {"baud", 2400}}));
        QCOMPARE(wanted.value(QLatin1String("minutes")).toInt(), 5);
        QCOMPARE(everything(stands.ports[1]), wanted);

        target = QJsonDocument::fromJson(objects[2].toUtf8()).object();
        if (status == 0) {
            QCOMPARE(everything(stands.ports[2]), wanted);
            QTRY_COMPARE(readAll(stands.memoryFiles[2]), stands.memories[0]);
        } else {
            QCOMPARE(target.value(QLatin1String("status")).toInt(), status);
            QVERIFY2(target.value(QLatin1String("detail")).toString().contains(QLatin1String("the line was lost")), qPrintable(r.out));
        }
    }

    // --with-codes: the slots and power settings travel beside the backup file, and a write
    // restores them with the same read-back as a clone.
    void backupWithCodes()
    {
        Stands stands({"tcp", "pty"}, {}, 4);
        const QString from = stands.ports[0], onto = stands.ports[1];
        Run r = standctl({"code", "write", "3", "--hex", "FF 00 FF", "--baud", "19200", "--port", from});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        const QString file = stands.dir.filePath(QStringLiteral("room.bin"));
        r = standctl({"backup", "read", "--with-codes", "-o", file, "--port", from});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QCOMPARE(readAll(file), stands.memories[0]); // the .bin is the window's format, nothing added
        const QString codes = QString::fromUtf8(readAll(stands.dir.filePath(QStringLiteral("room.codes"))));
        QVERIFY2(codes.contains(QLatin1String("\nslot 3 19200 FF 00 FF\n")), qPrintable(codes));
        QVERIFY2(codes.contains(QLatin1String("\npower ")), qPrintable(codes));

        r = standctl({"backup", "write", "--with-codes", file, "--port", onto, "--json"});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        QTRY_COMPARE(readAll(stands.memoryFiles[1]), stands.memories[0]);
        r = standctl({"code", "read", "3", "--port", onto});
        QVERIFY2(lineOf(r, onto).contains(QLatin1String("slot 3 holds FF 00 FF at 19200 b/s")), qPrintable(r.out));
    }

    // A codes file is written as far as it goes, and the summary counts only that: slots it
    // names, the power settings if it has them. One with nothing to write, or with a value
    // power write would refuse, writes nothing at all.
    void backupWithCodesSaysWhatItWrote_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");
        QTest::newRow("two slots, no power") << "slot 1 9600 01 02\nslot 7 empty\n" << 0
                                             << "4 packets and 2 code slots written and read back the same";
        QTest::newRow("power only") << "power 4 on rs232 25 2\n" << 0
                                    << "4 packets, 0 code slots and the power settings written and read back the same";
        QTest::newRow("comments only") << "# room 101\n\n" << 1 << "room.codes holds no slot or power line";
        QTest::newRow("power 0 minutes, no delay or count") << "slot 1 empty\npower 0 on rs232 0 0\n" << 1
                                                            << "room.codes line 2: \"power 0 on rs232 0 0\" is not a slot or power line";
    }
    void backupWithCodesSaysWhatItWrote()
    {
        QFETCH(QString, codes);
        QFETCH(int, status);
        QFETCH(QString, detail);
        Stands stand({"pty"}, {}, 4);
        const QString file = stand.dir.filePath(QStringLiteral("room.bin"));
        QVERIFY(writeAll(file, randomMemory(4, 99)));
        QVERIFY(writeAll(stand.dir.filePath(QStringLiteral("room.codes")), codes.toUtf8()));
        const Run r = standctl({"backup", "write", "--with-codes", file, "--port", stand.ports[0]});
        QVERIFY2(r.status == status, qPrintable(r.out + r.err));
        if (status == 0) {
            QVERIFY2(lineOf(r, stand.ports[0]).contains(detail), qPrintable(r.out));
            return;
        }
        QVERIFY2(r.err.contains(detail), qPrintable(r.err));
        QTest::qWait(200); // a late write would have landed by now
        QCOMPARE(readAll(stand.memoryFiles[0]), stand.memories[0]);
    }

    // A memory is written only onto a stand whose memory holds as many packets, unless forced:
    // a 10-packet backup on a 20-packet stand would leave it holding 10.
    void restoreChecksTheStandsSize_data()
    {
        QTest::addColumn<int>("filePackets");
        QTest::addColumn<int>("standPackets");
        QTest::addColumn<QStringList>("args"); // @FILE: the backup, @SOURCE: a stand of filePackets
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");
        const QStringList write{"backup", "write", "@FILE"};
        QTest::newRow("same size") << 20 << 20 << write << 0 << "20 packets written";
        QTest::newRow("smaller file") << 10 << 20 << write << 1 << "holds 10 packets, the stand's memory 20: nothing written";
        QTest::newRow("larger file") << 30 << 20 << write << 1 << "holds 30 packets, the stand's memory 20: nothing written";
        QTest::newRow("forced") << 10 << 20 << write + QStringList{"--force"} << 0 << "10 packets written";
        QTest::newRow("with codes") << 10 << 20 << QStringList{"backup", "write", "--with-codes", "@FILE"} << 1
                                    << "holds 10 packets, the stand's memory 20: nothing written";
        QTest::newRow("clone") << 20 << 10 << QStringList{"clone", "--from", "@SOURCE", "--to"} << 1
                               << "the source's memory holds 20 packets, this stand's 10: nothing written";
    }
    void restoreChecksTheStandsSize()
    {
        QFETCH(int, filePackets);
        QFETCH(int, standPackets);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        const QString memory = dir.filePath(QStringLiteral("memory.bin"));
        const QByteArray before = randomMemory(standPackets, 3);
        QVERIFY(writeAll(memory, before));
        Simulator target({"--packets", QString::number(standPackets), "--memory", memory});
        Simulator source({"--packets", QString::number(filePackets)});
        const QString file = dir.filePath(QStringLiteral("room.bin"));
        QVERIFY(writeAll(file, randomMemory(filePackets, 4)));
        QVERIFY(writeAll(dir.filePath(QStringLiteral("room.codes")), "slot 1 empty\n"));
        args.replaceInStrings(QStringLiteral("@FILE"), file);
        if (args.contains(QStringLiteral("@SOURCE")))
            args.replaceInStrings(QStringLiteral("@SOURCE"), source.device());
        else
            args << QStringLiteral("--port");
        const QString port = target.device();
        const Run r = standctl(args + QStringList{port});
        QVERIFY2(r.status == status, qPrintable(r.out + r.err));
        QVERIFY2(lineOf(r, port).contains(detail), qPrintable(r.out));
        if (status != 0) {
            QTest::qWait(200); // a late write would have landed by now
            QCOMPARE(readAll(memory), before);
            QVERIFY2(!target.log().contains(QLatin1String("written to")), qPrintable(target.log()));
        }
    }

    // One stand's line closes mid-transfer: the others complete; the failed one is reported, and
    // its file is neither left half-written nor, where one existed, touched.
    void oneStandLostMidTransfer_data() { transport_data(); }
    void oneStandLostMidTransfer()
    {
        QFETCH(QString, transport);
        Stands stands({"pty", "tcp", transport}, {"--close-after", "30"});
        const QString pattern = stands.dir.filePath(QStringLiteral("room{n}.bin"));
        const QString failedFile = stands.dir.filePath(QStringLiteral("room3.bin"));
        QVERIFY(writeAll(failedFile, "an older backup"));
        Run r = standctl(QStringList{"backup", "read", "-o", pattern} + portArgs(stands.ports));
        QVERIFY2(r.status == 3, qPrintable(r.out));
        QCOMPARE(readAll(stands.dir.filePath(QStringLiteral("room1.bin"))), stands.memories[0]);
        QCOMPARE(readAll(stands.dir.filePath(QStringLiteral("room2.bin"))), stands.memories[1]);
        QCOMPARE(readAll(failedFile), QByteArray("an older backup"));
        QVERIFY2(lineOf(r, stands.ports[2]).contains(QLatin1String("port unavailable")), qPrintable(r.out));
        QCOMPARE(QDir(stands.dir.path()).entryList({QStringLiteral("room*")}).size(), 3); // no temporary left
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");
        QTest::newRow("silent stand") << QStringList{"--silent", "A5"} << QStringList{"probe"} << 4 << "no answer from the stand";
        QTest::newRow("key, no answer") << QStringList{"--silent", "A5"} << QStringList{"key", "Lamp"} << 0
                                        << "key Lamp sent; the stand did not answer";
        QTest::newRow("code reply with a wrong sum") << QStringList{"--bad-checksum", "--fault-families", "A7"}
                                                     << QStringList{"code", "read", "1"} << 5
                                                     << "the stand's reply failed a check: wrong checksum";
        QTest::newRow("every slot answered with slot 9's code") << QStringList{"--answer-slot", "9"}
                                                                << QStringList{"code", "read", "all"} << 5
                                                                << "slot 0: the stand's reply failed a check: slot 9 where slot 0 was asked for";
        QTest::newRow("code reply ending in 00") << QStringList{"--wrong-end", "--fault-families", "A7"}
                                                 << QStringList{"code", "read", "1"} << 5
                                                 << "the stand's reply failed a check: end byte 00 where A7 was due";
        const QStringList powerWrite{"power", "write", "--minutes", "4", "--input-code", "rs232", "--delay", "25", "--count", "2"};
        QTest::newRow("code write refused") << QStringList{"--refuse-writes"}
                                            << QStringList{"code", "write", "1", "--hex", "01 02"} << 5
                                            << "the stand refused: Writing projector code ";
        QTest::newRow("power write refused") << QStringList{"--refuse-writes"} << powerWrite << 5
                                             << "the stand refused: Setting projector Power ON mode fail";
        QTest::newRow("code write answered one byte long") << QStringList{"--extra-byte", "--fault-families", "A8"}
                                                           << QStringList{"code", "write", "1", "--hex", "01 02"} << 5
                                                           << "unexpected reply 8A 01 00 A8 00";
        QTest::newRow("serial number write refused") << QStringList{"--refuse-writes"}
                                                     << QStringList{"serial", "write", "7"} << 5
                                                     << "the stand refused: Writing operation fail";
        QTest::newRow("serial number read, no answer") << QStringList{"--silent", "A6"} << QStringList{"serial", "read"} << 4
                                                       << "no answer from the stand";
        QTest::newRow("serial number with a wrong sum") << QStringList{"--bad-checksum", "--fault-families", "A6"}
                                                        << QStringList{"serial", "read"} << 5 << "wrong checksum";
        QTest::newRow("sensitivity, no answer") << QStringList{"--silent", "AC"} << QStringList{"sensitivity", "write", "2"}
                                                << 4 << "no answer from the stand";
        QTest::newRow("backup packet with a wrong sum") << QStringList{"--corrupt-packet", "3"}
                                                        << QStringList{"backup", "read", "-o", "@DIR/x.bin"} << 5
                                                        << "the stand's reply failed a check: wrong checksum at packet 3";
        QTest::newRow("backup packet count shrinks") << QStringList{"--change-total", "3:3"}
                                                     << QStringList{"backup", "read", "-o", "@DIR/x.bin"} << 5
                                                     << "the stand changed its packet count from 20 to 3 at packet 3";
        QTest::newRow("backup packet count grows") << QStringList{"--change-total", "2:21"}
                                                   << QStringList{"backup", "read", "-o", "@DIR/x.bin"} << 5
                                                   << "the stand changed its packet count from 20 to 21 at packet 2";
        QTest::newRow("backup reply missing") << QStringList{"--silent", "AA"}
                                              << QStringList{"backup", "read", "-o", "@DIR/x.bin"} << 4
                                              << "the stand did not answer at packet 1";
        QTest::newRow("backup write unanswered") << QStringList{"--silent", "AB"}
                                                 << QStringList{"backup", "write", "@BACKUP"} << 4
                                                 << "the stand did not answer at packet 1";
        QTest::newRow("backup write, line lost mid-transfer")
            << QStringList{"--close-after", "3"} << QStringList{"backup", "write", "@BACKUP"} << 3
            << "the line was lost at packet ";
        QTest::newRow("backup read, line lost mid-transfer")
            << QStringList{"--close-after", "4"} << QStringList{"backup", "read", "-o", "@DIR/x.bin"} << 3
            << "the line was lost at packet ";
    }
    void failures()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        Simulator sim(simArgs);
        const QString port = sim.device();
        const QString backup = dir.filePath(QStringLiteral("twenty.bin"));
        QVERIFY(writeAll(backup, QByteArray(20 * 512, '\x33'))); // the simulator's own size
        args.replaceInStrings(QStringLiteral("@DIR"), dir.path());
        args.replaceInStrings(QStringLiteral("@BACKUP"), backup);
        const Run r = standctl(args + QStringList{"--port", port, "--json"});
        QCOMPARE(r.status, status);
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("status")).toInt(), status);
        QVERIFY2(json.value(QStringLiteral("detail")).toString().contains(detail), qPrintable(r.out));
        // "refused" is for a stand that says no; an answer that fails a check is a bad reply.
        if (status == 5)
            QCOMPARE(json.value(QStringLiteral("result")).toString(),
                     QLatin1String(detail.contains(QLatin1String("refused")) || detail.contains(QLatin1String("kept")) ? "refused" : "bad reply"));
        QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("x.bin"))).isFile());
    }

    // An output that is a folder is refused before the stand is asked anything, with the
    // status of a file problem, and stays a folder.
    void outputThatIsAFolderIsRefusedBeforeReading()
    {
        QTemporaryDir dir;
        Simulator sim({});
        const QString output = dir.filePath(QStringLiteral("x.bin"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.bin")));
        const Run r = standctl(QStringList{"backup", "read", "-o", output, "--port", sim.device(), "--json"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("cannot write %1").arg(output)) && r.err.contains(QLatin1String("is a folder, not a file")),
                 qPrintable(r.err));
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        QVERIFY(QFileInfo(output).isDir());
    }

    // With several ports the exit status is the highest of them all.
    void exitStatusIsTheHighestOfAllPorts()
    {
        Simulator refusing({"--bad-checksum", "--fault-families", "A7"});
        const QString port5 = refusing.device();
        const Run r = standctl(QStringList{"code", "read", "1"} + portArgs({port5, "/dev/no-such-port"}));
        QVERIFY2(lineOf(r, QStringLiteral("/dev/no-such-port")).contains(QLatin1String("cannot open")), qPrintable(r.out));
        QVERIFY2(lineOf(r, port5).contains(QLatin1String("wrong checksum")), qPrintable(r.out));
        QCOMPARE(r.status, 5);
        const Run other = standctl(QStringList{"code", "read", "1"} + portArgs({"/dev/no-such-port", port5}));
        QCOMPARE(other.status, 5); // whatever the order
    }

    // Ports that cannot be opened end at once with their reason; the others still run.
    void unavailablePorts()
    {
        Simulator sim({});
        const QString good = sim.device();
        // .invalid is never a host name anywhere.
        const QString unknownHost = QStringLiteral("tcp://no-such-stand.invalid:4001");
        const Run r = standctl(QStringList{"probe"} + portArgs({"/dev/no-such-port", good, "tcp://127.0.0.1:1", unknownHost}));
        QCOMPARE(r.status, 3);
        QVERIFY2(lineOf(r, QStringLiteral("/dev/no-such-port")).contains(QLatin1String("cannot open /dev/no-such-port: ")),
                 qPrintable(r.out));
        // A name that does not resolve is told apart from a missing adapter.
        QVERIFY2(lineOf(r, unknownHost).contains(QLatin1String("host name of ") + unknownHost + QLatin1String(" could not be found")),
                 qPrintable(r.out));
        QVERIFY2(!lineOf(r, unknownHost).contains(QLatin1String("adapter")), qPrintable(r.out));
        QVERIFY(lineOf(r, good).contains(QLatin1String("connected")));
        QVERIFY(lineOf(r, QStringLiteral("tcp://127.0.0.1:1")).contains(QLatin1String("port unavailable")));
    }

    // Ports open all at once: four device servers that never accept cost one connect time-out
    // in all, not one each, and the stand that answers is reached meanwhile.
    void hangingServersHoldUpOnlyThemselves()
    {
        std::vector<std::unique_ptr<HangingServer>> hanging;
        QStringList ports;
        for (int i = 0; i < 4; ++i) {
            hanging.push_back(std::make_unique<HangingServer>());
            QVERIFY(hanging.back()->listening());
            ports << hanging.back()->device();
        }
        Simulator sim({});
        const QString good = sim.device();
        ports.insert(2, good);
        const Run r = standctl(QStringList{"probe", "--verbose"} + portArgs(ports));
        QCOMPARE(r.status, 3);
        QVERIFY2(lineOf(r, good).contains(QLatin1String("connected")), qPrintable(r.out));
        for (const auto &server : hanging)
            QVERIFY2(lineOf(r, server->device()).contains(QLatin1String("cannot open ") + server->device()),
                     qPrintable(r.out));
        // The stand in the middle answered before any server's time-out: no open waited for
        // the ones before it.
        const qsizetype answered = r.err.indexOf(QLatin1String("rx 5A 00 FF A5"));
        const qsizetype firstTimeOut = r.err.indexOf(QLatin1String("cannot open"));
        QVERIFY2(answered >= 0 && firstTimeOut > answered, qPrintable(r.err));
    }

    // Every stand's port is open at once. A soft limit on open files below what the stands need
    // is raised to the hard one; a hard limit too low is said before any stand is touched.
    void openFileLimit_data()
    {
        QTest::addColumn<QString>("ports"); // %1: 1..30
        QTest::addColumn<int>("soft");
        QTest::addColumn<int>("hard");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // on standard error; empty: every port tried
        QTest::newRow("soft limit raised") << "tcp://127.0.0.%1:1" << 24 << 4096 << 3 << "";
        QTest::newRow("hard limit too low")
            << "tcp://127.0.0.%1:1" << 40 << 40 << 2
            << "standctl: 30 stands hold more ports open than the open-file limit (40) allows: standctl can take 24 at once.";
        QTest::newRow("a serial port holds its lock file too")
            << "/dev/no-such-port%1" << 40 << 40 << 2 << "standctl can take 12 at once.";
    }
    void openFileLimit()
    {
        QFETCH(QString, ports);
        QFETCH(int, soft);
        QFETCH(int, hard);
        QFETCH(int, status);
        QFETCH(QString, said);
        QStringList given;
        for (int i = 1; i <= 30; ++i)
            given << ports.arg(i);
        const Run r = standctl(QStringList{"probe"} + portArgs(given), FileLimits{rlim_t(soft), rlim_t(hard)});
        QCOMPARE(r.status, status);
        if (!said.isEmpty()) {
            QVERIFY2(r.err.contains(said), qPrintable(r.err));
            QVERIFY(r.out.isEmpty());
            return;
        }
        // Nothing ran out ("Out of resources"): each port got as far as its server's refusal.
        for (const QString &port : given)
            QVERIFY2(lineOf(r, port).contains(QLatin1String("refused the connection")), qPrintable(r.out));
    }

    // A usage error is one line on standard error, with its status, and no port is touched.
    void usageErrorsAreOneLine()
    {
        const Run r = standctl({"code", "write", "2", "--hex", "0A 1G", "--port", "/dev/no-such-port"});
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(r.err.startsWith(QLatin1String("standctl: code \"0A 1G\": 1G is not a hex byte (2nd of 2)")), qPrintable(r.err));
    }

    // --version is the project's version, alone on standard output, and touches no port.
    void version()
    {
        const Run r = standctl({"--version"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("standctl " STAND_VERSION "\n"));
        QVERIFY(r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStandctlIntegration)
#include "tst_standctl_integration.moc"
