// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "windows/backupdesk.h"

#include <QDialog>

// Forward declarations are enough because the widgets are held only through pointers.
class QLabel;
class QProgressBar;
class QPushButton;

namespace stand {

class Catalogue;
class Desktop;

// Form5: copies the stand's settings to a backup file and back.
class BackupWindow final : public QDialog, public BackupView
{
    Q_OBJECT
public:
    BackupWindow(const Catalogue &catalogue, BackupDesk &desk, Desktop &desktop, QWidget *parent);
    // The destructor detaches from the desk, so the desk must still be alive when the window is
    // destroyed.
    ~BackupWindow() override;

    void setStatusText(const QString &text) override;
    int progressMaximum() const override;
    void setProgress(int value) override;
    void setButtonsEnabled(bool enabled) override;

    // This is not part of BackupView; it reads back whatever the status panel shows.
    QString statusText() const;
    void done(int result) override;

private:
    void saveFile();
    void openFile();

    // These are references held for the window's whole life; the caller keeps each one alive for
    // at least that long.
    const Catalogue &catalogue_;
    BackupDesk &desk_;
    Desktop &desktop_;
    // These child widgets are owned by the dialog through Qt's parent tree.
    QProgressBar *progress_ = nullptr;
    QPushButton *read_ = nullptr, *write_ = nullptr, *save_ = nullptr, *open_ = nullptr;
    QLabel *status_ = nullptr;
};

} // namespace stand
