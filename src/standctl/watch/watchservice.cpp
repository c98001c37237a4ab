// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standctl/watch/watchservice.h"

#include "core/text/catalogue.h"
#include "standctl/watch/exposition.h"
#include "standctl/watch/fleetwatch.h"
#include "standctl/watch/watchserver.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace stand {

namespace {

// The signal handler writes to end 0 and the notifier reads from end 1. Both stay -1 if socketpair
// fails.
int signalPipe[2] = {-1, -1};

// A signal handler may only write; the event loop reads the signal's number and does the work.
void onSignal(int number)
{
    // Only one byte is written, which holds the small numbers SIGHUP, SIGTERM and SIGINT. If the
    // write fails, that signal is simply lost.
    const char byte = char(number);
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

// Names pair with ports by index, and names.value(i) yields an empty name where names is shorter.
QList<FleetWatch::Stand> standsOf(const Command &command)
{
    QList<FleetWatch::Stand> stands;
    for (int i = 0; i < command.ports.size(); ++i)
        stands << FleetWatch::Stand{command.names.value(i), command.ports[i]};
    return stands;
}

void say(const QString &line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace

int runWatch(QCoreApplication &app, const Catalogue &cat, const Command &command, std::function<ParseResult()> reread)
{
    FleetWatch watch(command.everySeconds);
    // A timeout of zero or less keeps RoutedSerialPort's default connect time.
    if (command.timeoutSeconds > 0)
        watch.setConnectTimeout(command.timeoutSeconds * 1000);
    watch.setStands(standsOf(command));

    const Catalogue pageCatalogue(command.chinesePage ? Language::Chinese : Language::English);
    WatchServer server(watch, pageCatalogue, cat);
    // An address with a colon is an IPv6 literal and gets brackets, so "::1" with port 9100 is
    // shown as "[::1]:9100".
    const QString where = command.listenAddress.contains(QLatin1Char(':'))
                              ? QStringLiteral("[%1]:%2").arg(command.listenAddress).arg(command.listenPort)
                              : QStringLiteral("%1:%2").arg(command.listenAddress).arg(command.listenPort);
    if (const auto error = server.listen(QHostAddress(command.listenAddress), command.listenPort)) {
        say(cat(Text::CtlErrorPrefix) + cat(Text::CtlCannotListen).arg(where, *error));
        // Returns before watch.start(), so no stand is probed when the port cannot be bound.
        return ExitUsage;
    }
    say(cat(Text::CtlWatching).arg(where).arg(command.ports.size()));

    // A stand going down or coming back is worth a line in the service's log.
    QHash<QString, bool> wasUp;
    // wasUp is keyed by name, newline and port. A stand seen for the first time is logged only if
    // it is down with a failure. Recovery is logged only after a recorded down state.
    QObject::connect(&watch, &FleetWatch::roundEnded, &app, [&] {
        for (const StandHealth &s : watch.health().stands) {
            const QString key = s.name + QLatin1Char('\n') + s.port;
            const auto before = wasUp.constFind(key);
            if (s.up && before != wasUp.constEnd() && !*before)
                say(cat(Text::CtlStandAnswersAgain).arg(s.label()));
            else if (!s.up && (before == wasUp.constEnd() || *before) && s.lastFailure)
                say(cat(Text::CtlStandDown).arg(s.label(), probeFailureText(cat, *s.lastFailure)));
            wasUp[key] = s.up;
        }
    });

    // SIGHUP reads the stands again; SIGTERM (systemd) and SIGINT (Ctrl+C) end the event loop,
    // and the ports close with their objects.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&] {
            char number = 0;
            if (::read(signalPipe[1], &number, 1) != 1)
                return;
            // Any number but SIGHUP, that is SIGTERM or SIGINT, quits the loop.
            if (number != SIGHUP) {
                app.quit();
                return;
            }
            const ParseResult parsed = reread();
            // A reread that fails to parse leaves the current stands in place and only logs the
            // error.
            if (const auto *error = std::get_if<UsageError>(&parsed)) {
                say(cat(Text::CtlErrorPrefix) + cat(Text::CtlStandsKept).arg(error->text));
                return;
            }
            if (const auto *again = std::get_if<Command>(&parsed)) {
                watch.setStands(standsOf(*again));
                say(cat(Text::CtlStandsReread).arg(again->ports.size()));
            }
        });
        // The handlers are installed after the notifier exists, so every signal they forward has a
        // reader. SA_RESTART restarts interrupted system calls.
        for (const int number : {SIGHUP, SIGTERM, SIGINT}) {
            struct sigaction action = {};
            action.sa_handler = onSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            sigaction(number, &action, nullptr);
        }
    }

    watch.start();
    app.exec();
    // ExitOk is returned whatever exec() returned.
    return ExitOk;
}

} // namespace stand
