// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QIcon>
#include <QImage>

namespace stand {

struct Edition;

// The window icons, drawn at every size they are asked for. The main window's is a document
// camera: one for the two large-panel editions, one each for the compact ones. The secondary
// windows share a small one.
enum class IconArt { LargePanel, Quessa, Lunderel, Secondary };

IconArt mainIconOf(const Edition &edition);
QImage iconImage(IconArt art, int size);
QIcon icon(IconArt art);
// The same sizes as a Windows .ico file, for a program's resources: the small ones as 32-bit
// bitmaps with their mask, which every icon reader takes, the 256-pixel one as PNG.
QByteArray iconFile(IconArt art);

} // namespace stand
