// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standctl/commandline.h"

#include "core/files/codelibrary.h"
#include "core/files/keytables.h"
#include "core/files/numbertext.h"
#include "core/files/plainfile.h"
#include "core/files/standsettings.h"
#include "core/text/eventtexts.h"
#include "core/version.h"
#include "platform/routedserialport.h"

#include <QDir>
#include <QHash>
#include <QHostAddress>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <iterator>

namespace stand {

namespace {

constexpr int kMaxTimeoutSeconds = 24 * 3600;

// Options that take a value, and the jobs each belongs to (empty: every job).
struct OptionRule
{
    const char *name;
    bool takesValue;
    QSet<Job> jobs;
};

const QList<OptionRule> &optionRules()
{
    static const QList<OptionRule> rules{
        {"--port", true, {}},
        {"--stands", true, {}},
        {"--json", false, {}},
        {"--verbose", false, {}},
        {"--help", false, {}},
        {"--version", false, {}},
        {"--hex", true, {Job::CodeWrite, Job::CodeBytes}},
        {"--ascii", true, {Job::CodeWrite, Job::CodeBytes}},
        {"--baud", true, {Job::CodeWrite}},
        {"--minutes", true, {Job::PowerWrite}},
        {"--input-code", true, {Job::PowerWrite}},
        {"--delay", true, {Job::PowerWrite}},
        {"--count", true, {Job::PowerWrite}},
        {"--output", true, {Job::BackupRead}},
        {"--with-codes", false, {Job::BackupRead, Job::BackupWrite}},
        {"--force", false, {Job::BackupWrite, Job::Clone}},
        {"--timeout", true, {}},
        {"--from", true, {Job::Clone}},
        {"--to", true, {Job::Clone}},
        {"--model", true, {Job::CodeWrite}},
        {"--function", true, {Job::CodeWrite}},
        {"--every", true, {Job::Watch}},
        {"--listen", true, {Job::Watch}},
        {"--language", true, {Job::Watch}},
    };
    return rules;
}

// The rule of a canonical option name; nullptr for an unknown one.
const OptionRule *ruleOf(const QString &name)
{
    for (const OptionRule &rule : optionRules())
        if (name == QLatin1String(rule.name))
            return &rule;
    return nullptr;
}

QString canonicalOption(const QString &name)
{
    if (name == QLatin1String("-o"))
        return QStringLiteral("--output");
    if (name == QLatin1String("-h"))
        return QStringLiteral("--help");
    return name;
}

// Letters and digits only, in lower case: "Zoom in", "ZOOM_IN" and "zoom-in" are one name.
QString keyNameKey(const QString &name)
{
    QString out;
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

struct Parser
{
    const Catalogue &cat;
    QString keyFile;
    QStringList positional;
    QMap<QString, QStringList> options; // canonical name -> values in order

    UsageError usage(Text id) const { return UsageError{cat(id)}; }
    std::optional<QString> value(const char *name) const
    {
        const QStringList v = options.value(QLatin1String(name));
        return v.isEmpty() ? std::nullopt : std::optional<QString>(v.last());
    }
    bool has(const char *name) const { return options.contains(QLatin1String(name)); }
};

std::optional<UsageError> parseKey(Parser &p, const QString &given, Command &c)
{
    c.keyName = given;
    KeyTables tables;
    const bool haveTable = loadKeyCodes(p.keyFile, tables);
    const QString wanted = keyNameKey(given);
    if (haveTable && !wanted.isEmpty()) {
        for (int e = 0; e < KeyTables::kEntries; ++e) {
            const auto name = keyName(p.keyFile, e);
            if (name && tables.keyCodes[std::size_t(e)] != 0 && keyNameKey(*name) == wanted) {
                c.keyCode = tables.keyCodes[std::size_t(e)];
                c.keyPacing = tables.keyPacing[std::size_t(e)];
                return std::nullopt;
            }
        }
    }
    static const QRegularExpression hex(QStringLiteral("^(0[xX])?([0-9A-Fa-f]{1,2})$"));
    const auto m = hex.match(given);
    if (m.hasMatch()) {
        c.keyCode = std::uint8_t(m.captured(2).toUInt(nullptr, 16));
        // A code of the table keeps its pacing; others get the panel's usual two ticks.
        for (int e = 0; haveTable && e < KeyTables::kEntries; ++e)
            if (tables.keyCodes[std::size_t(e)] == c.keyCode) {
                c.keyPacing = tables.keyPacing[std::size_t(e)];
                break;
            }
        return std::nullopt;
    }
    if (!haveTable)
        return UsageError{p.cat(Text::CtlKeyFile).arg(p.keyFile)};
    return UsageError{p.cat(Text::CtlBadKey).arg(given)};
}

std::optional<UsageError> parseSlot(Parser &p, const QString &given, Command &c)
{
    if (c.job == Job::CodeRead && given == QLatin1String("all")) {
        c.allSlots = true;
        return std::nullopt;
    }
    const auto n = integerValue(given);
    if (!n || !isCodeSlot(*n))
        return UsageError{p.cat(Text::CtlBadSlot).arg(given)};
    c.slot = std::uint8_t(*n);
    return std::nullopt;
}

// The service window's check, and the 24 bits the stand keeps: a larger number would come back
// as another one.
std::optional<UsageError> parseSerialNumber(Parser &p, const QString &given, Command &c)
{
    const auto n = wholeNumber(given);
    if (!n || *n < 0 || *n > kMaxSerialNumber)
        return UsageError{p.cat(Text::CtlBadSerial).arg(given).arg(kMaxSerialNumber)};
    c.serialNumber = *n;
    return std::nullopt;
}

// The listed name that the user's text stands for: the same name in any case (the exact one
// first), or else, where `prefixes`, the only listed name that starts with it in any case.
// Several candidates leave `name` empty; no candidate leaves both empty.
struct ListedName
{
    QString name;
    QStringList candidates;
};

ListedName listedName(const QStringList &listed, const QString &given, bool prefixes)
{
    if (listed.contains(given))
        return {given, {given}};
    QStringList same, starting;
    for (const QString &name : listed) {
        if (name.compare(given, Qt::CaseInsensitive) == 0)
            same << name;
        else if (prefixes && !given.isEmpty() && name.startsWith(given, Qt::CaseInsensitive))
            starting << name;
    }
    const QStringList &found = same.isEmpty() ? starting : same;
    return {found.size() == 1 ? found.first() : QString(), found};
}

// The library's files beside the program, and the names they list: a name is never a path.
// Only a listed name goes on to the library, whatever the user wrote.
std::optional<UsageError> parseLibraryName(Parser &p, const QString &given, Command &c)
{
    c.libraryRoot = QFileInfo(p.keyFile).absoluteDir().filePath(QStringLiteral("232Code"));
    const QStringList brands = listBrands(c.libraryRoot);
    if (brands.isEmpty())
        return UsageError{p.cat(Text::CtlNoLibrary).arg(QDir::toNativeSeparators(c.libraryRoot)), ExitFile};
    if (c.job == Job::LibraryBrands)
        return std::nullopt;
    QString model;
    if (c.job == Job::LibraryShow) {
        const qsizetype slash = given.indexOf(QLatin1Char('/'));
        if (slash <= 0 || slash == given.size() - 1)
            return UsageError{p.cat(Text::CtlModelName).arg(given)};
        c.brand = given.left(slash);
        model = given.mid(slash + 1);
    } else {
        c.brand = given;
    }
    const ListedName brand = listedName(brands, c.brand, false);
    if (brand.name.isEmpty())
        return UsageError{p.cat(Text::CtlUnknownBrand).arg(c.brand)};
    c.brand = brand.name;
    if (c.job != Job::LibraryShow)
        return std::nullopt;
    const ListedName listed = listedName(listModels(c.libraryRoot, c.brand), model, true);
    if (listed.candidates.size() > 1)
        return UsageError{p.cat(Text::CtlAmbiguousModel).arg(c.brand, model, listed.candidates.join(QStringLiteral(", ")))};
    if (listed.name.isEmpty())
        return UsageError{p.cat(Text::CtlUnknownModel).arg(c.brand, model)};
    c.model = listed.name;
    return std::nullopt;
}

std::optional<UsageError> parseLevel(Parser &p, const QString &given, Command &c)
{
    const auto n = integerValue(given);
    if (!n || *n < 1 || *n > ServiceRequests::kLevels)
        return UsageError{p.cat(Text::CtlBadLevel).arg(given).arg(ServiceRequests::kLevels)};
    c.levelIndex = *n - 1;
    return std::nullopt;
}

// A serial device path, COMn, or an address of a device server. A bare "ttyUSB0" or a "udp://"
// would fail only once opened, with advice about adapters that does not fit the mistake.
bool isPortForm(const QString &port)
{
    static const QRegularExpression comPort(QStringLiteral("^COM[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    if (port.contains(QLatin1String("://")))
        return isNetworkDevice(port);
    if (comPort.match(port).hasMatch())
        return true;
#ifdef Q_OS_WIN
    if (port.contains(QLatin1Char('\\')))
        return true;
#endif
    return port.contains(QLatin1Char('/'));
}

// A character that must not reach the terminal: an escape sequence in a name would be printed
// as the terminal's command, a NUL would cut the name short.
bool holdsControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.category() == QChar::Other_Control; });
}

// A stand a line: NAME PORT. Blank lines and # comments are skipped.
std::optional<UsageError> readStandsFile(const Catalogue &cat, const QString &file, Command &c)
{
    const PlainFile read = readPlainFile(file, kTextFileLimit);
    if (read.refusal == FileRefusal::Missing || read.refusal == FileRefusal::Unreadable)
        return UsageError{cat(Text::CtlStandsUnreadable).arg(file)};
    if (read.refusal != FileRefusal::None)
        return UsageError{fileRefusalText(cat, file, read.refusal, kTextFileLimit)};
    QHash<QString, int> named;
    int lineNumber = 0;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QList<QByteArray> lines = read.data.split('\n');
    if (read.data.endsWith('\n'))
        lines.removeLast();
    for (const QByteArray &raw : std::as_const(lines)) {
        ++lineNumber;
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (holdsControl(line))
            return UsageError{cat(Text::CtlStandsControl).arg(file).arg(lineNumber)};
        const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        if (fields.size() != 2)
            return UsageError{cat(Text::CtlStandsLine).arg(file).arg(lineNumber).arg(line.trimmed())};
        if (const auto first = named.find(fields[0]); first != named.end())
            return UsageError{cat(Text::CtlStandsNamedTwice).arg(file).arg(lineNumber).arg(fields[0]).arg(*first)};
        named.insert(fields[0], lineNumber);
        c.names << fields[0];
        c.ports << fields[1];
    }
    return std::nullopt;
}

// "1st", "2nd", "3rd", "4th" ... "11th", "21st"
QString ordinal(qsizetype n)
{
    const qsizetype tens = n % 100, ones = n % 10;
    const char *suffix = tens >= 11 && tens <= 13 ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
    return QString::number(n) + QLatin1String(suffix);
}

// What is wrong with a hex code, as the code window's check found it, item by item.
QString hexCodeProblem(const Catalogue &cat, const ParsedCode &parsed)
{
    const QString rule = cat(Text::CtlHexRule);
    if (parsed.fault == CodeFault::TooLong)
        return cat(Text::CtlCodeTooLong).arg(parsed.trimmed.count(QLatin1Char(' ')) + 1) + QStringLiteral(": ") + rule;
    if (parsed.trimmed.isEmpty())
        return cat(Text::CtlHexEmpty).arg(rule);
    if (parsed.faultItem.isEmpty())
        return cat(Text::CtlHexBlanks).arg(ordinal(parsed.faultAt), rule);
    return cat(Text::CtlHexItem).arg(parsed.faultItem, ordinal(parsed.faultAt + 1), QString::number(parsed.items), rule);
}

// \r, \n, \\ and \xHH, as every projector manual writes its codes; the result holds one
// character per byte.
// nullopt, with `error` saying why, for a backslash that starts none of them.
std::optional<QString> unescapeAscii(const Catalogue &cat, const QString &text, QString &error)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            out += text[i];
            continue;
        }
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (next == QLatin1Char('r') || next == QLatin1Char('n') || next == QLatin1Char('\\')) {
            out += next == QLatin1Char('r') ? QChar(0x0D) : next == QLatin1Char('n') ? QChar(0x0A) : next;
            ++i;
            continue;
        }
        auto hexDigit = [](QChar ch) { return ch.isDigit() || (ch.toLower() >= QLatin1Char('a') && ch.toLower() <= QLatin1Char('f')); };
        if (next == QLatin1Char('x') && i + 3 < text.size() && hexDigit(text[i + 2]) && hexDigit(text[i + 3])) {
            out += QChar(char16_t(text.mid(i + 2, 2).toUInt(nullptr, 16)));
            i += 3;
            continue;
        }
        error = cat(Text::CtlAsciiEscape).arg(text.mid(i, next == QLatin1Char('x') ? 4 : 2));
        return std::nullopt;
    }
    return out;
}

