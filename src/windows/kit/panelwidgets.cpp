// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/kit/panelwidgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace stand {

KeyZone::KeyZone(int index, QWidget *parent, const QString &baseName) : QLabel(baseName, parent), index_(index)
{
    // The label starts out showing baseName as its text, which is what the yellow design box
    // displays until makeTransparent clears it.
    setObjectName(QStringLiteral("%1_%2").arg(baseName).arg(index));
    // Design look until start-up clears it: a yellow box with its control name.
    setAutoFillBackground(true);
    // The palette is copied, changed and set back; the Window colour is the one that the
    // background fill paints.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 0));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void KeyZone::makeTransparent()
{
    // With no text and no background fill the zone paints nothing, so the picture beneath shows
    // through, yet it still takes the mouse.
    setText(QString());
    setAutoFillBackground(false);
}

void KeyZone::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from reaching the picture beneath, and it makes Qt send the
    // matching release to this zone.
    event->accept();
    emit pressed(index_);
}

void KeyZone::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit released(index_);
}

GestureZone::GestureZone(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("Label2"));
}

void GestureZone::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseDown(event->modifiers());
}

Lamp::Lamp(Shape shape, QColor fill, QColor border, int borderWidth, QWidget *parent)
    : QWidget(parent), shape_(shape), fill_(fill), border_(border), borderWidth_(borderWidth)
{
    // The lamp lets clicks fall through to whatever lies under it, such as a key zone.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Lamp::setLit(bool lit)
{
    // Status codes switch a whole group at a time, so unchanged lamps skip the repaint.
    if (lit_ == lit)
        return;
    lit_ = lit;
    update();
}

void Lamp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen's stroke is centred on the outline, so insetting by half the width keeps it inside
    // the widget. For example, width 2 on 17×17 draws from 1 to 16.
    const qreal inset = borderWidth_ / 2.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(borderWidth_ > 0 ? QPen(border_, borderWidth_) : Qt::NoPen);
    // A dark lamp gets no brush, so a lamp with border width 0 draws nothing at all when dark.
    p.setBrush(lit_ ? QBrush(fill_) : Qt::NoBrush);
    if (shape_ == Shape::Circle)
        p.drawEllipse(r);
    else
        p.drawRect(r);
}

} // namespace stand
