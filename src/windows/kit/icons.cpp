// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/kit/icons.h"

#include "core/text/edition.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

namespace stand {

namespace {

struct Palette
{
    QColor base;   // the rounded tile behind the camera
    QColor accent; // lens ring and light
};

Palette paletteOf(IconArt art)
{
    switch (art) {
    case IconArt::LargePanel: return {QColor(0x2b, 0x4a, 0x7a), QColor(0x6c, 0xc4, 0xff)};
    case IconArt::Quessa: return {QColor(0x1f, 0x6b, 0x5c), QColor(0x8c, 0xf0, 0xc8)};
    case IconArt::Lunderel: return {QColor(0x8a, 0x23, 0x1c), QColor(0xff, 0xc0, 0x6a)};
    case IconArt::Secondary: return {QColor(0x4a, 0x4f, 0x57), QColor(0xd8, 0xdc, 0xe2)};
    }
    return {};
}

// A document camera on its base: arm, head with lens, a sheet under it; in a 100-unit square.
void drawCamera(QPainter &p, const Palette &c, bool detailed)
{
    const QColor metal(0xe9, 0xec, 0xf0), shade(0x9a, 0xa1, 0xab);
    p.setPen(Qt::NoPen);
    p.setBrush(c.base);
    p.drawRoundedRect(QRectF(4, 4, 92, 92), 18, 18);

    // the sheet on the base
    if (detailed) {
        p.setBrush(QColor(255, 255, 255, 200));
        QPolygonF sheet({QPointF(22, 78), QPointF(58, 78), QPointF(62, 70), QPointF(28, 70)});
        p.drawPolygon(sheet);
    }
    // base plate
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(16, 78, 68, 9), 4, 4);
    // arm
    QPen arm(shade, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(arm);
    p.drawLine(QPointF(70, 80), QPointF(64, 30));
    p.setPen(QPen(metal, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, 80), QPointF(64, 30));
    // head
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    QPainterPath head;
    head.addRoundedRect(QRectF(30, 18, 42, 17), 6, 6);
    p.drawPath(head);
    // lens
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(42, 36), 8, 8);
    p.setBrush(QColor(0x1a, 0x1d, 0x22));
    p.drawEllipse(QPointF(42, 36), 4.5, 4.5);
    // light cone onto the sheet
    if (detailed) {
        QColor light = c.accent;
        light.setAlpha(70);
        p.setBrush(light);
        p.drawPolygon(QPolygonF({QPointF(36, 42), QPointF(48, 42), QPointF(60, 70), QPointF(26, 70)}));
    }
}

} // namespace

IconArt mainIconOf(const Edition &edition)
{
    if (edition.layout == PanelLayout::Large)
        return IconArt::LargePanel;
    return edition.language == Language::English ? IconArt::Quessa : IconArt::Lunderel;
}

QImage iconImage(IconArt art, int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 100.0, size / 100.0);
    // Small sizes keep only the shapes that still read.
    drawCamera(p, paletteOf(art), size >= 32 && art != IconArt::Secondary);
    return img;
}

namespace {
constexpr int iconSizes[] = {16, 24, 32, 48, 64, 128, 256};

template<typename T>
void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// A BITMAPINFOHEADER-led 32-bit image: rows bottom up, then the 1-bit AND mask (set where the
// icon is transparent), as readers older than the alpha channel expect.
QByteArray bitmapEntry(const QImage &premultiplied)
{
    const QImage img = premultiplied.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const int maskStride = (w + 31) / 32 * 4;
    QByteArray out;
    put<quint32>(out, 40);
    put<qint32>(out, w);
    put<qint32>(out, 2 * h); // colour rows and mask rows
    put<quint16>(out, 1);
    put<quint16>(out, 32);
    put<quint32>(out, 0); // BI_RGB
    put<quint32>(out, quint32((4 * w + maskStride) * h));
    for (int i = 0; i < 4; ++i)
        put<quint32>(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            put<quint32>(out, line[x]); // little-endian 0xAARRGGBB is B, G, R, A
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out += row;
    }
    return out;
}

QByteArray pngEntry(const QImage &img)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return out;
}
} // namespace

QIcon icon(IconArt art)
{
    QIcon i;
    for (int size : iconSizes)
        i.addPixmap(QPixmap::fromImage(iconImage(art, size)));
    return i;
}

QByteArray iconFile(IconArt art)
{
    QList<QByteArray> entries;
    for (int size : iconSizes) {
        const QImage img = iconImage(art, size);
        entries << (size < 256 ? bitmapEntry(img) : pngEntry(img));
    }
    const quint16 count = quint16(entries.size());
    QByteArray out;
    put<quint16>(out, 0);
    put<quint16>(out, 1); // an icon, not a cursor
    put<quint16>(out, count);
    quint32 offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        const int size = iconSizes[i];
        out.append(char(size < 256 ? size : 0)); // 0 stands for 256
        out.append(char(size < 256 ? size : 0));
        out.append(char(0)); // no palette
        out.append(char(0));
        put<quint16>(out, 1);
        put<quint16>(out, 32);
        put<quint32>(out, quint32(entries[i].size()));
        put<quint32>(out, offset);
        offset += quint32(entries[i].size());
    }
    for (const QByteArray &e : entries)
        out += e;
    return out;
}

} // namespace stand
