// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace stand {

// The code library beside the program: brand folders holding one INI file per model, and the
// name files with the function names. Every call reads the disk afresh.

inline constexpr int kBaudRateCount = 10;
// The texts a model file's BaudRate must hold, by baud index.
inline constexpr std::array<const char *, kBaudRateCount> kBaudLibraryTexts{
    "2400", "4800", "7200", "9600", "14400", "19200", "28800", "38400", "57600", "115200"};

inline const QString kModelSection = QStringLiteral("Option");
inline const QString kBaudRateKey = QStringLiteral("BaudRate");

// Every entry of the root but "." and "..", folders and plain files alike, sorted by name.
QStringList listBrands(const QString &root);
// The models of one brand folder: its *.ini files (any case) without their last four characters.
QStringList listModels(const QString &root, const QString &brand);
// The model file of a brand and model, whatever the case of its extension; empty when either
// name is missing.
QString libraryModelFile(const QString &root, const QString &brand, const QString &model);
// The baud index whose library text equals the text exactly.
std::optional<int> baudIndexOf(const QString &text);
// A projector model of the library: what the projector window's brand mode writes, and where the
// codes come from.
struct LibraryModel
{
    QString brand, model;
    QString baudText;             // BaudRate as the file has it
    std::optional<int> baudIndex; // nullopt when the rate is not one the stand knows
    QString open, close;          // power on and off, hex texts
    QString reference, address;   // the "; Reference:" and "; Address:" comment lines
};
// The model of a brand, named exactly as listBrands and listModels list them: nothing else is a
// path into the library. nullopt when there is no such brand or model.
std::optional<LibraryModel> readLibraryModel(const QString &root, const QString &brand, const QString &model);
// Every model of a brand in listing order, from one listing of its folder and one read of each
// file; empty when there is no such brand.
QList<LibraryModel> readLibraryModels(const QString &root, const QString &brand);

// Item zone (0..4) of a name file; nullopt when the file is missing or too short.
std::optional<QString> readFunctionName(const QString &nameFile, int zone);

} // namespace stand
