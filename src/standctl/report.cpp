// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standctl/report.h"

#include "core/files/codelibrary.h"
#include "core/files/keytables.h"
#include "core/link/hex.h"
#include "core/text/catalogue.h"
#include "standctl/commandline.h"
#include "standctl/standsession.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace stand {

// Text mode pads the device column to the longest device name or the header's second title,
// whichever is wider. JSON mode ignores widths and writes one compact object per line, so an empty
// port list gives an empty string there but a single "none" line in text mode.
QString portsListing(const Catalogue &cat, const QList<PresentPort> &ports, bool json)
{
    // Only the first four ports in the list get a COMn label, numbered from 1 by list position;
    // the rest show "-" in the table and null in JSON.
    constexpr int kMenuPorts = 4;
    QString out;
    if (json) {
        for (int i = 0; i < ports.size(); ++i) {
            QJsonObject o;
            o.insert(QStringLiteral("port"), i < kMenuPorts ? QJsonValue(QStringLiteral("COM%1").arg(i + 1)) : QJsonValue());
            o.insert(QStringLiteral("device"), ports[i].device);
            o.insert(QStringLiteral("systemName"), ports[i].systemName);
            o.insert(QStringLiteral("description"), ports[i].description);
            o.insert(QStringLiteral("usb"), ports[i].usb);
            out += QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
        }
        return out;
    }
    if (ports.isEmpty())
        return cat(Text::CtlPortsNone) + QLatin1Char('\n');
    qsizetype width = 0;
    for (const PresentPort &p : ports)
        width = std::max(width, p.device.size());
    // The catalogue's header text is split at double spaces into column titles; value() yields an
    // empty string for a missing title, so a header with fewer parts still formats.
    const QStringList header = cat(Text::CtlPortsHeader).split(QStringLiteral("  "));
    width = std::max(width, header.value(1).size());
    auto line = [&](const QString &port, const QString &device, const QString &description) {
        // The port column is six characters and the device column the widest device plus two;
        // leftJustified pads but never cuts, so a longer text shifts the rest of the row.
        // trimmed() drops the padding left over when the description is empty.
        return (port.leftJustified(6) + device.leftJustified(width + 2) + description).trimmed() + QLatin1Char('\n');
    };
    out += line(header.value(0), header.value(1), header.value(2));
    for (int i = 0; i < ports.size(); ++i) {
        const QString port = i < kMenuPorts ? QStringLiteral("COM%1").arg(i + 1) : QStringLiteral("-");
        // When the listed device differs from its system name, the description gains " -> " and
        // that name; when they are equal nothing is added.
        const QString kernel = ports[i].device == ports[i].systemName ? QString() : QStringLiteral(" -> ") + ports[i].systemName;
        out += line(port, ports[i].device, ports[i].description + kernel);
    }
    return out;
}

Report::Report(const Catalogue &catalogue, std::FILE *progressTo, bool terminal)
    : cat_(catalogue), out_(progressTo), terminal_(terminal)
{
}

// Scales done to width and clamps it, so done above total or below zero still gives a bar of the
// right length, and a total of zero or less gives an empty bar. Example: done 5, total 12, width
// 30 gives 150 / 12 = 12 '#' followed by 18 '.'.
QString Report::bar(int done, int total, int width)
{
    const int filled = total > 0 ? std::clamp(done * width / total, 0, width) : 0;
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('.'))
           + QLatin1Char(']');
}

