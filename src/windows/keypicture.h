// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "windows/codewindowconfig.h"

#include <QWidget>

namespace stand {

class Catalogue;

// The key picture of a code window: the stand's projector keys or its camera keys, drawn so
// that they stay crisp at any scale. The function zones lie over the keys.
class KeyPicture final : public QWidget
{
    Q_OBJECT
public:
    KeyPicture(const CodeWindowConfig &config, const Catalogue &captions, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawProjectorKeys(QPainter &p);
    void drawCameraKeys(QPainter &p);

    const CodeWindowConfig &config_;
    const Catalogue &captions_;
};

} // namespace stand
