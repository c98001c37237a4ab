// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "app/consoleapp.h"
#include "core/text/edition.h"

int main(int argc, char **argv)
{
    return stand::runConsole(stand::quessa(), argc, argv);
}
