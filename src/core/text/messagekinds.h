// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/text/catalogue.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace stand {

// Where the console shows a catalogue text. Every text has its place here, so a new message
// cannot slip past the guide's list of messages.
enum class Shown {
    Caption,      // a window's, menu's or control's own text
    MessageBox,
    StatusLine,   // the main window's or the backup window's
    BoxAndStatus,
    CommandLine,  // standctl's, not the console's
};

Shown shownAs(Text id);
bool isShownAsMessage(Text id); // in a message box or on a status line
bool inMessageBox(Text id);
bool onStatusLine(Text id);
// Only a piece of messages that begin with another text (a suffix, a prefix shared by two
// messages): the guide explains the message under that other text.
bool isMessagePart(Text id);

// The enum name, "NotConnectedMessage": what the guide's explanations are keyed by.
const char *textName(Text id);
std::optional<Text> textNamed(QStringView name);

// A message whole, as the guide prints it: what varies (a number, a file name, a function)
// shown as "…". Empty for a part and for a text that is not a message.
QString messageForm(const Catalogue &catalogue, Text id);

} // namespace stand