// Picks by job: LibraryBrands lists brands, LibraryShow one model, and any other job the models of
// c.brand as a table or JSON lines.
QString libraryListing(const Catalogue &cat, const Command &c)
{
    auto jsonLine = [](const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'); };
    // baud is null when baudIndex is zero; otherwise baudText is read as a number, which
    // QString::toInt turns into 0 when it is not one.
    auto modelObject = [](const LibraryModel &m) {
        return QJsonObject{{QStringLiteral("brand"), m.brand},
                           {QStringLiteral("model"), m.model},
                           {QStringLiteral("baud"), m.baudIndex ? QJsonValue(m.baudText.toInt()) : QJsonValue()},
                           {QStringLiteral("open"), m.open},
                           {QStringLiteral("close"), m.close},
                           {QStringLiteral("reference"), m.reference},
                           {QStringLiteral("address"), m.address}};
    };
    QString out;
    if (c.job == Job::LibraryBrands) {
        // In JSON each brand also carries its model count, so that brand's models are listed once
        // per brand.
        for (const QString &brand : listBrands(c.libraryRoot))
            out += c.json ? jsonLine({{QStringLiteral("brand"), brand},
                                      {QStringLiteral("models"), int(listModels(c.libraryRoot, brand).size())}})
                          : brand + QLatin1Char('\n');
        return out;
    }
    if (c.job == Job::LibraryShow) {
        const auto m = readLibraryModel(c.libraryRoot, c.brand, c.model);
        // A model that cannot be read gives an empty string; nothing here reports why.
        if (!m)
            return {};
        if (c.json)
            return jsonLine(modelObject(*m));
        // The catalogue text takes seven arguments in this order: brand, model, baud text, open,
        // close, reference, address.
        return cat(Text::CtlLibraryModel).arg(m->brand, m->model, m->baudText, m->open, m->close, m->reference, m->address)
               + QLatin1Char('\n');
    }
    const QList<LibraryModel> models = readLibraryModels(c.libraryRoot, c.brand);
    // Widths come from the longest model name and baud text; they are computed before the JSON
    // check, but only the table uses them.
    qsizetype width = 0, baudWidth = 0;
    for (const LibraryModel &m : models) {
        width = std::max(width, m.model.size());
        baudWidth = std::max(baudWidth, m.baudText.size());
    }
    if (c.json) {
        for (const LibraryModel &m : models)
            out += jsonLine(modelObject(m));
        return out;
    }
    const QStringList header = cat(Text::CtlLibraryModelsHeader).split(QStringLiteral("  "));
    width = std::max(width, header.value(0).size());
    baudWidth = std::max(baudWidth, header.value(1).size());
    auto line = [&](const QString &model, const QString &baud, const QString &reference) {
        // Model and baud columns are each padded to their widest entry plus two; reference comes
        // last unpadded, and trimmed() removes trailing padding when it is empty.
        return (model.leftJustified(width + 2) + baud.leftJustified(baudWidth + 2) + reference).trimmed() + QLatin1Char('\n');
    };
    out += line(header.value(0), header.value(1), header.value(2));
    for (const LibraryModel &m : models)
        out += line(m.model, m.baudText, m.reference);
    return out;
}

// Every table entry is visited in index order; an entry is listed only if the key file gives it a
// non-empty name and the loaded table a non-zero code.
QString keysListing(const Catalogue &cat, const QString &keyFile, bool json)
{
    KeyTables tables;
    loadKeyCodes(keyFile, tables);
    QList<QPair<QString, int>> keys;
    // The name column starts as wide as the header text before its first space, then grows to the
    // longest listed name.
    qsizetype width = cat(Text::CtlKeysHeader).indexOf(QLatin1Char(' '));
    for (int e = 0; e < KeyTables::kEntries; ++e) {
        const auto name = keyName(keyFile, e);
        // Entries without a code are reserved places of the table, not keys.
        if (!name || name->isEmpty() || tables.keyCodes[std::size_t(e)] == 0)
            continue;
        keys.append({*name, tables.keyCodes[std::size_t(e)]});
        width = std::max(width, name->size());
    }
    QString out;
    if (!json)
        out += cat(Text::CtlKeysHeader).replace(QStringLiteral("  "), QString(width - 3 + 2, QLatin1Char(' '))) + QLatin1Char('\n');
    for (const auto &[name, code] : keys) {
        // The code is shown as one byte; char() keeps only its low eight bits.
        const QString hex = hexDump(QByteArray(1, char(code)));
        out += json ? QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("key"), name}, {QStringLiteral("code"), hex}})
                                            .toJson(QJsonDocument::Compact)) + QLatin1Char('\n')
                    : name.leftJustified(width + 2) + hex + QLatin1Char('\n');
    }
    return out;
}

// Only sessions that read every slot and ended with ExitOk get a table, each after a blank line
// and the session's label; with no such session the result is an empty string.
QString slotTables(const QList<StandSession *> &sessions)
{
    QString out;
    for (const StandSession *s : sessions) {
        if (!s->readsAllSlots() || s->status() != ExitOk)
            continue;
        out += QLatin1Char('\n') + s->label() + QLatin1Char('\n');
        // Each row is the slot right-aligned in 2 characters, the baud text in 6, then the code in
        // hex; an empty code shows "-" and "empty" and its baud index is not looked up.
        for (const SlotCode &c : s->settingsRead().codes)
            out += QStringLiteral("%1  %2  %3\n")
                       .arg(c.slot, 2)
                       .arg(c.code.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(kBaudLibraryTexts[std::size_t(c.baudIndex)]), 6)
                       .arg(c.code.isEmpty() ? QStringLiteral("empty") : hexDump(c.code));
    }
    return out;
}

// Resets the per-port lines to the given ports with zero progress and lastTenth -1, so the first
// progress call for each port prints in log mode.
void Report::setPorts(const QStringList &ports)
{
    lines_.clear();
    for (const QString &port : ports)
        lines_.append(Line{port});
}