// The code and rate the projector window writes in brand mode for the model's function.
std::optional<UsageError> parseModelCode(Parser &p, Command &c)
{
    if (p.has("--hex") || p.has("--ascii") || p.has("--baud"))
        return UsageError{p.cat(Text::CtlUnknownOption).arg(QLatin1String(p.has("--baud") ? "--baud" : p.has("--hex") ? "--hex" : "--ascii"))
                          + QStringLiteral(" (with --model)")};
    const QString function = p.value("--function").value_or(QString());
    if (function != QLatin1String("open") && function != QLatin1String("close"))
        return UsageError{p.cat(Text::CtlModelFunction).arg(function.isEmpty() ? QStringLiteral("nothing") : function)};
    Command named;
    named.job = Job::LibraryShow;
    if (auto e = parseLibraryName(p, *p.value("--model"), named))
        return e;
    const auto model = readLibraryModel(named.libraryRoot, named.brand, named.model);
    const QString name = named.brand + QLatin1Char('/') + named.model;
    if (!model)
        return UsageError{p.cat(Text::CtlUnknownModel).arg(named.brand, named.model)};
    if (!model->baudIndex)
        return UsageError{p.cat(Text::CtlModelBaud).arg(name, model->baudText)};
    const QString text = function == QLatin1String("open") ? model->open : model->close;
    if (text.trimmed().isEmpty())
        return UsageError{p.cat(Text::CtlModelNoCode).arg(name, function)};
    c.baudIndex = std::uint8_t(*model->baudIndex);
    const ParsedCode parsed = parseHexCode(text);
    if (parsed.fault)
        return UsageError{p.cat(Text::CtlBadCode).arg(text, hexCodeProblem(p.cat, parsed))};
    c.code = parsed.bytes;
    return std::nullopt;
}

