// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/backuptransfer.h"

#include <QString>

namespace stand {

class Catalogue;
class LinkFeedback;

// What the backup window shows of a transfer.
class BackupView
{
public:
    virtual ~BackupView() = default;
    virtual void setStatusText(const QString &text) = 0;
    virtual int progressMaximum() const = 0;
    virtual void setProgress(int value) = 0;
    virtual void setButtonsEnabled(bool enabled) = 0;
};

// The backup side of the console: the transfer, for the life of the console, and the window's
// buttons in the window's words. Status texts go to the view, message boxes to the feedback.
class BackupDesk
{
public:
    BackupDesk(LinkEngine &link, const Catalogue &catalogue, LinkFeedback &feedback);

    BackupTransfer &transfer() { return transfer_; }

    // The window's load and unload.
    void attach(BackupView *view);
    void detach(BackupView *view);

    // The read and write buttons.
    void startDownload();
    void startUpload();
    // The save button asks this before its dialog: false (and the message shown) without a
    // complete download.
    bool mayDownloadBeSaved();
    // The save and open buttons, after their dialogs. An empty name is a cancelled dialog.
    // False when nothing was saved, or the image holds no opened file afterwards.
    bool save(const QString &fileName);
    bool open(const QString &fileName);

private:
    void show(const BackupEvent &event);
    void status(const QString &text);
    void buttons(bool enabled);

    const Catalogue &catalogue_;
    LinkFeedback &feedback_;
    BackupTransfer transfer_;
    BackupView *view_ = nullptr;
};

} // namespace stand
