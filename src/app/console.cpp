// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "app/console.h"

#include "core/files/legacytext.h"
#include "core/text/edition.h"
#include "platform/serialport.h"
#include "windows/backupdesk.h"
#include "windows/codedesk.h"
#include "windows/mainwindow.h"
#include "windows/servicedesk.h"

namespace stand {

Console::Console(const Edition &edition, SettingsStore &settings, SerialPort &port, Desktop &desktop,
                 const QString &programFolder)
{
    // Data files from a Windows installation of this edition are in its code page.
    setWindowsCodePage(edition.language == Language::Chinese ? CodePage::Gbk : CodePage::Windows1252);
    link_.setLine(&port);
    QObject::connect(&port, &SerialPort::received, &port, [this](const QByteArray &bytes) { link_.onReceived(bytes); });
    window_ = std::make_unique<MainWindow>(edition, settings, port, desktop, link_, programFolder);
    // Every reply family has its handler from here on, for the whole run, with or without a
    // window open: the desks report through the main window.
    const Catalogue &catalogue = window_->catalogue();
    codes_ = std::make_unique<CodeDesk>(link_, catalogue, *window_, programFolder);
    backup_ = std::make_unique<BackupDesk>(link_, catalogue, *window_);
    service_ = std::make_unique<ServiceDesk>(link_, catalogue, *window_, settings);
    window_->setDesks(*codes_, *backup_, *service_);
}

Console::~Console()
{
    // The windows go first: the code, backup and service windows use their desks to the end.
    window_.reset();
}

} // namespace stand