std::optional<UsageError> parseCodeWrite(Parser &p, Command &c)
{
    if (p.has("--model"))
        return parseModelCode(p, c);
    if (p.has("--function"))
        return UsageError{p.cat(Text::CtlUnknownOption).arg(QStringLiteral("--function")) + QStringLiteral(" (without --model)")};
    if (!p.has("--hex") && !p.has("--ascii"))
        return UsageError{p.cat(Text::CtlCodeMissing).arg(QLatin1String(c.job == Job::CodeBytes ? "code bytes" : "code write"))};
    if (p.has("--hex") && p.has("--ascii"))
        return p.usage(Text::CtlCodeBoth);
    const bool hex = p.has("--hex");
    QString text = *p.value(hex ? "--hex" : "--ascii");
    if (!hex) {
        QString error;
        const auto unescaped = unescapeAscii(p.cat, text, error);
        if (!unescaped)
            return UsageError{error};
        text = *unescaped;
    }
    const ParsedCode parsed = hex ? parseHexCode(text) : parseAsciiCode(text);
    if (parsed.fault && hex)
        return UsageError{p.cat(Text::CtlBadCode).arg(text, hexCodeProblem(p.cat, parsed))};
    if (parsed.fault == CodeFault::TooLong)
        return UsageError{p.cat(Text::CtlBadCode).arg(*p.value("--ascii"), p.cat(Text::CtlCodeTooLong).arg(text.size()))};
    if (parsed.fault)
        return UsageError{p.cat(Text::CtlBadCode).arg(*p.value("--ascii"), p.cat(codeFaultText(*parsed.fault)))};
    c.code = parsed.bytes;
    if (const auto baud = p.value("--baud")) {
        const auto index = baudIndexOf(baud->trimmed());
        if (!index)
            return UsageError{p.cat(Text::CtlBadBaud).arg(*baud)};
        c.baudIndex = std::uint8_t(*index);
    }
    return std::nullopt;
}

