// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/powersettings.h"
#include "core/text/catalogue.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

namespace stand {

// What makes the projector code window and the visualizer code window differ. The window itself
// is one piece of code; everything that tells the two apart is here.
struct CodeWindowConfig
{
    enum class Picture { ProjectorKeys, CameraKeys };

    QString objectName;  // Form2, Form3
    Text caption;
    Text frameCaption;
    bool editionCaptions; // false: the captions are Chinese in every edition

    // Library
    QString libraryFolder; // beside the program
    QString nameFile;
    std::array<const char *, 5> pressKeys;   // model file key by zone; nullptr: typed only
    std::array<const char *, 5> releaseKeys; // with the press/release choice only

    // Behaviour
    bool pressRelease;          // a code on press and one on release: two slots per function
    int pressSlotBase;          // slot number = function zone + base
    int releaseSlotBase;
    bool zoneSetsEntry;         // choosing a zone switches the code box and the ASCII form on or off
    bool customClearsCode;      // "custom" empties the code box
    PowerWait powerWait;

    // Look
    bool fixedAndCentred;       // else sizable, with minimise and maximise boxes, placed by the system
    QSize clientChinese, clientEnglish;
    int powerOnTopChinese, powerOnTopEnglish; // the power-on frame, below the client area
    Picture picture;
    QSize pictureSize;
    std::array<QRect, 5> zones; // the function zones over the keys, in picture coordinates

    // Control geometry by object name; parent "" is the window.
    struct Place
    {
        const char *name;
        const char *parent;
        QRect rect;
    };
    std::vector<Place> places;
};

const CodeWindowConfig &projectorWindowConfig();
const CodeWindowConfig &visualizerWindowConfig();

} // namespace stand
