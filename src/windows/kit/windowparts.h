// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QSize>

class QComboBox;
class QDialog;
class QString;
class QWidget;

namespace stand {

// An editable drop-down list of the numbers first, first + step, .. last. Typed text selects the
// entry it names, and no entry when it names none: frames are built from the selected entry, so
// it must match what the box shows.
QComboBox *editableNumberList(int first, int last, int step, QWidget *parent);

// Caption, font and border of a secondary window: a fixed single border without minimise and
// maximise boxes, or a sizable border with both. An invalid client size leaves the size to a layout.
void dressSecondaryWindow(QDialog *window, const QString &caption, QSize client, bool fixed);

// Every frame of the window is announced by its own caption. Qt's default names a frame inside
// another after the outer one.
void nameFramesByCaption(QWidget *window);

} // namespace stand