// A power value not given is the lowest of its range.
std::optional<UsageError> parseRange(Parser &p, const char *option, const PowerRange &range, int &out)
{
    const auto text = p.value(option);
    if (!text) {
        out = range.low;
        return std::nullopt;
    }
    const auto n = integerValue(*text);
    if (!n || *n < range.low || *n > range.high)
        return UsageError{p.cat(Text::CtlBadNumber).arg(QLatin1String(option)).arg(range.low).arg(range.high).arg(*text)};
    out = *n;
    if (!range.fits(out)) // only the delay goes in steps
        return UsageError{p.cat(Text::CtlBadDelay).arg(*text)};
    return std::nullopt;
}

std::optional<UsageError> parsePowerWrite(Parser &p, Command &c)
{
    if (!p.has("--minutes"))
        return UsageError{p.cat(Text::CtlMissingArgument).arg(QStringLiteral("power write"), QStringLiteral("--minutes"))};
    int minutes = 0, delay = 0, count = 0;
    if (auto e = parseRange(p, "--minutes", kPowerMinutes, minutes))
        return e;
    const auto input = p.value("--input-code");
    if (!input && (p.has("--delay") || p.has("--count")))
        return p.usage(Text::CtlPowerOptions);
    if (input && *input != QLatin1String("rs232") && *input != QLatin1String("ir"))
        return UsageError{p.cat(Text::CtlBadInputCode).arg(*input)};
    if (auto e = parseRange(p, "--delay", kPowerDelay, delay))
        return e;
    if (auto e = parseRange(p, "--count", kPowerCount, count))
        return e;
    c.power = PowerValues{PowerValues::modeOf(input.has_value(), input == QLatin1String("ir")), std::uint8_t(delay),
                          std::uint8_t(count), std::uint8_t(minutes)};
    return std::nullopt;
}

// The code slots and power settings beside a backup file, for --with-codes.
std::optional<UsageError> readSettingsFile(const Catalogue &cat, const QString &file, Command &c)
{
    const PlainFile read = readPlainFile(file, kTextFileLimit);
    if (read.refusal == FileRefusal::Missing || read.refusal == FileRefusal::Unreadable)
        return UsageError{cat(Text::CtlCodesUnreadable).arg(file), ExitFile};
    if (read.refusal != FileRefusal::None)
        return UsageError{fileRefusalText(cat, file, read.refusal, kTextFileLimit), ExitFile};
    int line = 0;
    QString bad;
    const auto settings = parseStandSettings(QString::fromUtf8(read.data), line, bad);
    if (!settings)
        return UsageError{cat(Text::CtlCodesLine).arg(file).arg(line).arg(bad), ExitFile};
    // Only the memory would be written, yet the summary would speak of slots and power settings.
    if (settings->codes.isEmpty() && !settings->power)
        return UsageError{cat(Text::CtlCodesEmpty).arg(file), ExitFile};
    c.settings = *settings;
    return std::nullopt;
}

// The backup window's own check: what it would refuse to open is refused here.
std::optional<UsageError> checkBackupFile(const Catalogue &cat, const QString &file)
{
    const BackupFileContents contents = readBackupFile(file);
    if (contents.status != BackupFileStatus::Ok)
        return UsageError{backupFileProblem(cat, file, contents.status, contents.size, contents.refusal), ExitFile};
    return std::nullopt;
}

// A file as the file system tells files apart: absolute, cleaned, and without case where the
// file system ignores it.
QString fileKey(const QString &file)
{
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return path.toCaseFolded();
#else
    return path;
#endif
}

// Names made safe for a file name can meet ("a/b" and "a_b"): two stands saved to one file
// would both say "saved" and one backup would be gone.
std::optional<UsageError> checkOutputsApart(const Catalogue &cat, const Command &c)
{
    QHash<QString, int> owner; // file key -> the stand that writes it
    auto label = [&c](int i) { return c.names.value(i).isEmpty() ? c.ports[i] : c.names[i]; };
    for (int i = 0; i < c.ports.size(); ++i) {
        const QString file = outputFileFor(c.file, i, c.ports[i], c.names.value(i));
        QStringList files{file};
        if (c.withCodes)
            files << settingsFileFor(file);
        for (const QString &f : std::as_const(files)) {
            const auto first = owner.constFind(fileKey(f));
            if (first != owner.cend() && *first != i)
                return UsageError{cat(Text::CtlSameOutput).arg(label(*first), label(i), QDir::cleanPath(f))};
            owner.insert(fileKey(f), i);
        }
    }
    return std::nullopt;
}

