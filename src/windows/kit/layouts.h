// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/text/edition.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

namespace stand {

inline constexpr int kZoneCount = 34;
using ZoneTable = std::array<QRect, kZoneCount>; // an empty rect: the picture has no zone there

// Where everything of the main window lies in one edition, in pixels at 96 dpi.
struct PanelGeometry
{
    QSize client;                 // client area: picture boxes and status line
    PanelLayout visibleLayout;
    QSize pictureSize;            // the visible panel picture
    int pictureLeft;              // left edge of the visible picture box, relative to the client area
    QSize pictureBoxSize;         // including its sunken border
    ZoneTable visibleZones;       // zones on the visible picture
    // The compact picture box: visible in the compact editions, hidden beyond the right edge in
    // the large ones, where it carries the zones the large picture lacks.
    int compactLeft;
    QSize compactBoxSize;
    ZoneTable compactOnlyZones;   // zones of the compact picture that are not on the visible one (large only)
    QRect gestureZone;            // the service gesture's zone, on the compact picture
    QRect keyLamp;                // the lamp lit while a key is held, on the visible picture
    QRect standDrawing;           // the stand with its camera arm, on the visible picture
    int indicatorTop;             // the status code lamps, on the compact picture below its visible area
    bool captionOnWindow;         // the model caption on the window (Chinese) or inside the compact picture (English)
    QPoint captionPos;
    // Key places of the large picture that carry no legend and no zone.
    std::array<QRect, 3> blankKeys;
};

const ZoneTable &compactZones(Language language);
// Where the compact picture has its key lamp, also when it is the hidden one.
inline constexpr QRect kCompactKeyLamp{76, 16, 19, 21};
const PanelGeometry &geometryOf(const Edition &edition);

// The zones of a picture in drawing order; a key is drawn under every zone.
bool isPadZone(int zone);

} // namespace stand
