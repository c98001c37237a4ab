// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The backup transfer on its own: packets, acknowledgements and backup files, over a fake port.
#include "core/text/catalogue.h"
#include "fakes.h"
#include "windows/backupdesk.h"

#include <QDir>
#include <QtTest>

using namespace stand;
using namespace stand::test;

namespace {

struct View final : BackupView
{
    // Every status text is kept in order, so a test can compare the last one or count how many
    // were shown.
    QStringList statuses;
    int progress = 0;
    bool enabled = true;
    int disabledTimes = 0;
    void setStatusText(const QString &t) override { statuses << t; }
    int progressMaximum() const override { return 100; }
    void setProgress(int v) override { progress = v; }
    void setButtonsEnabled(bool e) override
    {
        enabled = e;
        // disabledTimes counts only the calls that disable the buttons. A one-packet download must
        // leave it at 0.
        disabledTimes += e ? 0 : 1;
    }
    // An empty QString stands for no status shown yet.
    QString status() const { return statuses.isEmpty() ? QString() : statuses.last(); }
};

struct Rig
{
    // Members are built in their declaration order, so the catalogue and feedback exist before the
    // link, the link before the desk, and the transfer reference is bound after the desk. The
    // Chinese catalogue is why every expected text is Chinese.
    Rig() : catalogue(Language::Chinese), link(catalogue, feedback), desk(link, catalogue, feedback)
    {
        port.open(1);
        link.setLine(&port);
        // Bytes delivered to the fake port reach the link only through this connection; the link
        // then decodes them on its ticks.
        QObject::connect(&port, &SerialPort::received, [this](const QByteArray &b) { link.onReceived(b); });
        desk.attach(&view);
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            link.tick();
    }
    // Two ticks are enough for a delivered reply to be decoded. They are far fewer than the ten
    // that silenceStopsTheTransfer needs for a time-out.
    void receive(const QByteArray &b)
    {
        port.deliver(b);
        ticks(2);
    }
    QString file(const QString &name) const { return folder.path() + QLatin1Char('/') + name; }

    FakePort port;
    RecordingFeedback feedback;
    Catalogue catalogue;
    ShownLink link;
    BackupDesk desk;
    BackupTransfer &transfer = desk.transfer();
    View view;
    ProgramFolder folder;
};

QByteArray data(int p, int size = 512)
{
    // Byte j of packet p is (p*37 + j*11) & 0xFF. For p=1 the bytes are 37, 48, 59 and so on, so
    // different packets never share their content.
    QByteArray d(size, '\0');
    for (int j = 0; j < size; ++j)
        d[j] = char((p * 37 + j * 11) & 0xFF);
    return d;
}

// A read packet: total n, number p, the data of packet p, its sum (spoilt by sumDelta).
QByteArray packet(int n, int p, int sumDelta = 0)
{
    // The frame is 517 bytes long: 0xAA, the total, the number, 512 data bytes, the byte sum
    // truncated to 8 bits, and 0xAA again.
    QByteArray d = data(p);
    unsigned sum = 0;
    for (char c : d)
        sum += std::uint8_t(c);
    return QByteArray(1, char(0xAA)) + char(n) + char(p) + d + char(sum + unsigned(sumDelta)) + char(0xAA);
}

QByteArray request(int p)
{
    // The request keeps the other bytes of the pattern and puts the packet number at byte 2.
    return bytes("aa0100aa").replace(2, 1, QByteArray(1, char(p)));
}

QByteArray ack(int status, int p)
{
    // The status goes in byte 1 and the packet number in byte 2, inside the four-byte pattern.
    QByteArray a = bytes("ba0000ab");
    a[1] = char(status);
    a[2] = char(p);
    return a;
}

// This is the status expected for a total of 0 or 121, and for a packet number other than the one
// awaited.
const QString kBadPacket = QString::fromUtf8("不正确的数据包长度(1-64)，或并不是要读取的包号");

} // namespace

