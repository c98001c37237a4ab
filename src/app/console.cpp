// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "app/console.h"

#include "core/files/legacytext.h"
#include "core/text/edition.h"
#include "platform/linkdriver.h"
#include "windows/mainwindow.h"

namespace stand {

Console::Console(const Edition &edition, SettingsStore &settings, SerialPort &port, Desktop &desktop,
                 const QString &programFolder)
{
    // Data files from a Windows installation of this edition are in its code page.
    setWindowsCodePage(edition.language == Language::Chinese ? CodePage::Gbk : CodePage::Windows1252);
    LinkDriver::connect(port, link_);
    window_ = std::make_unique<MainWindow>(edition, settings, port, desktop, link_, programFolder);
}

Console::~Console() = default;

} // namespace stand
