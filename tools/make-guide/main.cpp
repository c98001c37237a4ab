// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// make-guide: writes a user guide from its template, with the list of every message the console
// shows taken from the catalogue and explained from the language's explanations file.
// usage: make-guide zh|en TEMPLATE EXPLANATIONS OUTPUT
//
// TEMPLATE: HTML; {{Name}} stands for the catalogue text Text::Name in the guide's language,
// @MESSAGE_BOXES@ and @STATUS_LINES@ for the rows of the two message tables.
// EXPLANATIONS: one message a line, NAME<TAB>what it means<TAB>what to do (HTML, {{Name}} too);
// blank lines and lines starting with # are skipped.
#include "core/text/messagekinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace stand;

namespace {

struct Explanation
{
    QString meaning;
    QString action;
};

QStringList errors;

void fail(const QString &text)
{
    errors << text;
}

std::optional<QString> readFile(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("%1: %2").arg(name, f.errorString()));
        return std::nullopt;
    }
    return QString::fromUtf8(f.readAll());
}

// {{Name}} -> the catalogue's text, escaped.
QString withCaptions(const QString &html, const Catalogue &catalogue, const QString &where)
{
    static const QRegularExpression caption(QStringLiteral("\\{\\{([A-Za-z0-9]+)\\}\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = caption.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out += html.mid(from, m.capturedStart() - from);
        if (const auto id = textNamed(m.capturedView(1)))
            out += catalogue(*id).toHtmlEscaped();
        else
            fail(QStringLiteral("%1: {{%2}} names no catalogue text").arg(where, m.captured(1)));
        from = m.capturedEnd();
    }
    return out + html.mid(from);
}

QHash<QString, Explanation> readExplanations(const QString &fileName, const Catalogue &catalogue)
{
    QHash<QString, Explanation> out;
    const auto text = readFile(fileName);
    if (!text)
        return out;
    const QStringList lines = text->split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("%1:%2").arg(fileName).arg(i + 1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 3) {
            fail(QStringLiteral("%1: %2 fields where 3 (name, meaning, what to do) were due").arg(where).arg(fields.size()));
            continue;
        }
        const QString name = fields[0].trimmed();
        const auto id = textNamed(name);
        if (!id)
            fail(QStringLiteral("%1: %2 names no catalogue text").arg(where, name));
        else if (!isShownAsMessage(*id))
            fail(QStringLiteral("%1: Text::%2 is not a message (see messagekinds.cpp)").arg(where, name));
        else if (isMessagePart(*id))
            fail(QStringLiteral("%1: Text::%2 is only part of a message: explain the message it belongs to")
                     .arg(where, name));
        else if (out.contains(name))
            fail(QStringLiteral("%1: Text::%2 explained twice").arg(where, name));
        else
            out.insert(name, {withCaptions(fields[1].trimmed(), catalogue, where),
                              withCaptions(fields[2].trimmed(), catalogue, where)});
    }
    return out;
}

// The rows of one table: a message per row, in catalogue order; texts that read the same in
// this language share a row, with each explanation in its own paragraph.
QString tableRows(const Catalogue &catalogue, const QHash<QString, Explanation> &explanations,
                  bool (*shownHere)(Text), const QString &idPrefix)
{
    struct Line
    {
        QString form;
        QStringList names, meanings, actions;
    };
    QList<Line> lines;
    for (int i = 0; i < int(Text::Count); ++i) {
        const Text id = Text(i);
        if (!shownHere(id))
            continue;
        const QString form = messageForm(catalogue, id);
        if (form.isEmpty())
            continue; // a part, or a text this language leaves empty
        const QString name = QLatin1String(textName(id));
        const auto e = explanations.constFind(name);
        if (e == explanations.cend())
            continue; // reported by the caller
        auto same = std::find_if(lines.begin(), lines.end(), [&](const Line &l) { return l.form == form; });
        if (same == lines.end()) {
            lines.append({form, {}, {}, {}});
            same = lines.end() - 1;
        }
        same->names << name;
        if (!same->meanings.contains(e->meaning))
            same->meanings << e->meaning;
        if (!same->actions.contains(e->action))
            same->actions << e->action;
    }
    auto cell = [](const QStringList &parts) {
        return parts.size() == 1 ? parts[0] : QStringLiteral("<p>") + parts.join(QStringLiteral("</p><p>")) + QStringLiteral("</p>");
    };
    QString out;
    for (const Line &l : lines)
        out += QStringLiteral("<tr id=\"%1%2\"><td class=\"message\">%3</td><td>%4</td><td>%5</td></tr>\n")
                   .arg(idPrefix, l.names.first(), l.form.toHtmlEscaped(), cell(l.meanings), cell(l.actions));
    return out;
}

QString replaceOnce(const QString &html, const QString &marker, const QString &with, const QString &where)
{
    if (html.count(marker) != 1) {
        fail(QStringLiteral("%1: %2 must appear once").arg(where, marker));
        return html;
    }
    QString out = html;
    return out.replace(marker, with);
}

} // namespace

int main(int argc, char **argv)
{
    const QString language = argc == 5 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (language != QLatin1String("zh") && language != QLatin1String("en")) {
        std::fprintf(stderr, "usage: make-guide zh|en TEMPLATE EXPLANATIONS OUTPUT\n");
        return 2;
    }
    const QString templateFile = QString::fromLocal8Bit(argv[2]);
    const QString explanationsFile = QString::fromLocal8Bit(argv[3]);
    const QString output = QString::fromLocal8Bit(argv[4]);
    const Catalogue catalogue(language == QLatin1String("zh") ? Language::Chinese : Language::English);

    const QHash<QString, Explanation> explanations = readExplanations(explanationsFile, catalogue);
    // Every message the console can show in this language must be explained.
    for (int i = 0; i < int(Text::Count); ++i) {
        const Text id = Text(i);
        if (!messageForm(catalogue, id).isEmpty() && !explanations.contains(QLatin1String(textName(id))))
            fail(QStringLiteral("%1: no explanation for Text::%2 (\"%3\")")
                     .arg(explanationsFile, QLatin1String(textName(id)), messageForm(catalogue, id)));
    }

    QString html;
    if (const auto t = readFile(templateFile)) {
        html = withCaptions(*t, catalogue, templateFile);
        const QString boxes = tableRows(catalogue, explanations, inMessageBox, QStringLiteral("box-"));
        const QString status = tableRows(catalogue, explanations, onStatusLine, QStringLiteral("status-"));
        html = replaceOnce(html, QStringLiteral("@MESSAGE_BOXES@"), boxes, templateFile);
        html = replaceOnce(html, QStringLiteral("@STATUS_LINES@"), status, templateFile);
    }

    if (errors.isEmpty()) {
        QDir().mkpath(QFileInfo(output).path());
        QSaveFile out(output);
        if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0 || !out.commit())
            fail(QStringLiteral("%1: %2").arg(output, out.errorString()));
    }
    for (const QString &e : errors)
        std::fprintf(stderr, "make-guide: %s\n", e.toUtf8().constData());
    return errors.isEmpty() ? 0 : 1;
}
