#include "standctl/commandline.h"

#include "codes/codelibrary.h"
#include "console/keytables.h"
#include "editions/catalogue.h"
#include "platform/qtserialport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace stand {

namespace {

// Options that take a value, and the jobs each belongs to (empty: every job).
struct OptionSpec
{
    const char *name;
    bool takesValue;
    QSet<Job> jobs;
};

const QList<OptionSpec> &optionSpecs()
{
    static const QList<OptionSpec> specs{
        {"--port", true, {}},
        {"--json", false, {}},
        {"--verbose", false, {}},
        {"--help", false, {}},
        {"--hex", true, {Job::CodeWrite}},
        {"--ascii", true, {Job::CodeWrite}},
        {"--baud", true, {Job::CodeWrite}},
        {"--minutes", true, {Job::PowerWrite}},
        {"--input-code", true, {Job::PowerWrite}},
        {"--delay", true, {Job::PowerWrite}},
        {"--count", true, {Job::PowerWrite}},
        {"--output", true, {Job::BackupRead}},
    };
    return specs;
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

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<UsageError> parseKey(Parser &p, const QString &given, Command &c)
{
    c.keyName = given;
    KeyTables tables;
    const bool haveTable = LoadKeyCodes(p.keyFile, tables);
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
    const auto n = wholeNumber(given);
    // Slot 5 belongs to neither code window.
    if (!n || *n < 0 || *n > 15 || *n == 5)
        return UsageError{p.cat(Text::CtlBadSlot).arg(given)};
    c.slot = std::uint8_t(*n);
    return std::nullopt;
}

std::optional<UsageError> parseCodeWrite(Parser &p, Command &c)
{
    if (p.has("--hex") == p.has("--ascii"))
        return p.usage(Text::CtlCodeMissing);
    c.codeForm = p.has("--hex") ? CodeForm::Hex : CodeForm::Ascii;
    c.codeText = *p.value(c.codeForm == CodeForm::Hex ? "--hex" : "--ascii");
    const ParsedCode parsed = c.codeForm == CodeForm::Hex ? ParseHexCode(c.codeText) : ParseAsciiCode(c.codeText);
    if (parsed.refusal)
        return UsageError{p.cat(Text::CtlBadCode).arg(c.codeText, p.cat(*parsed.refusal))};
    if (const auto baud = p.value("--baud")) {
        const auto index = BaudIndexOf(baud->trimmed());
        if (!index)
            return UsageError{p.cat(Text::CtlBadBaud).arg(*baud)};
        c.baudIndex = std::uint8_t(*index);
    }
    return std::nullopt;
}

std::optional<UsageError> parseRange(Parser &p, const char *option, int low, int high, int fallback, int &out)
{
    const auto text = p.value(option);
    if (!text) {
        out = fallback;
        return std::nullopt;
    }
    const auto n = wholeNumber(*text);
    if (!n || *n < low || *n > high)
        return UsageError{p.cat(Text::CtlBadNumber).arg(QLatin1String(option)).arg(low).arg(high).arg(*text)};
    out = *n;
    return std::nullopt;
}

std::optional<UsageError> parsePowerWrite(Parser &p, Command &c)
{
    if (!p.has("--minutes"))
        return UsageError{p.cat(Text::CtlMissingArgument).arg(QStringLiteral("power write"), QStringLiteral("--minutes"))};
    int minutes = 0, delay = 0, count = 0;
    if (auto e = parseRange(p, "--minutes", 1, 10, 1, minutes))
        return e;
    const auto input = p.value("--input-code");
    if (!input && (p.has("--delay") || p.has("--count")))
        return p.usage(Text::CtlPowerOptions);
    if (input && *input != QLatin1String("rs232") && *input != QLatin1String("ir"))
        return UsageError{p.cat(Text::CtlBadInputCode).arg(*input)};
    if (auto e = parseRange(p, "--delay", 10, 60, 10, delay))
        return e;
    if (delay % 5 != 0)
        return UsageError{p.cat(Text::CtlBadDelay).arg(*p.value("--delay"))};
    if (auto e = parseRange(p, "--count", 1, 10, 1, count))
        return e;
    c.power.functionUsed = input.has_value();
    c.power.infrared = input == QLatin1String("ir");
    c.power.delayPosition = (delay - 10) / 5;
    c.power.countPosition = count - 1;
    c.power.minutesPosition = minutes - 1;
    c.delayText = QString::number(delay);
    c.countText = QString::number(count);
    return std::nullopt;
}

// The backup window's own check: what it would refuse to open is refused here.
std::optional<UsageError> checkBackupFile(const Catalogue &cat, const QString &file)
{
    if (!QFileInfo(file).isFile())
        return UsageError{cat(Text::CtlMissingFile).arg(file), ExitFile};
    struct Quiet final : LinkFeedback, BackupView
    {
        QString status;
        void ShowStatus(const QString &) override {}
        void ShowMessage(const QString &) override {}
        void setStatusText(const QString &t) override { status = t; }
        int progressMaximum() const override { return 100; }
        void setProgress(int) override {}
        void setButtonsEnabled(bool) override {}
    } quiet;
    LinkEngine link(cat, quiet);
    BackupTransfer transfer(link, cat, quiet);
    transfer.attach(&quiet);
    if (!transfer.open(file))
        return UsageError{cat(Text::CtlFileRefused).arg(file, quiet.status), ExitFile};
    return std::nullopt;
}

std::optional<UsageError> checkOutput(const Catalogue &cat, const Command &c)
{
    if (c.ports.size() > 1 && !c.file.contains(QLatin1String("{n}")) && !c.file.contains(QLatin1String("{port}")))
        return UsageError{cat(Text::CtlOutputPattern)};
    const QFileInfo dir(QFileInfo(c.file).absolutePath());
    if (!dir.isDir() || !dir.isWritable())
        return UsageError{cat(Text::CtlSaveFailed).arg(c.file, dir.absoluteFilePath()), ExitFile};
    return std::nullopt;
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
    return Text::CtlUsage;
}

} // namespace

ParseResult parseCommandLine(const QStringList &args, const Catalogue &cat, const QString &keyFile)
{
    Parser p{cat, keyFile, {}, {}};
    // Options anywhere; "--name=value" or "--name value".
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
        const auto spec = std::find_if(optionSpecs().begin(), optionSpecs().end(),
                                       [&](const OptionSpec &s) { return name == QLatin1String(s.name); });
        if (spec == optionSpecs().end())
            return UsageError{cat(Text::CtlUnknownOption).arg(a)};
        if (!spec->takesValue) {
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

    const QString group = p.positional.value(0);
    if (p.has("--help"))
        return HelpRequest{cat(helpOf(group))};
    if (group.isEmpty())
        return UsageError{cat(Text::CtlUsage)};

    Command c;
    QStringList rest = p.positional.mid(1);
    auto take = [&rest]() { return rest.isEmpty() ? QString() : rest.takeFirst(); };
    auto missing = [&](const QString &what, const QString &needs) {
        return UsageError{cat(Text::CtlMissingArgument).arg(what, needs)};
    };
    std::optional<UsageError> error;
    if (group == QLatin1String("probe")) {
        c.job = Job::Probe;
    } else if (group == QLatin1String("key")) {
        c.job = Job::Key;
        const QString key = take();
        if (key.isEmpty())
            return missing(group, QStringLiteral("NAME|HEX"));
        error = parseKey(p, key, c);
    } else if (group == QLatin1String("code")) {
        const QString op = take();
        if (op == QLatin1String("write"))
            c.job = Job::CodeWrite;
        else if (op == QLatin1String("read"))
            c.job = Job::CodeRead;
        else if (op == QLatin1String("delete"))
            c.job = Job::CodeDelete;
        else if (op.isEmpty())
            return missing(group, QStringLiteral("write, read or delete"));
        else
            return UsageError{cat(Text::CtlUnknownCommand).arg(group + QLatin1Char(' ') + op)};
        const QString slot = take();
        if (slot.isEmpty())
            return missing(group + QLatin1Char(' ') + op, QStringLiteral("SLOT"));
        error = parseSlot(p, slot, c);
    } else if (group == QLatin1String("power")) {
        const QString op = take();
        if (op == QLatin1String("read"))
            c.job = Job::PowerRead;
        else if (op == QLatin1String("write"))
            c.job = Job::PowerWrite;
        else if (op.isEmpty())
            return missing(group, QStringLiteral("read or write"));
        else
            return UsageError{cat(Text::CtlUnknownCommand).arg(group + QLatin1Char(' ') + op)};
    } else if (group == QLatin1String("backup")) {
        const QString op = take();
        if (op == QLatin1String("read")) {
            c.job = Job::BackupRead;
        } else if (op == QLatin1String("write")) {
            c.job = Job::BackupWrite;
            c.file = take();
            if (c.file.isEmpty())
                return missing(QStringLiteral("backup write"), QStringLiteral("FILE"));
        } else if (op.isEmpty()) {
            return missing(group, QStringLiteral("read or write"));
        } else {
            return UsageError{cat(Text::CtlUnknownCommand).arg(group + QLatin1Char(' ') + op)};
        }
    } else {
        return UsageError{cat(Text::CtlUnknownCommand).arg(group)};
    }
    if (error)
        return *error;
    if (!rest.isEmpty())
        return UsageError{cat(Text::CtlUnexpectedArgument).arg(rest.first())};
    // Options of another command are mistakes, not something to ignore.
    for (auto it = p.options.cbegin(); it != p.options.cend(); ++it) {
        const auto spec = std::find_if(optionSpecs().begin(), optionSpecs().end(),
                                       [&](const OptionSpec &s) { return it.key() == QLatin1String(s.name); });
        if (!spec->jobs.isEmpty() && !spec->jobs.contains(c.job))
            return UsageError{cat(Text::CtlUnknownOption).arg(it.key())};
    }
    if (c.job == Job::CodeWrite)
        error = parseCodeWrite(p, c);
    else if (c.job == Job::PowerWrite)
        error = parsePowerWrite(p, c);
    if (error)
        return *error;

    c.json = p.has("--json");
    c.verbose = p.has("--verbose");
    c.ports = p.options.value(QStringLiteral("--port"));
    if (c.ports.isEmpty())
        return UsageError{cat(Text::CtlMissingPort)};
    for (int i = 0; i < c.ports.size(); ++i) {
        if (isTcpDevice(c.ports[i]) && !tcpAddressOf(c.ports[i]))
            return UsageError{cat(Text::CtlBadPort).arg(c.ports[i])};
        if (c.ports.indexOf(c.ports[i]) != i)
            return UsageError{cat(Text::CtlDuplicatePort).arg(c.ports[i])};
    }

    if (c.job == Job::BackupRead) {
        if (!p.has("--output") || p.value("--output")->isEmpty())
            return UsageError{cat(Text::CtlOutputMissing)};
        c.file = *p.value("--output");
        if (auto e = checkOutput(cat, c))
            return *e;
    } else if (c.job == Job::BackupWrite) {
        if (auto e = checkBackupFile(cat, c.file))
            return *e;
    }
    return c;
}

QString outputFileFor(const QString &pattern, int index, const QString &port)
{
    // A port name as part of a file name: no separators, nothing the shell or a path reads.
    QString safe;
    for (const QChar ch : port)
        safe += ch.isLetterOrNumber() || ch == QLatin1Char('-') ? ch : QLatin1Char('_');
    QString out = pattern;
    out.replace(QLatin1String("{n}"), QString::number(index + 1));
    out.replace(QLatin1String("{port}"), safe);
    return out;
}

} // namespace stand
