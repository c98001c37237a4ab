// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/link/openfailure.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace stand {

// Why a stand's probe failed: its port's open failure, or what the stand did once it was open.
enum class ProbeFailure {
    NoDevice,
    Missing,
    HostNotFound,
    Busy,
    NoPermission,
    Refused,
    ServerTimeout,
    Malformed,
    LineSettings,
    ServerClosed,
    OpenFailed,
    LineLost,
    NoAnswer,
    WrongAnswer,
};
inline constexpr int kProbeFailures = int(ProbeFailure::WrongAnswer) + 1;

ProbeFailure probeFailureOf(OpenFailure::Cause cause);
// As a metric's label value: "no_answer", "refused" ...
const char *probeFailureLabel(ProbeFailure failure);

// What is known of one stand. Times are Unix milliseconds, 0 for never.
struct StandHealth
{
    QString name; // from the stands file; empty for a --port
    QString port;
    int probes = 0; // probes ended
    bool up = false; // the last probe was answered
    qint64 sinceMs = 0; // up or down since then: the first probe's end, then each change
    qint64 lastAnswerMs = 0;
    qint64 lastFailureMs = 0;
    std::optional<ProbeFailure> lastFailure;
    QString lastFailureDetail; // the system's own words of an open failure, when it had any
    double probeSeconds = 0; // the last probe's
    std::optional<std::int32_t> serial;
    qint64 serialReadMs = 0;
    std::array<int, kProbeFailures> failures{}; // how often each cause ended a probe

    QString label() const { return name.isEmpty() ? port : name; }
};

struct FleetHealth
{
    QList<StandHealth> stands;
    int everySeconds = 60;
    int rounds = 0; // rounds ended
    double roundSeconds = 0; // the last round's
    qint64 roundEndedMs = 0;
};

} // namespace stand
