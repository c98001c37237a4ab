// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/text/eventtexts.h"

namespace stand {

std::optional<Text> statusTextOf(const LinkEvent &event)
{
    switch (event.kind) {
    case LinkEvent::Kind::Answered:
        if (event.family == frames::StatusReply)
            return Text::CommSuccessStatusReply;
        if (event.family == frames::SensitivityReply) // the service window says it itself
            return std::nullopt;
        return Text::CommSuccess;
    case LinkEvent::Kind::Connected:
        return Text::Connected;
    case LinkEvent::Kind::BadStatusReply:
        return Text::ReceivedDataWrong;
    case LinkEvent::Kind::NoAnswer:
        return event.waiting ? std::nullopt : std::optional<Text>(Text::NotConnectedStatus);
    case LinkEvent::Kind::StatusCode:
    case LinkEvent::Kind::LineLost:
    case LinkEvent::Kind::Decoded:
        break;
    }
    return std::nullopt;
}

QString backupProgressText(const Catalogue &catalogue, const BackupEvent &event)
{
    const bool done = event.kind == BackupEvent::Kind::Finished;
    const Text prefix = event.reading ? (done ? Text::BackupDownloadedPrefix : Text::BackupDownloadingPrefix)
                                      : (done ? Text::BackupUploadedPrefix : Text::BackupUploadingPrefix);
    return catalogue(prefix) + QString::number(event.done) + QLatin1Char('/') + QString::number(event.total);
}

Text backupStopText(BackupEvent::Check check)
{
    switch (check) {
    case BackupEvent::Check::NoAnswer:
        return Text::NotConnectedStatus;
    case BackupEvent::Check::Refused:
        return Text::BackupRefused;
    case BackupEvent::Check::PacketNumber:
        return Text::BackupBadPacket;
    case BackupEvent::Check::Checksum:
    case BackupEvent::Check::Acknowledgement:
    case BackupEvent::Check::Cut:
    case BackupEvent::Check::Line:
        break;
    }
    return Text::BackupDataError;
}

Text backupFileText(BackupFileStatus status)
{
    return status == BackupFileStatus::Missing || status == BackupFileStatus::Folder ? Text::BackupFileMissing
                                                                                    : Text::BackupNoFile;
}

QString writeAckMessage(const Catalogue &catalogue, const WriteAck &ack)
{
    if (!ack.wellFormed)
        return catalogue(Text::WriteCodeFailedLength);
    return catalogue(Text::WriteCodePrefix) + ack.caption
           + catalogue(ack.accepted ? Text::WriteCodeSucceededSuffix : Text::WriteCodeFailedSuffix);
}

} // namespace stand
