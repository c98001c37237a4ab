// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/codelibrary.h"

#include "core/files/itemreader.h"

#include <QDir>

namespace stand {

QStringList ListBrands(const QString &root)
{
    if (root.isEmpty())
        return {};
    return QDir(root).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList ListModels(const QString &root, const QString &brand)
{
    if (root.isEmpty() || brand.isEmpty())
        return {};
    QDir dir(QDir(root).filePath(brand));
    dir.setNameFilters({QStringLiteral("*.ini")});
    QStringList models;
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) // name filters ignore case
        models << file.left(file.size() - 4);
    return models;
}

QString ModelFile(const QString &root, const QString &brand, const QString &model)
{
    if (root.isEmpty() || brand.isEmpty() || model.isEmpty())
        return {};
    const QDir dir(QDir(root).filePath(brand));
    const QString exact = model + QStringLiteral(".ini");
    if (dir.exists(exact))
        return dir.filePath(exact);
    // The listing takes ".INI" and the like too; where names are case-sensitive, find that file.
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name))
        if (file.size() == exact.size() && file.startsWith(model)
            && file.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
            return dir.filePath(file);
    return dir.filePath(exact);
}

std::optional<int> BaudIndexOf(const QString &text)
{
    for (int i = 0; i < kBaudRateCount; ++i)
        if (text == QLatin1String(kBaudLibraryTexts[static_cast<std::size_t>(i)]))
            return i;
    return std::nullopt;
}

std::optional<QString> ReadFunctionName(const QString &nameFile, int zone)
{
    if (zone < 0)
        return std::nullopt;
    auto reader = ItemReader::fromFile(nameFile);
    if (!reader)
        return std::nullopt;
    std::optional<QString> item;
    for (int i = 0; i <= zone; ++i)
        if (!(item = reader->next()))
            return std::nullopt;
    return item;
}

} // namespace stand
