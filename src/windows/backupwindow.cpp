// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/backupwindow.h"

#include "core/text/catalogue.h"
#include "platform/desktop.h"
#include "windows/kit/windowparts.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace stand {

// Widgets get fixed geometry inside the size set by dressSecondaryWindow. The desk is attached
// only at the end, after every widget the view methods dereference (progress_, status_ and the
// four buttons) exists and the welcome text is shown.
BackupWindow::BackupWindow(const Catalogue &catalogue, BackupDesk &desk, Desktop &desktop, QWidget *parent)
    : QDialog(parent), catalogue_(catalogue), desk_(desk), desktop_(desktop)
{
    setObjectName(QStringLiteral("Form5"));
    dressSecondaryWindow(this, catalogue_(Text::BackupCaption), QSize(330, 170), true);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    // progressMaximum() reports this maximum, so a transfer reported through the view runs from 0
    // to 100.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setGeometry(16, 14, 298, 20);

    auto button = [this](const char *name, Text caption, QRect r) {
        auto *b = new QPushButton(catalogue_(caption), this);
        b->setObjectName(QLatin1String(name));
        // This keeps a focused button from becoming the dialog's default, which Enter would
        // otherwise click.
        b->setAutoDefault(false);
        b->setGeometry(r);
        return b;
    };
    read_ = button("Command1", Text::BackupRead, QRect(30, 48, 120, 32));
    write_ = button("Command3", Text::BackupWrite, QRect(180, 48, 120, 32));
    save_ = button("Command2", Text::BackupSave, QRect(30, 92, 120, 32));
    open_ = button("Command4", Text::BackupOpen, QRect(180, 92, 120, 32));

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    status_ = new QLabel(bar);
    status_->setObjectName(QStringLiteral("Panel1"));
    status_->setContentsMargins(6, 0, 6, 0); // the text keeps clear of the window's edge
    bar->addWidget(status_, 1);
    // Placement uses the dialog's size, so it must follow dressSecondaryWindow: the bar takes the
    // bottom 24 pixels across the full width.
    bar->setGeometry(0, height() - 24, width(), 24);

    connect(read_, &QPushButton::clicked, this, [this] { desk_.startDownload(); });
    connect(write_, &QPushButton::clicked, this, [this] { desk_.startUpload(); });
    connect(save_, &QPushButton::clicked, this, &BackupWindow::saveFile);
    connect(open_, &QPushButton::clicked, this, &BackupWindow::openFile);

    // Load
    status_->setText(catalogue_(Text::Welcome));
    // From here on, the desk can drive this window through BackupView.
    desk_.attach(this);
}

BackupWindow::~BackupWindow()
{
    // Detaching here as well as in done() means the desk never keeps a pointer to a destroyed
    // window, even if it was deleted without being closed.
    desk_.detach(this);
}

void BackupWindow::done(int result)
{
    // Detaching before the base closes the dialog means a closed but still existing window gets no
    // more status or progress calls.
    desk_.detach(this);
    QDialog::done(result);
}

void BackupWindow::setStatusText(const QString &text)
{
    status_->setText(text);
}

QString BackupWindow::statusText() const
{
    return status_->text();
}

int BackupWindow::progressMaximum() const
{
    return progress_->maximum();
}

void BackupWindow::setProgress(int value)
{
    progress_->setValue(value);
}

// All four buttons change together, so no action can start while another runs.
void BackupWindow::setButtonsEnabled(bool enabled)
{
    for (QPushButton *b : {read_, save_, write_, open_})
        b->setEnabled(enabled);
}

void BackupWindow::saveFile()
{
    // When the desk has nothing that may be saved, no file dialog appears.
    if (!desk_.mayDownloadBeSaved())
        return;
    // For example, "settings" becomes "settings.bin", while "settings.old" keeps its own
    // extension.
    QString name = desktop_.saveFileName(this, catalogue_(Text::BackupDialogTitle), catalogue_(Text::BackupFilter));
    // A name typed without an extension gets the backup's own, as the platform's dialog gives it
    // on Windows.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".bin");
    // An empty name is passed to save unchanged.
    desk_.save(name);
}

void BackupWindow::openFile()
{
    // The bar showed the last transfer; an opened file starts afresh.
    if (desk_.open(desktop_.openFileName(this, catalogue_(Text::BackupDialogTitle), catalogue_(Text::BackupFilter))))
        progress_->setValue(0);
}

} // namespace stand
