// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/files/codelibrary.h"

#include "core/files/inireader.h"
#include "core/files/itemreader.h"
#include "core/files/legacytext.h"
#include "core/files/plainfile.h"

#include <QDir>

namespace stand {

QStringList listBrands(const QString &root)
{
    // An empty root returns nothing rather than listing the current folder, which is what QDir("")
    // would do.
    if (root.isEmpty())
        return {};
    return QDir(root).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

namespace {

// A model name paired with the full path of its file.
struct ModelEntry
{
    QString model, file;
};

// The brand folder's *.ini files (name filters ignore case) and the models they name.
QList<ModelEntry> modelEntries(const QString &root, const QString &brand)
{
    if (root.isEmpty() || brand.isEmpty())
        return {};
    QDir dir(QDir(root).filePath(brand));
    dir.setNameFilters({QStringLiteral("*.ini")});
    QList<ModelEntry> entries;
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name))
        entries.append({file.left(file.size() - 4), dir.filePath(file)});
    return entries;
}

LibraryModel readModel(const QString &brand, const QString &model, const QString &file)
{
    LibraryModel m;
    m.brand = brand;
    m.model = model;
    // If the file cannot be read, the model has only its brand and name set, and baudIndex is
    // nullopt.
    const PlainFile read = readPlainFile(file, kTextFileLimit);
    if (read.refusal != FileRefusal::None)
        return m;
    const QString text = decodeFileText(read.data);
    m.baudText = iniStringOf(text, kModelSection, kBaudRateKey);
    m.baudIndex = baudIndexOf(m.baudText);
    m.open = iniStringOf(text, kModelSection, QStringLiteral("Open"));
    m.close = iniStringOf(text, kModelSection, QStringLiteral("Close"));
    // The comment lines come before the section.
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.startsWith(QLatin1Char(';')))
            break;
        const QString comment = line.mid(1).trimmed();
        for (auto [label, out] : {std::pair{QLatin1String("Reference:"), &m.reference},
                                  std::pair{QLatin1String("Address:"), &m.address}})
            if (comment.startsWith(label, Qt::CaseInsensitive))
                *out = comment.mid(label.size()).trimmed();
    }
    return m;
}

} // namespace

QStringList listModels(const QString &root, const QString &brand)
{
    QStringList models;
    for (const ModelEntry &entry : modelEntries(root, brand))
        models << entry.model;
    return models;
}

// Tries the exact ".ini" name first. Otherwise it looks for a file of the same length, with the
// model name in the same case and the extension in any case, so "Foo.INI" matches model "Foo". If
// neither exists, it still returns the exact path, and reading that path then fails as Missing.
QString libraryModelFile(const QString &root, const QString &brand, const QString &model)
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

std::optional<int> baudIndexOf(const QString &text)
{
    // Must match exactly: "9600" gives 3, while "9600.0" gives nullopt.
    for (int i = 0; i < kBaudRateCount; ++i)
        if (text == QLatin1String(kBaudLibraryTexts[static_cast<std::size_t>(i)]))
            return i;
    return std::nullopt;
}

std::optional<LibraryModel> readLibraryModel(const QString &root, const QString &brand, const QString &model)
{
    // Both names must appear in the listings, compared case-sensitively, so a name such as "../x"
    // is refused before any path is built.
    if (!listBrands(root).contains(brand) || !listModels(root, brand).contains(model))
        return std::nullopt;
    return readModel(brand, model, libraryModelFile(root, brand, model));
}

QList<LibraryModel> readLibraryModels(const QString &root, const QString &brand)
{
    QList<LibraryModel> models;
    // The brand is checked against the listing; the models come from one listing of its folder,
    // with no second check per model.
    if (!listBrands(root).contains(brand))
        return models;
    for (const ModelEntry &entry : modelEntries(root, brand))
        models.append(readModel(brand, entry.model, entry.file));
    return models;
}

std::optional<QString> readFunctionName(const QString &nameFile, int zone)
{
    // Only negative zones are refused here; an upper bound comes only from how many items the file
    // holds.
    if (zone < 0)
        return std::nullopt;
    auto reader = ItemReader::fromFile(nameFile);
    if (!reader)
        return std::nullopt;
    std::optional<QString> item;
    // Reads items 0 through zone. Zone 2 returns the third item, and a file with two items returns
    // nullopt.
    for (int i = 0; i <= zone; ++i)
        if (!(item = reader->next()))
            return std::nullopt;
    return item;
}

} // namespace stand