// An index past the known lines appends blank lines up to it, so ports need not be set first. On a
// terminal every call redraws all bars; in a log only a change of tenth prints.
void Report::progress(int index, const QString &port, int done, int total, const QString &statusText)
{
    while (lines_.size() <= index)
        lines_.append(Line{});
    Line &l = lines_[index];
    l.port = port;
    l.done = done;
    l.total = total;
    if (terminal_) {
        redraw();
        return;
    }
    // A log gets a line at every tenth, not one per packet.
    const int tenth = total > 0 ? done * 10 / total : 0;
    if (tenth == l.lastTenth)
        return;
    l.lastTenth = tenth;
    // The log line shows the caller's status text, not the bar.
    std::fprintf(out_, "%s: %s\n", qPrintable(port), qPrintable(statusText));
    std::fflush(out_);
}

void Report::redraw()
{
    // Back to the first bar, then every bar again: one line per port, in the order given.
    if (drawn_ > 0)
        std::fprintf(out_, "\x1b[%dA", drawn_);
    for (const Line &l : lines_) {
        // Port padded to 28 characters, a 30-character bar, then done right-aligned in 3
        // characters over total.
        std::fprintf(out_, "\r\x1b[2K%-28s %s %3d/%d\n", qPrintable(l.port), qPrintable(bar(l.done, l.total, 30)),
                     l.done, l.total);
    }
    // drawn_ is how many lines the next redraw must move back up.
    drawn_ = int(lines_.size());
    std::fflush(out_);
}

// Statuses with a word of their own map directly; any other status, refused included, says refused
// only if the stand said no, and bad reply otherwise.
QString Report::resultWord(int status, bool saidNo) const
{
    switch (status) {
    case ExitOk: return cat_(Text::CtlResultOk);
    case ExitFile: return cat_(Text::CtlResultFile);
    case ExitUsage: return cat_(Text::CtlResultUsage);
    case ExitPort: return cat_(Text::CtlResultPort);
    case ExitNoAnswer: return cat_(Text::CtlResultNoAnswer);
    default: return cat_(saidNo ? Text::CtlResultRefused : Text::CtlResultBadReply);
    }
}

// JSON mode writes each session's result object with the result word added, one compact line per
// session. The table pads the port and result columns, and the name column when present, to their
// widest entry or header.
void Report::summary(const QList<StandSession *> &sessions, bool json, std::FILE *to) const
{
    if (json) {
        for (const StandSession *s : sessions) {
            QJsonObject o = s->result();
            o.insert(QStringLiteral("result"), resultWord(s->status(), s->saidNo()));
            std::fprintf(to, "%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
        }
        std::fflush(to);
        return;
    }
    // A name column only when a stands file named them.
    const bool named = std::any_of(sessions.begin(), sessions.end(), [](const StandSession *s) { return !s->name().isEmpty(); });
    int nameWidth = int(cat_(Text::CtlHeadName).size());
    int portWidth = int(cat_(Text::CtlHeadPort).size());
    int resultWidth = int(cat_(Text::CtlHeadResult).size());
    for (const StandSession *s : sessions) {
        nameWidth = std::max(nameWidth, int(s->name().size()));
        portWidth = std::max(portWidth, int(s->device().size()));
        resultWidth = std::max(resultWidth, int(resultWord(s->status(), s->saidNo()).size()));
    }
    // Columns are separated by two spaces; detail comes last and is not padded.
    auto row = [&](const QString &name, const QString &a, const QString &b, const QString &c) {
        const QString first = named ? name.leftJustified(nameWidth) + QStringLiteral("  ") : QString();
        std::fprintf(to, "%s%s  %s  %s\n", qPrintable(first), qPrintable(a.leftJustified(portWidth)),
                     qPrintable(b.leftJustified(resultWidth)), qPrintable(c));
    };
    row(cat_(Text::CtlHeadName), cat_(Text::CtlHeadPort), cat_(Text::CtlHeadResult), cat_(Text::CtlHeadDetail));
    for (const StandSession *s : sessions)
        row(s->name(), s->device(), resultWord(s->status(), s->saidNo()), s->detail());
    std::fflush(to);
}

// Text mode is the hex dump on one line; JSON puts it as the value of "code" in one compact
// object.
QString codeBytesListing(const QByteArray &code, bool json)
{
    const QString hex = hexDump(code);
    if (!json)
        return hex + QLatin1Char('\n');
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("code"), hex}}).toJson(QJsonDocument::Compact))
           + QLatin1Char('\n');
}

} // namespace stand
