// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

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

    // Loads a whole file; nullopt when it cannot be opened.
    static std::optional<ItemReader> fromFile(const QString &path);

    // The next item, or nullopt past the end of the data.
    std::optional<QString> next();

private:
    void skipBlanks();
    void skipSeparator();

    QString data_;
    qsizetype pos_ = 0;
};

} // namespace stand
