// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// standctl: the stand from the command line, on one port or on many at once.
#include "core/text/catalogue.h"
#include "core/text/eventtexts.h"
#include "platform/linkdriver.h"
#include "platform/openfiles.h"
#include "platform/routedserialport.h"
#include "standctl/commandline.h"
#include "standctl/report.h"
#include "standctl/standsession.h"
#ifdef STAND_WITH_WATCH
#include "standctl/watch/watchservice.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <cstdio>
#include <unistd.h>

using namespace stand;

namespace {

// Every stand's port is open at once, so the open-file limit bounds the stands of a run: what to
// say when they do not fit, after raising the limit as far as allowed.
std::optional<QString> tooManyStands(const Catalogue &cat, const Command &command)
{
    const auto limit = raiseOpenFileLimit();
    if (!limit)
        return std::nullopt;
    constexpr int kOwnFiles = 16; // the terminal, the event loop, a file being read or written
    qint64 used = kOwnFiles;
    int fit = 0;
    for (const QString &port : command.ports)
        if ((used += filesPerPort(port)) <= *limit)
            ++fit;
    if (fit == command.ports.size())
        return std::nullopt;
    return cat(Text::CtlTooManyStands).arg(command.ports.size()).arg(*limit).arg(fit);
}

// A job that asks no stand: its listing, or nullopt for a job that does.
std::optional<QString> listingWithoutStand(const Catalogue &cat, const Command &command, const QString &keyFile)
{
    switch (command.job) {
    case Job::Ports:
        return portsListing(cat, presentPorts(), command.json);
    case Job::Keys:
        return keysListing(cat, keyFile, command.json);
    case Job::CodeBytes:
        return codeBytesListing(command.code, command.json);
    case Job::LibraryBrands:
    case Job::LibraryModels:
    case Job::LibraryShow:
        return libraryListing(cat, command);
    default:
        return std::nullopt;
    }
}

// Every stand of the command at once, in one event loop; returns the worst status.
int runStands(QCoreApplication &app, const Catalogue &cat, const Command &command)
{
    Report report(cat, stderr, isatty(fileno(stderr)) != 0);
    QStringList labels; // a stand's name where it has one
    for (int i = 0; i < command.ports.size(); ++i)
        labels << (command.names.value(i).isEmpty() ? command.ports[i] : command.names[i]);
    report.setPorts(labels);
    QList<StandSession *> sessions;
    QList<RoutedSerialPort *> ports;
    for (int i = 0; i < command.ports.size(); ++i) {
        auto *port = new RoutedSerialPort(&app);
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
    // A clone: the targets go once the source has been read.
    if (command.job == Job::Clone) {
        StandSession *source = sessions.first();
        QObject::connect(source, &StandSession::done, &app, [source, &sessions] {
            for (StandSession *target : sessions.mid(1)) {
                if (source->status() == ExitOk)
                    target->cloneFrom(source->memory(), source->settingsRead());
                else
                    target->sourceFailed(source->status(), source->detail());
            }
        });
    }

    // One timer ticks every link: all stands in one event loop. It takes every port's bytes
    // at its tick, so that many stands do not wake the loop at every arrival.
    LinkDriver driver;
    for (RoutedSerialPort *port : ports)
        driver.drainAtTicks(*port);
    driver.drive([&] {
        bool all = true;
        for (StandSession *s : sessions) {
            s->tick();
            all = all && s->finished();
        }
        if (all)
            app.quit();
    });
    // All ports at once: a device server that does not answer holds up only its own stand.
    // A session starts on its port's outcome, which may come before openDevice() returns.
    for (int i = 0; i < ports.size(); ++i)
        ports[i]->openDevice(command.ports[i]);
    driver.start();
    app.exec();

    report.summary(sessions, command.json, stdout);
    if (!command.json)
        std::fputs(qPrintable(slotTables(sessions)), stdout);
    int status = ExitOk;
    for (const StandSession *s : sessions)
        status = std::max(status, s->status());
    return status;
}

} // namespace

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
    if (const auto listing = listingWithoutStand(cat, command, keyFile)) {
        std::fputs(qPrintable(*listing), stdout);
        return ExitOk;
    }
    if (const auto error = tooManyStands(cat, command)) {
        std::fprintf(stderr, "%s%s\n", qPrintable(cat(Text::CtlErrorPrefix)), qPrintable(*error));
        return ExitUsage;
    }
    if (command.verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("stand.link.debug=true\nstand.port.info=true"));
    if (command.job == Job::Watch) {
#ifdef STAND_WITH_WATCH
        return runWatch(app, cat, command,
                        [&] { return parseCommandLine(app.arguments().mid(1), cat, keyFile); });
#else
        std::fprintf(stderr, "%s%s\n", qPrintable(cat(Text::CtlErrorPrefix)), qPrintable(cat(Text::CtlWatchUnavailable)));
        return ExitUsage;
#endif
    }
    return runStands(app, cat, command);
}
