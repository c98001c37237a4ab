// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/servicerequests.h"

#include <QPointer>

class QWidget;

namespace stand {

class Catalogue;
class LinkFeedback;
class ServiceWindow;
class SettingsStore;

// The service side of the console: the service exchanges, the replies they get, and the
// service window those replies fill. Replies that come with no window open are dropped.
class ServiceDesk
{
public:
    ServiceDesk(LinkEngine &link, const Catalogue &catalogue, LinkFeedback &feedback, SettingsStore &settings);

    // A new service window (Form7), loaded and ready to be shown.
    ServiceWindow *newServiceWindow(QWidget *parent);
    ServiceRequests &requests() { return requests_; }

private:
    void onSerialReply(Reply r);
    void onSensitivityReply(Reply r);
    bool windowOpen() const;

    const Catalogue &catalogue_;
    LinkFeedback &feedback_;
    SettingsStore &settings_;
    ServiceRequests requests_;
    QPointer<ServiceWindow> window_;
};

} // namespace stand
