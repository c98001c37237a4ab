// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// Download and upload of 120 packets against stand-sim paced at 9600 baud, through the console's
// own port, link and transfer. The measure is the time taken over the line's own minimum:
// bytes x 10 bits / 9600, plus the 2-tick settle of each reply.
// usage: bench_backup PATH/TO/stand-sim
#include "core/exchanges/backuptransfer.h"
#include "core/text/eventtexts.h"
#include "platform/routedserialport.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace stand;

namespace {

constexpr int kPackets = 120;
constexpr double kBytesPerPacket = 4 + 517; // request and reply, either way round
constexpr double kSettle = 0.040;           // 2 ticks after each reply's last byte

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_backup PATH/TO/stand-sim\n");
        return 2;
    }
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    const double minimum = kPackets * (kBytesPerPacket * 10 / 9600 + kSettle);

    for (int attempt = 1; attempt <= 3; ++attempt) {
        QProcess sim;
        sim.start(QString::fromLocal8Bit(argv[1]), {"--baud", "9600", "--packets", QString::number(kPackets)});
        if (!sim.waitForReadyRead(5000))
            return 1;
        const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
        SettingsStore settings(QStringLiteral("BenchBackup"));
        settings.write(QStringLiteral("Ports"), QStringLiteral("COM1"), device);
        Catalogue catalogue(Language::English);
        LinkEngine link;
        RoutedSerialPort port(settings);
        link.setLine(&port);
        QObject::connect(&port, &SerialPort::received, &port, [&](const QByteArray &b) { link.onReceived(b); });
        BackupTransfer transfer(link);
        QString status;
        transfer.attach([&](const BackupEvent &e) {
            status = e.kind == BackupEvent::Kind::Stopped ? catalogue(backupStopText(e.stop.check))
                                                          : backupProgressText(catalogue, e);
        });
        port.open(1);
        if (!port.isOpen()) // a serial device answers before open() returns
            return 1;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] { link.tick(); });
        timer.start(20);

        auto timed = [&](auto start) {
            QElapsedTimer t;
            t.start();
            start();
            while (transfer.state() != BackupTransfer::State::Idle)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            return t.elapsed() / 1000.0;
        };
        const double down = timed([&] { transfer.startDownload(); });
        const bool downOk = transfer.completed();
        const QString downStatus = status;
        QTemporaryDir dir;
        transfer.save(dir.filePath(QStringLiteral("b.bin")));
        transfer.open(dir.filePath(QStringLiteral("b.bin")));
        const double up = downOk ? timed([&] { transfer.startUpload(); }) : 0;
        const bool upOk = transfer.completed();
        sim.kill();
        sim.waitForFinished();
        if (downOk && upOk) {
            std::printf("download %.2f s, upload %.2f s; line minimum %.2f s each: %.3f and %.3f of it\n", down, up,
                        minimum, down / minimum, up / minimum);
            return 0;
        }
        std::printf("attempt %d stopped at packet %d: %s\n", attempt, transfer.packetAsked(),
                    qPrintable(downOk ? status : downStatus));
    }
    return 1;
}
