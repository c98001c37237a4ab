// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/text/edition.h"
#include "windows/kit/layouts.h"

#include <QFont>
#include <QGradient>
#include <QFrame>
#include <QString>

class QPainter;

namespace stand {

class Catalogue;

// The face of a key: red for power, light for the lamp keys, grey for the rest.
void setKeyColours(QGradient &gradient, bool power, bool light = false);

// The bold legend font of the key pictures: a sans-serif face, a CJK one in Chinese.
QFont legendFont(Language language, qreal pointSize);

// A picture box showing one of the panel pictures, drawn from the zone table it carries.
class PanelPicture final : public QFrame
{
    Q_OBJECT
public:
    struct Art
    {
        PanelLayout layout;
        Language language;
        QSize size;
        ZoneTable zones;                 // every key of the picture, zone or not
        std::array<QRect, 3> blankKeys;  // large picture: key places without a legend
        QRect standDrawing;              // the stand with its camera arm
        QRect keyLampSocket;             // where the key lamp sits
        QString bandTitle, bandSubtitle; // large picture: the white band at the bottom
    };

    PanelPicture(Art art, const Catalogue &catalogue, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF drawBody(QPainter &p) const;
    void drawLampAndPad(QPainter &p) const;
    void drawCompactCaptions(QPainter &p, const QRectF &body) const;
    void drawEditionBand(QPainter &p, const QRectF &body) const;
    void drawKeys(QPainter &p) const;

    Art art_;
    const Catalogue &catalogue_;
};

} // namespace stand