// Whether the stands' files differ by name: a pattern that holds {n}, {port} or {name}.
bool namesEachStand(const QString &pattern)
{
    return outputFileFor(pattern, 0, QStringLiteral("a"), QStringLiteral("a"))
           != outputFileFor(pattern, 1, QStringLiteral("b"), QStringLiteral("b"));
}

// Every file a read writes, checked before anything is read from a stand: a FIFO or a device
// in an output's place would be replaced by a regular file.
std::optional<UsageError> checkOutput(const Catalogue &cat, const Command &c)
{
    if (c.ports.size() > 1 && !namesEachStand(c.file))
        return UsageError{cat(Text::CtlOutputPattern)};
    if (auto e = checkOutputsApart(cat, c))
        return e;
    for (int i = 0; i < c.ports.size(); ++i) {
        const QString file = outputFileFor(c.file, i, c.ports[i], c.names.value(i));
        QStringList files{file};
        if (c.withCodes)
            files << settingsFileFor(file);
        for (const QString &f : std::as_const(files))
            if (const FileRefusal refusal = outputProblem(f); refusal != FileRefusal::None)
                return UsageError{cat(Text::CtlOutputNotFile).arg(f, fileRefusalText(cat, f, refusal, kBackupFileLimit)),
                                  ExitFile};
        const QFileInfo dir(QFileInfo(file).absolutePath());
        if (!dir.exists())
            return UsageError{cat(Text::CtlNoFolder).arg(file, dir.absoluteFilePath()), ExitFile};
        if (!dir.isDir() || !dir.isWritable())
            return UsageError{cat(Text::CtlSaveFailed).arg(file, dir.absoluteFilePath()), ExitFile};
    }
    return std::nullopt;
}

// The command words, and the argument each job takes after them.
struct CommandWords
{
    const char *group;
    const char *op; // nullptr: the group alone names the job
    Job job;
    const char *argument;
};

constexpr CommandWords kCommands[]{
    {"probe", nullptr, Job::Probe, nullptr},         {"key", nullptr, Job::Key, "NAME|HEX"},
    {"code", "write", Job::CodeWrite, "SLOT"},       {"code", "read", Job::CodeRead, "SLOT"},
    {"code", "delete", Job::CodeDelete, "SLOT"},     {"code", "bytes", Job::CodeBytes, nullptr},
    {"power", "read", Job::PowerRead, nullptr},
    {"power", "write", Job::PowerWrite, nullptr},    {"backup", "read", Job::BackupRead, nullptr},
    {"backup", "write", Job::BackupWrite, "FILE"},   {"clone", nullptr, Job::Clone, nullptr},
    {"serial", "read", Job::SerialRead, nullptr},    {"serial", "write", Job::SerialWrite, "N"},
    {"sensitivity", "read", Job::SensitivityRead, nullptr}, {"sensitivity", "write", Job::SensitivityWrite, "LEVEL"},
    {"ports", nullptr, Job::Ports, nullptr},         {"keys", nullptr, Job::Keys, nullptr},
    {"library", "brands", Job::LibraryBrands, nullptr}, {"library", "models", Job::LibraryModels, "BRAND"},
    {"library", "show", Job::LibraryShow, "BRAND/MODEL"},
    {"watch", nullptr, Job::Watch, nullptr},
};

// Not a job: it prints a usage.
const QLatin1String kHelpCommand("help");

// The first words of the commands, in the order the usage lists them.
QStringList commandGroups()
{
    QStringList groups;
    for (const CommandWords &w : kCommands)
        if (!groups.contains(QLatin1String(w.group)))
            groups << QLatin1String(w.group);
    return groups << kHelpCommand;
}

