// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QDialog>

namespace stand {

class Catalogue;

// Form6: the one-line credit.
class AboutDialog final : public QDialog
{
    Q_OBJECT
public:
    AboutDialog(const Catalogue &catalogue, QWidget *parent);
};

} // namespace stand
