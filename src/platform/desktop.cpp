// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace stand {

void QtDesktop::message(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDesktop::openModal(QDialog *dialog)
{
    dialog->exec();
}

bool QtDesktop::openDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace stand

namespace stand {

namespace {
// "Name(*.bin)|*.bin" names its pattern in the first part already, as Qt wants it.
QString qtFilter(const QString &filter)
{
    return filter.section(QLatin1Char('|'), 0, 0);
}
}

QString QtDesktop::saveFileName(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, QString(), qtFilter(filter));
}

QString QtDesktop::openFileName(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), qtFilter(filter));
}

} // namespace stand
