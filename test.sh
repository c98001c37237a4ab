#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Builds everything and runs every test: the fuzz targets for a bounded time each, then every
# test once under AddressSanitizer and UndefinedBehaviorSanitizer and once as usual. Ends with
# ctest's summary line. STAND_FUZZ_SECONDS sets the time per fuzz target (default 60). Last, the
# Windows programs are built and their tests run under Wine (scripts/test-windows.sh), so that the
# Windows build cannot rot; a machine's first run also builds Qt for Windows, once.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh --fuzz
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

CC=clang-16 CXX=clang++-16 scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTAND_FUZZ=ON \
  -DSTAND_BUILD_TESTS=OFF
scripts/fuzz.sh build-fuzz "${STAND_FUZZ_SECONDS:-60}"

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DSTAND_SANITIZE=ON
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
scripts/test-windows.sh
