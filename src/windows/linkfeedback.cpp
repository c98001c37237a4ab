// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/linkfeedback.h"

#include "core/text/eventtexts.h"

namespace stand {

bool showLinkEvent(const LinkEvent &event, const Catalogue &catalogue, LinkFeedback &feedback)
{
    if (event.kind == LinkEvent::Kind::StatusCode) {
        // Other status codes are left to the caller, which lights its lamps for them.
        if (event.code != frames::kIrLearningCode)
            return false;
        feedback.showMessage(catalogue(Text::IrLearningPrompt));
    } else if (event.kind == LinkEvent::Kind::NoAnswer && event.waiting) {
        feedback.showMessage(catalogue(Text::NotConnectedMessage));
    } else if (const auto text = statusTextOf(event)) {
        feedback.showStatus(catalogue(*text));
    }
    return true;
}

} // namespace stand
