// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/link/linklog.h"

Q_LOGGING_CATEGORY(lcLink, "stand.link", QtInfoMsg)
