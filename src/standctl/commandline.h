// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/backuptransfer.h"
#include "core/exchanges/codeslots.h"
#include "core/exchanges/powersettings.h"
#include "core/exchanges/servicerequests.h"
#include "core/files/standsettings.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>

namespace stand {

class Catalogue;

// Exit status of standctl; with several ports, the highest of them.
enum ExitStatus : int {
    ExitOk = 0,
    ExitFile = 1,        // a backup file could not be read or written, or does not fit the stand
    ExitUsage = 2,       // the command line is wrong
    ExitPort = 3,        // the port cannot be opened, or was lost
    ExitNoAnswer = 4,    // the stand did not answer
    ExitRefused = 5,     // the stand refused, or answered wrongly
};

enum class Job { Probe, Key, CodeWrite, CodeRead, CodeDelete, PowerRead, PowerWrite, BackupRead, BackupWrite, Ports,
                 SerialRead, SerialWrite, SensitivityRead, SensitivityWrite, LibraryBrands, LibraryModels,
                 LibraryShow, Keys, Clone, CodeBytes, Watch };

// A command line taken apart and checked: everything the stands will be sent is known before a
// port opens.
struct Command
{
    Job job = Job::Probe;
    QStringList ports;
    QStringList names; // beside ports: a stand's name from a stands file, empty for a --port
    bool json = false;
    bool verbose = false;
    int timeoutSeconds = 0; // each stand's deadline; 0: from the job's own waits

    // key
    QString keyName; // as given, for the report
    std::uint8_t keyCode = 0;
    std::uint8_t keyPacing = 2;

    // code
    std::uint8_t slot = 0;
    bool allSlots = false; // code read all
    std::uint8_t baudIndex = 3; // 9600
    QByteArray code;            // code write and code bytes: the bytes

    // power write
    PowerValues power;

    // service values
    std::int32_t serialNumber = 0;
    int levelIndex = 0; // sensitivity level - 1

    // library
    QString libraryRoot;
    QString brand, model;

    // backup
    QString file; // the output of a read (may hold {n}, {port} or {name}), the input of a write
    bool withCodes = false; // the code slots and power settings too, in the file beside it
    bool force = false;     // a write of another packet count than the stand's memory
    StandSettings settings; // backup write --with-codes: what that file holds

    // watch
    int everySeconds = 60;
    QString listenAddress = QStringLiteral("127.0.0.1");
    quint16 listenPort = 9817;
    bool chinesePage = false; // the status page's language
};

struct UsageError
{
    QString text;
    int status = ExitUsage;
};

struct HelpRequest
{
    QString text;
};

using ParseResult = std::variant<Command, UsageError, HelpRequest>;

// `args` without the program name; `keyFile` is code.txt, read only for a key given by name.
ParseResult parseCommandLine(const QStringList &args, const Catalogue &catalogue, const QString &keyFile);

// Why a backup file cannot be written to a stand, in standctl's words.
QString backupFileProblem(const Catalogue &catalogue, const QString &file, BackupFileStatus status, qint64 size,
                          FileRefusal refusal = FileRefusal::None);
// The backup file of the i-th port (0-based) of a read: {n}, {port} and {name} filled in,
// {{ and }} a brace each.
QString outputFileFor(const QString &pattern, int index, const QString &port, const QString &name = {});

} // namespace stand
