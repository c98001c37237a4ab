// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/backuptransfer.h"
#include "core/exchanges/codeslots.h"
#include "core/link/linkengine.h"
#include "core/text/catalogue.h"

#include <optional>

namespace stand {

// The status line's text for a link event, when the event has one.
std::optional<Text> statusTextOf(const LinkEvent &event);
// "Downloading3/20" and the like, for a transfer's Progress and Finished events.
QString backupProgressText(const Catalogue &catalogue, const BackupEvent &event);
// The status text of a stopped transfer.
Text backupStopText(BackupEvent::Check check);
// The status text for a backup file that could not be opened.
Text backupFileText(BackupFileStatus status);
// The message box text for a code write's acknowledgement.
QString writeAckMessage(const Catalogue &catalogue, const WriteAck &ack);

} // namespace stand
