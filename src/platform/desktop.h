// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace stand {

// Everything that would block in a modal loop or leave the program: message boxes, modal
// windows, the shell. Windows call these instead of Qt directly, so tests run without a loop.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // A modal box with one OK button; returns when the user closed it.
    virtual void message(QWidget *parent, const QString &caption, const QString &text) = 0;
    // Shows the dialog modally and returns when it is closed.
    virtual void openModal(QDialog *dialog) = 0;
    // Opens a document with the system's default handler; false when that failed.
    virtual bool openDocument(const QString &path) = 0;
    // The file dialogs; "" when cancelled. `filter` reads "Name(*.bin)|*.bin".
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &filter) = 0;
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &filter) = 0;
};

class QtDesktop final : public Desktop
{
public:
    void message(QWidget *parent, const QString &caption, const QString &text) override;
    void openModal(QDialog *dialog) override;
    bool openDocument(const QString &path) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &filter) override;
};

} // namespace stand