// Edits between two words, a swap of neighbours counting as one: "prbe" and "raed" are one off.
int editDistance(const QString &a, const QString &b)
{
    const qsizetype n = a.size(), m = b.size();
    QList<QList<int>> d(n + 1, QList<int>(m + 1, 0));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

// What a mistyped command probably meant: the only candidate it starts, or the nearest ones
// when they are near enough that the guess is worth making (one edit in a short word, two in a
// longer one).
QStringList nearestCommands(const QString &given, const QStringList &candidates)
{
    const QString typed = given.toLower();
    QStringList starting;
    for (const QString &c : candidates)
        if (!typed.isEmpty() && c.startsWith(typed))
            starting << c;
    if (starting.size() == 1)
        return starting;
    const int reach = typed.size() <= 3 ? 1 : 2;
    QStringList nearest;
    int best = reach;
    for (const QString &c : candidates) {
        const int d = editDistance(typed, c);
        if (d < best) {
            best = d;
            nearest.clear();
        }
        if (d == best)
            nearest << c;
    }
    return nearest;
}

UsageError unknownCommand(const Catalogue &cat, const QString &given, const QStringList &candidates)
{
    const QString all = candidates.join(QStringLiteral(", "));
    const QStringList near = nearestCommands(given, candidates);
    if (near.isEmpty())
        return UsageError{cat(Text::CtlUnknownCommand).arg(given, all)};
    return UsageError{cat(Text::CtlUnknownCommandNear).arg(given, near.join(QStringLiteral(" or ")), all)};
}

Text helpOf(const QString &group)
{
    if (group == QLatin1String("probe"))
        return Text::CtlHelpProbe;
    if (group == QLatin1String("key"))
        return Text::CtlHelpKey;
    if (group == QLatin1String("code"))
        return Text::CtlHelpCode;
    if (group == QLatin1String("power"))
        return Text::CtlHelpPower;
    if (group == QLatin1String("backup"))
        return Text::CtlHelpBackup;
    if (group == QLatin1String("ports"))
        return Text::CtlHelpPorts;
    if (group == QLatin1String("serial") || group == QLatin1String("sensitivity"))
        return Text::CtlHelpService;
    if (group == QLatin1String("library"))
        return Text::CtlHelpLibrary;
    if (group == QLatin1String("keys"))
        return Text::CtlHelpKeys;
    if (group == QLatin1String("clone"))
        return Text::CtlHelpClone;
    if (group == QLatin1String("watch"))
        return Text::CtlHelpWatch;
    return Text::CtlUsage;
}

// The arguments taken apart: options anywhere, "--name=value" or "--name value".
std::optional<UsageError> splitOptions(const QStringList &args, Parser &p)
{
    const Catalogue &cat = p.cat;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // "-1" is a (wrong) slot number, not an option.
        if (!a.startsWith(QLatin1Char('-')) || a.size() < 2 || a[1].isDigit()) {
            p.positional << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            p.positional << args.mid(i + 1);
            break;
        }
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        const QString name = canonicalOption(eq < 0 ? a : a.left(eq));
        const OptionRule *rule = ruleOf(name);
        if (!rule)
            return UsageError{cat(Text::CtlUnknownOption).arg(a)};
        if (!rule->takesValue) {
            if (eq >= 0)
                return UsageError{cat(Text::CtlUnknownOption).arg(a)};
            p.options[name] << QString();
            continue;
        }
        if (eq >= 0) {
            p.options[name] << a.mid(eq + 1);
        } else if (i + 1 < args.size()) {
            p.options[name] << args[++i];
        } else {
            return UsageError{cat(Text::CtlMissingValue).arg(a)};
        }
    }
    return std::nullopt;
}

// A command's help; on Windows, where standctl is built without Qt HTTP Server, watch's says so.
HelpRequest helpText(const Catalogue &cat, const QString &group)
{
    QString text = cat(helpOf(group));
#ifdef Q_OS_WIN
    if (helpOf(group) == Text::CtlHelpWatch)
        text += QLatin1Char('\n') + cat(Text::CtlWatchUnavailable);
#endif
    return HelpRequest{text};
}

// --version, --help, "help COMMAND", or no command at all.
std::optional<ParseResult> helpOrUsage(const Parser &p)
{
    const Catalogue &cat = p.cat;
    const QString group = p.positional.value(0);
    if (p.has("--version"))
        return HelpRequest{QStringLiteral("standctl " STAND_VERSION)};
    if (p.has("--help"))
        return helpText(cat, group);
    if (group.isEmpty())
        return UsageError{cat(Text::CtlUsage)};
    if (group == kHelpCommand) {
        // "help COMMAND" is "COMMAND --help".
        const QString topic = p.positional.value(1);
        if (!topic.isEmpty() && topic != kHelpCommand && !commandGroups().contains(topic))
            return unknownCommand(cat, topic, commandGroups());
        return helpText(cat, topic);
    }
    return std::nullopt;
}

// The command's one argument, by its job.
std::optional<UsageError> parseArgument(Parser &p, const QString &argument, Command &c)
{
    switch (c.job) {
    case Job::Key:
        return parseKey(p, argument, c);
    case Job::CodeWrite:
    case Job::CodeRead:
    case Job::CodeDelete:
        return parseSlot(p, argument, c);
    case Job::BackupWrite:
        c.file = argument;
        return std::nullopt;
    case Job::SerialWrite:
        return parseSerialNumber(p, argument, c);
    case Job::SensitivityWrite:
        return parseLevel(p, argument, c);
    case Job::LibraryBrands:
    case Job::LibraryModels:
    case Job::LibraryShow:
        return parseLibraryName(p, argument, c);
    default:
        return std::nullopt;
    }
}

std::optional<UsageError> parseCloneRoles(const Parser &p, Command &c);

// The command's words and its argument, and the options only it takes.
// How often, where the pages are served, and in which language the status page speaks.
std::optional<UsageError> parseWatchOptions(const Parser &p, Command &c)
{
    const Catalogue &cat = p.cat;
    constexpr int kMinEvery = 5, kMaxEvery = 24 * 3600;
    if (const auto every = p.value("--every")) {
        const auto seconds = integerValue(*every);
        if (!seconds || *seconds < kMinEvery || *seconds > kMaxEvery)
            return UsageError{cat(Text::CtlBadNumber).arg(QStringLiteral("--every")).arg(kMinEvery).arg(kMaxEvery).arg(*every)};
        c.everySeconds = *seconds;
    }
    if (const auto listen = p.value("--listen")) {
        // ADDRESS:PORT, an IPv6 address in brackets: [::1]:9817
        const qsizetype colon = listen->lastIndexOf(QLatin1Char(':'));
        QString address = listen->left(colon);
        if (address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']')))
            address = address.mid(1, address.size() - 2);
        const auto port = integerValue(listen->mid(colon + 1));
        if (colon < 0 || QHostAddress(address).isNull() || !port || *port < 1 || *port > 65535)
            return UsageError{cat(Text::CtlBadListen).arg(*listen)};
        c.listenAddress = address;
        c.listenPort = quint16(*port);
    }
    if (const auto language = p.value("--language")) {
        if (*language != QLatin1String("en") && *language != QLatin1String("zh"))
            return UsageError{cat(Text::CtlBadLanguage).arg(*language)};
        c.chinesePage = *language == QLatin1String("zh");
    }
    return std::nullopt;
}

