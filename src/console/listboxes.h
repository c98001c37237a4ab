#pragma once

class QComboBox;
class QWidget;

namespace stand {

// An editable drop-down list of the numbers first, first + step, .. last. Typed text selects the
// entry it names, and no entry when it names none: frames are built from the selected entry, so
// it must match what the box shows.
QComboBox *editableNumberList(int first, int last, int step, QWidget *parent);

} // namespace stand
