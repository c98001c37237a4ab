// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/kit/panelpicture.h"

#include "core/text/catalogue.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace stand {

namespace {

const QColor kBody(0x26, 0x29, 0x2e);
const QColor kBodyEdge(0x0e, 0x0f, 0x11);
const QColor kLegend(0xee, 0xef, 0xf1);

} // namespace

// The power colours win over light. Only stops 0 and 1 are set, so the same colours suit drawKey's
// linear gradient and roundKey's radial one.
void setKeyColours(QGradient &g, bool power, bool light)
{
    if (power) {
        g.setColorAt(0, QColor(0xe5, 0x4b, 0x42));
        g.setColorAt(1, QColor(0xa3, 0x1d, 0x17));
    } else if (light) {
        g.setColorAt(0, QColor(0xf4, 0xf5, 0xf7));
        g.setColorAt(1, QColor(0xc2, 0xc6, 0xcc));
    } else {
        g.setColorAt(0, QColor(0xae, 0xb2, 0xb8));
        g.setColorAt(1, QColor(0x74, 0x78, 0x7f));
    }
}

QFont legendFont(Language language, qreal pointSize)
{
    QFont f;
    // setFamilies gives fallbacks: the first of the two fonts found on the system is used. Every
    // legend font is bold.
    f.setFamilies(language == Language::Chinese
                      ? QStringList{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("SimHei")}
                      : QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    f.setPointSizeF(pointSize);
    f.setBold(true);
    return f;
}

namespace {

void drawKey(QPainter &p, const QRectF &r, bool power, bool light)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    setKeyColours(g, power, light);
    p.setPen(QPen(QColor(0x10, 0x10, 0x12), 1));
    p.setBrush(g);
    // The half-pixel inset puts the 1-pixel outline on pixel centres inside r. The highlight runs
    // 2 pixels below the top, inset 5 from each side.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    // a soft highlight on the upper edge
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawLine(QPointF(r.left() + 5, r.top() + 2), QPointF(r.right() - 5, r.top() + 2));
}

void drawLegend(QPainter &p, const QRectF &key, const QString &text, const QFont &font, bool below = false)
{
    // An empty legend draws nothing, so keys the catalogue gives no text for stay bare.
    if (text.isEmpty())
        return;
    p.setFont(font);
    p.setPen(kLegend);
    // The band is 14 high and 20 wider than the key on each side. Above a key it ends 1 pixel over
    // the key's top; below, it starts 1 pixel under its bottom. For a key at (40, 154, 49, 21),
    // the upper band is (20, 139, 89, 14).
    const QRectF band = below ? QRectF(key.left() - 20, key.bottom() + 1, key.width() + 40, 14)
                              : QRectF(key.left() - 20, key.top() - 15, key.width() + 40, 14);
    p.drawText(band, Qt::AlignCenter, text);
}

// Transport symbols of the DVD keys, drawn so that no font can change them.
void drawDvdSymbol(QPainter &p, const QRectF &r, int zone)
{
    const QPointF c = r.center();
    const qreal h = 7;
    // Each triangle is 7 tall and 5.6 wide, starting at x. A right-pointing one has its tip at x +
    // 5.6; a left-pointing one has its tip at x. Play starts at c.x − 2.5, so it spans from −2.5
    // to +3.1 around the centre.
    auto tri = [&](qreal x, bool right) {
        QPainterPath path;
        if (right) {
            path.moveTo(x, c.y() - h / 2);
            path.lineTo(x + h * 0.8, c.y());
            path.lineTo(x, c.y() + h / 2);
        } else {
            path.moveTo(x + h * 0.8, c.y() - h / 2);
            path.lineTo(x, c.y());
            path.lineTo(x + h * 0.8, c.y() + h / 2);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x24, 0x28));
    // The cases are exactly the dvdKey zones in drawKeys (20–22 and 24–26). Zone 23 falls to
    // default and gets no symbol.
    switch (zone) {
    case 20: tri(c.x() - 2.5, true); break;                                            // play
    case 21: p.drawRect(QRectF(c.x() - 7, c.y() - h / 2, 1.6, h)); tri(c.x() - 5, false); tri(c.x() + 0.5, false); break; // previous
    case 22: tri(c.x() - 6, true); tri(c.x() - 0.5, true); p.drawRect(QRectF(c.x() + 5.5, c.y() - h / 2, 1.6, h)); break; // next
    case 24: p.drawRect(QRectF(c.x() - 4, c.y() - h / 2, 2.4, h)); p.drawRect(QRectF(c.x() + 1.6, c.y() - h / 2, 2.4, h)); break; // pause
    case 25: tri(c.x() - 6, false); tri(c.x() - 0.5, false); break;                  // rewind
    case 26: tri(c.x() - 6, true); tri(c.x() - 0.5, true); break;                    // fast forward
    default: break;
    }
}

void drawPadSymbol(QPainter &p, const QRectF &r, int zone)
{
    const QPointF c = r.center();
    p.setPen(QPen(QColor(0x1d, 0x1f, 0x23), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Zone 7 (up) gets the plus, zoom in; zone 6 (down) gets the minus, zoom out.
    if (zone == 6 || zone == 7) {
        // magnifier with plus (zoom in) or minus (zoom out)
        const QPointF lens(c.x() - 2, c.y() - 2);
        p.drawEllipse(lens, 5, 5);
        p.drawLine(lens + QPointF(3.6, 3.6), lens + QPointF(8, 8));
        p.drawLine(lens + QPointF(-2.6, 0), lens + QPointF(2.6, 0));
        if (zone == 7)
            p.drawLine(lens + QPointF(0, -2.6), lens + QPointF(0, 2.6));
    } else if (zone == 28 || zone == 29) {
        // With d = −1 the chevron runs from x + 4 to x − 4 and back, pointing left for zone 28.
        // Zone 29 points right.
        const qreal d = zone == 28 ? -1 : 1;
        QPainterPath arrow;
        arrow.moveTo(c.x() - 4 * d, c.y() - 5);
        arrow.lineTo(c.x() + 4 * d, c.y());
        arrow.lineTo(c.x() - 4 * d, c.y() + 5);
        p.drawPath(arrow);
    } else if (zone == 30) {
        p.drawEllipse(c, 4.5, 4.5);
        p.drawPoint(c);
    }
}

void drawStand(QPainter &p, const QRectF &r)
{
    // save and restore keep this method's pens and brushes from reaching the drawing that follows.
    // Every size comes as a fraction of r, so the stand scales with its zone.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor metal(0xc9, 0xcd, 0xd3);
    const QColor dark(0x5d, 0x62, 0x6a);
    // base plate
    QPainterPath base;
    base.moveTo(r.left() + r.width() * 0.08, r.bottom() - 2);
    base.lineTo(r.right() - r.width() * 0.08, r.bottom() - 2);
    base.lineTo(r.right() - r.width() * 0.2, r.bottom() - r.height() * 0.16);
    base.lineTo(r.left() + r.width() * 0.2, r.bottom() - r.height() * 0.16);
    base.closeSubpath();
    p.setPen(QPen(dark, 1));
    p.setBrush(metal);
    p.drawPath(base);
    // column and camera arm
    const qreal colX = r.left() + r.width() * 0.3;
    p.setPen(QPen(metal, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath arm;
    arm.moveTo(colX, r.bottom() - r.height() * 0.16);
    arm.lineTo(colX, r.top() + r.height() * 0.25);
    arm.lineTo(r.left() + r.width() * 0.62, r.top() + r.height() * 0.14);
    p.drawPath(arm);
    // camera head with its lens pointing down
    const QRectF head(r.left() + r.width() * 0.55, r.top() + r.height() * 0.06, r.width() * 0.3, r.height() * 0.14);
    p.setPen(QPen(dark, 1));
    p.setBrush(metal);
    p.drawRoundedRect(head, 3, 3);
    p.setBrush(QColor(0x30, 0x6f, 0xb8));
    p.drawEllipse(QPointF(head.center().x(), head.bottom() + 2), 3.2, 2.4);
    // a sheet on the base under the lens
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRect(QRectF(r.left() + r.width() * 0.46, r.bottom() - r.height() * 0.13, r.width() * 0.3, 3));
    p.restore();
}

} // namespace

PanelPicture::PanelPicture(Art art, const Catalogue &catalogue, QWidget *parent)
    : QFrame(parent), art_(std::move(art)), catalogue_(catalogue)
{
    // The 2-pixel sunken panel is the same border that kBorder adds to the picture box sizes.
    // contentsRect is the area inside it.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void PanelPicture::paintEvent(QPaintEvent *event)
{
    // The frame is painted first. Translating to contentsRect puts the art's origin inside the
    // border. The clip keeps the art off the frame.
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(contentsRect().topLeft());
    p.setClipRect(QRect(QPoint(0, 0), art_.size));

    // Order matters: body, stand, pad, captions and band, then keys last, so keys and legends sit
    // on top of the pad and the bands.
    const QRectF body = drawBody(p);
    drawStand(p, art_.standDrawing);
    drawLampAndPad(p);
    if (art_.layout == PanelLayout::Compact)
        drawCompactCaptions(p, body);
    else
        drawEditionBand(p, body);
    drawKeys(p);
}

// The remote-control body on its background; returns the body.
QRectF PanelPicture::drawBody(QPainter &p) const
{
    const QRectF whole(QPointF(0, 0), art_.size);
    p.fillRect(whole, QColor(0xdd, 0xdf, 0xe2));
    // The body sits 3 pixels inside the light background, which shows as a margin around the
    // rounded body.
    const QRectF body = whole.adjusted(3, 3, -3, -3);
    QLinearGradient bodyFill(body.topLeft(), body.bottomRight());
    bodyFill.setColorAt(0, QColor(0x34, 0x38, 0x3f));
    bodyFill.setColorAt(1, kBody);
    p.setPen(QPen(kBodyEdge, 2));
    p.setBrush(bodyFill);
    p.drawRoundedRect(body, 26, 26);
    return body;
}

// The key lamp's socket, and the zoom/focus cross pad under its five keys.
void PanelPicture::drawLampAndPad(QPainter &p) const
{
    p.setPen(QPen(QColor(0x0b, 0x0c, 0x0e), 1));
    p.setBrush(QColor(0x4a, 0x44, 0x22));
    p.drawEllipse(QRectF(art_.keyLampSocket).adjusted(3, 4, -3, -4));

    // Up is zone 7 and down is zone 6. On the Chinese compact picture, up starts at 306 and down
    // ends at 445 (QRectF bottom), so the radius is 69.5 + 7 = 76.5. The centre is (174.5, 375.5):
    // x from zone 30's centre, y halfway between up's top and down's bottom.
    const ZoneTable &z = art_.zones;
    const QRectF up = z[7], down = z[6], centre = z[30];
    const qreal radius = (down.bottom() - up.top()) / 2.0 + 7;
    const QPointF padCentre(centre.center().x(), (up.top() + down.bottom()) / 2.0);
    QRadialGradient padFill(padCentre, radius);
    padFill.setColorAt(0, QColor(0x4b, 0x50, 0x58));
    padFill.setColorAt(1, QColor(0x30, 0x33, 0x39));
    p.setPen(QPen(QColor(0x14, 0x15, 0x18), 1.5));
    p.setBrush(padFill);
    p.drawEllipse(padCentre, radius, radius);
}

// The compact panel's DVD band with its two rows of transport keys, and the projector group's
// caption under the FUN keys.
void PanelPicture::drawCompactCaptions(QPainter &p, const QRectF &body) const
{
    const ZoneTable &z = art_.zones;
    const QFont caption = legendFont(art_.language, art_.language == Language::Chinese ? 8.5 : 7.5);
    // On the Chinese compact picture, the band runs from (24, 460) to 14 inside the body's right
    // edge, ending at 555, 12 below zone 24. The caption fills the part right of zone 22, from x
    // 241.
    const QRectF dvd(QPointF(z[20].left() - 14, z[20].top() - 12), QPointF(body.right() - 14, z[24].bottom() + 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xcd, 0xd1, 0xd7));
    p.drawRoundedRect(dvd, 10, 10);
    p.setPen(QColor(0x24, 0x27, 0x2c));
    p.setFont(caption);
    p.drawText(QRectF(z[22].right() + 4, dvd.top(), dvd.right() - z[22].right() - 8, dvd.height()), Qt::AlignCenter,
               catalogue_(Text::PanelDvdCaption));
    // On the Chinese compact picture, the line is at y 611 and runs from x 58 to 291. The caption
    // lies 3 pixels under it and is 16 high.
    const qreal lineY = z[23].bottom() + 12;
    p.setPen(QPen(kLegend, 1));
    p.drawLine(QPointF(z[23].left(), lineY), QPointF(z[31].right(), lineY));
    p.setFont(caption);
    p.drawText(QRectF(z[23].left(), lineY + 3, z[31].right() - z[23].left(), 16), Qt::AlignCenter,
               catalogue_(Text::PanelProjectorCaption));
}

// The large panel's white band carrying the edition's caption.
void PanelPicture::drawEditionBand(QPainter &p, const QRectF &body) const
{
    // The band is 46 high and ends 16 above the body's bottom. The title gets its top 25 pixels,
    // after a 3-pixel inset. The subtitle gets from 26 down to 3 above the band's foot.
    const QRectF band(body.left() + 14, body.bottom() - 62, body.width() - 28, 46);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(band, 8, 8);
    p.setPen(QColor(0x1d, 0x20, 0x25));
    p.setFont(legendFont(Language::English, 13));
    p.drawText(band.adjusted(0, 3, 0, -18), Qt::AlignCenter, art_.bandTitle);
    p.setFont(legendFont(Language::English, 6.5));
    p.setPen(QColor(0x55, 0x5a, 0x62));
    p.drawText(band.adjusted(0, 26, 0, -3), Qt::AlignCenter, art_.bandSubtitle);
}

// Every key with its symbol and legend.
void PanelPicture::drawKeys(QPainter &p) const
{
    const ZoneTable &z = art_.zones;
    const QFont legend = legendFont(art_.language, art_.language == Language::Chinese ? 7.5 : 6.2);
    // Blank keys are drawn grey, as neither power nor light, before the zone keys. Empty entries
    // are skipped.
    for (const QRect &blank : art_.blankKeys)
        if (!blank.isEmpty())
            drawKey(p, blank, false, false);

    for (int i = 0; i < kZoneCount; ++i) {
        if (z[i].isEmpty())
            continue;
        const QRectF key = z[i];
        // DVD styling applies only on the compact layout. In the large tables, zones 20–26 are
        // empty and are skipped anyway. Zone 0 is the only red power key.
        const bool dvdKey = art_.layout == PanelLayout::Compact && ((i >= 20 && i <= 22) || (i >= 24 && i <= 26));
        drawKey(p, key, i == 0, dvdKey);
        if (dvdKey)
            drawDvdSymbol(p, key, i);
        if (isPadZone(i))
            drawPadSymbol(p, key, i);
        const QString text = catalogue_.keyLegend(i, art_.layout);
        // Zone 6's legend goes below it, since it is the pad's bottom key. Zone 30 is held back
        // until after the loop.
        if (i == 6)
            drawLegend(p, key, text, legend, true);
        else if (i != 30)
            drawLegend(p, key, text, legend);
    }
    // the centre key's legend sits on the pad under it
    drawLegend(p, z[30], catalogue_.keyLegend(30, art_.layout), legend, true);
}

} // namespace stand
