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
    // Compact picture box Picture1: visible in the compact editions, hidden beyond the right
    // edge in the large ones, where it carries the zones the large picture lacks.
    int picture1Left;
    QSize picture1BoxSize;
    ZoneTable picture1Zones;      // zones of Picture1 that are not on the visible picture (large only)
    QRect gestureZone;            // Label2, on Picture1
    QRect keyLamp;                // Shape4, on the visible picture
    QRect standDrawing;           // the stand with its camera arm, on the visible picture
    int indicatorTop;             // Shape1..Shape3, on Picture1 below its visible area
    bool captionOnWindow;         // Label3 on the window (Chinese) or inside Picture1 (English)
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