std::optional<UsageError> parseCommandWords(Parser &p, Command &c)
{
    const Catalogue &cat = p.cat;
    const QString group = p.positional.value(0);
    QStringList rest = p.positional.mid(1);
    auto take = [&rest]() { return rest.isEmpty() ? QString() : rest.takeFirst(); };
    auto missing = [&](const QString &what, const QString &needs) {
        return UsageError{cat(Text::CtlMissingArgument).arg(what, needs)};
    };
    QStringList ops;
    for (const CommandWords &w : kCommands)
        if (group == QLatin1String(w.group) && w.op)
            ops << QLatin1String(w.op);
    if (!commandGroups().contains(group))
        return unknownCommand(cat, group, commandGroups());
    const QString op = ops.isEmpty() ? QString() : take();
    if (!ops.isEmpty() && op.isEmpty())
        return missing(group, ops.mid(0, ops.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + ops.last());
    const auto words = std::find_if(std::begin(kCommands), std::end(kCommands), [&](const CommandWords &w) {
        return group == QLatin1String(w.group) && (!w.op || op == QLatin1String(w.op));
    });
    const QString name = op.isEmpty() ? group : group + QLatin1Char(' ') + op;
    if (words == std::end(kCommands)) {
        QStringList commands;
        for (const QString &o : std::as_const(ops))
            commands << group + QLatin1Char(' ') + o;
        return unknownCommand(cat, name, commands);
    }
    c.job = words->job;
    // A code from the library has a slot of its own: 0 opens, 1 closes.
    const bool slotOfFunction = c.job == Job::CodeWrite && rest.isEmpty() && p.has("--model");
    const QString argument = words->argument && !slotOfFunction ? take() : QString();
    if (words->argument && argument.isEmpty() && !slotOfFunction)
        return missing(name, QLatin1String(words->argument));
    if (slotOfFunction)
        c.slot = p.value("--function") == QLatin1String("close") ? 1 : 0;
    else if (auto error = parseArgument(p, argument, c))
        return error;
    if (!rest.isEmpty())
        return UsageError{cat(Text::CtlUnexpectedArgument).arg(rest.first())};
    // Options of another command are mistakes, not something to ignore.
    for (auto it = p.options.cbegin(); it != p.options.cend(); ++it) {
        const OptionRule *rule = ruleOf(it.key());
        if (!rule->jobs.isEmpty() && !rule->jobs.contains(c.job))
            return UsageError{cat(Text::CtlUnknownOption).arg(it.key())};
    }
    if (c.job == Job::CodeWrite || c.job == Job::CodeBytes)
        return parseCodeWrite(p, c);
    if (c.job == Job::PowerWrite)
        return parsePowerWrite(p, c);
    if (c.job == Job::Watch)
        return parseWatchOptions(p, c);
    return std::nullopt;
}

// The options every command takes.
std::optional<UsageError> parseCommonOptions(const Parser &p, Command &c)
{
    const Catalogue &cat = p.cat;
    c.json = p.has("--json");
    c.verbose = p.has("--verbose");
    c.withCodes = p.has("--with-codes");
    c.force = p.has("--force");
    if (const auto timeout = p.value("--timeout")) {
        const auto seconds = integerValue(*timeout);
        if (!seconds || *seconds < 1 || *seconds > kMaxTimeoutSeconds)
            return UsageError{cat(Text::CtlBadNumber).arg(QStringLiteral("--timeout")).arg(1).arg(kMaxTimeoutSeconds).arg(*timeout)};
        c.timeoutSeconds = *seconds;
    }
    if (c.job == Job::Keys) {
        KeyTables tables;
        if (!loadKeyCodes(p.keyFile, tables))
            return UsageError{cat(Text::CtlKeyFile).arg(p.keyFile)};
    }
    return std::nullopt;
}

// The machine's own ports or files: there is no stand to talk to.
bool needsNoStand(Job job)
{
    return job == Job::Ports || job == Job::LibraryBrands || job == Job::LibraryModels || job == Job::LibraryShow
           || job == Job::Keys || job == Job::CodeBytes;
}

// The stands: those of the files first, in their order, then those given by --port.
std::optional<UsageError> parsePorts(const Parser &p, Command &c)
{
    const Catalogue &cat = p.cat;
    for (const QString &file : p.options.value(QStringLiteral("--stands")))
        if (auto e = readStandsFile(cat, file, c))
            return e;
    if (c.job == Job::Clone)
        if (auto e = parseCloneRoles(p, c))
            return e;
    for (const QString &port : p.options.value(QStringLiteral("--port"))) {
        c.ports << port;
        c.names << QString();
    }
    if (c.ports.isEmpty())
        return UsageError{cat(Text::CtlMissingPort)};
    for (int i = 0; i < c.ports.size(); ++i) {
        if (!isPortForm(c.ports[i]))
            return UsageError{cat(Text::CtlPortForm).arg(c.ports[i])};
        if (isNetworkDevice(c.ports[i]) && !tcpAddressOf(c.ports[i]))
            return UsageError{cat(Text::CtlBadPort).arg(c.ports[i])};
        if (c.ports.indexOf(c.ports[i]) != i)
            return UsageError{cat(Text::CtlDuplicatePort).arg(c.ports[i])};
    }
    return std::nullopt;
}

// The source first, then the targets: a clone names its roles, not a list of ports.
std::optional<UsageError> parseCloneRoles(const Parser &p, Command &c)
{
    const Catalogue &cat = p.cat;
    if (p.has("--port"))
        return UsageError{cat(Text::CtlUnknownOption).arg(QStringLiteral("--port"))};
    if (!p.has("--from") || p.options.value(QStringLiteral("--from")).size() != 1)
        return UsageError{cat(Text::CtlCloneNeeds)};
    // A stand of the stands file, by its name or its port, is the source and no target.
    const QString from = *p.value("--from");
    qsizetype named = c.names.indexOf(from);
    if (named < 0)
        named = c.ports.indexOf(from);
    c.ports.prepend(named < 0 ? from : c.ports.takeAt(named));
    c.names.prepend(named < 0 ? QString() : c.names.takeAt(named));
    for (const QString &port : p.options.value(QStringLiteral("--to"))) {
        c.ports << port;
        c.names << QString();
    }
    if (c.ports.size() < 2)
        return UsageError{cat(Text::CtlCloneNeeds)};
    return std::nullopt;
}

// A backup's files: where a read goes, what a write takes.
std::optional<UsageError> parseBackupFiles(const Parser &p, Command &c)
{
    const Catalogue &cat = p.cat;
    if (c.job == Job::BackupRead) {
        if (!p.has("--output") || p.value("--output")->isEmpty())
            return UsageError{cat(Text::CtlOutputMissing)};
        c.file = *p.value("--output");
        return checkOutput(cat, c);
    }
    if (c.job == Job::BackupWrite) {
        if (auto e = checkBackupFile(cat, c.file))
            return e;
        if (c.withCodes)
            return readSettingsFile(cat, settingsFileFor(c.file), c);
    }
    return std::nullopt;
}

} // namespace

