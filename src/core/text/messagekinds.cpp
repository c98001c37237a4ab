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

constexpr Row kRows[] = {
#define TEXT(name, shown, chinese, english) Row{Text::name, #name, shown},
#include "core/text/texts.inc"
#undef TEXT
};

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
