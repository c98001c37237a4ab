// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/servicedesk.h"

#include "core/text/catalogue.h"
#include "windows/linkfeedback.h"
#include "windows/servicewindow.h"

namespace stand {

// Each handler is registered for its frame type and captures this, so the desk must still exist
// whenever the link delivers either kind of reply.
ServiceDesk::ServiceDesk(LinkEngine &link, const Catalogue &catalogue, LinkFeedback &feedback,
                         SettingsStore &settings)
    : catalogue_(catalogue), feedback_(feedback), settings_(settings), requests_(link)
{
    link.setHandler(frames::SerialReply, [this](Reply r) { onSerialReply(r); });
    link.setHandler(frames::SensitivityReply, [this](Reply r) { onSensitivityReply(r); });
}

ServiceWindow *ServiceDesk::newServiceWindow(QWidget *parent)
{
    window_ = new ServiceWindow(catalogue_, requests_, settings_, feedback_, parent);
    return window_;
}

bool ServiceDesk::windowOpen() const
{
    return window_ && window_->isOpen();
}

void ServiceDesk::onSerialReply(Reply r)
{
    // The reply is decoded through requests_ before the window is checked, so the decode happens
    // even for a reply that is then dropped.
    const SerialReply reply = requests_.serialReplyOf(r);
    if (!windowOpen())
        return;
    switch (reply.kind) {
    case SerialReply::Kind::WriteAnswer:
        // A write answer that did not end well only sets the status line; it neither confirms the
        // number nor shows a message.
        if (!reply.wellEnded) {
            feedback_.showStatus(catalogue_(Text::ServiceCommFailed));
            break;
        }
        // Only an accepted write advances the proposed number; accepted or refused, a message box
        // reports the result.
        if (reply.accepted)
            window_->serialWriteConfirmed();
        feedback_.showMessage(catalogue_(reply.accepted ? Text::ServiceWritten : Text::ServiceWriteFailed));
        break;
    case SerialReply::Kind::Number:
        window_->showSerialReply(reply);
        break;
    case SerialReply::Kind::BadSum:
        feedback_.showMessage(catalogue_(Text::ServiceReadSerialFailed));
        break;
    case SerialReply::Kind::Ignored:
        break;
    }
}

void ServiceDesk::onSensitivityReply(Reply r)
{
    const auto level = requests_.sensitivityReplyOf(r);
    // An empty level means the reply could not be used, and it is ignored like a reply with no
    // window.
    if (level && windowOpen())
        window_->showLevel(*level);
}

} // namespace stand
