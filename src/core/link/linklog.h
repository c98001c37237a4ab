// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QLoggingCategory>

// Every frame written and every reply extracted, in hex. Off by default;
// QT_LOGGING_RULES="stand.link.debug=true" turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
