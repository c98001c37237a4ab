// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QString>

namespace stand {

enum class Language { Chinese, English };
enum class PanelLayout { Compact, Large };

// What one program file is. Fixed when the file is built: each edition's main passes its own.
struct Edition
{
    QString appTitle;    // settings store name and caption of every message box
    QString caption;     // main-window caption
    Language language;
    PanelLayout layout;
    bool setupAndHelpMenus;
    bool sizable;        // Chinese editions: sizable without maximise box; English: fixed single
    QString version;
};

const Edition &brenvik();
const Edition &tolmari();
const Edition &quessa();
const Edition &lunderel();

} // namespace stand
