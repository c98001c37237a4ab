// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/files/plainfile.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace stand {

// Reads a text file item by item: an item ends at a comma or at the end of a line, leading and
// trailing blanks are dropped, and an item in double quotes keeps its commas and blanks.
// The bytes are text as decodeFileText() takes them: UTF-8, or the run's Windows code page.
class ItemReader
{
public:
    explicit ItemReader(const QByteArray &data);

    // Loads a whole text file; nullopt, with `refusal` saying why, when it is no regular file,
    // cannot be read or is larger than kTextFileLimit.
    static std::optional<ItemReader> fromFile(const QString &path, FileRefusal *refusal = nullptr);

    // The next item, or nullopt past the end of the data.
    std::optional<QString> next();
    // The line (1-based) the item next() gave last starts on.
    int line() const;

private:
    void skipBlanks();
    void skipSeparator();

    QString data_;
    qsizetype pos_ = 0;
    qsizetype itemStart_ = 0;
};

} // namespace stand
