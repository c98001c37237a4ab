// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/text/edition.h"

namespace stand {

const Edition &brenvik()
{
    static const Edition e{QStringLiteral("Brenvik"), QStringLiteral("Brenvik"), Language::Chinese,
                           PanelLayout::Large, false, true, QStringLiteral("1.02.0068")};
    return e;
}

const Edition &tolmari()
{
    static const Edition e{QStringLiteral("Tolmari"), QStringLiteral("Ombrisk"), Language::English,
                           PanelLayout::Large, false, false, QStringLiteral("1.02.0062")};
    return e;
}

const Edition &quessa()
{
    static const Edition e{QStringLiteral("Quessa"), QStringLiteral("Ombrisk"), Language::English,
                           PanelLayout::Compact, true, false, QStringLiteral("1.02.0069")};
    return e;
}

const Edition &lunderel()
{
    static const Edition e{QStringLiteral("Lunderel"), QStringLiteral("Sarnolet"), Language::Chinese,
                           PanelLayout::Compact, true, true, QStringLiteral("1.02.0067")};
    return e;
}

} // namespace stand
