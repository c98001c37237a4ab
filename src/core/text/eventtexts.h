// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/backuptransfer.h"
#include "core/exchanges/codeslots.h"
#include "core/exchanges/powersettings.h"
#include "core/link/linkengine.h"
#include "core/link/openfailure.h"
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
// What went wrong when a port could not be opened, and what to do about it. `user` is the
// login name that a permission's remedy names.
QString openFailureText(const Catalogue &catalogue, const OpenFailure &failure, const QString &user);
// Who runs the program, as the permission remedy names them.
QString loginName();
// The port menu's caption for a port: the device it opens and the adapter's description.
QString portItemText(const Catalogue &catalogue, int portNumber, const QString &device, const QString &description,
                     bool present);
// The message box texts for a refused code text and refused power boxes.
Text codeFaultText(CodeFault fault);
Text powerFaultText(PowerFault fault);
// The message box text for a code write's acknowledgement.
QString writeAckMessage(const Catalogue &catalogue, const WriteAck &ack, const QString &caption);

} // namespace stand
