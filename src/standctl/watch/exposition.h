// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "standctl/watch/health.h"

#include <QByteArray>

namespace stand {

class Catalogue;

// The fleet in Prometheus' text exposition format (version 0.0.4).
QByteArray metricsText(const FleetHealth &fleet, const Catalogue &catalogue);
inline constexpr const char *kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

// The status page: plain HTML that refreshes itself, one row per stand, in the catalogue's
// language. `nowMs`: Unix milliseconds, for nothing but the page's own date line.
QByteArray statusPage(const FleetHealth &fleet, const Catalogue &catalogue, qint64 nowMs);

// The catalogue's words for a failure's cause.
QString probeFailureText(const Catalogue &catalogue, ProbeFailure failure);

} // namespace stand
