// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/text/catalogue.h"

#include <array>
#include <iterator>

namespace stand {

namespace {

struct Entry
{
    Text id;
    const char *chinese; // nullptr: the English text in both languages
    const char *english;
};

constexpr const char *kSameInBoth = nullptr;

// A plain array: std::array's deduction folds over every row, past what compilers allow.
constexpr Entry kEntries[] = {
#define TEXT(name, shown, chinese, english) Entry{Text::name, chinese, english},
#include "core/text/texts.inc"
#undef TEXT
};

struct Legend
{
    const char *chinese;
    const char *english;
};

// Key legends by zone, as printed on the compact panel.
constexpr std::array<Legend, 34> kLegends{{
    {"电源", "POWER"}, {"灯光", "LAMP"}, {"预览", "MONITOR"}, {"投射", "PROJECTOR"},
    {"音量-", "VOL-"}, {"音量+", "VOL+"}, {"缩小", "WIDE"}, {"放大", "TELE"},
    {"亮度-", "BRT-"}, {"亮度+", "BRT+"}, {"旋转", "ROTATE"}, {"负片", "NEGATIVE"},
    {"冻结", "FREEZE"}, {"图/文", "TEXT"}, {"浏览", "PREVIEW"}, {"储存", "CAPTURE"},
    {"信号", "SIGNAL"}, {"回放", "PLAYBACK"}, {"下幅", "NEXT"}, {"删除", "DELETE"},
    {"", ""}, {"", ""}, {"", ""}, {"FUN1", "FUN1"},
    {"", ""}, {"", ""}, {"", ""}, {"FUN2", "FUN2"},
    {"远焦", "FAR"}, {"近焦", "NEAR"}, {"聚焦", "FOCUS"}, {"FUN3", "FUN3"},
    {"分屏", "DIVISION"}, {"黑白", "B.W."},
}};

} // namespace

// Rows are found by the id's numeric value, so kEntries must list its rows in the order of Text's
// values; a null Chinese text falls back to the English one.
QString Catalogue::text(Text id) const
{
    const Entry &e = kEntries[static_cast<std::size_t>(id)];
    return QString::fromUtf8(language_ == Language::Chinese && e.chinese ? e.chinese : e.english);
}

QString Catalogue::portItem(int portNumber) const
{
    return (language_ == Language::Chinese ? QStringLiteral("串口%1") : QStringLiteral("Port %1")).arg(portNumber);
}

// Non-negative numbers get a leading space where negative ones have their minus sign: 3 gives "
// 3", -3 gives "-3".
QString signedNumberText(int n)
{
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

QString Catalogue::portFailure(int portNumber) const
{
    // Port 2 reads as the prefix text, then " 2", then the suffix text.
    return text(Text::PortFailurePrefix) + signedNumberText(portNumber) + text(Text::PortFailureSuffix);
}

// Index 3 gives "9600b/s"; an index outside 0..9 gives an empty string rather than reading past
// the list.
QString Catalogue::baudListText(int baudIndex) const
{
    static constexpr std::array<const char *, 10> kBaudList{"2400b/s",  "4800b/s",  "7200b/s",  "9600b/s",
                                                            "14400b/s", "19200b/s", "28800b/s", "38400b/s",
                                                            "57600b/s", "115200b/s"};
    if (baudIndex < 0 || baudIndex >= int(kBaudList.size()))
        return {};
    return QString::fromLatin1(kBaudList[static_cast<std::size_t>(baudIndex)]);
}

QString Catalogue::keyStateCaption(const QString &name, bool released) const
{
    // A released key named "POWER" reads "POWER(" plus the released text plus ")".
    return name + QLatin1Char('(') + text(released ? Text::KeyReleased : Text::KeyPressed) + QLatin1Char(')');
}

QString Catalogue::keyLegend(int zone, PanelLayout layout) const
{
    // Zones run from 0 to 33, one per legend row; any other zone has no legend and gets an empty
    // string.
    if (zone < 0 || zone >= static_cast<int>(kLegends.size()))
        return {};
    // The large Chinese picture prints AV and RGB where the compact one has 预览 and 投射.
    if (layout == PanelLayout::Large && language_ == Language::Chinese) {
        // These two overrides apply only to the large layout in Chinese, ahead of the table
        // lookup; in English both layouts use the table.
        if (zone == 2)
            return QStringLiteral("AV");
        if (zone == 3)
            return QStringLiteral("RGB");
    }
    // Zones 20 to 22 and 24 to 26 hold empty strings in both languages, so those keys show no
    // legend.
    const Legend &l = kLegends[static_cast<std::size_t>(zone)];
    return QString::fromUtf8(language_ == Language::Chinese ? l.chinese : l.english);
}

} // namespace stand
