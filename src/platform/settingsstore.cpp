// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "platform/settingsstore.h"

#include <QSettings>

namespace stand {

namespace {
// Section and key are joined with a slash, which QSettings reads as a group: ("port", "device") is
// stored as "port/device".
QString path(const QString &section, const QString &key) { return section + QLatin1Char('/') + key; }
}

SettingsStore::SettingsStore(QString applicationTitle) : title_(std::move(applicationTitle)) {}

QString SettingsStore::read(const QString &section, const QString &key, const QString &fallback) const
{
    // Each call opens its own QSettings on the title, so nothing is cached here between reads and
    // writes.
    QSettings s(QSettings::defaultFormat(), QSettings::UserScope, title_, title_);
    // An absent key yields the fallback, and any stored value comes back as a string.
    return s.value(path(section, key), fallback).toString();
}

void SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    QSettings s(QSettings::defaultFormat(), QSettings::UserScope, title_, title_);
    s.setValue(path(section, key), value);
    // Flushed before write() returns rather than left for the object's destruction.
    s.sync();
}

QString SettingsStore::fileName() const
{
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope, title_, title_).fileName();
}

} // namespace stand