class TestBackupTransfer : public QObject
{
    Q_OBJECT
private slots:
    void download_data()
    {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<QByteArray>>("requests");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("buttonsOff"); // only while the next packet is awaited
        QTest::newRow("one packet") << QList<QByteArray>{packet(1, 1)} << QString::fromUtf8("读取文件结束1/1")
                                    << QList<QByteArray>{request(1)} << true << false;
        QTest::newRow("three packets") << QList<QByteArray>{packet(3, 1), packet(3, 2), packet(3, 3)}
                                       << QString::fromUtf8("读取文件结束3/3")
                                       << QList<QByteArray>{request(1), request(2), request(3)} << true << false;
        // 120 is the largest total accepted: packet 2 is asked for and the buttons stay off while
        // it is awaited, whereas 121 is refused.
        QTest::newRow("total 120") << QList<QByteArray>{packet(120, 1)} << QString::fromUtf8("下载数据包长度:1/120")
                                   << QList<QByteArray>{request(1), request(2)} << false << true;
        QTest::newRow("total 121") << QList<QByteArray>{packet(121, 1)} << kBadPacket
                                   << QList<QByteArray>{request(1)} << false << false;
        QTest::newRow("total 0") << QList<QByteArray>{packet(0, 1)} << kBadPacket << QList<QByteArray>{request(1)}
                                 << false << false;
        // The first packet must be number 1, whatever its total.
        QTest::newRow("another number") << QList<QByteArray>{packet(3, 2)} << kBadPacket
                                        << QList<QByteArray>{request(1)} << false << false;
        // The second packet claims a total of 1 but carries number 2, which lies past that total.
        QTest::newRow("number past the total") << QList<QByteArray>{packet(3, 1), packet(1, 2)} << kBadPacket
                                               << QList<QByteArray>{request(1), request(2)} << false << false;
        // A packet that arrives again in place of the next one is refused, not taken as a
        // duplicate.
        QTest::newRow("earlier number again") << QList<QByteArray>{packet(3, 1), packet(3, 1)} << kBadPacket
                                              << QList<QByteArray>{request(1), request(2)} << false << false;
        // Packet 1's total holds: a later packet may neither shrink nor grow it.
        QTest::newRow("total shrinks to the packet's number") << QList<QByteArray>{packet(20, 1), packet(20, 2), packet(3, 3)}
                                                              << QString::fromUtf8("展示台在第3包把总包数从20改为3，读取已停止")
                                                              << QList<QByteArray>{request(1), request(2), request(3)}
                                                              << false << false;
        QTest::newRow("total grows") << QList<QByteArray>{packet(20, 1), packet(21, 2)}
                                     << QString::fromUtf8("展示台在第2包把总包数从20改为21，读取已停止")
                                     << QList<QByteArray>{request(1), request(2)} << false << false;
        // A sum spoilt by one gives the data error and asks for no packet 2.
        QTest::newRow("wrong sum") << QList<QByteArray>{packet(3, 1, 1)} << QString::fromUtf8("数据错误")
                                   << QList<QByteArray>{request(1)} << false << false;
        QTest::newRow("refusal") << QList<QByteArray>{bytes("aa0105aa")}
                                 << QString::fromUtf8("读取的包数大于系统可接受的总包数") << QList<QByteArray>{request(1)}
                                 << false << false;
        // Dropped; and since no next request follows, the transfer has stopped and says so.
        QTest::newRow("516 bytes") << QList<QByteArray>{packet(3, 1).left(516)} << QString::fromUtf8("数据错误")
                                   << QList<QByteArray>{request(1)} << false << false;
        // One byte too many is dropped in the same way as one byte too few.
        QTest::newRow("518 bytes") << QList<QByteArray>{packet(3, 1) + bytes("00")} << QString::fromUtf8("数据错误")
                                   << QList<QByteArray>{request(1)} << false << false;
        // A four-byte frame of another kind, arriving while packet 2 is awaited, stops the
        // download with a data error.
        QTest::newRow("another family") << QList<QByteArray>{packet(3, 1), bytes("5a0001a5")}
                                        << QString::fromUtf8("数据错误") << QList<QByteArray>{request(1), request(2)}
                                        << false << false;
    }
    void download()
    {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QString, status);
        QFETCH(QList<QByteArray>, requests);
        QFETCH(bool, complete);
        QFETCH(bool, buttonsOff);
        Rig rig;
        rig.desk.startDownload();
        for (const QByteArray &r : replies)
            rig.receive(r);
        QCOMPARE(rig.view.status(), status);
        QCOMPARE(rig.port.written, requests);
        QCOMPARE(rig.transfer.hasDownload(), complete);
        // The buttons are expected off only while a further packet is awaited.
        QCOMPARE(rig.view.enabled, !buttonsOff);
        if (complete) {
            QCOMPARE(rig.view.progress, 100);
            // A finished download resets the counters to 0, while downloadedPackets still holds
            // the number of packets received.
            QCOMPARE(rig.transfer.packetsDone(), 0);
            QCOMPARE(rig.transfer.packetTotal(), 0);
            QCOMPARE(rig.transfer.downloadedPackets(), int(replies.size()));
            QVERIFY(!rig.transfer.hasOpenedFile());
            // Packet 1 must lie at the very start of the image.
            QCOMPARE(rig.transfer.imagePackets(int(replies.size())).left(512), data(1));
        }
        if (replies.size() == 1 && complete)
            QCOMPARE(rig.view.disabledTimes, 0); // a one-packet memory never disables the buttons
    }

    // Replies that come after the window closed, in either direction, are dropped unseen.
    void repliesForAClosedWindowAreDropped_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::newRow("download: a refusal, then a packet") << false
                                                            << QList<QByteArray>{bytes("aa0105aa"), packet(1, 1)};
        QTest::newRow("upload: an acknowledgement saying the total is out of range")
            << true << QList<QByteArray>{ack(0, 1)};
    }
    void repliesForAClosedWindowAreDropped()
    {
        QFETCH(bool, upload);
        QFETCH(QList<QByteArray>, replies);
        Rig rig;
        // A file is opened first so that the upload case has something to send.
        rig.folder.write(QStringLiteral("one.bin"), data(1));
        rig.desk.open(rig.file(QStringLiteral("one.bin")));
        if (upload)
            rig.desk.startUpload();
        else
            rig.desk.startDownload();
        // Exactly one frame, the first request or packet, goes out before the window is detached.
        QCOMPARE(rig.port.written.size(), 1);
        rig.desk.detach(&rig.view);
        // Statuses are cleared so that only those shown after the detach would count.
        rig.view.statuses.clear();
        for (const QByteArray &r : replies)
            rig.receive(r);
        QVERIFY(rig.feedback.messages.isEmpty());
        QVERIFY(rig.view.statuses.isEmpty());
        QVERIFY(!rig.transfer.hasDownload());
        QCOMPARE(rig.port.written.size(), 1); // and nothing more is asked
    }

    void silenceStopsTheTransfer()
    {
        Rig rig;
        rig.desk.startDownload();
        rig.receive(packet(3, 1));
        QVERIFY(!rig.view.enabled);
        // Ten ticks without a reply pass the time-out for packet 2.
        rig.ticks(10);
        QCOMPARE(rig.view.status(), QString::fromUtf8("系统未连接，请检查连接线并确认设备处于正常开机状态"));
        QVERIFY(rig.view.enabled); // the user may try again at once
        QVERIFY(rig.feedback.messages.isEmpty()); // the transfer sets no pending flag
        rig.desk.startDownload();
        // A restart asks for packet 1 again and does not resume at packet 2.
        QCOMPARE(rig.port.written.last(), request(1)); // a new download starts over
    }

    // The port goes away while packet 2 is awaited: the transfer stops there at once, as a lost
    // line and not a silent stand, and no later decode reports it again.
    void lostLineStopsTheTransferAtItsPacket()
    {
        Rig rig;
        rig.desk.startDownload();
        rig.receive(packet(3, 1));
        rig.link.onLineLost();
        QCOMPARE(rig.transfer.state(), BackupTransfer::State::Idle);
        QVERIFY(rig.transfer.stopped());
        // The stop records its cause and the packet it was waiting for, here 2 after packet 1 was
        // taken.
        QCOMPARE(rig.transfer.stopped()->check, BackupEvent::Check::LineLost);
        QCOMPARE(rig.transfer.stopped()->packet, 2);
        QVERIFY(rig.view.enabled);
        QCOMPARE(rig.view.status(), QString::fromUtf8("系统未连接，请检查连接线并确认设备处于正常开机状态"));
        const auto shown = rig.view.statuses.size();
        // Further ticks add no status, so no time-out is reported on top of the lost line.
        rig.ticks(20);
        QCOMPARE(rig.view.statuses.size(), shown);
        QCOMPARE(rig.transfer.stopped()->check, BackupEvent::Check::LineLost);
        QVERIFY(!rig.transfer.hasDownload());
    }

    // A download that stops part-way leaves nothing that save or upload accepts, also after a
    // complete one or an opened file.
    void partialDownloadCanBeNeitherSavedNorUploaded()
    {
        Rig rig;
        rig.folder.write(QStringLiteral("in.bin"), data(1));
        rig.desk.startDownload();
        rig.receive(packet(1, 1));
        QVERIFY(rig.transfer.hasDownload());
        rig.desk.open(rig.file(QStringLiteral("in.bin")));
        QVERIFY(rig.transfer.hasOpenedFile());
        rig.desk.startDownload();
        // The new download takes packet 1 and then fails on the spoilt sum of packet 2, leaving it
        // part-way.
        rig.receive(packet(2, 1));
        rig.receive(packet(2, 2, 1));
        QVERIFY(!rig.desk.mayDownloadBeSaved());
        const auto sent = rig.port.written.size();
        rig.desk.startUpload();
        QCOMPARE(rig.port.written.size(), sent);
        // The two messages come in call order, first from the save check and then from the refused
        // upload, so both the old download and the opened file are gone.
        QCOMPARE(rig.feedback.messages,
                 (QStringList{QString::fromUtf8("请先读取数据"), QString::fromUtf8("请先打开文件")}));
    }

    // With no port either transfer says so at once and waits for nothing more than its packet's
    // time-out; an upload keeps its file for the next try.
    void noPortSaysDataError_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<int>("settle");
        QTest::newRow("download") << false << 10;
        // Upload waits for a longer time-out than download; rxSettleTicks reflects the packet's
        // time-out.
        QTest::newRow("upload") << true << 80;
    }
    void noPortSaysDataError()
    {
        QFETCH(bool, upload);
        QFETCH(int, settle);
        Rig rig;
        rig.folder.write(QStringLiteral("one.bin"), data(1));
        QVERIFY(rig.desk.open(rig.file(QStringLiteral("one.bin"))));
        rig.port.close();
        if (upload)
            rig.desk.startUpload();
        else
            rig.desk.startDownload();
        QCOMPARE(rig.feedback.messages, QStringList{QString::fromUtf8("数据错误")});
        QCOMPARE(rig.transfer.packetAsked(), 1);
        QCOMPARE(rig.link.state().rxSettleTicks, settle);
        QCOMPARE(rig.transfer.state(), BackupTransfer::State::Idle);
        QVERIFY(rig.view.enabled);
        // A download started with no port still drops the opened file, while an upload keeps it
        // for the next try.
        QCOMPARE(rig.transfer.hasOpenedFile(), upload);
    }

    void upload_data()
    {
        QTest::addColumn<QList<QByteArray>>("acks");
        QTest::addColumn<int>("packetsSent");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("all taken") << QList<QByteArray>{ack(1, 1), ack(1, 2), ack(1, 3)} << 3
                                   << QString::fromUtf8("写入文件结束3/3") << QStringList();
        // After the acknowledgement of packet 1, packet 2 is sent and its acknowledgement is still
        // awaited, which gives 2 frames sent.
        QTest::newRow("one taken") << QList<QByteArray>{ack(1, 1)} << 2 << QString::fromUtf8("写入中:1/3") << QStringList();
        // Acknowledgement status 0 and status 2 each add their own message box on top of the data
        // error.
        QTest::newRow("total out of range") << QList<QByteArray>{ack(0, 1)} << 1 << QString::fromUtf8("数据错误")
                                            << QStringList{QString::fromUtf8("错误，表示总数据包超过范围")};
        QTest::newRow("packet past total") << QList<QByteArray>{ack(2, 1)} << 1 << QString::fromUtf8("数据错误")
                                           << QStringList{QString::fromUtf8("错误，表示当前数据包大于总包数")};
        // An acknowledgement for packet 2 while packet 1 is awaited gives only the data error,
        // with no message.
        QTest::newRow("another number") << QList<QByteArray>{ack(1, 2)} << 1 << QString::fromUtf8("数据错误")
                                        << QStringList();
        // A three-byte acknowledgement is not taken, so no second packet follows.
        QTest::newRow("short acknowledgement") << QList<QByteArray>{bytes("ba01ab")} << 1
                                               << QString::fromUtf8("数据错误") << QStringList();
    }
    void upload()
    {
        QFETCH(QList<QByteArray>, acks);
        QFETCH(int, packetsSent);
        QFETCH(QString, status);
        QFETCH(QStringList, messages);
        Rig rig;
        rig.folder.write(QStringLiteral("three.bin"), data(1) + data(2) + data(3));
        rig.desk.open(rig.file(QStringLiteral("three.bin")));
        rig.view.statuses.clear();
        rig.desk.startUpload();
        for (const QByteArray &a : acks)
            rig.receive(a);
        QCOMPARE(rig.port.written.size(), packetsSent);
        for (int p = 1; p <= packetsSent; ++p) {
            const QByteArray f = rig.port.written[p - 1];
            // Each upload frame is 517 bytes: 0xAB, 0x03, the packet number, 512 data bytes, the
            // 8-bit sum, and 0xBA.
            QCOMPARE(f.size(), 517);
            QCOMPARE(f.left(3), bytes("ab0300").replace(2, 1, QByteArray(1, char(p))));
            QCOMPARE(f.mid(3, 512), data(p));
            unsigned sum = 0;
            for (char c : data(p))
                sum += std::uint8_t(c);
            QCOMPARE(std::uint8_t(f[515]), std::uint8_t(sum));
            QCOMPARE(std::uint8_t(f[516]), std::uint8_t(0xBA));
        }
        QCOMPARE(rig.view.status(), status);
        QCOMPARE(rig.feedback.messages, messages);
        QVERIFY(rig.transfer.hasOpenedFile()); // the same file may be written again
    }

    void openingFiles_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("fromFile"); // 1: a file is open, 0: none
        // Only whole 512-byte packets up to 65536 bytes, which is 128 packets, are taken as a
        // file.
        QTest::addColumn<bool>("taken");   // the new file's packets are in the image
        const QString noFile = QString::fromUtf8("没有打开文件");
        auto cut = [](int n) {
            return QString::fromUtf8("文件长度为 %1 字节，不是整数个 512 字节的数据包：文件不完整，或不是备份文件。未打开该文件。")
                .arg(n);
        };
        // refused, and the file opened before stays as it was
        QTest::newRow("empty") << 0 << noFile << QString() << 1 << false;
        QTest::newRow("1000 bytes: cut off") << 1000 << noFile << cut(1000) << 1 << false;
        QTest::newRow("513 bytes") << 513 << noFile << cut(513) << 1 << false;
        QTest::newRow("65535 bytes") << 65535 << noFile << cut(65535) << 1 << false;
        // taken
        QTest::newRow("512 bytes") << 512 << QString::fromUtf8("长度:1个数据包") << QString() << 1 << true;
        QTest::newRow("1024 bytes") << 1024 << QString::fromUtf8("长度:2个数据包") << QString() << 1 << true;
        QTest::newRow("65536 bytes") << 65536 << QString::fromUtf8("长度:128个数据包") << QString() << 1 << true;
        // too long: its first packets are in the image, which holds no file then
        QTest::newRow("65537 bytes") << 65537 << noFile << QString() << 0 << true;
    }
    void openingFiles()
    {
        QFETCH(int, length);
        QFETCH(QString, status);
        QFETCH(QString, message);
        QFETCH(int, fromFile);
        QFETCH(bool, taken);
        Rig rig;
        // An earlier file and leftovers in the image: neither may show through.
        const QByteArray earlier(1024, '\x55');
        rig.folder.write(QStringLiteral("earlier.bin"), earlier);
        rig.desk.open(rig.file(QStringLiteral("earlier.bin")));
        QByteArray content(length, '\0');
        for (int i = 0; i < length; ++i)
            content[i] = char(i % 251 + 1);
        rig.folder.write(QStringLiteral("f.bin"), content);
        // open reports success only when the file is taken and stays opened; a 65537-byte file
        // returns false even though its packets are loaded.
        QCOMPARE(rig.desk.open(rig.file(QStringLiteral("f.bin"))), taken && fromFile == 1);
        QCOMPARE(rig.view.status(), status);
        QCOMPARE(rig.feedback.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(int(rig.transfer.hasOpenedFile()), fromFile);
        QVERIFY(!rig.transfer.hasDownload());
        // The packet count is capped at 128: 65537 bytes give 128 packets and 1024 bytes give 2.
        const int packets = std::min(length, 65536) / 512;
        if (taken)
            QCOMPARE(rig.transfer.imagePackets(packets), content.left(packets * 512));
        if (!fromFile)
            return;
        // A refused file leaves the earlier file's total of 2 packets and its bytes in the image.
        QCOMPARE(rig.transfer.packetTotal(), taken ? packets : 2);
        if (!taken)
            QCOMPARE(rig.transfer.imagePackets(2), earlier);
    }

    void openingWhatIsNotThere()
    {
        Rig rig;
        rig.desk.open(rig.file(QStringLiteral("missing.bin")));
        QCOMPARE(rig.view.status(), QString::fromUtf8("不存在该文件"));
        // An empty path counts as no file chosen, not as a file that does not exist.
        rig.desk.open(QString());
        QCOMPARE(rig.view.status(), QString::fromUtf8("没有打开文件"));
    }

    void savedFileHoldsExactlyTheDownload()
    {
        Rig rig;
        rig.desk.startDownload();
        rig.receive(packet(2, 1));
        rig.receive(packet(2, 2));
        const QString target = rig.file(QStringLiteral("out.bin"));
        // The target already holds 5000 bytes, so the comparison below proves that no tail of the
        // older file survives the save.
        rig.folder.write(QStringLiteral("out.bin"), QByteArray(5000, '\x77')); // longer, older backup
        QVERIFY(rig.desk.mayDownloadBeSaved());
        QVERIFY(rig.desk.save(target));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), data(1) + data(2));
        QCOMPARE(rig.view.status(), QString::fromUtf8("已保存到 ") + QDir::toNativeSeparators(target));
        QVERIFY(rig.transfer.hasDownload()); // may be saved again
    }

    void failedSaveKeepsTheOldFile()
    {
        Rig rig;
        rig.desk.startDownload();
        rig.receive(packet(1, 1));
        // An empty path stands for a cancelled dialog. It fails without writing anything and shows
        // the no-file status.
        QVERIFY(!rig.desk.save(QString())); // dialog cancelled
        QCOMPARE(rig.view.status(), QString::fromUtf8("没有打开文件"));
        QVERIFY(!rig.desk.save(rig.file(QStringLiteral("no-such-folder/out.bin"))));
        QCOMPARE(rig.view.status(), QString::fromUtf8("没有打开文件"));
        QVERIFY(!QFile::exists(rig.file(QStringLiteral("no-such-folder/out.bin"))));

        // An older backup where the new one cannot be written (its name leaves no room for the
        // file it is written to first): the old one stays whole.
        const QString name = QString(250, QLatin1Char('o')) + QStringLiteral(".bin");
        const QByteArray old(5000, '\x77');
        rig.folder.write(name, old);
        rig.view.statuses.clear();
        // The save fails and the 5000 bytes written earlier are read back unchanged.
        QVERIFY(!rig.desk.save(rig.file(name)));
        QCOMPARE(rig.view.status(), QString::fromUtf8("没有打开文件"));
        QFile f(rig.file(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
    }
};

QTEST_MAIN(TestBackupTransfer)
#include "tst_backuptransfer.moc"
