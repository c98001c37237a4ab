// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/aboutdialog.h"

#include "core/text/catalogue.h"
#include "windows/kit/windowparts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace stand {

// SetFixedSize fixes the dialog at the label's size plus margins of 24 and 20 pixels.
AboutDialog::AboutDialog(const Catalogue &catalogue, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    dressSecondaryWindow(this, catalogue(Text::AboutCaption), QSize(), true);
    auto *label = new QLabel(catalogue(Text::AboutCredit), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont f;
    // Qt tries the families in order, so Arial is used only where DejaVu Sans is missing.
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    f.setPointSize(12);
    label->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(label);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace stand
