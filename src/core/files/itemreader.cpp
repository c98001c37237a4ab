// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/itemreader.h"

#include "core/files/legacytext.h"


namespace stand {

namespace {
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
}

// Decodes the whole file once; all positions index the decoded text.
ItemReader::ItemReader(const QByteArray &data) : data_(decodeFileText(data)) {}

std::optional<ItemReader> ItemReader::fromFile(const QString &path, FileRefusal *refusal)
{
    const PlainFile file = readPlainFile(path, kTextFileLimit);
    // The refusal is set on success too, to None.
    if (refusal)
        *refusal = file.refusal;
    if (file.refusal != FileRefusal::None)
        return std::nullopt;
    return ItemReader(file.data);
}

int ItemReader::line() const
{
    return 1 + int(QStringView(data_).left(itemStart_).count(u'\n'));
}

void ItemReader::skipBlanks()
{
    while (pos_ < data_.size() && isBlank(data_[pos_]))
        ++pos_;
}

// After an item: past the comma, or past one line end (CR, LF or CR LF).
void ItemReader::skipSeparator()
{
    skipBlanks();
    if (pos_ >= data_.size())
        return;
    if (data_[pos_] == u',') {
        ++pos_;
    } else if (data_[pos_] == u'\r') {
        ++pos_;
        if (pos_ < data_.size() && data_[pos_] == u'\n')
            ++pos_;
    } else if (data_[pos_] == u'\n') {
        ++pos_;
    }
}

std::optional<QString> ItemReader::next()
{
    skipBlanks();
    // Only the end of the text returns nullopt. "a," gives a and then nullopt, while "a,\n" gives
    // a, then "", then nullopt.
    if (pos_ >= data_.size())
        return std::nullopt;

    itemStart_ = pos_;
    QString item;
    // A quoted item runs to the next quote, with no escape for quotes inside it. An unclosed quote
    // takes the rest of the text.
    if (data_[pos_] == u'"') {
        const qsizetype close = data_.indexOf(u'"', pos_ + 1);
        const qsizetype end = close < 0 ? data_.size() : close;
        item = data_.mid(pos_ + 1, end - pos_ - 1);
        pos_ = close < 0 ? end : close + 1;
        // Whatever stands between the closing quote and the separator is not part of the item.
        while (pos_ < data_.size() && data_[pos_] != u',' && !isLineEnd(data_[pos_]))
            ++pos_;
    } else {
        const qsizetype start = pos_;
        // An empty field between two commas, or a blank line, gives "" rather than ending the
        // reading.
        while (pos_ < data_.size() && data_[pos_] != u',' && !isLineEnd(data_[pos_]))
            ++pos_;
        item = data_.mid(start, pos_ - start);
        while (!item.isEmpty() && isBlank(item.back()))
            item.chop(1);
    }
    // Only one comma or one line end is passed. A following blank line is therefore read as an
    // empty item.
    skipSeparator();
    return item;
}

} // namespace stand
