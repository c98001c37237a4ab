// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/link/linkengine.h"

#include <QString>

namespace stand {

class Catalogue;

// Where a window reports to: the main window's status line and message boxes.
class LinkFeedback
{
public:
    virtual ~LinkFeedback() = default;
    virtual void showStatus(const QString &text) = 0;
    virtual void showMessage(const QString &text) = 0;
};

// The link's events as the console shows them. Status codes other than the connection reply
// and the IR-learning prompt are the caller's (the panel's lamps); returns false for those.
bool showLinkEvent(const LinkEvent &event, const Catalogue &catalogue, LinkFeedback &feedback);

} // namespace stand
