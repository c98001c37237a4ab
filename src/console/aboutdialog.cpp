#include "console/aboutdialog.h"

#include "editions/catalogue.h"

#include <QLabel>
#include <QVBoxLayout>

namespace stand {

AboutDialog::AboutDialog(const Catalogue &catalogue, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(catalogue(Text::AboutCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    auto *label = new QLabel(catalogue(Text::AboutCredit), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    f.setPointSize(12);
    label->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(label);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace stand
