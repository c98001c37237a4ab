// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/text/edition.h"

#include <QString>

namespace stand {

// Every text the user sees, in both languages, by name: the rows of core/text/texts.inc.
enum class Text {
#define TEXT(name, shown, chinese, english) name,
#include "core/text/texts.inc"
#undef TEXT
    Count
};

class Catalogue
{
public:
    explicit Catalogue(Language language) : language_(language) {}

    Language language() const { return language_; }
    QString text(Text id) const;
    QString operator()(Text id) const { return text(id); }

    // "串口1" .. "串口4" / "Port 1" .. "Port 4"
    QString portItem(int portNumber) const;
    // The message when a port cannot be opened.
    QString portFailure(int portNumber) const;
    // "2400b/s" .. "115200b/s" by baud index 0..9.
    QString baudListText(int baudIndex) const;
    // A visualizer function's caption: its name with the press or release choice.
    QString keyStateCaption(const QString &name, bool released) const;
    // The legend printed on the key of zone 0..33; empty where the key carries none.
    QString keyLegend(int zone, PanelLayout layout) const;

private:
    Language language_;
};

// A number as the console's texts print it: a non-negative number gets a leading blank
// where its sign would stand ("Error! Serial port" + " 2").
QString signedNumberText(int n);

} // namespace stand
