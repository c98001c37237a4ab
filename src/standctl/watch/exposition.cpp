// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standctl/watch/exposition.h"

#include "core/text/catalogue.h"

#include <QDateTime>
#include <algorithm>
#include <functional>
#include <optional>

namespace stand {

namespace {

// A label value may hold anything a stands file does: backslash, quote and line feed are escaped.
QByteArray labelValue(const QString &value)
{
    // The loop works on UTF-8 bytes. Backslash, quote and line feed are single ASCII bytes, and no
    // byte of a multi-byte character can equal them, so other text passes through whole. For
    // example, the name a"b becomes a\"b.
    QByteArray out;
    for (const char c : value.toUtf8()) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Uses 'g' with 15 significant digits, so whole values print bare (3.0 gives "3") and 12.25 stays
// "12.25". A Unix time in seconds with milliseconds needs about 13 digits, so it keeps its
// fraction.
QByteArray seconds(double s)
{
    return QByteArray::number(s, 'g', 15);
}

// Builds the exposition text one family at a time. family() writes the HELP and TYPE lines and
// sets the name that the following sample() calls put in front of their values, so every sample
// must come after its own family and before the next one.
class Exposition
{
public:
    explicit Exposition(const Catalogue &cat) : cat_(cat) {}

    void family(const char *name, const char *type, Text help)
    {
        // A help text escapes backslash and line feed only.
        QByteArray text = cat_(help).toUtf8();
        text.replace("\\", "\\\\").replace("\n", "\\n");
        out_ += QByteArray("# HELP ") + name + ' ' + text + '\n';
        out_ += QByteArray("# TYPE ") + name + ' ' + type + '\n';
        name_ = name;
    }
    // Writes a sample labelled with the stand and its port, plus at most one extra label, such as
    // stand_up{stand="A",port="B"} 1 or, with a cause,
    // stand_last_failure_info{stand="A",port="B",cause="x"} 1.
    void sample(const StandHealth &s, const QByteArray &value, const char *extraLabel = nullptr,
                const QString &extraValue = {})
    {
        out_ += name_ + "{stand=\"" + labelValue(s.label()) + "\",port=\"" + labelValue(s.port) + '"';
        if (extraLabel)
            out_ += QByteArray(",") + extraLabel + "=\"" + labelValue(extraValue) + '"';
        out_ += "} " + value + '\n';
    }
    // A fleet-wide sample with no labels, used for the watch's own families.
    void sample(const QByteArray &value) { out_ += name_ + ' ' + value + '\n'; }
    QByteArray text() const { return out_; }

private:
    const Catalogue &cat_;
    QByteArray out_;
    QByteArray name_;
};

QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

QString localTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// The array is indexed by the failure's integer value, so its order must follow the ProbeFailure
// enumeration position by position, with exactly kProbeFailures entries.
QString probeFailureText(const Catalogue &cat, ProbeFailure failure)
{
    static constexpr Text kTexts[kProbeFailures]{
        Text::WatchCauseNoDevice,     Text::WatchCauseMissing,      Text::WatchCauseHostNotFound,
        Text::WatchCauseBusy,         Text::WatchCauseNoPermission, Text::WatchCauseRefused,
        Text::WatchCauseServerTimeout, Text::WatchCauseMalformed,   Text::WatchCauseLineSettings,
        Text::WatchCauseServerClosed, Text::WatchCauseOpenFailed,   Text::WatchCauseLineLost,
        Text::WatchCauseNoAnswer,     Text::WatchCauseWrongAnswer,
    };
    return cat(kTexts[int(failure)]);
}

// Families come out in a fixed order. Each family's HELP and TYPE lines are written even when no
// stand has a sample for it.
QByteArray metricsText(const FleetHealth &fleet, const Catalogue &cat)
{
    Exposition e(cat);
    using Value = std::optional<QByteArray>;
    // A family with a sample for each stand that has a value for it.
    auto perStand = [&](const char *name, const char *type, Text help, const std::function<Value(const StandHealth &)> &value) {
        e.family(name, type, help);
        for (const StandHealth &s : fleet.stands)
            if (const Value v = value(s))
                e.sample(s, *v);
    };
    // A time of zero or less means the event never happened, so the family gets no sample for that
    // stand. For example, 1500 ms becomes "1.5".
    auto timestamp = [](qint64 ms) { return ms > 0 ? Value(seconds(double(ms) / 1000.0)) : std::nullopt; };

    // A stand not yet probed has no stand_up sample at all rather than a 0, so a newly added stand
    // does not show as down.
    perStand("stand_up", "gauge", Text::WatchMetricUp,
             [](const StandHealth &s) { return s.probes > 0 ? Value(s.up ? "1" : "0") : std::nullopt; });
    perStand("stand_last_answer_timestamp_seconds", "gauge", Text::WatchMetricLastAnswer,
             [&](const StandHealth &s) { return timestamp(s.lastAnswerMs); });
    perStand("stand_probe_duration_seconds", "gauge", Text::WatchMetricProbeDuration,
             [](const StandHealth &s) { return s.probes > 0 ? Value(seconds(s.probeSeconds)) : std::nullopt; });
    // Info-style family: the value is always 1, and the last failure's cause is carried as a
    // label. A stand that has never failed has no sample.
    e.family("stand_last_failure_info", "gauge", Text::WatchMetricLastFailure);
    for (const StandHealth &s : fleet.stands)
        if (s.lastFailure)
            e.sample(s, "1", "cause", QLatin1String(probeFailureLabel(*s.lastFailure)));
    perStand("stand_last_failure_timestamp_seconds", "gauge", Text::WatchMetricLastFailureTime,
             [&](const StandHealth &s) { return timestamp(s.lastFailureMs); });
    perStand("stand_probes_total", "counter", Text::WatchMetricProbes,
             [](const StandHealth &s) { return Value(QByteArray::number(s.probes)); });
    // One sample per cause that has happened at least once. Causes with a count of zero are left
    // out.
    e.family("stand_probe_failures_total", "counter", Text::WatchMetricFailures);
    for (const StandHealth &s : fleet.stands)
        for (int f = 0; f < kProbeFailures; ++f)
            if (s.failures[std::size_t(f)] > 0)
                e.sample(s, QByteArray::number(s.failures[std::size_t(f)]), "cause",
                         QLatin1String(probeFailureLabel(ProbeFailure(f))));
    // The serial number is a label on a constant 1. A sample appears only once a serial has been
    // read.
    e.family("stand_info", "gauge", Text::WatchMetricInfo);
    for (const StandHealth &s : fleet.stands)
        if (s.serial)
            e.sample(s, "1", "serial", QString::number(*s.serial));
    // Round duration appears only after the first round. The rounds and stands counts are always
    // written, even when they are 0.
    e.family("stand_watch_round_duration_seconds", "gauge", Text::WatchMetricRoundDuration);
    if (fleet.rounds > 0)
        e.sample(seconds(fleet.roundSeconds));
    e.family("stand_watch_rounds_total", "counter", Text::WatchMetricRounds);
    e.sample(QByteArray::number(fleet.rounds));
    e.family("stand_watch_stands", "gauge", Text::WatchMetricStands);
    e.sample(QByteArray::number(fleet.stands.size()));
    return e.text();
}

QByteArray statusPage(const FleetHealth &fleet, const Catalogue &cat, qint64 nowMs)
{
    const bool chinese = cat.language() == Language::Chinese;
    // Stands never probed count as neither answering nor failing, so the summary can read 0 of 3
    // before the first round.
    const int answering = int(std::count_if(fleet.stands.begin(), fleet.stands.end(),
                                            [](const StandHealth &s) { return s.probes > 0 && s.up; }));
    // Often enough to follow the rounds, never so often that a phone does nothing else.
    const int refresh = std::clamp(fleet.everySeconds, 5, 300);
    // Today's times by the clock alone: a phone's column is narrow.
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs).date();
    // A time on the same date as nowMs shows the clock alone. Any other date shows the date and
    // minutes.
    auto when = [today](qint64 ms) {
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
        return t.toString(t.date() == today ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm"));
    };
    QString page;
    // The refresh interval is the round interval clamped to 5–300 seconds. A 2-second watch
    // refreshes every 5 seconds, and a 600-second one every 300.
    page += QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                           "<meta http-equiv=\"refresh\" content=\"%2\">\n<title>%3</title>\n")
                .arg(chinese ? QStringLiteral("zh") : QStringLiteral("en"))
                .arg(refresh)
                .arg(html(cat(Text::WatchPageTitle)));
    page += QStringLiteral(
        "<style>body{font-family:sans-serif;margin:1em;color:#222}table{border-collapse:collapse;width:100%}"
        "th,td{padding:.45em .4em;border-bottom:1px solid #ccc;text-align:left;vertical-align:top}"
        "small{display:block;color:#666}small.port{word-break:break-all}td.state b{white-space:nowrap}"
        ".down td.state b{color:#b00020}.up td.state b{color:#1b6e20}.unknown td.state b{color:#666}</style>\n"
        "</head>\n<body>\n");
    // The summary shows answering stands out of all stands, then when the last round ended and how
    // long it took, to one decimal. Before any round ends, it shows the no-round text.
    page += QStringLiteral("<h1>%1</h1>\n<p id=\"summary\">%2<br>%3</p>\n")
                .arg(html(cat(Text::WatchPageTitle)),
                     html(cat(Text::WatchPageSummary).arg(answering).arg(fleet.stands.size())),
                     html(fleet.rounds > 0 ? cat(Text::WatchPageLastRound)
                                                 .arg(when(fleet.roundEndedMs))
                                                 .arg(fleet.roundSeconds, 0, 'f', 1)
                                           : cat(Text::WatchPageNoRound)));
    page += QStringLiteral("<table>\n<thead><tr><th>%1</th><th>%2</th><th>%3</th></tr></thead>\n<tbody>\n")
                .arg(html(cat(Text::WatchPageStand)), html(cat(Text::WatchPageState)),
                     html(cat(Text::WatchPageLastFailure)));
    for (const StandHealth &s : fleet.stands) {
        // An unprobed stand is "unknown", otherwise "up" or "down". The same word is used as the
        // row's class and its data-state, and the stylesheet colours the state cell by that class.
        const char *state = s.probes == 0 ? "unknown" : s.up ? "up" : "down";
        const Text stateText = s.probes == 0 ? Text::WatchPageUnknown : s.up ? Text::WatchPageUp : Text::WatchPageDown;
        QString stand = html(s.label()) + QStringLiteral("<small class=\"port\">") + html(s.port) + QStringLiteral("</small>");
        if (s.serial)
            stand += QStringLiteral("<small>") + html(cat(Text::WatchPageSerial).arg(*s.serial)) + QStringLiteral("</small>");
        QString since;
        if (s.sinceMs > 0)
            since = QStringLiteral("<small>") + html(cat(Text::WatchPageSince).arg(when(s.sinceMs))) + QStringLiteral("</small>");
        // The failure cell shows the "none" text unless a failure has been recorded. Otherwise it
        // shows the cause's words with its time underneath.
        QString failure = html(cat(Text::WatchPageNone));
        if (s.lastFailure)
            failure = html(probeFailureText(cat, *s.lastFailure)) + QStringLiteral("<small>") + when(s.lastFailureMs)
                      + QStringLiteral("</small>");
        // %1 appears twice and both are filled from the one state argument. Every stand-supplied
        // text is HTML-escaped before it is inserted.
        page += QStringLiteral("<tr class=\"%1\" data-stand=\"%2\" data-state=\"%1\"><td>%3</td>"
                               "<td class=\"state\"><b>%4</b>%5</td><td>%6</td></tr>\n")
                    .arg(QLatin1String(state), html(s.label()), stand, html(cat(stateText)), since, failure);
    }
    // The footer links to the metrics endpoint and shows when the page was built, with the full
    // local date.
    page += QStringLiteral("</tbody>\n</table>\n<p><small>%1 · <a href=\"/metrics\">/metrics</a></small></p>\n"
                           "</body>\n</html>\n")
                .arg(localTime(nowMs));
    // Returned as UTF-8 to match the page's meta charset.
    return page.toUtf8();
}

} // namespace stand
