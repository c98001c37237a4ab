// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QColor>
#include <QLabel>

namespace stand {

// A hot zone over a key of the panel picture. Any mouse button presses it; the release goes to
// the zone that got the press, wherever the pointer is then (Qt's implicit grab).
class KeyZone final : public QLabel
{
    Q_OBJECT
public:
    // Named baseName_index, e.g. Label1_3.
    KeyZone(int index, QWidget *parent, const QString &baseName = QStringLiteral("Label1"));
    int index() const { return index_; }
    // Start-up: the zone shows nothing of its own, the picture underneath is the key.
    void makeTransparent();

signals:
    void pressed(int zone);
    void released(int zone);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int index_;
};

// The service gesture zone: reports every mouse-down with the modifiers held.
class GestureZone final : public QLabel
{
    Q_OBJECT
public:
    explicit GestureZone(QWidget *parent);

signals:
    void mouseDown(Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// A lamp: lit = its inside filled, dark = only its border drawn.
class Lamp final : public QWidget
{
    Q_OBJECT
public:
    enum class Shape { Circle, Square };
    Lamp(Shape shape, QColor fill, QColor border, int borderWidth, QWidget *parent);

    bool isLit() const { return lit_; }
    void setLit(bool lit);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Shape shape_;
    QColor fill_;
    QColor border_;
    int borderWidth_;
    bool lit_ = false;
};

} // namespace stand
