// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/link/linkengine.h"

#include <QString>
#include <memory>

namespace stand {

struct Edition;
class Desktop;
class MainWindow;
class SerialPort;
class SettingsStore;

// The console put together: the link on the port and the main window that drives and shows it.
// One per run.
class Console
{
public:
    Console(const Edition &edition, SettingsStore &settings, SerialPort &port, Desktop &desktop,
            const QString &programFolder);
    ~Console();

    MainWindow &window() { return *window_; }

private:
    LinkEngine link_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace stand