ParseResult parseCommandLine(const QStringList &args, const Catalogue &cat, const QString &keyFile)
{
    Parser p{cat, keyFile, {}, {}};
    if (auto e = splitOptions(args, p))
        return *e;
    if (auto help = helpOrUsage(p))
        return *help;
    Command c;
    if (auto e = parseCommandWords(p, c))
        return *e;
    if (auto e = parseCommonOptions(p, c))
        return *e;
    if (needsNoStand(c.job)) {
        for (const char *option : {"--port", "--stands"})
            if (p.has(option))
                return UsageError{cat(Text::CtlUnknownOption).arg(QLatin1String(option))};
        return c;
    }
    if (auto e = parsePorts(p, c))
        return *e;
    if (auto e = parseBackupFiles(p, c))
        return *e;
    return c;
}

QString backupFileProblem(const Catalogue &cat, const QString &file, BackupFileStatus status, qint64 size,
                          FileRefusal refusal)
{
    switch (status) {
    case BackupFileStatus::NoName:
    case BackupFileStatus::Missing:
        return cat(Text::CtlMissingFile).arg(file);
    case BackupFileStatus::Folder:
        return cat(Text::CtlFileIsFolder).arg(file);
    case BackupFileStatus::Empty:
        return cat(Text::CtlFileEmpty).arg(file);
    case BackupFileStatus::Unreadable:
        return cat(Text::CtlFileUnreadable).arg(file);
    case BackupFileStatus::TooLong:
        return cat(Text::CtlFileTooLong).arg(file).arg(size);
    case BackupFileStatus::NotWholePackets:
        return cat(Text::CtlFileRefused).arg(file, cat(Text::BackupNotWholePackets).arg(size));
    case BackupFileStatus::NotAFile:
        return fileRefusalText(cat, file, refusal, kBackupFileLimit);
    case BackupFileStatus::Ok:
        break;
    }
    return {};
}

QString outputFileFor(const QString &pattern, int index, const QString &port, const QString &name)
{
    // A name as part of a file name: no separators, nothing the shell or a path reads.
    auto safe = [](const QString &text) {
        QString out;
        for (const QChar ch : text)
            out += ch.isLetterOrNumber() || ch == QLatin1Char('-') ? ch : QLatin1Char('_');
        return out;
    };
    // One pass from the left: "{{" and "}}" are literal braces, so a path chosen by a script can
    // be passed through whatever it holds.
    const QString fields[][2]{{QStringLiteral("{{"), QStringLiteral("{")},
                              {QStringLiteral("}}"), QStringLiteral("}")},
                              {QStringLiteral("{n}"), QString::number(index + 1)},
                              {QStringLiteral("{port}"), safe(port)},
                              // A stand without a name goes by its port.
                              {QStringLiteral("{name}"), safe(name.isEmpty() ? port : name)}};
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const auto field = std::find_if(std::begin(fields), std::end(fields),
                                        [&](const QString(&f)[2]) { return QStringView(pattern).sliced(i).startsWith(f[0]); });
        if (field == std::end(fields)) {
            out += pattern[i++];
            continue;
        }
        out += (*field)[1];
        i += (*field)[0].size();
    }
    return out;
}

} // namespace stand
