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
    case LinkEvent::Kind::Flooded:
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
    case BackupEvent::Check::LineLost:
        return Text::NotConnectedStatus;
    case BackupEvent::Check::Refused:
        return Text::BackupRefused;
    case BackupEvent::Check::PacketNumber:
        return Text::BackupBadPacket;
    case BackupEvent::Check::TotalChanged:
        return Text::BackupTotalChanged;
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

Text codeFaultText(CodeFault fault)
{
    switch (fault) {
    case CodeFault::TooLong:
        return Text::CodeTooLong;
    case CodeFault::NotSingleByte:
        return Text::InputCharError;
    case CodeFault::NotBytes:
        break;
    }
    return Text::InputDataError;
}

Text powerFaultText(PowerFault fault)
{
    switch (fault) {
    case PowerFault::DelayNotANumber:
        return Text::DelayTimeError;
    case PowerFault::CountNotANumber:
        return Text::SendCountError;
    case PowerFault::BelowOne:
        return Text::DataBelowOne;
    case PowerFault::DelayTooLong:
        return Text::DelayTooLong;
    case PowerFault::CountTooHigh:
        break;
    }
    return Text::CountTooHigh;
}

QString writeAckMessage(const Catalogue &catalogue, const WriteAck &ack, const QString &caption)
{
    if (!ack.wellFormed)
        return catalogue(Text::WriteCodeFailedLength);
    return catalogue(Text::WriteCodePrefix) + caption
           + catalogue(ack.accepted ? Text::WriteCodeSucceededSuffix : Text::WriteCodeFailedSuffix);
}

QString openFailureText(const Catalogue &catalogue, const OpenFailure &failure, const QString &user)
{
    const QString &device = failure.device;
    switch (failure.cause) {
    case OpenFailure::Cause::NoDevice:
        return catalogue(Text::PortCauseNoDevice);
    case OpenFailure::Cause::Missing:
#ifdef Q_OS_WIN
        // A COM port is missing most often for want of its USB adapter's driver.
        return catalogue(Text::PortCauseMissingCom).arg(device);
#else
        return catalogue(Text::PortCauseMissing).arg(device);
#endif
    case OpenFailure::Cause::HostNotFound:
        return catalogue(Text::PortCauseHostNotFound).arg(device);
    case OpenFailure::Cause::Busy:
        return catalogue(Text::PortCauseBusy).arg(device);
    case OpenFailure::Cause::NoPermission: {
        const QString group = failure.group.isEmpty() ? QStringLiteral("dialout") : failure.group;
        return catalogue(Text::PortCauseNoPermission).arg(device, group, user);
    }
    case OpenFailure::Cause::Refused:
        return catalogue(Text::PortCauseRefused).arg(device);
    case OpenFailure::Cause::NoAnswer:
        return catalogue(Text::PortCauseNoAnswer).arg(device);
    case OpenFailure::Cause::Malformed:
        return catalogue(Text::PortCauseMalformed).arg(device);
    case OpenFailure::Cause::LineSettings:
        return catalogue(Text::PortCauseLineSettings).arg(device, failure.reason);
    case OpenFailure::Cause::ServerClosed:
        return failure.reason.isEmpty() ? catalogue(Text::PortCauseServerClosed).arg(device)
                                        : catalogue(Text::PortCauseServerClosedWords).arg(device, failure.reason);
    case OpenFailure::Cause::Other:
        break;
    }
    return catalogue(Text::PortCauseOther).arg(device, failure.reason);
}

QString loginName()
{
    return qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

QString portItemText(const Catalogue &catalogue, int portNumber, const QString &device, const QString &description,
                     bool present)
{
    const QString port = catalogue.portItem(portNumber);
    if (device.isEmpty())
        return catalogue(Text::PortItemNone).arg(port);
    if (!present)
        return catalogue(Text::PortItemAbsent).arg(port, device);
    if (description.isEmpty())
        return catalogue(Text::PortItemDevice).arg(port, device);
    return catalogue(Text::PortItemDescribed).arg(port, device, description);
}

} // namespace stand
