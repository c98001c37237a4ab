// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/keypicture.h"

#include "core/text/catalogue.h"
#include "windows/kit/panelpicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace stand {

namespace {

// A round key with its legend, filling the zone's square.
void roundKey(QPainter &p, const QRectF &zone, const QString &legend, bool power)
{
    // The circle's diameter is the zone's shorter side less 4, leaving a 2-pixel margin. A 43×45
    // projector zone gives d = 39, centred in the zone.
    const qreal d = std::min(zone.width(), zone.height()) - 4;
    const QRectF r(zone.center().x() - d / 2, zone.center().y() - d / 2, d, d);
    // The gradient's focus is moved up and left to make a highlight. For d = 39 it moves by 5.85
    // and 7.8, and the radius is 27.3.
    QRadialGradient g(r.center() - QPointF(d * 0.15, d * 0.2), d * 0.7);
    // Light is passed as !power, so a key is either red (power) or light. The third, grey set of
    // setKeyColours is never used here.
    setKeyColours(g, power, !power);
    p.setPen(QPen(QColor(0x0c, 0x0d, 0x0f), 1.2));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setPen(power ? QColor(Qt::white) : QColor(0x1b, 0x1d, 0x21));
    // Legends longer than three characters drop to 6.5 points so they fit the smaller circle. The
    // English font is used whatever the edition's language.
    p.setFont(legendFont(Language::English, legend.size() > 3 ? 6.5 : 7.5));
    p.drawText(r, Qt::AlignCenter, legend);
}

// The lens centre sits 3 pixels up and to the left, so the handle, which reaches 8 pixels past c,
// keeps the figure centred. The horizontal bar is always drawn; plus adds the vertical one.
void magnifier(QPainter &p, QPointF c, bool plus)
{
    const QPointF lens(c.x() - 3, c.y() - 3);
    p.drawEllipse(lens, 7, 7);
    p.drawLine(lens + QPointF(5, 5), lens + QPointF(11, 11));
    p.drawLine(lens + QPointF(-3.5, 0), lens + QPointF(3.5, 0));
    if (plus)
        p.drawLine(lens + QPointF(0, -3.5), lens + QPointF(0, 3.5));
}

// The sun's disc is 6 pixels left of centre, with eight rays every 45°, each running from radius 7
// to radius 10. The plus or minus sign sits 11 pixels to the right of centre.
void sun(QPainter &p, QPointF c, bool plus)
{
    const QPointF s(c.x() - 6, c.y());
    p.drawEllipse(s, 4.5, 4.5);
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        p.drawLine(s + QPointF(7 * std::cos(a), 7 * std::sin(a)), s + QPointF(10 * std::cos(a), 10 * std::sin(a)));
    }
    const QPointF m(c.x() + 11, c.y());
    p.drawLine(m + QPointF(-4, 0), m + QPointF(4, 0));
    if (plus)
        p.drawLine(m + QPointF(0, -4), m + QPointF(0, 4));
}

void bulb(QPainter &p, QPointF c)
{
    QPainterPath glass;
    glass.addEllipse(QPointF(c.x(), c.y() - 3), 7, 7);
    p.drawPath(glass);
    p.drawLine(QPointF(c.x() - 3.5, c.y() + 5), QPointF(c.x() - 3.5, c.y() + 9));
    p.drawLine(QPointF(c.x() + 3.5, c.y() + 5), QPointF(c.x() + 3.5, c.y() + 9));
    p.drawLine(QPointF(c.x() - 3.5, c.y() + 9), QPointF(c.x() + 3.5, c.y() + 9));
    p.drawLine(QPointF(c.x() - 2.5, c.y() + 11.5), QPointF(c.x() + 2.5, c.y() + 11.5));
}

} // namespace

// Both references must outlive the widget. The object name is the same as the Picture1 entry in
// the config's places. The fixed size matches that entry's rect in both configs.
KeyPicture::KeyPicture(const CodeWindowConfig &config, const Catalogue &captions, QWidget *parent)
    : QWidget(parent), config_(config), captions_(captions)
{
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(config.pictureSize);
}

void KeyPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The picture enum alone chooses the drawing; the zones come from config_ in both cases.
    if (config_.picture == CodeWindowConfig::Picture::ProjectorKeys)
        drawProjectorKeys(p);
    else
        drawCameraKeys(p);
}

void KeyPicture::drawProjectorKeys(QPainter &p)
{
    const QRectF all(rect());
    QLinearGradient body(all.topLeft(), all.bottomLeft());
    body.setColorAt(0, QColor(0x34, 0x38, 0x3f));
    body.setColorAt(1, QColor(0x1c, 0x1e, 0x22));
    p.setPen(QPen(QColor(0x0c, 0x0d, 0x0f), 1));
    p.setBrush(body);
    p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    const auto &z = config_.zones;
    const Text legends[5] = {Text::KeysOn, Text::KeysOff, Text::KeysFun1, Text::KeysFun2, Text::KeysFun3};
    for (int i = 0; i < 5; ++i)
        roundKey(p, QRectF(z[static_cast<std::size_t>(i)]), captions_(legends[i]), i < 2);

    p.setPen(QColor(0xee, 0xef, 0xf1));
    p.setFont(legendFont(Language::English, 6.5));
    // POWER between ON and OFF, PROJECTOR along the bottom.
    const QRectF between(z[0].left() - 8, z[0].bottom() + 1, z[0].width() + 16, z[1].top() - z[0].bottom() - 1);
    p.drawText(between, Qt::AlignCenter, captions_(Text::KeysPower));
    p.setFont(legendFont(Language::English, 8));
    // Zone 4's bottom is 204, so the caption fills y 210 to 239 of the 243-pixel picture.
    p.drawText(QRectF(0, z[4].bottom() + 6, width(), height() - z[4].bottom() - 10), Qt::AlignCenter,
               captions_(Text::KeysProjector));
}

void KeyPicture::drawCameraKeys(QPainter &p)
{
    p.fillRect(rect(), Qt::black);
    const QColor line(0xd8, 0xdc, 0xe2);
    const auto &z = config_.zones;
    // Key places: the two rows, with an empty place at the end of the top row.
    const QRectF places[6] = {QRectF(z[0]), QRectF(z[2]), QRectF(z[4]).translated(0, z[2].top() - z[4].top()),
                              QRectF(z[1]), QRectF(z[3]), QRectF(z[4])};
    p.setPen(QPen(line, 1.4));
    p.setBrush(Qt::NoBrush);
    for (const QRectF &r : places)
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);

    p.setPen(QPen(line, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The symbols follow pressKeys order: zone 0 tele (zoom in), zone 2 brt+, zone 1 wide (zoom
    // out), zone 3 brt−, and zone 4 the lamp.
    magnifier(p, places[0].center(), true);
    sun(p, places[1].center(), true);
    magnifier(p, places[3].center(), false);
    sun(p, places[4].center(), false);
    bulb(p, places[5].center());

    QFont f;
    f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("SimHei")});
    f.setPointSizeF(9);
    p.setFont(f);
    p.setPen(line);
    // Zone 0's QRectF bottom is 9 + 37 = 46 and places[3] starts at 73. So the caption spans y 48
    // to 71, between the two rows.
    p.drawText(QRectF(0, places[0].bottom() + 2, width(), places[3].top() - places[0].bottom() - 4), Qt::AlignCenter,
               captions_(Text::KeysVisualizer));
}

} // namespace stand
