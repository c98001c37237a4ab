// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// standctl's command lines: what each good one asks of the stands, and the one-line error and
// exit status of each bad one, all before any port opens.
#include "core/text/catalogue.h"
#include "core/version.h"
#include "standctl/commandline.h"
#include "standctl/report.h"

#include "fifowatchdog.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace stand;
using stand::test::FifoWatchdog;

// Registering Job as a metatype lets goodLines_data use it as a QTest column and goodLines fetch
// it with QFETCH.
Q_DECLARE_METATYPE(stand::Job)

namespace {

// One English catalogue serves every parse, so the expected error texts below are English.
const Catalogue kCat(Language::English);

// Every parse reads its key table from code.txt under the STAND_DATA environment variable;
// libraryNames shows the library is then looked for in 232Code beside that file.
QString keyFile()
{
    return qEnvironmentVariable("STAND_DATA") + QStringLiteral("/code.txt");
}

QStringList split(const QString &line)
{
    // Arguments separated by blanks; a quoted one keeps its blanks.
    QStringList out;
    QString cur;
    // any marks that the current argument has begun, so a quoted empty string "" still yields an
    // empty argument while a run of blanks yields none.
    bool quoted = false, any = false;
    for (const QChar c : line) {
        // A quote only toggles the mode and is never copied, so it can sit inside a word;
        // backslashes are copied as they are, which keeps escapes such as \x0d for the parser.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (any)
                out << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    // The last argument has no blank after it, so it is flushed here; an unclosed quote simply
    // runs to the end of the line.
    if (any)
        out << cur;
    return out;
}

} // namespace

// Each slot passes a command line, after expand and split, to parseCommandLine and checks which
// alternative of ParseResult comes back: Command, UsageError or HelpRequest. Fixture files live in
// dir_ and are made once in initTestCase.
class TestCommandLine : public QObject
{
    Q_OBJECT
private:
    // Holds every fixture file for the whole run; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir dir_;
    // Paths of the fixtures that rows name by placeholder; set in initTestCase and substituted by
    // expand.
    QString backupFile_, emptyFile_, longFile_, cutFile_, stands_, standsBadLine_, standsTwice_, coded_, codedOk_, blank_;

    // Placeholders are replaced in the command line and in the expected error alike, so messages
    // can be matched against the real temporary paths.
    QString expand(QString line) const
    {
        line.replace(QLatin1String("@DIR"), dir_.path());
        line.replace(QLatin1String("@BACKUP"), backupFile_);
        line.replace(QLatin1String("@EMPTY"), emptyFile_);
        line.replace(QLatin1String("@LONG"), longFile_);
        line.replace(QLatin1String("@CUT"), cutFile_);
        line.replace(QLatin1String("@STANDS"), stands_);
        line.replace(QLatin1String("@BADLINE"), standsBadLine_);
        line.replace(QLatin1String("@TWICE"), standsTwice_);
        // @CODEDOK must be replaced before @CODED: the other way round, @CODEDOK would become the
        // coded.bin path followed by OK.
        line.replace(QLatin1String("@CODEDOK"), codedOk_);
        line.replace(QLatin1String("@CODED"), coded_);
        line.replace(QLatin1String("@BLANK"), blank_);
        return line;
    }

private slots:
    // Runs once before every other slot; all fixtures must exist before any row parses, because
    // parseCommandLine reads stands, backup and codes files itself.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // make writes size bytes of 0x5a and returns the full path; its open result is not checked
        // here.
        auto make = [this](const char *name, qsizetype size) {
            QFile f(dir_.filePath(QLatin1String(name)));
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(size, '\x5a'));
            return f.fileName();
        };
        // Three whole 512-byte packets, 1536 bytes: a backup file that passes the size checks.
        backupFile_ = make("room101.bin", 3 * 512);
        emptyFile_ = make("empty.bin", 0);
        // 128 * 512 + 1 = 65537 bytes, one byte past the stand's 128 packets, the figure the "too
        // long" row expects.
        longFile_ = make("long.bin", 128 * 512 + 1);
        // 1000 bytes is 512 + 488, no whole number of packets.
        cutFile_ = make("cut.bin", 1000);
        // text writes a C string as it is, with no newline added.
        auto text = [this](const char *name, const char *content) {
            QFile f(dir_.filePath(QLatin1String(name)));
            f.open(QIODevice::WriteOnly);
            f.write(content);
            return f.fileName();
        };
        // A comment line, a blank line, leading blanks, a tab between name and port and a trailing
        // comment: standsFile expects exactly room101 and room102 out of it.
        stands_ = text("campus.stands", "# main building\n\nroom101 /dev/ttyUSB0\n  room102\ttcp://10.0.0.2:4001  # device server\n");
        standsBadLine_ = text("bad.stands", "room101 /dev/ttyUSB0\nroom102 tcp://10.0.0.2:4001 spare\n");
        standsTwice_ = text("twice.stands", "room101 /dev/ttyUSB0\n# moved\nroom101 /dev/ttyUSB1\n");
        // coded_ and codedOk_ are backups whose codes file is found beside them by swapping .bin
        // for .codes, as the rows expecting room101.codes for room101.bin show.
        coded_ = make("coded.bin", 2 * 512);
        codedOk_ = make("codedok.bin", 2 * 512);
        // A good codes file: two slot lines and a power line, in the same terms the command line
        // takes.
        text("codedok.codes", "slot 0 9600 01 02\nslot 1 empty\npower 5 on rs232 20 3\n");
        text("coded.codes", "# a stand\nslot 0 9600 01 02\nslot 5 empty\n");
        blank_ = make("blank.bin", 2 * 512);
        // Only a comment and a blank line, so blank.codes has no slot or power line.
        text("blank.codes", "# a stand with nothing kept\n\n");
        // Names that meet once made fit for a file name: a/b and a_b both become a_b; dots.stands
        // does the same with a.b and a:b.
        text("slash.stands", "a/b /dev/ttyUSB0\na_b /dev/ttyUSB1\n");
        text("dots.stands", "a.b /dev/ttyUSB0\na:b /dev/ttyUSB1\n");
        // a-b keeps its dash, so these two stay apart.
        text("apart.stands", "a-b /dev/ttyUSB0\na_b /dev/ttyUSB1\n");
        // Stands named bin and codes: with -o room.{name} and --with-codes, stand bin's codes file
        // is room.codes, which is also the backup of stand codes.
        text("suffixes.stands", "bin /dev/ttyUSB0\ncodes /dev/ttyUSB1\n");
        // A stand named as the file-name form of /dev/ttyS0, to meet an unnamed --port /dev/ttyS0
        // whose {name} falls back to its port.
        text("byport.stands", "_dev_ttyS0 /dev/ttyUSB0\n");
        text("one.stands", "room101 /dev/ttyUSB0\n");
        text("escape.stands", "room101 /dev/ttyUSB0\nroom\x1b[2J102 /dev/ttyUSB1\n");
        text("bell.stands", "room101 /dev/ttyUSB0\x07\n");
        QFile nul(dir_.filePath(QStringLiteral("nul.stands")));
        QVERIFY(nul.open(QIODevice::WriteOnly));
        nul.write(QByteArray("room101 /dev/ttyUSB0\nroom") + '\0' + QByteArray("102 /dev/ttyUSB1\n"));
        nul.close();

