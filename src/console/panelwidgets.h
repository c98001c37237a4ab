#pragma once

#include "editions/edition.h"
#include "console/layouts.h"

#include <QColor>
#include <QFrame>
#include <QLabel>

namespace stand {

class Catalogue;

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
    Art art_;
    const Catalogue &catalogue_;
};

} // namespace stand
