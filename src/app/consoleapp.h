// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

namespace stand {

struct Edition;

// Builds the program around the main window of one edition and runs it.
int runConsole(const Edition &edition, int argc, char **argv);

} // namespace stand
