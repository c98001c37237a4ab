// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/backupdesk.h"

#include "core/files/plainfile.h"
#include "core/text/eventtexts.h"
#include "windows/linkfeedback.h"

#include <QDir>
#include <cmath>

namespace stand {

// transfer_ is built from the link and lives as long as the desk, across any number of windows.
BackupDesk::BackupDesk(LinkEngine &link, const Catalogue &catalogue, LinkFeedback &feedback)
    : catalogue_(catalogue), feedback_(feedback), transfer_(link)
{
}

// A second attach replaces the view and hooks the transfer's events again.
void BackupDesk::attach(BackupView *view)
{
    view_ = view;
    transfer_.attach([this](const BackupEvent &e) { show(e); });
}

void BackupDesk::detach(BackupView *view)
{
    // A view that is not the attached one is ignored, so a stale window's unload cannot unhook a
    // newer window.
    if (view != view_)
        return;
    view_ = nullptr;
    transfer_.detach();
}

void BackupDesk::status(const QString &text)
{
    // status and buttons do nothing without a view, so events that arrive with the window closed
    // change nothing on screen.
    if (view_)
        view_->setStatusText(text);
}

void BackupDesk::buttons(bool enabled)
{
    if (view_)
        view_->setButtonsEnabled(enabled);
}

void BackupDesk::show(const BackupEvent &e)
{
    switch (e.kind) {
    case BackupEvent::Kind::Progress:
        status(backupProgressText(catalogue_, e));
        // The bar is scaled to the view's maximum. With a maximum of 100 and 37 of 200 done, 18.5
        // rounds to 18 under nearbyint's default to-nearest-even mode. A total of 0 is skipped to
        // avoid dividing by it.
        if (view_ && e.total > 0)
            view_->setProgress(int(std::nearbyint(double(view_->progressMaximum()) * e.done / e.total)));
        // The buttons are disabled while packets remain. Finished or Stopped enables them again,
        // but a final progress event with done equal to total does not.
        if (e.done != e.total)
            buttons(false);
        return;
    case BackupEvent::Kind::Finished:
        buttons(true);
        status(backupProgressText(catalogue_, e));
        return;
    case BackupEvent::Kind::Stopped:
        // The next request could not be written: as when the first one cannot be.
        if (e.stop.check == BackupEvent::Check::Line)
            feedback_.showMessage(catalogue_(Text::BackupDataError));
        // A changed total reports the two totals and the packet at which the change was seen.
        // Every other stop check uses its own text.
        if (e.stop.check == BackupEvent::Check::TotalChanged)
            status(catalogue_(Text::BackupTotalChanged).arg(e.stop.total).arg(e.stop.gotTotal).arg(e.stop.packet));
        else
            status(catalogue_(backupStopText(e.stop.check)));
        buttons(true);
        return;
    case BackupEvent::Kind::Warning:
        // Warnings only show a message; the status and buttons are left as they are.
        feedback_.showMessage(catalogue_(e.warning == BackupEvent::Warning::PacketPastTotal
                                             ? Text::BackupPacketPastTotal
                                             : Text::BackupTotalOutOfRange));
        return;
    // Sized events change nothing in the window.
    case BackupEvent::Kind::Sized:
        return;
    }
}

void BackupDesk::startDownload()
{
    // Only a refused line is reported. Other start results pass without a message.
    if (transfer_.startDownload() == BackupTransfer::Start::LineRefused)
        feedback_.showMessage(catalogue_(Text::BackupDataError));
}

void BackupDesk::startUpload()
{
    switch (transfer_.startUpload()) {
    case BackupTransfer::Start::NothingOpened:
        feedback_.showMessage(catalogue_(Text::BackupOpenFirst));
        break;
    case BackupTransfer::Start::LineRefused:
        feedback_.showMessage(catalogue_(Text::BackupDataError));
        break;
    case BackupTransfer::Start::Started:
        break;
    }
}

bool BackupDesk::mayDownloadBeSaved()
{
    if (transfer_.hasDownload())
        return true;
    feedback_.showMessage(catalogue_(Text::BackupDownloadFirst));
    return false;
}

bool BackupDesk::save(const QString &fileName)
{
    // Without a download this fails silently, because mayDownloadBeSaved shows that message before
    // the dialog.
    if (!transfer_.hasDownload())
        return false;
    FileRefusal refusal = FileRefusal::None;
    if (transfer_.save(fileName, &refusal)) {
        status(catalogue_(Text::BackupSavedTo).arg(QDir::toNativeSeparators(fileName)));
        return true;
    }
    // A failed save with no refusal gets no message box, only the status text below.
    if (refusal != FileRefusal::None)
        feedback_.showMessage(catalogue_(Text::BackupNotSaved)
                                  .arg(fileRefusalText(catalogue_, QDir::toNativeSeparators(fileName), refusal, kBackupFileLimit)));
    status(catalogue_(Text::BackupNoFile));
    return false;
}

bool BackupDesk::open(const QString &fileName)
{
    const BackupTransfer::Opened opened = transfer_.open(fileName);
    // Two statuses get a message box. Every failing status sets its own status text and returns
    // false.
    if (opened.status != BackupFileStatus::Ok) {
        if (opened.status == BackupFileStatus::NotWholePackets)
            feedback_.showMessage(catalogue_(Text::BackupNotWholePackets).arg(opened.bytes));
        if (opened.status == BackupFileStatus::NotAFile)
            feedback_.showMessage(catalogue_(Text::BackupNotOpened)
                                      .arg(fileRefusalText(catalogue_, QDir::toNativeSeparators(fileName), opened.refusal,
                                                           kBackupFileLimit)));
        status(catalogue_(backupFileText(opened.status)));
        return false;
    }
    // On success the status shows the opened file's packet count between the two catalogue texts.
    status(catalogue_(Text::BackupLengthPrefix) + QString::number(opened.packets)
           + catalogue_(Text::BackupLengthSuffix));
    return true;
}

} // namespace stand