        // What a data file must never be: each kind as a stands file, a backup file, and the
        // .codes file beside a good backup.
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("hostile")));
        // Each kind below is made three times: as a .stands file, as a .bin backup and as the
        // -codes.codes file beside a good -codes.bin.
        const QString h = dir_.filePath(QStringLiteral("hostile"));
        const QByteArray good(512, '\x5a');
        for (const char *kind : {"fifo", "zero", "device", "loop", "large", "folder"}) {
            for (const QString &suffix : {QStringLiteral(".stands"), QStringLiteral(".bin"), QStringLiteral("-codes.codes")}) {
                const QString path = h + QLatin1Char('/') + QLatin1String(kind) + suffix;
                const QByteArray native = QFile::encodeName(path);
                const QByteArray k(kind);
                bool made = true;
                // fifo makes a named pipe, zero and device symbolic links to /dev/zero and
                // /dev/null, loop a symbolic link to itself and folder a directory; large falls to
                // the last branch.
                if (k == "fifo")
                    made = ::mkfifo(native.constData(), 0600) == 0;
                else if (k == "zero")
                    made = QFile::link(QStringLiteral("/dev/zero"), path);
                else if (k == "device")
                    made = QFile::link(QStringLiteral("/dev/null"), path);
                else if (k == "loop")
                    made = ::symlink(native.constData(), native.constData()) == 0;
                else if (k == "folder")
                    made = QDir().mkdir(path);
                else {
                    QFile f(path);
                    // resize grows the file to 2 * 1024 * 1024 = 2097152 bytes, past the 1 MB
                    // limit of stands and codes files and past the 65536 bytes of 128 packets.
                    made = f.open(QIODevice::WriteOnly) && f.resize(2 * 1024 * 1024);
                }
                // Names the path that could not be made.
                QVERIFY2(made, qPrintable(path));
            }
            // A good one-packet backup beside each hostile codes file, so that row is refused for
            // the codes file alone.
            QFile codes(h + QLatin1Char('/') + QLatin1String(kind) + QStringLiteral("-codes.bin"));
            QVERIFY(codes.open(QIODevice::WriteOnly) && codes.write(good) == good.size());
        }
        // A FIFO named 2.out catches the second of two stands under -o {n}.out, since {n} counts
        // from 1.
        QVERIFY(::mkfifo(QFile::encodeName(h + QStringLiteral("/2.out")).constData(), 0600) == 0);
        // out.codes is a FIFO beside out.bin, which does not exist: only --with-codes reaches it.
        QVERIFY(::mkfifo(QFile::encodeName(h + QStringLiteral("/out.codes")).constData(), 0600) == 0);
        // A symbolic link to /dev/null where a backup would be saved.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), h + QStringLiteral("/null.bin")));
    }

    // A codes file takes exactly what the command line takes: the same values pass or fail
    // both ways.
    void codesFileTakesWhatTheCommandLineTakes_data()
    {
        QTest::addColumn<QString>("fileLine");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("accepted");
        // Builds one row from matching codes-file and command-line forms of a power write; the
        // row's name lists the three values.
        auto power = [](int minutes, int delay, int count, bool accepted) {
            QTest::addRow("power %d %d %d", minutes, delay, count)
                << QStringLiteral("power %1 on rs232 %2 %3").arg(minutes).arg(delay).arg(count)
                << QStringLiteral("power write --minutes %1 --input-code rs232 --delay %2 --count %3").arg(minutes).arg(delay).arg(count)
                << accepted;
        };
        // Both ends of each range pass: minutes 1..10, delay 10..60, count 1..10; a value one past
        // an end fails, and a delay of 12 fails because it is not one of 10, 15 ... 60.
        power(1, 10, 1, true);
        power(10, 60, 10, true);
        power(0, 10, 1, false);
        power(11, 10, 1, false);
        power(5, 0, 1, false);
        power(5, 12, 1, false);
        power(5, 65, 1, false);
        power(5, 20, 0, false);
        power(5, 20, 11, false);
        // mid(1) drops the leading blank, leaving 58 or 59 bytes of 01 separated by single blanks,
        // as --hex needs.
        const QString bytes58 = QString(" 01").repeated(58).mid(1), bytes59 = QString(" 01").repeated(59).mid(1);
        // 115200 passes on slot 15, the highest slot; slot 5, slot 16 and 1200 b/s fail both ways,
        // and 58 bytes is the most a code can hold.
        QTest::newRow("slot 15 at 115200") << "slot 15 115200 01" << "code write 15 --hex 01 --baud 115200" << true;
        QTest::newRow("slot 5") << "slot 5 9600 01" << "code write 5 --hex 01" << false;
        QTest::newRow("slot 16") << "slot 16 9600 01" << "code write 16 --hex 01" << false;
        QTest::newRow("1200 b/s") << "slot 1 1200 01" << "code write 1 --hex 01 --baud 1200" << false;
        QTest::newRow("58 bytes") << "slot 1 9600 " + bytes58 << "code write 1 --hex \"" + bytes58 + "\"" << true;
        QTest::newRow("59 bytes") << "slot 1 9600 " + bytes59 << "code write 1 --hex \"" + bytes59 + "\"" << false;
    }
    void codesFileTakesWhatTheCommandLineTakes()
    {
        QFETCH(QString, fileLine);
        QFETCH(QString, commandLine);
        QFETCH(bool, accepted);
        // Truncate matters because the same two files are rewritten for every row and a longer
        // earlier line must not survive.
        QFile codes(dir_.filePath(QStringLiteral("rule.codes")));
        QVERIFY(codes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        codes.write(fileLine.toUtf8() + '\n');
        codes.close();
        // A one-packet backup named rule.bin, so backup write --with-codes finds rule.codes beside
        // it.
        QFile memory(dir_.filePath(QStringLiteral("rule.bin")));
        QVERIFY(memory.open(QIODevice::WriteOnly | QIODevice::Truncate));
        memory.write(QByteArray(512, '\x5a'));
        memory.close();
        // The file route: a backup write with codes, which reads rule.codes while parsing.
        const ParseResult fromFile = parseCommandLine(split(QStringLiteral("backup write --with-codes ") + memory.fileName()
                                                            + QStringLiteral(" --port /dev/p")), kCat, keyFile());
        const ParseResult given = parseCommandLine(split(commandLine + QStringLiteral(" --port /dev/p")), kCat, keyFile());
        const auto *fileError = std::get_if<UsageError>(&fromFile);
        const auto *givenError = std::get_if<UsageError>(&given);
        // With accepted true no error may appear, with false one must; the text shown on failure
        // is the parser's own message.
        QVERIFY2(!fileError == accepted, fileError ? qPrintable(fileError->text) : "the file was taken");
        QVERIFY2(!givenError == accepted, givenError ? qPrintable(givenError->text) : "the command line was taken");
        // A file error must point at the file and its only line.
        if (fileError)
            QVERIFY2(fileError->text.contains(QLatin1String("rule.codes line 1")), qPrintable(fileError->text));
    }

    // Names made safe for a file name can meet: two stands that would write one file are
    // refused before any is read, naming both; names that stay apart pass.
    void outputFilesApart_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("error"); // empty: accepted
        // a/b and a_b both reduce to a_b, since a slash becomes an underscore.
        QTest::newRow("a/b and a_b") << "backup read -o @DIR/{name}.bin --stands @DIR/slash.stands"
                                     << "a/b and a_b would both be saved to @DIR/a_b.bin";
        QTest::newRow("a.b and a:b") << "backup read -o @DIR/{name}.bin --stands @DIR/dots.stands"
                                     << "a.b and a:b would both be saved to @DIR/a_b.bin";
        // With {port}, /dev/ttyS0 and _dev/ttyS0 both become _dev_ttyS0.
        QTest::newRow("{port}: two devices, one name") << "backup read -o @DIR/{port}.bin --port /dev/ttyS0 --port _dev/ttyS0"
                                                       << "/dev/ttyS0 and _dev/ttyS0 would both be saved to @DIR/_dev_ttyS0.bin";
        // The unnamed --port /dev/ttyS0 takes its port for {name}, which meets the file's stand
        // already called _dev_ttyS0; the file's stand is named first in the message.
        QTest::newRow("{name}: a stand named as another's port")
            << "backup read -o @DIR/{name}.bin --stands @DIR/byport.stands --port /dev/ttyS0"
            << "_dev_ttyS0 and /dev/ttyS0 would both be saved to @DIR/_dev_ttyS0.bin";
        // s1/../x.bin and s2/../x.bin differ only in a folder that .. leaves again, so both are
        // @DIR/x.bin; the folders s1 and s2 do not exist.
        QTest::newRow("one file by two paths") << "backup read -o @DIR/s{n}/../x.bin --port /dev/p --port /dev/q"
                                               << "/dev/p and /dev/q would both be saved to @DIR/x.bin";
        // Stand bin saves room.bin and, with codes, room.codes; stand codes saves its backup as
        // room.codes.
        QTest::newRow("a backup where another's codes go")
            << "backup read --with-codes -o @DIR/room.{name} --stands @DIR/suffixes.stands"
            << "bin and codes would both be saved to @DIR/room.codes";
        QTest::newRow("names that stay apart") << "backup read -o @DIR/{name}.bin --stands @DIR/apart.stands" << "";
        // Without --with-codes no codes file is written, so room.bin and room.codes stay apart.
        QTest::newRow("bin and codes without --with-codes") << "backup read -o @DIR/room.{name} --stands @DIR/suffixes.stands" << "";
        // {n} puts 1- and 2- in front, so a/b and a_b land in 1-a_b.bin and 2-a_b.bin.
        QTest::newRow("{n} keeps them apart") << "backup read -o @DIR/{n}-{name}.bin --stands @DIR/slash.stands" << "";
    }
    void outputFilesApart()
    {
        QFETCH(QString, line);
        QFETCH(QString, error);
        const ParseResult r = parseCommandLine(split(expand(line)), kCat, keyFile());
        const auto *e = std::get_if<UsageError>(&r);
        if (error.isEmpty()) {
            QVERIFY2(!e, e ? qPrintable(e->text) : "");
            return;
        }
        QVERIFY2(e, "accepted");
        QCOMPARE(e->status, int(ExitUsage));
        // expand is applied to the expected text as well, so @DIR in it matches the real folder.
        QVERIFY2(e->text.contains(expand(error)), qPrintable(e->text));
    }

    // A FIFO would block the read for ever and /dev/zero never ends: what is no regular file, or
    // is larger than its kind can be, is refused before it is read, saying what it is.
    void hostileFiles_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // Expected messages per kind for each of the three roles; only large and folder word the
        // backup role differently.
        const struct
        {
            const char *kind, *stands, *backup, *codes;
        } kinds[]{
            {"fifo", "is a FIFO, not a file", "is a FIFO, not a file", "is a FIFO, not a file"},
            {"zero", "is a device, not a file", "is a device, not a file", "is a device, not a file"},
            {"device", "is a device, not a file", "is a device, not a file", "is a device, not a file"},
            {"loop", "is a loop of symbolic links", "is a loop of symbolic links", "is a loop of symbolic links"},
            {"large", "is larger than 1 MB", "2097152 bytes, more than the stand's 128 packets", "is larger than 1 MB"},
            {"folder", "is a folder, not a file", "a folder, not a backup file", "is a folder, not a file"},
        };
        // Per kind, three rows: a stands file given to probe, refused with status 2; a backup
        // file, status 1; and the codes file beside a good backup, status 1.
        for (const auto &k : kinds) {
            const QString file = QStringLiteral("@DIR/hostile/") + QLatin1String(k.kind);
            QTest::addRow("%s as stands file", k.kind) << "probe --stands " + file + ".stands" << 2 << file + ".stands " + k.stands;
            // For large and folder the backup message follows the path after a colon, for the
            // others after a blank, so the separator is chosen by kind.
            QTest::addRow("%s as backup file", k.kind) << "backup write " + file + ".bin --port /dev/p" << 1 << file + ".bin" + (k.kind == QByteArray("large") || k.kind == QByteArray("folder") ? ": " : " ") + k.backup;
            QTest::addRow("%s as codes file", k.kind) << "backup write " + file + "-codes.bin --with-codes --port /dev/p" << 1
                                                      << file + "-codes.codes " + k.codes;
        }
    }
    void hostileFiles()
    {
        QFETCH(QString, line);
        QFETCH(int, status);
        QFETCH(QString, error);
        const QString h = dir_.filePath(QStringLiteral("hostile/"));
        // std::optional lets the result be assigned inside the block while the checks run after
        // the watchdog is gone.
        std::optional<ParseResult> r;
        bool fifoOpened = false;
        {
            // The watchdog covers the three FIFO paths a row can name; its block closes before the
            // checks, so it is finished by the time a QVERIFY may return.
            FifoWatchdog watchdog({h + "fifo.stands", h + "fifo.bin", h + "fifo-codes.codes"});
            r = parseCommandLine(split(expand(line)), kCat, keyFile());
            fifoOpened = watchdog.fifoWasOpened();
        }
        // A FIFO has to be refused without being opened; an open for reading would already wait
        // for a writer.
        QVERIFY2(!fifoOpened, "a FIFO was opened");
        const auto *e = std::get_if<UsageError>(&*r);
        QVERIFY2(e, "accepted");
        QVERIFY2(e->text.contains(expand(error)), qPrintable(e->text));
        // The status tells a stands-file problem, 2, from a backup or codes problem, 1.
        QCOMPARE(e->status, status);
    }

    // A FIFO or a device where a backup is to be saved would be replaced by a regular file:
    // every output of a read is checked before any stand is asked.
    void outputsThatAreNoFiles_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("error"); // empty: accepted
        // An existing FIFO as output is refused with ExitFile before any stand is asked.
        QTest::newRow("a FIFO") << "backup read -o @DIR/hostile/fifo.bin --port /dev/p"
                                << "cannot write @DIR/hostile/fifo.bin: it is no regular file";
        QTest::newRow("a link to /dev/null") << "backup read -o @DIR/hostile/null.bin --port /dev/p"
                                             << "@DIR/hostile/null.bin is a device, not a file";
        QTest::newRow("/dev/null itself") << "backup read -o /dev/null --port /dev/p" << "/dev/null is a device, not a file";
        // {n}.out with two ports names 1.out and 2.out; only 2.out is a FIFO, so every output has
        // to be checked, not just the first.
        QTest::newRow("the second stand's name") << "backup read -o @DIR/hostile/{n}.out --port /dev/p --port /dev/q"
                                                 << "@DIR/hostile/2.out is a FIFO, not a file";
        QTest::newRow("the codes beside it") << "backup read --with-codes -o @DIR/hostile/out.bin --port /dev/p"
                                             << "@DIR/hostile/out.codes is a FIFO, not a file";
        // out.codes is a FIFO too, but without --with-codes it is no output; out.bin not existing
        // yet is fine.
        QTest::newRow("codes not asked for") << "backup read -o @DIR/hostile/out.bin --port /dev/p" << "";
    }
    void outputsThatAreNoFiles()
    {
        QFETCH(QString, line);
        QFETCH(QString, error);
        const ParseResult r = parseCommandLine(split(expand(line)), kCat, keyFile());
        const auto *e = std::get_if<UsageError>(&r);
        if (error.isEmpty()) {
            QVERIFY2(!e, e ? qPrintable(e->text) : "");
            return;
        }
        QVERIFY2(e, "accepted");
        QVERIFY2(e->text.contains(expand(error)), qPrintable(e->text));
        QCOMPARE(e->status, int(ExitFile));
    }

    // Stands by name: the file's stands first, then the --port ones, which have no name.
    void standsFile()
    {
        // The stands file comes first and --port /dev/ttyS0 is added after its two stands.
        const ParseResult r = parseCommandLine(split(expand(QStringLiteral("backup read -o @DIR/{name}.bin --stands @STANDS --port /dev/ttyS0"))), kCat, keyFile());
        if (const auto *e = std::get_if<UsageError>(&r))
            QFAIL(qPrintable(e->text));
        const Command &c = std::get<Command>(r);
        QCOMPARE(c.ports, (QStringList{"/dev/ttyUSB0", "tcp://10.0.0.2:4001", "/dev/ttyS0"}));
        // A stand from --port has an empty name.
        QCOMPARE(c.names, (QStringList{"room101", "room102", ""}));
        // outputFileFor fills {name} with room102 for index 1; for index 2 the empty name falls
        // back to the port in file-name form, _dev_ttyS0.
        QCOMPARE(outputFileFor(c.file, 1, c.ports[1], c.names[1]), dir_.filePath(QStringLiteral("room102.bin")));
        QCOMPARE(outputFileFor(c.file, 2, c.ports[2], c.names[2]), dir_.filePath(QStringLiteral("_dev_ttyS0.bin")));
    }

    void goodLines_data()
    {
        QTest::addColumn<QString>("line");
        // Job can be a column only because of the metatype declared above.
        QTest::addColumn<Job>("job");
        QTest::addColumn<int>("code");     // key code, or slot
        QTest::addColumn<int>("detail");   // pacing, baud index, or power minutes position
        QTest::addColumn<int>("ports");
        QTest::newRow("probe") << "probe --port /dev/ttyUSB0" << Job::Probe << 0 << 0 << 1;
        // Options may come before the command words.
        QTest::newRow("options first") << "--port /dev/ttyUSB0 --json probe" << Job::Probe << 0 << 0 << 1;
        QTest::newRow("three ports, tcp") << "probe --port /dev/ttyS0 --port tcp://room102:4001 --port=tcp://10.0.0.3:4001"
                                          << Job::Probe << 0 << 0 << 3;
        // The name is matched regardless of case, since keysListing lists it as Power; the detail
        // column is the pacing the key table gives.
        QTest::newRow("key by name") << "key POWER --port /dev/p" << Job::Key << 0x01 << 0x14 << 1;
        QTest::newRow("key name with a blank") << "key \"zoom in\" --port /dev/p" << Job::Key << 0x17 << 0x05 << 1;
        QTest::newRow("key name with a dash") << "key Zoom-Out --port /dev/p" << Job::Key << 0x16 << 0x05 << 1;
        // A hex code found in the table gets that entry's pacing; one not in the table, such as
        // 7f, gets 0x02.
        QTest::newRow("key by hex, in the table") << "key 0x2C --port /dev/p" << Job::Key << 0x2C << 0x05 << 1;
        QTest::newRow("key by hex, not in the table") << "key 7f --port /dev/p" << Job::Key << 0x7F << 0x02 << 1;
        // 9600 b/s is baud index 3 and 115200 is 9; with no --baud the index is 3, as for 9600.
        QTest::newRow("code write hex") << "code write 2 --hex \"0A 1 FF\" --baud 9600 --port /dev/p" << Job::CodeWrite << 2 << 3 << 1;
        QTest::newRow("code write ascii, default baud") << "code write 15 --ascii PWR --port /dev/p" << Job::CodeWrite << 15 << 3 << 1;
        QTest::newRow("code write 115200") << "code write 0 --hex 01 --baud=115200 --port /dev/p" << Job::CodeWrite << 0 << 9 << 1;
        QTest::newRow("code read") << "code read 4 --port /dev/p" << Job::CodeRead << 4 << 0 << 1;
        QTest::newRow("code delete") << "code delete 6 --port /dev/p" << Job::CodeDelete << 6 << 0 << 1;
        QTest::newRow("power read") << "power read --port /dev/p" << Job::PowerRead << 0 << 0 << 1;
        // Power minutes show as their offset from the lowest: minutes 5 gives 4 and minutes 10
        // gives 9, so the lowest is 1.
        QTest::newRow("power write") << "power write --minutes 5 --port /dev/p" << Job::PowerWrite << 0 << 4 << 1;
        QTest::newRow("power write with input code")
            << "power write --minutes 10 --input-code ir --delay 60 --count 10 --port /dev/p" << Job::PowerWrite << 0 << 9 << 1;
        QTest::newRow("backup read") << "backup read -o @DIR/room101.bin --port /dev/p" << Job::BackupRead << 0 << 0 << 1;
        QTest::newRow("backup read, several ports") << "backup read -o @DIR/room{n}.bin --port /dev/p --port /dev/q"
                                                    << Job::BackupRead << 0 << 0 << 2;
        // A backup write may go to several ports at once.
        QTest::newRow("backup write") << "backup write @BACKUP --port /dev/p --port /dev/q --port /dev/r" << Job::BackupWrite << 0 << 0 << 3;
        QTest::newRow("ports, no stand") << "ports --json" << Job::Ports << 0 << 0 << 0;
        QTest::newRow("serial read") << "serial read --port /dev/p" << Job::SerialRead << 0 << 0 << 1;
        // 16777215 is 2^24 - 1, the largest serial number; one more is refused in badLines.
        QTest::newRow("serial write, the highest") << "serial write 16777215 --port /dev/p" << Job::SerialWrite << 16777215 << 0 << 1;
        QTest::newRow("sensitivity read") << "sensitivity read --port /dev/p --port /dev/q" << Job::SensitivityRead << 0 << 0 << 2;
        // Sensitivity levels 1..16 are kept as indexes 0..15, so 16 gives 15.
        QTest::newRow("sensitivity write 16") << "sensitivity write 16 --port /dev/p" << Job::SensitivityWrite << 0 << 15 << 1;
        QTest::newRow("library brands") << "library brands --json" << Job::LibraryBrands << 0 << 0 << 0;
        QTest::newRow("keys") << "keys" << Job::Keys << 0 << 0 << 0;
        // all reads every slot, so no slot is set and the column stays 0.
        QTest::newRow("code read all") << "code read all --port /dev/p --port /dev/q" << Job::CodeRead << 0 << 0 << 2;
        // The model's library entry gives baud index 9, and the slot stays as given.
        QTest::newRow("code write by model, open") << "code write 0 --model BenQ/SP920 --function open --port /dev/p" << Job::CodeWrite << 0 << 9 << 1;
        // The source and both targets make three ports.
        QTest::newRow("clone onto two") << "clone --from /dev/p --to /dev/q --to tcp://room103:4001" << Job::Clone << 0 << 0 << 3;
        QTest::newRow("backup read with codes") << "backup read --with-codes -o @DIR/x.bin --port /dev/p" << Job::BackupRead << 0 << 0 << 1;
        QTest::newRow("backup write with codes") << "backup write --with-codes @CODEDOK --port /dev/p" << Job::BackupWrite << 0 << 0 << 1;
        QTest::newRow("library models") << "library models BenQ" << Job::LibraryModels << 0 << 0 << 0;
        QTest::newRow("library show") << "library show BenQ/SP920" << Job::LibraryShow << 0 << 0 << 0;
        // With no slot, --function open writes slot 0 and close writes slot 1; a slot given on the
        // line wins.
        QTest::newRow("code write by model, no slot: open is 0") << "code write --model BenQ/SP920 --function open --port /dev/p"
                                                                << Job::CodeWrite << 0 << 9 << 1;
        QTest::newRow("code write by model, no slot: close is 1") << "code write --model BenQ/SP920 --function close --port /dev/p"
                                                                 << Job::CodeWrite << 1 << 9 << 1;
        QTest::newRow("code write by model, a slot given") << "code write 3 --model BenQ/SP920 --function close --port /dev/p"
                                                          << Job::CodeWrite << 3 << 9 << 1;
        QTest::newRow("port COMn") << "probe --port COM3" << Job::Probe << 0 << 0 << 1;
        QTest::newRow("port, a relative path") << "probe --port ./pty0" << Job::Probe << 0 << 0 << 1;
        QTest::newRow("port, rfc2217") << "probe --port rfc2217://room102:4001" << Job::Probe << 0 << 0 << 1;
    }
    void goodLines()
    {
        QFETCH(QString, line);
        QFETCH(Job, job);
        QFETCH(int, code);
        QFETCH(int, detail);
        QFETCH(int, ports);
        const ParseResult r = parseCommandLine(split(expand(line)), kCat, keyFile());
        if (const auto *e = std::get_if<UsageError>(&r))
            QFAIL(qPrintable(e->text));
        const Command &c = std::get<Command>(r);
        QCOMPARE(c.job, job);
        QCOMPARE(c.ports.size(), ports);
        // Only the fields a job uses are checked; for other jobs the job and the port count are
        // all.
        switch (job) {
        case Job::Key:
            QCOMPARE(int(c.keyCode), code);
            QCOMPARE(int(c.keyPacing), detail);
            break;
        // A code write also carries a slot, so after its baud index it falls through to the slot
        // check.
        case Job::CodeWrite:
            QCOMPARE(int(c.baudIndex), detail);
            [[fallthrough]];
        case Job::CodeRead:
        case Job::CodeDelete:
            QCOMPARE(int(c.slot), code);
            break;
        case Job::PowerWrite:
            // minutes is stored as given; the row holds its offset from kPowerMinutes.low.
            QCOMPARE(c.power.minutes - kPowerMinutes.low, detail);
            break;
        case Job::SerialWrite:
            QCOMPARE(c.serialNumber, code);
            break;
        case Job::SensitivityWrite:
            QCOMPARE(c.levelIndex, detail);
            break;
        default:
            break;
        }
    }

    // code bytes says what a code text stands for, as a write would send it, and asks no stand.
    void codeBytes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("bytes"); // empty: refused with `error`
        QTest::addColumn<QString>("error");
        // The C++ literal gives the argument --ascii=PWR\x0d\\, which is P, W, R, a carriage
        // return and one backslash.
        QTest::newRow("ascii with escapes") << "code bytes --ascii=PWR\\x0d\\\\" << QByteArray("PWR\r\\") << "";
        // A single hex digit is a whole byte: 2 is 02, and 50 is P.
        QTest::newRow("hex") << "code bytes --hex \"2 50\" --json" << QByteArray("\x02P") << "";
        // code bytes asks no stand, so --port is an unknown option for it, as is --baud.
        QTest::newRow("no stand is asked") << "code bytes --hex 01 --port /dev/p" << QByteArray()
                                           << "unknown option: --port";
        QTest::newRow("no code") << "code bytes" << QByteArray() << "code bytes needs the code";
        QTest::newRow("no rate") << "code bytes --hex 01 --baud 9600" << QByteArray() << "unknown option: --baud";
        QTest::newRow("unknown escape") << "code bytes --ascii=A\\q" << QByteArray() << "is not an escape";
    }
    void codeBytes()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const ParseResult r = parseCommandLine(split(line), kCat, keyFile());
        // A refused row must have an expected error, and the parser's text must contain it.
        if (const auto *e = std::get_if<UsageError>(&r)) {
            QVERIFY2(!error.isEmpty() && e->text.contains(error), qPrintable(e->text));
            return;
        }
        QVERIFY(error.isEmpty());
        const Command &c = std::get<Command>(r);
        QCOMPARE(c.job, Job::CodeBytes);
        QVERIFY(c.ports.isEmpty());
        // Comparing hex with blanks shows the differing bytes readably on failure.
        QCOMPARE(c.code.toHex(' '), bytes.toHex(' '));
    }

    // Escapes of --ascii as projector manuals write codes: the bytes they stand for.
    void asciiEscapes_data()
    {
        QTest::addColumn<QString>("ascii");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("carriage return") << "PWR ON\\r" << QByteArray("PWR ON\r");
        QTest::newRow("line feed") << "\\nA\\n" << QByteArray("\nA\n");
        QTest::newRow("a backslash") << "C:\\\\" << QByteArray("C:\\");
        // An escaped backslash ends the escape, so the r after it is a plain letter, not a
        // carriage return.
        QTest::newRow("a backslash before r") << "\\\\r" << QByteArray("\\r");
        // \x takes two hex digits in either case: \x0d and \xFF.
        QTest::newRow("hex bytes, either case") << "\\x02PON\\x0d\\xFF" << QByteArray("\x02PON\x0d\xff");
        QTest::newRow("no escape") << "~0000 1" << QByteArray("~0000 1");
    }
    void asciiEscapes()
    {
        QFETCH(QString, ascii);
        QFETCH(QByteArray, bytes);
        // The argument list is built directly, not through split, so the texts reach the parser
        // exactly as written here.
        const ParseResult r = parseCommandLine({QStringLiteral("code"), QStringLiteral("write"), QStringLiteral("3"),
                                                QStringLiteral("--ascii"), ascii, QStringLiteral("--port"), QStringLiteral("/dev/p")},
                                               kCat, keyFile());
        if (const auto *e = std::get_if<UsageError>(&r))
            QFAIL(qPrintable(e->text));
        const Command &c = std::get<Command>(r);
        QCOMPARE(c.code.toHex(' '), bytes.toHex(' '));
    }

    // What a power write sends: the input code switched off unless asked for.
    void powerValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("frame");
        // Traced from these rows, the frame is A9 01, an input-code mode, the delay, the count,
        // the minutes and 9A; fromHex skips the blanks. Without --input-code the mode is 01, with
        // delay 0x0A and count 01.
        QTest::newRow("no input code") << "power write --minutes 5" << QByteArray::fromHex("a90101 0a01 05 9a");
        // rs232 gives mode 00; delay 20 is 0x14, then count 3 and minutes 2.
        QTest::newRow("rs232") << "power write --minutes 2 --input-code rs232 --delay 20 --count 3"
                               << QByteArray::fromHex("a90100 1403 02 9a");
        // ir gives mode 02, with delay and count at 0x0A and 01 as when no input code is given.
        QTest::newRow("infrared") << "power write --minutes 1 --input-code ir" << QByteArray::fromHex("a90102 0a01 01 9a");
    }
    void powerValues()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, frame);
        const ParseResult r = parseCommandLine(split(line + QStringLiteral(" --port /dev/p")), kCat, keyFile());
        QVERIFY(std::holds_alternative<Command>(r));
        // powerWriteFrame builds the frame from the parsed power settings, so this checks parser
        // and frame together.
        QCOMPARE(powerWriteFrame(std::get<Command>(r).power).toHex(), frame.toHex());
    }

    void badLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // An empty line yields the usage text itself with status 2; badLines excuses it from the
        // one-line rule.
        QTest::newRow("nothing") << "" << 2 << "usage: standctl";
        QTest::newRow("unknown command") << "reboot --port /dev/p" << 2 << "unknown command: reboot";
        QTest::newRow("unknown subcommand") << "code erase 2 --port /dev/p" << 2 << "unknown command: code erase";
        QTest::newRow("unknown option") << "probe --fast --port /dev/p" << 2 << "unknown option: --fast";
        // Options belong to their command: --hex is unknown to probe.
        QTest::newRow("option of another command") << "probe --hex 01 --port /dev/p" << 2 << "unknown option: --hex";
        QTest::newRow("value missing") << "probe --port" << 2 << "--port needs a value";
        QTest::newRow("no port") << "probe" << 2 << "no --port or --stands given";
        // A port given twice is refused, in any mix of --port, --stands and --to, as later rows
        // show.
        QTest::newRow("same port twice") << "probe --port /dev/p --port /dev/p" << 2 << "port /dev/p given twice";
        QTest::newRow("extra argument") << "probe now --port /dev/p" << 2 << "unexpected argument: now";
        QTest::newRow("unknown key") << "key Explode --port /dev/p" << 2 << "unknown key: Explode";
        // The table's reserved entries are no key names.
        QTest::newRow("reserved entry is no key") << "key reserved --port /dev/p" << 2 << "unknown key: reserved";
        // 100 read as hex is three digits, past one byte, so it is no key code.
        QTest::newRow("key code too wide") << "key 100 --port /dev/p" << 2 << "unknown key: 100";
        // Hex errors quote the code, name the bad byte and its place, and restate the rule.
        QTest::newRow("hex, a letter past F") << "code write 2 --hex \"0A 0G\" --port /dev/p" << 2
                                              << "code \"0A 0G\": 0G is not a hex byte (2nd of 2): 1-2 hex digits a byte, single blanks";
        QTest::newRow("hex, three digits") << "code write 2 --hex \"01 02 03 0A0\" --port /dev/p" << 2 << "0A0 is not a hex byte (4th of 4)";
        // Two blanks in a row are refused, naming the byte before them.
        QTest::newRow("hex, two blanks") << "code write 2 --hex \"0A  1\" --port /dev/p" << 2 << "two blanks after the 1st byte";
        QTest::newRow("hex, blanks only") << "code write 2 --hex \"  \" --port /dev/p" << 2 << "--hex has no bytes";
        // trimmed drops the last blank after 59 copies of "01 ".
        QTest::newRow("hex, 59 bytes") << QStringLiteral("code write 2 --hex \"%1\" --port /dev/p").arg(QString("01 ").repeated(59).trimmed())
                                       << 2 << "the code is 59 bytes long, more than the stand's 58";
        QTest::newRow("ascii, 59 characters") << QStringLiteral("code write 2 --ascii %1 --port /dev/p").arg(QString(59, QLatin1Char('x')))
                                              << 2 << "the code is 59 bytes long";
        QTest::newRow("ascii, an escape that is none") << "code write 2 --ascii \"PWR\\t\" --port /dev/p" << 2 << "--ascii: \\t is not an escape";
        QTest::newRow("ascii, \\x with one digit") << "code write 2 --ascii \"\\x4\" --port /dev/p" << 2 << "--ascii: \\x4 is not an escape";
        QTest::newRow("ascii, a backslash at the end") << "code write 2 --ascii \"PWR\\\" --port /dev/p" << 2 << "--ascii: \\ is not an escape";
        // A character with no single byte gets an error that starts by quoting the code.
        QTest::newRow("ascii, no byte for the character") << QStringLiteral("code write 2 --ascii \u6295 --port /dev/p") << 2 << "code \"\u6295\": ";
        QTest::newRow("no code") << "code write 2 --port /dev/p" << 2 << "code write needs the code: --hex TEXT or --ascii TEXT";
        QTest::newRow("hex and ascii") << "code write 2 --hex 01 --ascii A --port /dev/p" << 2 << "takes --hex TEXT or --ascii TEXT, not both";
        QTest::newRow("slot out of range") << "code read 16 --port /dev/p" << 2 << "slot 16 out of range";
        // Slot 5 lies inside 0..15 but is refused like slot 16.
        QTest::newRow("slot 5 is nobody's") << "code read 5 --port /dev/p" << 2 << "slot 5 out of range";
        QTest::newRow("slot negative") << "code delete -1 --port /dev/p" << 2 << "slot -1 out of range";
        // A slot that is not a number is reported in the same words as one out of range.
        QTest::newRow("slot not a number") << "code read two --port /dev/p" << 2 << "slot two out of range";
        QTest::newRow("slot missing") << "code read --port /dev/p" << 2 << "code read needs SLOT";
        QTest::newRow("bad baud") << "code write 1 --hex 01 --baud 9601 --port /dev/p" << 2 << "baud rate 9601 is not one of";
        QTest::newRow("minutes missing") << "power write --port /dev/p" << 2 << "power write needs --minutes";
        QTest::newRow("minutes out of range") << "power write --minutes 11 --port /dev/p" << 2 << "--minutes takes a whole number 1..10, not 11";
        // Delays are 10, 15 and so on up to 60; 12 is not among them.
        QTest::newRow("delay off the list") << "power write --minutes 1 --input-code ir --delay 12 --port /dev/p" << 2
                                            << "--delay takes 10, 15 ... 60 seconds, not 12";
        QTest::newRow("delay without input code") << "power write --minutes 1 --delay 20 --port /dev/p" << 2
                                                  << "--delay and --count go with --input-code";
        QTest::newRow("bad input code") << "power write --minutes 1 --input-code usb --port /dev/p" << 2
                                        << "--input-code takes rs232 or ir, not usb";
        QTest::newRow("malformed url, no port") << "probe --port tcp://room102" << 2 << "malformed port address tcp://room102";
        QTest::newRow("malformed url, port too high") << "probe --port tcp://room102:70000" << 2 << "malformed port address";
        QTest::newRow("malformed url, no host") << "probe --port tcp://:4001" << 2 << "malformed port address";
        QTest::newRow("malformed url, path") << "probe --port tcp://room102:4001/x" << 2 << "malformed port address";
        QTest::newRow("malformed url, user") << "probe --port tcp://me@room102:4001" << 2 << "malformed port address";
        // backup read has no default output file.
        QTest::newRow("backup read, no output") << "backup read --port /dev/p" << 2 << "backup read needs -o FILE";
        QTest::newRow("ports of a stand") << "ports --port /dev/p" << 2 << "unknown option: --port";
        QTest::newRow("ports of a stands file") << "ports --stands @STANDS" << 2 << "unknown option: --stands";
        // The error names the file and line and quotes the whole line.
        QTest::newRow("stands file, a line with three fields")
            << "probe --stands @BADLINE" << 2 << "@BADLINE line 2: a stand is NAME PORT, not \"room102 tcp://10.0.0.2:4001 spare\"";
        QTest::newRow("stands file, a name twice") << "probe --stands @TWICE" << 2
                                                   << "@TWICE line 3: stand room101 is named on line 1 already";
        QTest::newRow("stands file missing") << "probe --stands @DIR/none.stands" << 2 << "stands file @DIR/none.stands cannot be read";
        // A port from the stands file and the same one from --port count as one port given twice.
        QTest::newRow("stands file and --port, one port twice") << "probe --stands @STANDS --port /dev/ttyUSB0" << 2
                                                                << "port /dev/ttyUSB0 given twice";
        // Several stands under one fixed output name would write one file, so -o needs a field.
        QTest::newRow("stands, one output name") << "backup read -o @DIR/x.bin --stands @STANDS" << 2
                                                 << "needs {n}, {port} or {name}";
        // 16777216 is 2^24, one past the largest serial number.
        QTest::newRow("serial number past 24 bits") << "serial write 16777216 --port /dev/p" << 2
                                                    << "serial number 16777216: a whole number 0..16777215 is needed";
        QTest::newRow("serial number negative") << "serial write -1 --port /dev/p" << 2 << "serial number -1: a whole number";
        QTest::newRow("serial number not a number") << "serial write 12a --port /dev/p" << 2 << "serial number 12a: a whole number";
        QTest::newRow("serial write, no number") << "serial write --port /dev/p" << 2 << "serial write needs N";
        QTest::newRow("sensitivity 0") << "sensitivity write 0 --port /dev/p" << 2 << "sensitivity level 0: a whole number 1..16 is needed";
        QTest::newRow("sensitivity 17") << "sensitivity write 17 --port /dev/p" << 2 << "sensitivity level 17: a whole number 1..16";
        QTest::newRow("sensitivity, a fraction") << "sensitivity write 1.5 --port /dev/p" << 2 << "sensitivity level 1.5: a whole number";
        // --model picks a code by function, so it needs --function; --hex with it is an unknown
        // option.
        QTest::newRow("model without function") << "code write 0 --model BenQ/SP920 --port /dev/p" << 2 << "--model needs --function open or close, not nothing";
        QTest::newRow("model and hex") << "code write 0 --model BenQ/SP920 --function open --hex 01 --port /dev/p" << 2 << "unknown option: --hex (with --model)";
        QTest::newRow("model unknown") << "code write 0 --model BenQ/SP921 --function open --port /dev/p" << 2 << "no model \"SP921\" of BenQ";
        QTest::newRow("function without model") << "code write 0 --function open --hex 01 --port /dev/p" << 2 << "--function (without --model)";
        QTest::newRow("clone without targets") << "clone --from /dev/p" << 2
                                               << "clone needs --from DEVICE|NAME and at least one target: --to DEVICE or --stands FILE";
        // Only one --from is taken.
        QTest::newRow("clone from two") << "clone --from /dev/p --from /dev/q --to /dev/r" << 2 << "clone needs --from DEVICE|NAME";
        QTest::newRow("clone with --port") << "clone --from /dev/p --to /dev/q --port /dev/r" << 2 << "unknown option: --port";
        // A clone's source may not also be its target.
        QTest::newRow("clone onto itself") << "clone --from /dev/p --to /dev/p" << 2 << "port /dev/p given twice";
        // The codes file is looked for as room101.codes beside @BACKUP, where none exists; file
        // problems give status 1.
        QTest::newRow("with codes, codes file missing") << "backup write --with-codes @BACKUP --port /dev/p --port /dev/q --port /dev/r --json" << 1
                                                        << "room101.codes cannot be read";
        QTest::newRow("with codes, a bad line") << "backup write --with-codes @CODED --port /dev/p" << 1 << "coded.codes line 3: \"slot 5 empty\" is not a slot or power line";
        QTest::newRow("with codes, no slot or power line") << "backup write --with-codes @BLANK --port /dev/p" << 1
                                                           << "blank.codes holds no slot or power line";
        QTest::newRow("with codes on a probe") << "probe --with-codes --port /dev/p" << 2 << "unknown option: --with-codes";
        // all names every slot, which a read can take but a write cannot.
        QTest::newRow("all slots to write") << "code write all --hex 01 --port /dev/p" << 2 << "slot all out of range";
        QTest::newRow("hex code, no slot") << "code write --hex 01 --port /dev/p" << 2 << "code write needs SLOT";
        QTest::newRow("model, no slot, no function") << "code write --model BenQ/SP920 --port /dev/p" << 2
                                                     << "--model needs --function open or close, not nothing";
        QTest::newRow("port, an unknown scheme") << "probe --port udp://room102:4001" << 2
                                                 << "udp://room102:4001 is not a port: a port is a serial device path such as "
                                                    "/dev/ttyUSB0 or COM3, tcp://HOST:PORT or rfc2217://HOST:PORT";
        QTest::newRow("port, a bare device name") << "probe --port ttyUSB0" << 2 << "ttyUSB0 is not a port: a port is a serial device path";
        QTest::newRow("port, a bare name in a clone") << "clone --from /dev/p --to ttyUSB1" << 2 << "ttyUSB1 is not a port";
        // The stands file holds only the source, so no target is left.
        QTest::newRow("clone, a stands file of the source only") << "clone --from room101 --stands @DIR/one.stands" << 2
                                                                 << "clone needs --from DEVICE|NAME and at least one target";
        QTest::newRow("clone, a stand's port twice") << "clone --from /dev/p --stands @STANDS --to /dev/ttyUSB0" << 2
                                                     << "port /dev/ttyUSB0 given twice";
        QTest::newRow("library, unknown brand") << "library models Benk" << 2 << "no brand \"Benk\"";
        // The brand is the part before the first slash, so .. is looked up as a brand and not
        // found.
        QTest::newRow("library, a path for a brand") << "library show ../232Code/BenQ" << 2 << "no brand \"..\"";
        QTest::newRow("library, a path for a model") << "library show BenQ/../BenQ/SP920" << 2 << "no model \"../BenQ/SP920\" of BenQ";
        QTest::newRow("library, no model") << "library show BenQ" << 2 << "\"BenQ\" is not BRAND/MODEL";
        QTest::newRow("library, no brand") << "library models" << 2 << "library models needs BRAND";
        QTest::newRow("library of a stand") << "library brands --port /dev/p" << 2 << "unknown option: --port";
        QTest::newRow("backup read, one name for many") << "backup read -o @DIR/x.bin --port /dev/p --port /dev/q" << 2
                                                        << "needs {n}, {port} or {name}";
        // {{n}} is a literal {n} in the file name, so it names no stand and two ports still share
        // one output.
        QTest::newRow("backup read, escaped braces name no stand") << "backup read -o @DIR/{{n}}.bin --port /dev/p --port /dev/q"
                                                                   << 2 << "needs {n}, {port} or {name}";
        // Control characters in a stands file are refused with the line named, wherever they sit:
        // an escape in a name, a NUL, a bell in a port.
        QTest::newRow("stands file, an escape sequence in a name")
            << "probe --stands @DIR/escape.stands" << 2 << "escape.stands line 2: a stand's name or port holds a control character";
        QTest::newRow("stands file, a NUL in a name")
            << "probe --stands @DIR/nul.stands" << 2 << "nul.stands line 2: a stand's name or port holds a control character";
        QTest::newRow("stands file, a bell in a port")
            << "probe --stands @DIR/bell.stands" << 2 << "bell.stands line 1: a stand's name or port holds a control character";
        // The output's folder must exist before any stand is read; this is a file error, status 1.
        QTest::newRow("backup read, no such folder") << "backup read -o @DIR/nowhere/x.bin --port /dev/p" << 1
                                                     << "cannot write @DIR/nowhere/x.bin: the folder @DIR/nowhere does not exist";
        QTest::newRow("backup write, missing file") << "backup write @DIR/none.bin --port /dev/p" << 1 << "none.bin: no such file";
        QTest::newRow("backup write, a folder") << "backup write @DIR --port /dev/p" << 1 << "a folder, not a backup file";
        QTest::newRow("backup write, empty file") << "backup write @EMPTY --port /dev/p" << 1 << "empty.bin: the file is empty";
        // 65537 bytes exceed 128 packets of 512 bytes, which is 65536.
        QTest::newRow("backup write, too long")
            << "backup write @LONG --port /dev/p" << 1 << "long.bin: 65537 bytes, more than the stand's 128 packets";
        // 1000 bytes leave 488 past the first packet.
        QTest::newRow("backup write, cut off")
            << "backup write @CUT --port /dev/p" << 1
            << "cut.bin: The file is 1000 bytes long, not a whole number of 512-byte packages";
        QTest::newRow("watch, no stands") << "watch" << 2 << "no --port or --stands given";
        // --every takes 5..86400 seconds.
        QTest::newRow("watch, every second") << "watch --every 1 --port /dev/p" << 2 << "--every takes a whole number 5..86400, not 1";
        // --listen takes a numeric address and a port; a host name, a missing port and port 0 are
        // refused.
        QTest::newRow("watch, listen without port") << "watch --listen 127.0.0.1 --port /dev/p" << 2
                                                    << "--listen takes ADDRESS:PORT";
        QTest::newRow("watch, listen on a name") << "watch --listen localhost:9817 --port /dev/p" << 2
                                                 << "--listen takes ADDRESS:PORT";
        QTest::newRow("watch, port 0") << "watch --listen 127.0.0.1:0 --port /dev/p" << 2 << "--listen takes ADDRESS:PORT";
        // Only en and zh are languages.
        QTest::newRow("watch, language") << "watch --language fr --port /dev/p" << 2 << "--language takes en or zh, not fr";
        // watch's own options are unknown to every other command.
        QTest::newRow("watch option elsewhere") << "probe --every 60 --port /dev/p" << 2 << "unknown option: --every";
    }

    // watch's own options, and what it takes without them.
    void watchOptions_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("every");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("defaults") << "watch --port /dev/p" << 60 << "127.0.0.1" << 9817 << false;
        QTest::newRow("all given") << "watch --every 300 --listen 0.0.0.0:9100 --language zh --port /dev/p" << 300
                                   << "0.0.0.0" << 9100 << true;
        // An IPv6 address is written in brackets; the stored address drops them.
        QTest::newRow("IPv6") << "watch --listen [::1]:9817 --port /dev/p" << 60 << "::1" << 9817 << false;
    }
    void watchOptions()
    {
        QFETCH(QString, line);
        QFETCH(int, every);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(bool, chinese);
        const ParseResult r = parseCommandLine(split(line), kCat, keyFile());
        const auto *c = std::get_if<Command>(&r);
        QVERIFY(c);
        QCOMPARE(c->job, Job::Watch);
        QCOMPARE(c->everySeconds, every);
        QCOMPARE(c->listenAddress, address);
        QCOMPARE(int(c->listenPort), port);
        QCOMPARE(c->chinesePage, chinese);
    }
    void badLines()
    {
        QFETCH(QString, line);
        QFETCH(int, status);
        QFETCH(QString, error);
        const ParseResult r = parseCommandLine(split(expand(line)), kCat, keyFile());
        const auto *e = std::get_if<UsageError>(&r);
        QVERIFY2(e, "accepted");
        QCOMPARE(e->status, status);
        QVERIFY2(e->text.contains(expand(error)), qPrintable(e->text));
        // Every error but the usage text is a single line.
        if (!line.isEmpty())
            QVERIFY2(!e->text.contains(QLatin1Char('\n')), "one line");
    }

    // A mistyped command is named with the nearest commands, when one is near, and every
    // command is listed: those of its group for a mistyped second word.
    void unknownCommands_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("suggestion"); // empty: none
        QTest::addColumn<QString>("commands");
        // The full command list, which ends the message for a mistyped first word.
        const QString all = QStringLiteral("probe, key, code, power, backup, clone, serial, sensitivity, ports, keys, library, watch, help");
        QTest::newRow("a letter left out") << "prbe --port /dev/p" << "prbe" << "probe" << all;
        // A mistyped second word is suggested and listed within its own group only.
        QTest::newRow("two letters swapped") << "backup raed -o x.bin --port /dev/p" << "backup raed" << "backup read"
                                             << "backup read, backup write";
        QTest::newRow("in capitals") << "CLONE --from /dev/p --to /dev/q" << "CLONE" << "clone" << all;
        // Two letters off still suggests library in a long word, while kyx below gets no
        // suggestion in a short one.
        QTest::newRow("two off in a long word") << "lirbray brands" << "lirbray" << "library" << all;
        // A start that one command alone has suggests that command; p starts probe, power and
        // ports, so it suggests nothing.
        QTest::newRow("the start of one command") << "sens read --port /dev/p" << "sens" << "sensitivity" << all;
        // kes is as near to key as to keys, so both are offered.
        QTest::newRow("as near to two") << "kes" << "kes" << "key or keys" << all;
        QTest::newRow("two off in a short word") << "kyx" << "kyx" << "" << all;
        QTest::newRow("nothing near") << "reboot --port /dev/p" << "reboot" << "" << all;
        QTest::newRow("the start of two") << "p --port /dev/p" << "p" << "" << all;
        QTest::newRow("a second word nothing like") << "code erase 2 --port /dev/p" << "code erase" << ""
                                                    << "code write, code read, code delete, code bytes";
        // help with a mistyped command reports it the same way.
        QTest::newRow("help of a typo") << "help clnoe" << "clnoe" << "clone" << all;
    }
    void unknownCommands()
    {
        QFETCH(QString, line);
        QFETCH(QString, given);
        QFETCH(QString, suggestion);
        QFETCH(QString, commands);
        const ParseResult r = parseCommandLine(split(line), kCat, keyFile());
        const auto *e = std::get_if<UsageError>(&r);
        QVERIFY2(e, "accepted");
        QCOMPARE(e->status, int(ExitUsage));
        // The message opens with the given words and, only when a command is near, "; did you mean
        // X?" right after.
        const QString near = suggestion.isEmpty() ? QString() : QStringLiteral("; did you mean %1?").arg(suggestion);
        QVERIFY2(e->text.startsWith(QStringLiteral("unknown command: ") + given + near), qPrintable(e->text));
        QVERIFY2(e->text.contains(QLatin1String("did you mean")) == !suggestion.isEmpty(), qPrintable(e->text));
        // It always ends with the list of commands of the group.
        QVERIFY2(e->text.endsWith(commands), qPrintable(e->text));
    }

    // Brands and models in any case, a model by the start of its name: what reaches the library
    // is always the name it lists.
    void libraryNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("model"); // empty with an error
        QTest::addColumn<QString>("error");
        // Names are matched without regard to case, an exact match first and a unique start after
        // that.
        QTest::newRow("as listed") << "Acme/P100" << "Acme" << "P100" << "";
        QTest::newRow("any case") << "acme/p100" << "Acme" << "P100" << "";
        // Twin and TWIN both exist: the exact match wins over the one in another case.
        QTest::newRow("the exact one before another case") << "Acme/Twin" << "Acme" << "Twin" << "";
        // p1 starts only P100, whatever the case.
        QTest::newRow("a unique start") << "ACME/p1" << "Acme" << "P100" << "";
        QTest::newRow("a start in another case") << "acme/wide" << "Acme" << "Wide Screen" << "";
        // P starts P100 and P200, so the error lists both.
        QTest::newRow("an ambiguous start") << "Acme/P" << "" << "" << "\"P\" starts more than one model of Acme: P100, P200";
        QTest::newRow("the exact one, in capitals") << "Acme/TWIN" << "Acme" << "TWIN" << "";
        // twin matches Twin and TWIN only without regard to case, so neither is exact and both are
        // listed.
        QTest::newRow("two names in other cases") << "Acme/twin" << "" << "" << "\"twin\" starts more than one model of Acme: TWIN, Twin";
        // A brand must be given whole; starts work only for models.
        QTest::newRow("the start of a brand is no brand") << "Ac/P100" << "" << "" << "no brand \"Ac\"";
        // The model part is compared as it stands, so ../Acme/P100 matches nothing.
        QTest::newRow("a path is no start") << "Acme/../Acme/P100" << "" << "" << "no model \"../Acme/P100\" of Acme";
        QTest::newRow("no such model") << "Acme/Q" << "" << "" << "no model \"Q\" of Acme";
    }
    void libraryNames()
    {
        QFETCH(QString, given);
        QFETCH(QString, brand);
        QFETCH(QString, model);
        QFETCH(QString, error);
        // A library beside standctl's files of its own.
        QTemporaryDir home;
        // A fresh folder holds only these five models; passing home/code.txt as the key file makes
        // the parse look in home/232Code.
        const QDir root(home.filePath(QStringLiteral("232Code")));
        QVERIFY(root.mkpath(QStringLiteral("Acme")));
        // Every model file has the same small [Option] section; only the names differ.
        for (const char *name : {"P100", "P200", "Wide Screen", "Twin", "TWIN"}) {
            QFile f(root.filePath(QStringLiteral("Acme/%1.ini").arg(QLatin1String(name))));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Option]\nBaudRate=9600\nOpen=01\nClose=02\n");
        }
        const ParseResult r = parseCommandLine({QStringLiteral("library"), QStringLiteral("show"), given}, kCat,
                                               home.filePath(QStringLiteral("code.txt")));
        if (const auto *e = std::get_if<UsageError>(&r)) {
            QVERIFY2(!error.isEmpty(), qPrintable(e->text));
            QVERIFY2(e->text.contains(error), qPrintable(e->text));
            return;
        }
        QVERIFY2(error.isEmpty(), "accepted");
        QCOMPARE(std::get<Command>(r).brand, brand);
        QCOMPARE(std::get<Command>(r).model, model);
    }

    // The source of a clone comes first; a stand of a stands file named by --from is the
    // source, by its name or its port, and no target.
    void cloneRoles_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("devices") << "clone --from /dev/p --to /dev/q --to /dev/r" << QStringList{"/dev/p", "/dev/q", "/dev/r"}
                                 << QStringList{"", "", ""};
        // room102 of the file is the source, so it comes first and room101 is the only target.
        QTest::newRow("a stand of the file by name") << "clone --stands @STANDS --from room102"
                                                     << QStringList{"tcp://10.0.0.2:4001", "/dev/ttyUSB0"} << QStringList{"room102", "room101"};
        // By port: /dev/ttyUSB0 is room101, which becomes the source.
        QTest::newRow("a stand of the file by port") << "clone --stands @STANDS --from /dev/ttyUSB0"
                                                     << QStringList{"/dev/ttyUSB0", "tcp://10.0.0.2:4001"} << QStringList{"room101", "room102"};
        // A device source, then the file's stands in file order, then the --to targets.
        QTest::newRow("a device onto the file and more") << "clone --from /dev/p --stands @STANDS --to /dev/q"
                                                         << QStringList{"/dev/p", "/dev/ttyUSB0", "tcp://10.0.0.2:4001", "/dev/q"}
                                                         << QStringList{"", "room101", "room102", ""};
    }
    void cloneRoles()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, ports);
        QFETCH(QStringList, names);
        const ParseResult r = parseCommandLine(split(expand(line)), kCat, keyFile());
        if (const auto *e = std::get_if<UsageError>(&r))
            QFAIL(qPrintable(e->text));
        QCOMPARE(std::get<Command>(r).ports, ports);
        QCOMPARE(std::get<Command>(r).names, names);
    }

    void help_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("start");
        QTest::newRow("general") << "--help" << "usage: standctl COMMAND";
        QTest::newRow("probe") << "probe --help" << "usage: standctl probe";
        // -h is taken as --help.
        QTest::newRow("key") << "key -h" << "usage: standctl key";
        QTest::newRow("code") << "code write --help" << "usage: standctl code write";
        QTest::newRow("power") << "power --help" << "usage: standctl power read";
        // --help wins even with other options on the line.
        QTest::newRow("backup") << "backup read --help --port /dev/p" << "usage: standctl backup read";
        QTest::newRow("ports") << "ports --help" << "usage: standctl ports";
        QTest::newRow("serial") << "serial --help" << "usage: standctl serial read";
        // sensitivity's help starts with serial read's usage line: the two share one text.
        QTest::newRow("sensitivity") << "sensitivity write --help" << "usage: standctl serial read";
        // library show --help gives the help of the whole library group, starting with library
        // brands.
        QTest::newRow("library") << "library show --help" << "usage: standctl library brands";
        QTest::newRow("keys") << "keys --help" << "usage: standctl keys";
        QTest::newRow("clone") << "clone --help" << "usage: standctl clone";
        // --help alone, help alone and help help all give the general usage.
        QTest::newRow("help, alone") << "help" << "usage: standctl COMMAND";
        QTest::newRow("help probe") << "help probe" << "usage: standctl probe";
        QTest::newRow("help code") << "help code" << "usage: standctl code write";
        QTest::newRow("help backup read") << "help backup read" << "usage: standctl backup read";
        QTest::newRow("help sensitivity") << "help sensitivity" << "usage: standctl serial read";
        QTest::newRow("help clone") << "help clone" << "usage: standctl clone";
        QTest::newRow("help help") << "help help" << "usage: standctl COMMAND";
        // STAND_VERSION is joined to the literal at compile time; --version wins over --help and
        // every other argument.
        QTest::newRow("version") << "--version" << "standctl " STAND_VERSION;
        QTest::newRow("version before help") << "probe --version --help --port /dev/p" << "standctl " STAND_VERSION;
    }
    void help()
    {
        QFETCH(QString, line);
        QFETCH(QString, start);
        const ParseResult r = parseCommandLine(split(line), kCat, keyFile());
        // Help and version both come back as a HelpRequest carrying the text to print.
        QVERIFY(std::holds_alternative<HelpRequest>(r));
        QVERIFY2(std::get<HelpRequest>(r).text.startsWith(start), qPrintable(std::get<HelpRequest>(r).text));
    }

    // The first four ports present are COM1 to COM4; the device is what --port takes.
    void portsListing_data()
    {
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("listing");
        // The fifth port has no COM name left: it shows - in the table.
        QTest::newRow("table") << false
                               << "PORT  DEVICE                                           DESCRIPTION\n"
                                  "COM1  /dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0  FT232R USB UART -> /dev/ttyUSB0\n"
                                  "COM2  /dev/ttyS0\n"
                                  "COM3  /dev/ttyS1\n"
                                  "COM4  /dev/ttyS2\n"
                                  "-     /dev/ttyS3\n";
        // One JSON object per line, keys in alphabetical order; the fifth port's port is null.
        QTest::newRow("json") << true
                              << "{\"description\":\"FT232R USB UART\",\"device\":\"/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0\",\"port\":\"COM1\",\"systemName\":\"/dev/ttyUSB0\",\"usb\":true}\n"
                                 "{\"description\":\"\",\"device\":\"/dev/ttyS0\",\"port\":\"COM2\",\"systemName\":\"/dev/ttyS0\",\"usb\":false}\n"
                                 "{\"description\":\"\",\"device\":\"/dev/ttyS1\",\"port\":\"COM3\",\"systemName\":\"/dev/ttyS1\",\"usb\":false}\n"
                                 "{\"description\":\"\",\"device\":\"/dev/ttyS2\",\"port\":\"COM4\",\"systemName\":\"/dev/ttyS2\",\"usb\":false}\n"
                                 "{\"description\":\"\",\"device\":\"/dev/ttyS3\",\"port\":null,\"systemName\":\"/dev/ttyS3\",\"usb\":false}\n";
    }
    void portsListing()
    {
        QFETCH(bool, json);
        QFETCH(QString, listing);
        // A USB port by its by-id path with its system name, then four plain ports /dev/ttyS0..3
        // with no description: five in all, one more than the COM names.
        QList<PresentPort> ports{{QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"), QStringLiteral("/dev/ttyUSB0"),
                                  QStringLiteral("FT232R USB UART"), true}};
        for (int i = 0; i < 4; ++i) {
            const QString tty = QStringLiteral("/dev/ttyS%1").arg(i);
            ports << PresentPort{tty, tty, QString(), false};
        }
        QCOMPARE(stand::portsListing(kCat, ports, json), listing);
        // With no ports the table says so in a line, and JSON prints nothing at all.
        QCOMPARE(stand::portsListing(kCat, {}, json), json ? QString() : QStringLiteral("no serial port present\n"));
    }

    // A model's codes, rate and source as its file has them; a rate the stand does not know is no
    // rate, and a model without comment lines has no reference.
    void libraryListing_data()
    {
        QTest::addColumn<int>("job");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("listing");
        // Zeta has no model files, so it counts 0.
        QTest::newRow("brands") << int(Job::LibraryBrands) << true
                                << "{\"brand\":\"Acme\",\"models\":2}\n{\"brand\":\"Zeta\",\"models\":0}\n";
        // P2's BaudRate=1200bps is shown as written in the table but is null in JSON, since 1200
        // is no stand rate; P2 has no reference.
        QTest::newRow("models") << int(Job::LibraryModels) << false
                                << "MODEL  BAUD     REFERENCE\nP1     9600     Acme, \"P1 Manual\", RS-232\nP2     1200bps\n";
        // P1's reference and address come from its "; Reference:" and "; Address:" lines; its
        // first comment line is not used.
        QTest::newRow("models, json") << int(Job::LibraryModels) << true
                                      << "{\"address\":\"https://example.com/p1\",\"baud\":9600,\"brand\":\"Acme\",\"close\":\"02 50 46 03\","
                                         "\"model\":\"P1\",\"open\":\"02 50 4F 03\",\"reference\":\"Acme, \\\"P1 Manual\\\", RS-232\"}\n"
                                         "{\"address\":\"\",\"baud\":null,\"brand\":\"Acme\",\"close\":\"\",\"model\":\"P2\",\"open\":\"01\","
                                         "\"reference\":\"\"}\n";
    }
    void libraryListing()
    {
        QFETCH(int, job);
        QFETCH(bool, json);
        QFETCH(QString, listing);
        // The library folder under dir_ is reused by every row; mkpath and the rewritten files do
        // no harm the second time.
        const QDir root(dir_.filePath(QStringLiteral("library")));
        QVERIFY(root.mkpath(QStringLiteral("Acme")) && root.mkpath(QStringLiteral("Zeta")));
        auto model = [&](const char *name, const char *content) {
            QFile f(root.filePath(QStringLiteral("Acme/%1.ini").arg(QLatin1String(name))));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        };
        model("P1", "; Acme P1\n; Reference: Acme, \"P1 Manual\", RS-232\n; Address: https://example.com/p1\n"
                    "[Option]\nBaudRate=9600\nOpen=02 50 4F 03\nClose=02 50 46 03\n");
        // P2's Reference line comes after the [Option] section, so it does not count as a
        // reference.
        model("P2", "[Option]\nBaudRate=1200bps\nOpen=01\n; Reference: after the section, not a header\n");
        // A Command built by hand, without parsing: libraryRoot points straight at the folder.
        Command c;
        c.job = Job(job);
        c.json = json;
        c.libraryRoot = root.path();
        c.brand = QStringLiteral("Acme");
        QCOMPARE(stand::libraryListing(kCat, c), listing);
    }

    // The names key takes, each with its code; the table's reserved places are no keys, and
    // every name listed is one that key takes.
    void keysListing()
    {
        const QString table = stand::keysListing(kCat, keyFile(), false);
        // SkipEmptyParts drops the empty piece after the final newline.
        const QStringList lines = table.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.first().startsWith(QLatin1String("KEY ")));
        QVERIFY2(lines.contains(QRegularExpression(QStringLiteral("^Power +01$"))), qPrintable(table));
        QVERIFY(!table.contains(QLatin1String("reserved"), Qt::CaseInsensitive));
        for (const QString &line : lines.mid(1)) {
            // The name is everything before the last blank, trimmed, since a name can hold blanks
            // and the code is the last field.
            const QString name = line.left(line.lastIndexOf(QLatin1Char(' '))).trimmed();
            const ParseResult r = parseCommandLine({QStringLiteral("key"), name, QStringLiteral("--port"), QStringLiteral("/dev/p")}, kCat, keyFile());
            QVERIFY2(std::holds_alternative<Command>(r), qPrintable(name));
            // The code is formatted as two uppercase hex digits to match the last two characters
            // of the line.
            QCOMPARE(QStringLiteral("%1").arg(std::get<Command>(r).keyCode, 2, 16, QLatin1Char('0')).toUpper(), line.right(2));
        }
        // JSON lists the same keys, one object per line, starting with Power.
        QVERIFY(stand::keysListing(kCat, keyFile(), true).startsWith(QLatin1String("{\"code\":\"01\",\"key\":\"Power\"}\n")));
    }

    // Every option that --help names is in the manual page too.
    void manPageNamesEveryOption_data()
    {
        QTest::addColumn<QString>("option");
        QSet<QString> options;
        // An option is one or two dashes and a lowercase word with no word character or dash
        // before it, so a hyphenated word in the help text is not taken for an option.
        static const QRegularExpression optionWord(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
        // The empty group gives the general help; each group's help is scanned, and the set drops
        // repeats.
        for (const char *group : {"", "probe", "key", "code", "power", "backup", "ports", "serial", "library", "keys", "clone", "watch"}) {
            const ParseResult r = parseCommandLine(split(QLatin1String(group) + QStringLiteral(" --help")), kCat, keyFile());
            QVERIFY(std::holds_alternative<HelpRequest>(r));
            auto it = optionWord.globalMatch(std::get<HelpRequest>(r).text);
            while (it.hasNext())
                options.insert(it.next().captured(1));
        }
        // A check that the scan found anything at all.
        QVERIFY(options.contains(QStringLiteral("--port")));
        for (const QString &o : std::as_const(options))
            QTest::newRow(qPrintable(o)) << o;
    }
    void manPageNamesEveryOption()
    {
        QFETCH(QString, option);
        // STAND_MAN_PAGE is the path of the page, given at build time.
        QFile page(QStringLiteral(STAND_MAN_PAGE));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // roff writes a dash as \-, and puts fonts around words with \f
        QString text = QString::fromUtf8(page.readAll()).replace(QLatin1String("\\-"), QLatin1String("-"));
        // Removes the \fB, \fI, \fR and \fP font switches, so \fB\-\-port\fR reads --port.
        text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
        // The option must stand as a whole word, so -o is not found inside a longer option.
        static const QRegularExpression word(QStringLiteral("(?<![\\w-])%1(?![\\w-])"));
        QVERIFY2(text.contains(QRegularExpression(word.pattern().arg(QRegularExpression::escape(option)))),
                 qPrintable(option + QStringLiteral(" is not in ") + page.fileName()));
    }

    void outputNames_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("name");
        // {n} is the index plus one: index 1 gives room2.
        QTest::newRow("place") << "/b/room{n}.bin" << 1 << "/dev/ttyUSB1" << "/b/room2.bin";
        QTest::newRow("device path") << "/b/{port}.bin" << 0 << "/dev/ttyUSB1" << "/b/_dev_ttyUSB1.bin";
        QTest::newRow("tcp address") << "{port}.bin" << 0 << "tcp://room-102:4001" << "tcp___room-102_4001.bin";
        // Dots become underscores too, so ../../etc yields ______etc and the file stays in /b.
        QTest::newRow("no way up") << "/b/{port}.bin" << 0 << "../../etc" << "/b/______etc.bin";
        // Doubled braces are literal braces.
        QTest::newRow("braces taken literally") << "/b/{{n}}/{{port}}.bin" << 0 << "/dev/ttyUSB1" << "/b/{n}/{port}.bin";
        // {{{n}}} is a literal brace, the field {n} and a literal brace: index 2 gives {3}.
        QTest::newRow("a literal brace around a field") << "/b/{{{n}}}.bin" << 2 << "/dev/ttyUSB1" << "/b/{3}.bin";
        // An unknown field and an unclosed brace are left as they are.
        QTest::newRow("a lone brace stays") << "/b/{x}.{n" << 0 << "/dev/ttyUSB1" << "/b/{x}.{n";
    }
    void outputNames()
    {
        QFETCH(QString, pattern);
        QFETCH(int, index);
        QFETCH(QString, port);
        QFETCH(QString, name);
        // Called without a name, as for a stand from --port.
        QCOMPARE(outputFileFor(pattern, index, port), name);
    }
};

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
