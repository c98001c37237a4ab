// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "app/console.h"
#include "fakes.h"
#include "platform/routedserialport.h"
#include "platform/settingsstore.h"
#include "windows/mainwindow.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <memory>

namespace stand::test {

// A settings memory of `packets` packets, the same for the same seed.
inline QByteArray randomMemory(int packets, quint32 seed)
{
    QByteArray b(packets * 512, '\0');
    QRandomGenerator g(seed);
    for (char &c : b)
        c = char(g.bounded(256));
    return b;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &b)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

// stand-sim on a new pseudo-terminal, paced at full speed.
class Simulator
{
public:
    explicit Simulator(QStringList args)
    {
        proc_.setProgram(qEnvironmentVariable("STAND_SIM"));
        proc_.setArguments(QStringList{QStringLiteral("--baud"), QStringLiteral("0")} + args);
        proc_.setProcessChannelMode(QProcess::SeparateChannels);
        proc_.start();
    }
    ~Simulator()
    {
        proc_.kill();
        proc_.waitForFinished(2000);
    }
    QString device()
    {
        if (!proc_.waitForStarted(5000))
            return {};
        while (!proc_.canReadLine())
            if (!proc_.waitForReadyRead(5000))
                return {};
        return QString::fromLocal8Bit(proc_.readLine()).trimmed();
    }
    // The addresses of a simulator of many stands, a line each; fewer when it stopped short.
    QStringList devices(int n)
    {
        QStringList out;
        while (out.size() < n) {
            const QString d = device();
            if (d.isEmpty())
                break;
            out << d;
        }
        return out;
    }
    // Waits for it to end by itself; its exit status, -1 when it did not end or crashed.
    int exitStatus()
    {
        if (!proc_.waitForFinished(5000) || proc_.exitStatus() != QProcess::NormalExit)
            return -1;
        return proc_.exitCode();
    }
    // Everything it has logged so far.
    QString log()
    {
        log_ += QString::fromLocal8Bit(proc_.readAllStandardError());
        return log_;
    }
    // Requests it has taken and not yet answered in full; one it leaves unanswered counts as
    // answered, and a reply split by a gap goes out as two pieces.
    qsizetype repliesOwed()
    {
        const QString l = log();
        const auto count = [&](const char *s) { return l.count(QLatin1String(s)); };
        return count(" in  ") - count("(no answer)") - (count(" out ") - count("(gap of "));
    }

private:
    QProcess proc_;
    QString log_;
};

struct LiveRig
{
    explicit LiveRig(const QString &device, const Edition &edition = lunderel())
        : settings(edition.appTitle)
    {
        folder.copyShipped();
        settings.write(QStringLiteral("Ports"), QStringLiteral("COM1"), device);
        port = std::make_unique<RoutedSerialPort>(settings);
        console = std::make_unique<Console>(edition, settings, *port, desktop, folder.path());
        window = &console->window();
    }
    TemporaryConfigHome config;
    SettingsStore settings;
    ProgramFolder folder;
    FakeDesktop desktop;
    std::unique_ptr<RoutedSerialPort> port;
    std::unique_ptr<Console> console;
    MainWindow *window = nullptr;
};


} // namespace stand::test
