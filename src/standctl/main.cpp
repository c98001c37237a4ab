// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// standctl: the stand from the command line, on one port or on many at once.
#include "core/text/catalogue.h"
#include "core/text/eventtexts.h"
#include "platform/qtserialport.h"
#include "standctl/commandline.h"
#include "standctl/report.h"
#include "standctl/standsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace stand;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The ports' own log lines are for --verbose only; failures are in the summary.
    QLoggingCategory::setFilterRules(QStringLiteral("stand.port.info=false"));
    const Catalogue cat(Language::English);
    const QString keyFile = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("code.txt"));
    const ParseResult parsed = parseCommandLine(app.arguments().mid(1), cat, keyFile);
    if (const auto *help = std::get_if<HelpRequest>(&parsed)) {
        std::printf("%s\n", qPrintable(help->text));
        return ExitOk;
    }
    if (const auto *error = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "%s%s\n", qPrintable(cat(Text::CtlErrorPrefix)), qPrintable(error->text));
        return error->status;
    }
    const Command &command = std::get<Command>(parsed);
    if (command.job == Job::Ports) {
        std::fputs(qPrintable(portsListing(cat, presentPorts(), command.json)), stdout);
        return ExitOk;
    }
    if (command.verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("stand.link.debug=true\nstand.port.info=true"));

    Report report(cat, stderr, isatty(fileno(stderr)) != 0);
    QStringList labels; // a stand's name where it has one
    for (int i = 0; i < command.ports.size(); ++i)
        labels << (command.names.value(i).isEmpty() ? command.ports[i] : command.names[i]);
    report.setPorts(labels);
    QList<StandSession *> sessions;
    QList<QtSerialPort *> ports;
    for (int i = 0; i < command.ports.size(); ++i) {
        auto *port = new QtSerialPort(&app);
        ports << port;
        auto *session = new StandSession(command, command.ports[i], i, *port, cat, &app);
        QObject::connect(port, &SerialPort::opened, session, [session] { session->start(true, {}); });
        QObject::connect(port, &SerialPort::openFailed, session,
                         [session, &cat](const OpenFailure &failure) {
                             session->start(false, openFailureText(cat, failure, loginName()));
                         });
        QObject::connect(session, &StandSession::progressed, &app,
                         [&report, i, session](int done, int total, const QString &text) {
                             report.progress(i, session->label(), done, total, text);
                         });
        sessions << session;
    }

    // All ports at once: a device server that does not answer holds up only its own stand.
    // A session starts on its port's outcome, which may come before openDevice() returns.
    for (int i = 0; i < ports.size(); ++i)
        ports[i]->openDevice(command.ports[i]);

    // One tick every 20 ms for every link, and the process wakes only then: what arrived since
    // (bytes, connections, time-outs) is taken in one pass of the event loop just before the
    // tick, which is when the links look at it anyway. Waking at every arrival instead costs a
    // poll of every port each time; with many stands on device servers that pass the line on in
    // small pieces, that was most of standctl's time.
    using Clock = std::chrono::steady_clock;
    constexpr auto kTick = std::chrono::milliseconds(20);
    auto next = Clock::now();
    for (bool all = false; !all;) {
        next = std::max(next + kTick, Clock::now()); // a late tick is not made up for
        std::this_thread::sleep_until(next);
        QCoreApplication::processEvents();
        all = true;
        for (StandSession *s : sessions) {
            s->tick();
            all = all && s->finished();
        }
    }

    report.summary(sessions, command.json, stdout);
    int status = ExitOk;
    for (const StandSession *s : sessions)
        status = std::max(status, s->status());
    return status;
}
