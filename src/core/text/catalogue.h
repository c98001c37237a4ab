// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/text/edition.h"

#include <QString>

namespace stand {

// Every text the user sees, in both languages. Names say where a text is shown; where the
// English editions tell apart what Chinese says once, there are two names.
enum class Text {
    // main window
    Welcome,
    PortMenu,
    SetupMenu,
    ProjectorCodeEntry,
    Rs232CodeEntry,
    VisualizerCodeEntry,
    AudioSetupEntry,
    BackupEntry,
    HelpMenu,
    HelpContentsEntry,
    HelpNotOpened, // the guide's path
    AboutEntry,
    AboutCaption,
    AboutCredit,
    // link
    PortFailurePrefix,
    PortFailureSuffix,
    NotConnectedMessage,
    NotConnectedStatus,
    CommSuccessStatusReply,   // after a 5A reply
    CommSuccess,              // after the other families
    Connected,
    ReceivedDataWrong,
    IrLearningPrompt,
    // ports: what each one opens, and why one could not be opened
    NoPortOpenStatus,
    ReconnectingStatus, // device
    LineFlooded,
    PortItemDescribed, // port, device, the adapter's description
    PortItemDevice,    // port, device
    PortItemAbsent,    // port, device
    PortItemNone,      // port
    PortCauseNoDevice,
    PortCauseMissing,      // device
    PortCauseMissingCom,   // device, on Windows
    PortCauseHostNotFound, // device
    PortCauseBusy,         // device
    PortCauseNoPermission, // device, group, user
    PortCauseRefused,      // device
    PortCauseNoAnswer,     // device
    PortCauseMalformed,    // device
    PortCauseLineSettings, // device, the server's words
    PortCauseServerClosed, // device
    PortCauseServerClosedWords, // device, the server's words
    PortCauseOther,        // device, the system's words
    // audio window
    AudioCaption,
    AudioFactoryReset,
    AudioMuteOn,
    AudioMuteOff,
    AudioVolumeUp,
    AudioVolumeDown,
    AudioBassUp,
    AudioBassDown,
    AudioTrebleUp,
    AudioTrebleDown,
    AudioLoudnessUp,
    AudioLoudnessDown,
    AudioSave,
    // panel picture
    PanelDvdCaption,
    PanelProjectorCaption,
    // code slots
    ReadCodeFailed,
    WriteCodeFailedLength,
    WriteCodePrefix,
    WriteCodeSucceededSuffix,
    WriteCodeFailedSuffix,
    InputDataError,
    InputCharError,
    CodeTooLong,
    // power settings
    DelayTimeError,
    SendCountError,
    DataBelowOne,
    DelayTooLong,
    CountTooHigh,
    PowerModeSet,
    PowerModeFailed,
    // code windows
    ProjectorCaption,
    ProjectorCodeFrame,
    CustomCode,
    BrandCode,
    BrandLabel,
    ModelLabel,
    BrandTip,
    CodeInputFrame,
    HexForm,
    AsciiForm,
    BaudLabel,
    CodeLabel,
    FunctionLabel,
    WriteCode,
    DeleteCode,
    ReadCode,
    PowerOffFrame,
    PowerOffTime,
    PowerOffMinutes,
    ReadSettings,
    WriteSettings,
    PowerOnFrame,
    PowerOnUse,
    PowerOnRs232,
    PowerOnInfrared,
    IrLearning,
    PowerOnDelay,
    PowerOnCount,
    PowerOnTimes,
    DelayBox,
    CountBox,
    MinutesBox,
    DelayPreset,
    CountPreset,
    VisualizerCaption,
    VisualizerCodeFrame,
    KeyStateFrame,
    KeyPressed,
    KeyReleased,
    // key pictures of the code windows
    KeysPower,
    KeysOn,
    KeysOff,
    KeysFun1,
    KeysFun2,
    KeysFun3,
    KeysProjector,
    KeysVisualizer,
    // backup
    BackupCaption,
    BackupRead,
    BackupWrite,
    BackupSave,
    BackupOpen,
    BackupDialogTitle,
    BackupFilter,
    BackupRefused,
    BackupBadPacket,
    BackupTotalChanged,
    BackupDownloadingPrefix,
    BackupDownloadedPrefix,
    BackupTotalOutOfRange,
    BackupPacketPastTotal,
    BackupUploadingPrefix,
    BackupUploadedPrefix,
    BackupDownloadFirst,
    BackupOpenFirst,
    BackupNoFile,
    BackupFileMissing,
    BackupSavedTo,
    BackupLengthPrefix,
    BackupLengthSuffix,
    BackupNotWholePackets,
    PowerOffNotInList,
    BackupDataError,
    // service window
    ServiceCaption,
    ServiceSerialFrame,
    ServiceSerialLabel,
    ServiceWriteSerial,
    ServiceReadSerial,
    ServicePlus,
    ServiceMinus,
    ServiceSensorFrame,
    ServiceLevelLabel,
    ServiceReadLevel,
    ServiceSetLevel,
    ServiceIcCard,
    ServiceDataError,
    ServiceWritten,
    ServiceWriteFailed,
    ServiceCommFailed,
    ServiceReadSerialFailed,
    // standctl, the command-line tool (English only; it speaks to technicians' scripts)
    CtlUsage,
    CtlHelpProbe,
    CtlHelpKey,
    CtlHelpCode,
    CtlHelpPower,
    CtlHelpBackup,
    CtlErrorPrefix,
    CtlUnknownCommand,
    CtlUnknownOption,
    CtlMissingValue,
    CtlUnexpectedArgument,
    CtlMissingArgument,
    CtlMissingPort,
    CtlDuplicatePort,
    CtlBadPort,
    CtlKeyFile,
    CtlBadKey,
    CtlBadSlot,
    CtlBadBaud,
    CtlCodeMissing,
    CtlBadCode,
    CtlBadNumber,
    CtlBadDelay,
    CtlBadInputCode,
    CtlPowerOptions,
    CtlMissingFile,
    CtlFileRefused,
    CtlFileIsFolder,
    CtlFileEmpty,
    CtlFileUnreadable,
    CtlFileTooLong,
    CtlOutputMissing,
    CtlOutputPattern,
    CtlPortUnavailable,
    CtlPortLost,
    CtlNoAnswer,
    CtlRefused,
    CtlWrongReply,
    CtlConnected,
    CtlKeySent,
    CtlKeyAnswered,
    CtlCodeRead,
    CtlCodeWritten,
    CtlCodeDeleted,
    CtlPowerWritten,
    CtlPowerRead,
    CtlPowerInputOff,
    CtlPowerInputOn,
    CtlBackupRead,
    CtlBackupWritten,
    CtlBackupStopped,
    CtlSaveFailed,
    CtlCheckLength,
    CtlCheckSum,
    CtlCheckRange,
    CtlCheckPacket,
    CtlCheckTotal,
    CtlCheckSlot,
    CtlCheckEnd,
    CtlCheckAck,
    CtlCheckCut,
    CtlHeadPort,
    CtlHeadResult,
    CtlHeadDetail,
    CtlResultOk,
    CtlResultFile,
    CtlResultUsage,
    CtlResultPort,
    CtlResultNoAnswer,
    CtlResultRefused,
    CtlHelpPorts,
    CtlPortsHeader,
    CtlPortsNone,
    CtlHelpService,
    CtlBadSerial,
    CtlBadLevel,
    CtlSerialRead,
    CtlSerialWritten,
    CtlLevelRead,
    CtlLevelSet,
    CtlLevelKept,
    CtlStandsUnreadable,
    CtlStandsLine,
    CtlStandsNamedTwice,
    CtlHeadName,
    CtlHelpLibrary,
    CtlNoLibrary,
    CtlUnknownBrand,
    CtlUnknownModel,
    CtlModelName,
    CtlLibraryModelsHeader,
    CtlLibraryModel,
    CtlCodeBoth,
    CtlHexRule,
    CtlHexItem,
    CtlHexBlanks,
    CtlHexEmpty,
    CtlCodeTooLong,
    CtlAsciiEscape,
    CtlNoFolder,
    CtlSlotEmpty,
    CtlReplyCheck,
    CtlBackupNoAnswer,
    CtlBackupRefused,
    CtlProgressRead,
    CtlProgressWrite,
    CtlCloneSourceFailed,
    CtlStepSlot,
    CtlStepMemory,
    CtlStepPower,
    CtlSlotsRead,
    CtlCodesHeading,
    CtlBackupReadWithCodes,
    CtlCloneSourceRead,
    CtlAllMatch,
    CtlAllMatchNoPower,
    CtlReadBackDiffers,
    CtlDiffMemory,
    CtlDiffSlot,
    CtlDiffPower,
    CtlCodesUnreadable,
    CtlCodesLine,
    CtlCodesEmpty,
    CtlHelpClone,
    CtlHelpKeys,
    CtlKeysHeader,
    CtlCloneNeeds,
    CtlModelFunction,
    CtlModelNoCode,
    CtlModelBaud,
    CtlResultBadReply,
    CtlSizeDiffersFile,   // file, its packets, the stand's
    CtlSizeDiffersSource, // the source's packets, the stand's
    CtlTelnetHint,
    CtlFlooded,
    CtlDeadline, // seconds
    CtlTooManyStands, // stands given, the open-file limit, stands it can take
    CtlUnknownCommandNear,
    CtlSameOutput,
    CtlPortForm,
    CtlAmbiguousModel,
    // data files: why one is refused, file first
    FileMissing,
    FileIsFolder,
    FileIsFifo,
    FileIsDevice,
    FileIsSocket,
    FileIsLinkLoop,
    FileTooLarge, // file, the limit
    FileUnreadable,
    // the main window's start-up, stopped by a data file
    StartUpStopped,  // why
    KeyFileTooFew,   // file, entries found
    KeyFileBadEntry, // file, line, entry
    TypeFileEmpty,   // file
    CtlStandsControl,
    CtlOutputNotFile,
    BackupNotSaved, // why
    BackupNotOpened, // why
    Count
};

class Catalogue
{
public:
    explicit Catalogue(Language language) : language_(language) {}

    Language language() const { return language_; }
    QString text(Text id) const;
    QString operator()(Text id) const { return text(id); }

    // "串口1" .. "串口4" / "Port 1" .. "Port 4"
    QString portItem(int portNumber) const;
    // The message when a port cannot be opened.
    QString portFailure(int portNumber) const;
    // "2400b/s" .. "115200b/s" by baud index 0..9.
    QString baudListText(int baudIndex) const;
    // A visualizer function's caption: its name with the press or release choice.
    QString keyStateCaption(const QString &name, bool released) const;
    // The legend printed on the key of zone 0..33; empty where the key carries none.
    QString keyLegend(int zone, PanelLayout layout) const;

private:
    Language language_;
};

// A number as the console's texts print it: a non-negative number gets a leading blank
// where its sign would stand ("Error! Serial port" + " 2").
QString signedNumberText(int n);

} // namespace stand
