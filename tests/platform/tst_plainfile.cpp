// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/plainfile.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace stand;

// Registered so that FileRefusal can be a QTest data column and be compared with QCOMPARE.
Q_DECLARE_METATYPE(stand::FileRefusal)

// Only a regular file is read: what would block a read for ever (a FIFO, a console, a pipe) or
// never end (a device) is told by its kind, and not opened.
class TestPlainFile : public QObject
{
    Q_OBJECT

private:
    // One temporary directory holds every file the slots make. It lives as long as the test
    // object, so the fixtures made in initTestCase are still there for kinds() and limit().
    QTemporaryDir dir_;
    // Only listened on outside Unix. There its full server name is a named-pipe path used by two
    // kinds() rows and by the check that nothing connected to it.
    QLocalServer pipe_;

    QString at(const QString &name) const { return dir_.filePath(name); }
    // On failure, QVERIFY and QCOMPARE return from this helper, not from the calling slot. The
    // test is marked failed, but the caller carries on.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(at(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

private slots:
    // Builds the fixtures once: a three-byte regular file and a folder. On Unix it also makes a
    // FIFO, a symbolic link to itself and a link to a missing target; elsewhere it starts a named
    // pipe.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        write(QStringLiteral("plain.txt"), "abc");
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(at(QStringLiteral("fifo"))).constData(), 0600), 0);
        // The target "loop" is resolved relative to the link's own directory, so the link points
        // at itself and resolving it never ends.
        QVERIFY(QFile::link(QStringLiteral("loop"), at(QStringLiteral("loop"))));
        // Nothing named "nowhere" is ever created, so this link dangles.
        QVERIFY(QFile::link(QStringLiteral("nowhere"), at(QStringLiteral("dangling"))));
#else
        // The process id in the name keeps two test runs on one machine from clashing over the
        // pipe.
        QVERIFY(pipe_.listen(QStringLiteral("stand-plainfile-%1").arg(QCoreApplication::applicationPid())));
#endif
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FileRefusal>("refusal");
        QTest::addColumn<bool>("writable"); // saving may put a file there

        QTest::newRow("regular file") << at(QStringLiteral("plain.txt")) << FileRefusal::None << true;
        // An empty path counts as Missing and as writable, the same as a file that does not exist.
        QTest::newRow("empty path") << QString() << FileRefusal::Missing << true;
        QTest::newRow("missing") << at(QStringLiteral("nothing")) << FileRefusal::Missing << true;
        // A missing folder on the way is still Missing rather than a refusal of its own, and the
        // row still expects output there to count as possible.
        QTest::newRow("missing folder on the way") << at(QStringLiteral("nothing/file")) << FileRefusal::Missing << true;
        QTest::newRow("folder") << at(QStringLiteral("folder")) << FileRefusal::Folder << false;
#ifdef Q_OS_UNIX
        QTest::newRow("FIFO") << at(QStringLiteral("fifo")) << FileRefusal::Fifo << false;
        QTest::newRow("endless device") << QStringLiteral("/dev/zero") << FileRefusal::Device << false;
        QTest::newRow("link loop") << at(QStringLiteral("loop")) << FileRefusal::LinkLoop << false;
        // A dangling link reads as Missing and is expected to be writable, unlike the link loop,
        // which is refused for both.
        QTest::newRow("dangling link") << at(QStringLiteral("dangling")) << FileRefusal::Missing << true;
#else
        QTest::newRow("NUL") << QStringLiteral("NUL") << FileRefusal::Device << false;
        QTest::newRow("console") << QStringLiteral("CON") << FileRefusal::Device << false;
        QTest::newRow("serial port") << QStringLiteral("com1") << FileRefusal::Device << false;
        // The row expects a device name to keep its meaning with an extension and inside a folder,
        // so "Nul.txt" in the temporary directory is refused as a device.
        QTest::newRow("device name with an extension, in a folder") << at(QStringLiteral("Nul.txt"))
                                                                   << FileRefusal::Device << false;
        QTest::newRow("device namespace") << QStringLiteral("\\\\.\\COM1") << FileRefusal::Device << false;
        // The row after this one expects the same pipe written with forward slashes to be a Fifo
        // too.
        QTest::newRow("named pipe") << pipe_.fullServerName() << FileRefusal::Fifo << false;
        QTest::newRow("named pipe, forward slashes") << QDir::fromNativeSeparators(pipe_.fullServerName())
                                                     << FileRefusal::Fifo << false;
#endif
    }

    void kinds()
    {
        QFETCH(QString, path);
        QFETCH(FileRefusal, refusal);
        QFETCH(bool, writable);
        // The kind check, the read and the output check each see the same path. A refused path
        // must give no bytes from the read.
        QCOMPARE(fileKindProblem(path), refusal);
        // 16 is the read limit here; "abc" is well below it.
        const PlainFile read = readPlainFile(path, 16);
        QCOMPARE(read.refusal, refusal);
        if (refusal == FileRefusal::None)
            QCOMPARE(read.data, QByteArray("abc"));
        else
            QVERIFY(read.data.isEmpty());
        // outputProblem must report None exactly when the row is writable; which refusal it gives
        // otherwise is not checked.
        QCOMPARE(outputProblem(path) == FileRefusal::None, writable);
#ifndef Q_OS_UNIX
        // A refused pipe must never have been opened. A connection waiting on the server would
        // show that a check or the read touched it.
        QVERIFY2(!pipe_.waitForNewConnection(0), "the pipe was opened");
#endif
    }

    void limit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<FileRefusal>("refusal");
        QTest::addColumn<QByteArray>("data");

        QTest::newRow("empty") << QByteArray() << FileRefusal::None << QByteArray();
        QTest::newRow("below the limit") << QByteArray("0123") << FileRefusal::None << QByteArray("0123");
        QTest::newRow("at the limit") << QByteArray(16, 'x') << FileRefusal::None << QByteArray(16, 'x');
        // One byte more is read, so that the caller knows the file is larger.
        QTest::newRow("one over") << QByteArray(17, 'y') << FileRefusal::TooLarge << QByteArray(17, 'y');
        // 100000 bytes are on disk, but only 17 come back. The read stops one byte past the limit
        // of 16, while size below still reports the full 100000.
        QTest::newRow("far over") << QByteArray(100000, 'z') << FileRefusal::TooLarge << QByteArray(17, 'z');
    }

    void limit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(FileRefusal, refusal);
        QFETCH(QByteArray, data);
        // Every row rewrites the same file. Opening it WriteOnly truncates it, so a short row
        // keeps no bytes from a longer row before it.
        write(QStringLiteral("sized.bin"), bytes);
        const PlainFile read = readPlainFile(at(QStringLiteral("sized.bin")), 16);
        QCOMPARE(read.refusal, refusal);
        QCOMPARE(read.data, data);
        // size is the file's real length, not the number of bytes read: 17 bytes read for a
        // 100000-byte file still reports 100000.
        QCOMPARE(read.size, qint64(bytes.size()));
    }
};

// QLocalServer needs a QCoreApplication event loop, but no GUI.
QTEST_GUILESS_MAIN(TestPlainFile)
#include "tst_plainfile.moc"
