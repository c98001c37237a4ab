// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QString>

namespace stand {

// The per-user settings store: values addressed by application title, section and key.
// On Linux: $XDG_CONFIG_HOME/<title>/<title>.conf; on Windows the registry. It is QSettings'
// default format, which tests on Windows switch to files, as the registry has no throw-away folder.
class SettingsStore
{
public:
    explicit SettingsStore(QString applicationTitle);

    QString read(const QString &section, const QString &key, const QString &fallback) const;
    void write(const QString &section, const QString &key, const QString &value);
    QString fileName() const;

private:
    QString title_;
};

} // namespace stand
