// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standctl/watch/health.h"

namespace stand {

// Each open failure cause maps to the probe failure of the same meaning, except NoAnswer, which
// becomes ServerTimeout; LineLost, NoAnswer and WrongAnswer are never returned here.
ProbeFailure probeFailureOf(OpenFailure::Cause cause)
{
    switch (cause) {
    case OpenFailure::Cause::NoDevice:
        return ProbeFailure::NoDevice;
    case OpenFailure::Cause::Missing:
        return ProbeFailure::Missing;
    case OpenFailure::Cause::HostNotFound:
        return ProbeFailure::HostNotFound;
    case OpenFailure::Cause::Busy:
        return ProbeFailure::Busy;
    case OpenFailure::Cause::NoPermission:
        return ProbeFailure::NoPermission;
    case OpenFailure::Cause::Refused:
        return ProbeFailure::Refused;
    case OpenFailure::Cause::NoAnswer:
        return ProbeFailure::ServerTimeout;
    case OpenFailure::Cause::Malformed:
        return ProbeFailure::Malformed;
    case OpenFailure::Cause::LineSettings:
        return ProbeFailure::LineSettings;
    case OpenFailure::Cause::ServerClosed:
        return ProbeFailure::ServerClosed;
    // Other breaks out of the switch, and so does any value outside the listed causes; both end at
    // OpenFailed below.
    case OpenFailure::Cause::Other:
        break;
    }
    return ProbeFailure::OpenFailed;
}

// The labels are fixed snake_case strings, so renaming one here changes the label value the
// metrics carry for that cause.
const char *probeFailureLabel(ProbeFailure failure)
{
    switch (failure) {
    case ProbeFailure::NoDevice:
        return "no_device";
    case ProbeFailure::Missing:
        return "missing";
    case ProbeFailure::HostNotFound:
        return "host_not_found";
    case ProbeFailure::Busy:
        return "busy";
    case ProbeFailure::NoPermission:
        return "no_permission";
    case ProbeFailure::Refused:
        return "refused";
    case ProbeFailure::ServerTimeout:
        return "server_timeout";
    case ProbeFailure::Malformed:
        return "malformed";
    case ProbeFailure::LineSettings:
        return "line_settings";
    case ProbeFailure::ServerClosed:
        return "server_closed";
    case ProbeFailure::OpenFailed:
        return "open_failed";
    case ProbeFailure::LineLost:
        return "line_lost";
    case ProbeFailure::NoAnswer:
        return "no_answer";
    case ProbeFailure::WrongAnswer:
        return "wrong_answer";
    }
    // Reached only for a value outside the enumerators, such as a cast integer; it reuses the
    // open_failed label.
    return "open_failed";
}

} // namespace stand
