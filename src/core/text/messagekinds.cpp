// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/text/messagekinds.h"

#include <QRegularExpression>
#include <array>
#include <iterator>

namespace stand {

namespace {

struct Kind
{
    Shown shown;
    bool part;
};

constexpr Kind Caption{Shown::Caption, false};
constexpr Kind Box{Shown::MessageBox, false};
constexpr Kind BoxPart{Shown::MessageBox, true};
constexpr Kind Status{Shown::StatusLine, false};
constexpr Kind StatusPart{Shown::StatusLine, true};
constexpr Kind BoxAndStatus{Shown::BoxAndStatus, false};
constexpr Kind CommandLine{Shown::CommandLine, false};

struct Row
{
    Text id;
    const char *name;
    Kind kind;
};

#define ROW(name, kind) Row{Text::name, #name, kind}

// Found where the windows and desks hand texts to ShowMessage, ShowStatus and the backup
// window's status line (linkfeedback, codewindow, codedesk, backupdesk, servicedesk,
// servicewindow, mainwindow) and to eventtexts.
// A plain array: std::array's deduction folds over every row, past what compilers allow.
constexpr Row kRows[] = {
    ROW(Welcome, Status),
    ROW(PortMenu, Caption),
    ROW(SetupMenu, Caption),
    ROW(ProjectorCodeEntry, Caption),
    ROW(Rs232CodeEntry, Caption),
    ROW(VisualizerCodeEntry, Caption),
    ROW(AudioSetupEntry, Caption),
    ROW(BackupEntry, Caption),
    ROW(HelpMenu, Caption),
    ROW(HelpContentsEntry, Caption),
    ROW(HelpNotOpened, Box),
    ROW(AboutEntry, Caption),
    ROW(AboutCaption, Caption),
    ROW(AboutCredit, Caption),
    ROW(PortFailurePrefix, Box),
    ROW(PortFailureSuffix, BoxPart),
    ROW(NotConnectedMessage, Box),
    ROW(NotConnectedStatus, Status),
    ROW(CommSuccessStatusReply, Status),
    ROW(CommSuccess, Status),
    ROW(Connected, Status),
    ROW(ReceivedDataWrong, Status),
    ROW(IrLearningPrompt, Box),
    ROW(NoPortOpenStatus, Status),
    ROW(ReconnectingStatus, Status),
    ROW(LineFlooded, Box),
    ROW(PortItemDescribed, Caption),
    ROW(PortItemDevice, Caption),
    ROW(PortItemAbsent, Caption),
    ROW(PortItemNone, Caption),
    ROW(PortCauseNoDevice, Box),
    ROW(PortCauseMissing, Box),
    ROW(PortCauseMissingCom, Box),
    ROW(PortCauseHostNotFound, Box),
    ROW(PortCauseBusy, Box),
    ROW(PortCauseNoPermission, Box),
    ROW(PortCauseRefused, Box),
    ROW(PortCauseNoAnswer, Box),
    ROW(PortCauseMalformed, Box),
    ROW(PortCauseLineSettings, Box),
    ROW(PortCauseServerClosed, Box),
    ROW(PortCauseServerClosedWords, Box),
    ROW(PortCauseOther, Box),
    ROW(AudioCaption, Caption),
    ROW(AudioFactoryReset, Caption),
    ROW(AudioMuteOn, Caption),
    ROW(AudioMuteOff, Caption),
    ROW(AudioVolumeUp, Caption),
    ROW(AudioVolumeDown, Caption),
    ROW(AudioBassUp, Caption),
    ROW(AudioBassDown, Caption),
    ROW(AudioTrebleUp, Caption),
    ROW(AudioTrebleDown, Caption),
    ROW(AudioLoudnessUp, Caption),
    ROW(AudioLoudnessDown, Caption),
    ROW(AudioSave, Caption),
    ROW(PanelDvdCaption, Caption),
    ROW(PanelProjectorCaption, Caption),
    ROW(ReadCodeFailed, Box),
    ROW(WriteCodeFailedLength, Box),
    ROW(WriteCodePrefix, BoxPart),
    ROW(WriteCodeSucceededSuffix, Box),
    ROW(WriteCodeFailedSuffix, Box),
    ROW(InputDataError, Box),
    ROW(InputCharError, Box),
    ROW(CodeTooLong, Box),
    ROW(DelayTimeError, Box),
    ROW(SendCountError, Box),
    ROW(DataBelowOne, Box),
    ROW(DelayTooLong, Box),
    ROW(CountTooHigh, Box),
    ROW(PowerModeSet, Box),
    ROW(PowerModeFailed, Box),
    ROW(ProjectorCaption, Caption),
    ROW(ProjectorCodeFrame, Caption),
    ROW(CustomCode, Caption),
    ROW(BrandCode, Caption),
    ROW(BrandLabel, Caption),
    ROW(ModelLabel, Caption),
    ROW(BrandTip, Caption),
    ROW(CodeInputFrame, Caption),
    ROW(HexForm, Caption),
    ROW(AsciiForm, Caption),
    ROW(BaudLabel, Caption),
    ROW(CodeLabel, Caption),
    ROW(FunctionLabel, Caption),
    ROW(WriteCode, Caption),
    ROW(DeleteCode, Caption),
    ROW(ReadCode, Caption),
    ROW(PowerOffFrame, Caption),
    ROW(PowerOffTime, Caption),
    ROW(PowerOffMinutes, Caption),
    ROW(ReadSettings, Caption),
    ROW(WriteSettings, Caption),
    ROW(PowerOnFrame, Caption),
    ROW(PowerOnUse, Caption),
    ROW(PowerOnRs232, Caption),
    ROW(PowerOnInfrared, Caption),
    ROW(IrLearning, Caption),
    ROW(PowerOnDelay, Caption),
    ROW(PowerOnCount, Caption),
    ROW(PowerOnTimes, Caption),
    ROW(DelayBox, Caption),
    ROW(CountBox, Caption),
    ROW(MinutesBox, Caption),
    ROW(DelayPreset, Caption),
    ROW(CountPreset, Caption),
    ROW(VisualizerCaption, Caption),
    ROW(VisualizerCodeFrame, Caption),
    ROW(KeyStateFrame, Caption),
    ROW(KeyPressed, Caption),
    ROW(KeyReleased, Caption),
    ROW(KeysPower, Caption),
    ROW(KeysOn, Caption),
    ROW(KeysOff, Caption),
    ROW(KeysFun1, Caption),
    ROW(KeysFun2, Caption),
    ROW(KeysFun3, Caption),
    ROW(KeysProjector, Caption),
    ROW(KeysVisualizer, Caption),
    ROW(BackupCaption, Caption),
    ROW(BackupRead, Caption),
    ROW(BackupWrite, Caption),
    ROW(BackupSave, Caption),
    ROW(BackupOpen, Caption),
    ROW(BackupDialogTitle, Caption),
    ROW(BackupFilter, Caption),
    ROW(BackupRefused, Status),
    ROW(BackupBadPacket, Status),
    ROW(BackupTotalChanged, Status),
    ROW(BackupDownloadingPrefix, Status),
    ROW(BackupDownloadedPrefix, Status),
    ROW(BackupTotalOutOfRange, Box),
    ROW(BackupPacketPastTotal, Box),
    ROW(BackupUploadingPrefix, Status),
    ROW(BackupUploadedPrefix, Status),
    ROW(BackupDownloadFirst, Box),
    ROW(BackupOpenFirst, Box),
    ROW(BackupNoFile, Status),
    ROW(BackupFileMissing, Status),
    ROW(BackupSavedTo, Status),
    ROW(BackupLengthPrefix, Status),
    ROW(BackupLengthSuffix, StatusPart),
    ROW(BackupNotWholePackets, Box),
    ROW(PowerOffNotInList, Box),
    ROW(BackupDataError, BoxAndStatus),
    ROW(ServiceCaption, Caption),
    ROW(ServiceSerialFrame, Caption),
    ROW(ServiceSerialLabel, Caption),
    ROW(ServiceWriteSerial, Caption),
    ROW(ServiceReadSerial, Caption),
    ROW(ServicePlus, Caption),
    ROW(ServiceMinus, Caption),
    ROW(ServiceSensorFrame, Caption),
    ROW(ServiceLevelLabel, Caption),
    ROW(ServiceReadLevel, Caption),
    ROW(ServiceSetLevel, Caption),
    ROW(ServiceIcCard, Caption),
    ROW(ServiceDataError, Box),
    ROW(ServiceWritten, Box),
    ROW(ServiceWriteFailed, Box),
    ROW(ServiceCommFailed, Status),
    ROW(ServiceReadSerialFailed, Box),
    ROW(CtlUsage, CommandLine),
    ROW(CtlHelpProbe, CommandLine),
    ROW(CtlHelpKey, CommandLine),
    ROW(CtlHelpCode, CommandLine),
    ROW(CtlHelpPower, CommandLine),
    ROW(CtlHelpBackup, CommandLine),
    ROW(CtlErrorPrefix, CommandLine),
    ROW(CtlUnknownCommand, CommandLine),
    ROW(CtlUnknownOption, CommandLine),
    ROW(CtlMissingValue, CommandLine),
    ROW(CtlUnexpectedArgument, CommandLine),
    ROW(CtlMissingArgument, CommandLine),
    ROW(CtlMissingPort, CommandLine),
    ROW(CtlDuplicatePort, CommandLine),
    ROW(CtlBadPort, CommandLine),
    ROW(CtlKeyFile, CommandLine),
    ROW(CtlBadKey, CommandLine),
    ROW(CtlBadSlot, CommandLine),
    ROW(CtlBadBaud, CommandLine),
    ROW(CtlCodeMissing, CommandLine),
    ROW(CtlBadCode, CommandLine),
    ROW(CtlBadNumber, CommandLine),
    ROW(CtlBadDelay, CommandLine),
    ROW(CtlBadInputCode, CommandLine),
    ROW(CtlPowerOptions, CommandLine),
    ROW(CtlMissingFile, CommandLine),
    ROW(CtlFileRefused, CommandLine),
    ROW(CtlFileIsFolder, CommandLine),
    ROW(CtlFileEmpty, CommandLine),
    ROW(CtlFileUnreadable, CommandLine),
    ROW(CtlFileTooLong, CommandLine),
    ROW(CtlOutputMissing, CommandLine),
    ROW(CtlOutputPattern, CommandLine),
    ROW(CtlPortUnavailable, CommandLine),
    ROW(CtlPortLost, CommandLine),
    ROW(CtlNoAnswer, CommandLine),
    ROW(CtlRefused, CommandLine),
    ROW(CtlWrongReply, CommandLine),
    ROW(CtlConnected, CommandLine),
    ROW(CtlKeySent, CommandLine),
    ROW(CtlKeyAnswered, CommandLine),
    ROW(CtlCodeRead, CommandLine),
    ROW(CtlCodeWritten, CommandLine),
    ROW(CtlCodeDeleted, CommandLine),
    ROW(CtlPowerWritten, CommandLine),
    ROW(CtlPowerRead, CommandLine),
    ROW(CtlPowerInputOff, CommandLine),
    ROW(CtlPowerInputOn, CommandLine),
    ROW(CtlBackupRead, CommandLine),
    ROW(CtlBackupWritten, CommandLine),
    ROW(CtlBackupStopped, CommandLine),
    ROW(CtlSaveFailed, CommandLine),
    ROW(CtlCheckLength, CommandLine),
    ROW(CtlCheckSum, CommandLine),
    ROW(CtlCheckRange, CommandLine),
    ROW(CtlCheckPacket, CommandLine),
    ROW(CtlCheckTotal, CommandLine),
    ROW(CtlCheckSlot, CommandLine),
    ROW(CtlCheckEnd, CommandLine),
    ROW(CtlCheckAck, CommandLine),
    ROW(CtlCheckCut, CommandLine),
    ROW(CtlHeadPort, CommandLine),
    ROW(CtlHeadResult, CommandLine),
    ROW(CtlHeadDetail, CommandLine),
    ROW(CtlResultOk, CommandLine),
    ROW(CtlResultFile, CommandLine),
    ROW(CtlResultUsage, CommandLine),
    ROW(CtlResultPort, CommandLine),
    ROW(CtlResultNoAnswer, CommandLine),
    ROW(CtlResultRefused, CommandLine),
    ROW(CtlHelpPorts, CommandLine),
    ROW(CtlPortsHeader, CommandLine),
    ROW(CtlPortsNone, CommandLine),
    ROW(CtlHelpService, CommandLine),
    ROW(CtlBadSerial, CommandLine),
    ROW(CtlBadLevel, CommandLine),
    ROW(CtlSerialRead, CommandLine),
    ROW(CtlSerialWritten, CommandLine),
    ROW(CtlLevelRead, CommandLine),
    ROW(CtlLevelSet, CommandLine),
    ROW(CtlLevelKept, CommandLine),
    ROW(CtlStandsUnreadable, CommandLine),
    ROW(CtlStandsLine, CommandLine),
    ROW(CtlStandsNamedTwice, CommandLine),
    ROW(CtlHeadName, CommandLine),
    ROW(CtlHelpLibrary, CommandLine),
    ROW(CtlNoLibrary, CommandLine),
    ROW(CtlUnknownBrand, CommandLine),
    ROW(CtlUnknownModel, CommandLine),
    ROW(CtlModelName, CommandLine),
    ROW(CtlLibraryModelsHeader, CommandLine),
    ROW(CtlLibraryModel, CommandLine),
    ROW(CtlCodeBoth, CommandLine),
    ROW(CtlHexRule, CommandLine),
    ROW(CtlHexItem, CommandLine),
    ROW(CtlHexBlanks, CommandLine),
    ROW(CtlHexEmpty, CommandLine),
    ROW(CtlCodeTooLong, CommandLine),
    ROW(CtlAsciiEscape, CommandLine),
    ROW(CtlNoFolder, CommandLine),
    ROW(CtlSlotEmpty, CommandLine),
    ROW(CtlReplyCheck, CommandLine),
    ROW(CtlBackupNoAnswer, CommandLine),
    ROW(CtlBackupRefused, CommandLine),
    ROW(CtlProgressRead, CommandLine),
    ROW(CtlProgressWrite, CommandLine),
    ROW(CtlCloneSourceFailed, CommandLine),
    ROW(CtlStepSlot, CommandLine),
    ROW(CtlStepMemory, CommandLine),
    ROW(CtlStepPower, CommandLine),
    ROW(CtlSlotsRead, CommandLine),
    ROW(CtlCodesHeading, CommandLine),
    ROW(CtlBackupReadWithCodes, CommandLine),
    ROW(CtlCloneSourceRead, CommandLine),
    ROW(CtlAllMatch, CommandLine),
    ROW(CtlAllMatchNoPower, CommandLine),
    ROW(CtlReadBackDiffers, CommandLine),
    ROW(CtlDiffMemory, CommandLine),
    ROW(CtlDiffSlot, CommandLine),
    ROW(CtlDiffPower, CommandLine),
    ROW(CtlCodesUnreadable, CommandLine),
    ROW(CtlCodesLine, CommandLine),
    ROW(CtlCodesEmpty, CommandLine),
    ROW(CtlHelpClone, CommandLine),
    ROW(CtlHelpKeys, CommandLine),
    ROW(CtlKeysHeader, CommandLine),
    ROW(CtlCloneNeeds, CommandLine),
    ROW(CtlModelFunction, CommandLine),
    ROW(CtlModelNoCode, CommandLine),
    ROW(CtlModelBaud, CommandLine),
    ROW(CtlResultBadReply, CommandLine),
    ROW(CtlSizeDiffersFile, CommandLine),
    ROW(CtlSizeDiffersSource, CommandLine),
    ROW(CtlTelnetHint, CommandLine),
    ROW(CtlFlooded, CommandLine),
    ROW(CtlDeadline, CommandLine),
    ROW(CtlTooManyStands, CommandLine),
    ROW(CtlUnknownCommandNear, CommandLine),
    ROW(CtlSameOutput, CommandLine),
    ROW(CtlPortForm, CommandLine),
    ROW(CtlAmbiguousModel, CommandLine),
    ROW(FileMissing, BoxPart),
    ROW(FileIsFolder, BoxPart),
    ROW(FileIsFifo, BoxPart),
    ROW(FileIsDevice, BoxPart),
    ROW(FileIsSocket, BoxPart),
    ROW(FileIsLinkLoop, BoxPart),
    ROW(FileTooLarge, BoxPart),
    ROW(FileUnreadable, BoxPart),
    ROW(StartUpStopped, BoxAndStatus),
    ROW(KeyFileTooFew, BoxPart),
    ROW(KeyFileBadEntry, BoxPart),
    ROW(TypeFileEmpty, BoxPart),
    ROW(CtlStandsControl, CommandLine),
    ROW(CtlOutputNotFile, CommandLine),
    ROW(BackupNotSaved, Box),
    ROW(BackupNotOpened, Box),
};

#undef ROW

constexpr bool rowsInOrder()
{
    if (std::size(kRows) != static_cast<std::size_t>(Text::Count))
        return false;
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (static_cast<std::size_t>(kRows[i].id) != i)
            return false;
    return true;
}
static_assert(rowsInOrder(), "every Text needs its row here, in the order of Text");

const Row &row(Text id)
{
    return kRows[static_cast<std::size_t>(id)];
}

} // namespace

Shown shownAs(Text id)
{
    return row(id).kind.shown;
}

bool inMessageBox(Text id)
{
    return shownAs(id) == Shown::MessageBox || shownAs(id) == Shown::BoxAndStatus;
}

bool onStatusLine(Text id)
{
    return shownAs(id) == Shown::StatusLine || shownAs(id) == Shown::BoxAndStatus;
}

bool isShownAsMessage(Text id)
{
    return inMessageBox(id) || onStatusLine(id);
}

bool isMessagePart(Text id)
{
    return row(id).kind.part;
}

const char *textName(Text id)
{
    return row(id).name;
}

std::optional<Text> textNamed(QStringView name)
{
    for (const Row &r : kRows)
        if (name == QLatin1String(r.name))
            return r.id;
    return std::nullopt;
}

QString messageForm(const Catalogue &catalogue, Text id)
{
    if (!isShownAsMessage(id) || isMessagePart(id))
        return {};
    const QString varies = QStringLiteral("…");
    // The joined messages as the console puts them together (Catalogue::portFailure,
    // writeAckMessage, backupProgressText, BackupDesk::open).
    switch (id) {
    case Text::PortFailurePrefix:
        return catalogue(id) + QLatin1Char(' ') + varies + catalogue(Text::PortFailureSuffix);
    case Text::WriteCodeSucceededSuffix:
    case Text::WriteCodeFailedSuffix:
        return catalogue(Text::WriteCodePrefix) + varies + catalogue(id);
    case Text::BackupDownloadingPrefix:
    case Text::BackupDownloadedPrefix:
    case Text::BackupUploadingPrefix:
    case Text::BackupUploadedPrefix:
        return catalogue(id) + varies + QLatin1Char('/') + varies;
    case Text::BackupLengthPrefix:
        return catalogue(id) + varies + catalogue(Text::BackupLengthSuffix);
    default:
        break;
    }
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    return catalogue(id).replace(placeholder, varies);
}

} // namespace stand
