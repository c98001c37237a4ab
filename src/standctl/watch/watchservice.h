// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "standctl/commandline.h"

#include <functional>

class QCoreApplication;

namespace stand {

class Catalogue;

// standctl watch: probes the command's stands in rounds and serves what it finds until stopped.
// `reread` takes the command line apart again, stands file and all, when SIGHUP comes.
int runWatch(QCoreApplication &app, const Catalogue &catalogue, const Command &command,
             std::function<ParseResult()> reread);

} // namespace stand
