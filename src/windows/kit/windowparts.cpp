// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/kit/windowparts.h"

#include "windows/kit/icons.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace stand {

QComboBox *editableNumberList(int first, int last, int step, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // Return never adds the typed text as a new entry.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer, typing cannot fill in a different entry.
    combo->setCompleter(nullptr);
    // The step must be positive for the loop to end. For example, 1, 10, 3 gives 1, 4, 7, 10;
    // first greater than last gives an empty list.
    for (int v = first; v <= last; v += step)
        combo->addItem(QString::number(v));
    // textEdited fires only for user typing, not for the setEditText below, so this handler does
    // not run again.
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString &typed) {
        // Only an exact match selects. In 1, 4, 7, typing "4" gives index 1 and "5" gives -1.
        const int i = combo->findText(typed, Qt::MatchExactly);
        if (i == combo->currentIndex())
            return;
        // While the index changes, the combo's signals are blocked.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(i);
        // Setting index -1 clears the edit text, so the typed text is put back.
        if (i < 0)
            combo->setEditText(typed);
    });
    return combo;
}

void dressSecondaryWindow(QDialog *window, const QString &caption, QSize client, bool fixed)
{
    window->setWindowTitle(caption);
    window->setWindowIcon(icon(IconArt::Secondary));
    QFont f;
    // The first of the listed families found on the system is used.
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSizeF(9);
    window->setFont(f);
    // CustomizeWindowHint makes only the listed buttons appear.
    const Qt::WindowFlags common = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    window->setWindowFlags(fixed ? common : common | Qt::WindowMinMaxButtonsHint);
    if (!client.isValid())
        return; // a layout sizes it
    if (fixed)
        window->setFixedSize(client);
    else
        window->resize(client);
}

void nameFramesByCaption(QWidget *window)
{
    // findChildren searches recursively, so frames nested in other frames are named too.
    for (QGroupBox *frame : window->findChildren<QGroupBox *>())
        frame->setAccessibleName(frame->title());
}

} // namespace stand
