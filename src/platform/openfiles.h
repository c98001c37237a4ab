// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace stand {

// Raises the process's soft limit on open files to its hard limit, and returns the limit then in
// force; nullopt where the system has no such limit (Windows).
std::optional<qint64> raiseOpenFileLimit();

// Files an open port holds: a device server's socket; a serial device and its lock file.
int filesPerPort(const QString &device);

} // namespace stand
