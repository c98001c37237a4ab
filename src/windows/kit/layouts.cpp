// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/kit/layouts.h"

namespace stand {

namespace {

// The picture box's border thickness. largeGeometry adds it on every side: 341 × 590 becomes a 345
// × 594 box.
constexpr int kBorder = 2; // sunken border of the picture boxes

// Chinese compact picture (Lunderel).
const ZoneTable kCompactChinese{{
    {38, 104, 51, 23}, {258, 104, 51, 21}, {188, 156, 49, 21}, {260, 156, 49, 21},
    {40, 154, 49, 21}, {112, 154, 49, 21}, {150, 418, 49, 27}, {150, 306, 49, 29},
    {40, 54, 49, 21}, {260, 54, 51, 21}, {110, 254, 49, 21}, {274, 308, 31, 27},
    {44, 308, 31, 27}, {44, 418, 31, 27}, {188, 204, 49, 21}, {260, 206, 49, 21},
    {40, 204, 49, 21}, {188, 254, 49, 21}, {260, 254, 49, 21}, {112, 204, 49, 21},
    {38, 472, 53, 21}, {110, 472, 51, 21}, {186, 472, 51, 21}, {58, 576, 55, 23},
    {38, 522, 51, 21}, {110, 522, 51, 21}, {186, 522, 51, 21}, {156, 576, 37, 23},
    {66, 362, 51, 29}, {232, 362, 51, 29}, {150, 362, 49, 29}, {236, 576, 55, 25},
    {40, 256, 49, 21}, {274, 418, 31, 27},
}};

// English compact picture (Quessa).
const ZoneTable kCompactEnglish{{
    {38, 106, 53, 23}, {260, 108, 49, 21}, {188, 156, 49, 21}, {260, 156, 49, 21},
    {40, 156, 49, 21}, {112, 156, 49, 21}, {150, 420, 49, 27}, {150, 306, 49, 29},
    {40, 56, 49, 21}, {260, 56, 49, 21}, {112, 258, 49, 21}, {274, 308, 31, 29},
    {44, 308, 31, 29}, {44, 418, 31, 27}, {188, 206, 49, 21}, {260, 208, 49, 21},
    {40, 206, 49, 21}, {188, 258, 49, 21}, {260, 258, 49, 21}, {112, 206, 49, 21},
    {38, 472, 51, 23}, {110, 472, 51, 23}, {186, 472, 51, 23}, {60, 576, 51, 21},
    {38, 522, 53, 23}, {110, 522, 53, 23}, {186, 522, 53, 23}, {154, 576, 41, 25},
    {72, 364, 45, 27}, {232, 364, 45, 27}, {150, 364, 49, 29}, {238, 576, 53, 21},
    {40, 256, 49, 21}, {276, 418, 29, 29},
}};

// A default QRect is empty, so it marks a key the large picture lacks. Both large tables are empty
// at the same 14 indexes: 4, 5, 8, 9, 14, 20–27 and 31.
const QRect none;

// Large picture, Chinese (Brenvik).
const ZoneTable kLargeBrenvik{{
    {32, 56, 51, 23}, {252, 56, 51, 21}, {182, 108, 49, 21}, {254, 108, 49, 21},
    none, none, {144, 370, 49, 27}, {144, 258, 49, 29},
    none, none, {104, 206, 49, 21}, {268, 260, 31, 27},
    {38, 260, 31, 27}, {38, 370, 31, 27}, none, {254, 158, 49, 21},
    {34, 156, 49, 21}, {182, 206, 49, 21}, {254, 206, 49, 21}, {106, 156, 49, 21},
    none, none, none, none, none, none, none, none,
    {60, 314, 51, 29}, {226, 314, 51, 29}, {144, 314, 49, 29}, none,
    {34, 208, 49, 21}, {268, 370, 31, 27},
}};

// Large picture, English (Tolmari).
const ZoneTable kLargeTolmari{{
    {40, 56, 53, 23}, {256, 58, 49, 21}, {184, 112, 49, 21}, {256, 112, 49, 21},
    none, none, {144, 370, 49, 27}, {152, 256, 49, 29},
    none, none, {104, 208, 49, 21}, {264, 258, 31, 29},
    {48, 258, 31, 29}, {46, 368, 31, 27}, none, {262, 158, 49, 21},
    {42, 156, 49, 21}, {184, 208, 49, 21}, {256, 208, 49, 21}, {112, 160, 49, 21},
    none, none, none, none, none, none, none, none,
    {72, 314, 45, 27}, {224, 314, 45, 27}, {144, 312, 49, 29}, none,
    {42, 206, 49, 21}, {264, 368, 29, 29},
}};

// For each zone, the compact rect is copied only where the large table is empty; every other entry
// stays empty. For example, t[4] becomes the Chinese compact (40, 154, 49, 21), while t[0] stays
// empty because the large picture has zone 0.
ZoneTable zonesMissingFrom(const ZoneTable &compact, const ZoneTable &large)
{
    ZoneTable t{};
    for (int i = 0; i < kZoneCount; ++i)
        if (large[i].isEmpty())
            t[i] = compact[i];
    return t;
}

// The large picture keeps blank keys where the compact one has VOL-, VOL+ and PREVIEW: in the
// columns of SIGNAL and DELETE on the row of MONITOR, and under MONITOR on the row of CAPTURE.
std::array<QRect, 3> blankKeysOf(const ZoneTable &large)
{
    // For Brenvik, zone 2's top is 108, zone 16 starts at x 34, zone 19 at x 106, and zone 15's
    // top is 158. That gives blank keys at (34, 108), (106, 108) and (182, 158), each 49 × 21.
    const int row3 = large[2].top();
    return {QRect(large[16].left(), row3, 49, 21), QRect(large[19].left(), row3, 49, 21),
            QRect(large[2].left(), large[15].top(), 49, 21)};
}

// Over the drawing of the stand at the top centre of the compact picture.
QRect gestureZoneOf(Language language)
{
    // Both geometries use this rect for gestureZone, on the compact picture, whether that picture
    // is visible or hidden.
    return language == Language::Chinese ? QRect(140, 54, 67, 77) : QRect(142, 58, 65, 75);
}

// The compact picture box with its sunken border.
QSize compactBoxOf(Language language)
{
    // Both geometries use this box size: for the visible compact box and for the hidden one in the
    // large editions.
    return language == Language::Chinese ? QSize(355, 655) : QSize(353, 653);
}

int indicatorTopOf(Language language)
{
    // These tops lie past the compact box's height (655 or 653), so the lamps are below its
    // visible area.
    return language == Language::Chinese ? 660 : 664;
}

// Chinese: on the window beyond the client area; English: inside the compact picture beyond its edge.
QPoint captionPosOf(Language language)
{
    return language == Language::Chinese ? QPoint(392, 8) : QPoint(450, 8);
}

// In the compact editions, the visible box and the compact box are the same box at the same left.
// compactOnlyZones is left empty because the visible picture already has every zone. The stand
// drawing shares the gesture zone. blankKeys stays empty, so no blank keys are drawn.
PanelGeometry compactGeometry(Language language, QSize client, int left)
{
    return PanelGeometry{
        client, PanelLayout::Compact, QSize(348, 650), left, compactBoxOf(language), compactZones(language),
        left, compactBoxOf(language), ZoneTable{},
        gestureZoneOf(language),
        kCompactKeyLamp,
        gestureZoneOf(language),
        indicatorTopOf(language),
        language == Language::Chinese, captionPosOf(language),
        {},
    };
}

PanelGeometry largeGeometry(Language language, QSize client, const ZoneTable &large, int lampLeft,
                            int hiddenLeft)
{
    const QSize picture(341, 590);
    // The hidden compact box starts at hiddenLeft (536 or 464), beyond the 338-pixel client width.
    // It carries the zones missing from the large picture. The key lamp has the same 19 × 21 size
    // as kCompactKeyLamp, but sits at lampLeft.
    return PanelGeometry{
        client, PanelLayout::Large, picture, -4, picture + QSize(2 * kBorder, 2 * kBorder), large,
        hiddenLeft, compactBoxOf(language), zonesMissingFrom(compactZones(language), large),
        gestureZoneOf(language),
        QRect(lampLeft, 16, 19, 21),
        QRect(137, 10, 67, 74), // top centre, between POWER and LAMP
        indicatorTopOf(language),
        language == Language::Chinese, captionPosOf(language),
        blankKeysOf(large),
    };
}

} // namespace

const ZoneTable &compactZones(Language language)
{
    // Returns a reference to one of the two file-level tables, so it stays valid for the whole
    // program.
    return language == Language::Chinese ? kCompactChinese : kCompactEnglish;
}

// Each static is built when control first passes its declaration, so the first call builds all
// four. The layout is tested first, then the language. For example, Large with English gives
// tolmari: client 338 × 618, key lamp at x 112, hidden compact box at x 464.
const PanelGeometry &geometryOf(const Edition &edition)
{
    static const PanelGeometry lunderel =
        compactGeometry(Language::Chinese, QSize(347, 680), -2);
    static const PanelGeometry quessa =
        compactGeometry(Language::English, QSize(346, 679), -4);
    static const PanelGeometry brenvik =
        largeGeometry(Language::Chinese, QSize(338, 621), kLargeBrenvik, 88, 536);
    static const PanelGeometry tolmari =
        largeGeometry(Language::English, QSize(338, 618), kLargeTolmari, 112, 464);
    const bool chinese = edition.language == Language::Chinese;
    if (edition.layout == PanelLayout::Large)
        return chinese ? brenvik : tolmari;
    return chinese ? lunderel : quessa;
}

bool isPadZone(int zone)
{
    // These are the five keys of the cross pad drawn by drawLampAndPad: 7 is up, 6 is down, 28 and
    // 29 are the sides, and 30 is the centre.
    return zone == 6 || zone == 7 || zone == 28 || zone == 29 || zone == 30;
}

} // namespace stand
