#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Builds the Linux programs (their stand-sim is the stand of the Wine tests) and the Windows ones,
# then runs the Windows build's tests under Wine: the unit tests and tests/windows/test_wine.py.
# Builds Qt for Windows first when this machine has none (scripts/windows-qt.sh, about 20 minutes,
# once). Like build.sh it takes no build lock of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --windows
scripts/windows-qt.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
scripts/build-windows.sh build-windows -DSTAND_LINUX_BUILD="$PWD/build"
ctest --test-dir build-windows --output-on-failure --no-tests=error -j "$(nproc)"
