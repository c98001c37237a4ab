#include "console/listboxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace stand {

QComboBox *editableNumberList(int first, int last, int step, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    for (int v = first; v <= last; v += step)
        combo->addItem(QString::number(v));
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString &typed) {
        const int i = combo->findText(typed, Qt::MatchExactly);
        if (i == combo->currentIndex())
            return;
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(i);
        if (i < 0)
            combo->setEditText(typed);
    });
    return combo;
}

} // namespace stand
