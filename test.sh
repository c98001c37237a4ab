#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Builds everything and runs every test: the fuzz targets for a bounded time each, then every
# test once under AddressSanitizer and UndefinedBehaviorSanitizer and once as usual, then the
# Windows programs' tests under Wine (scripts/test-windows.sh), so that the Windows build cannot
# rot. Ends with ctest's summary line. STAND_FUZZ_SECONDS sets the time per fuzz target
# (default 60).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh --fuzz --windows
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# A machine's first run also builds Qt for Windows (about 20 minutes of both cores, once). It
# runs beside the Linux half in the idle scheduling class, in the time the fuzzers (one core
# each) and the builds leave over, and is held still while the tests run: the integration
# tests keep a stand's timing and must have the machine to themselves.
qt_out=$(mktemp)
setsid chrt --idle 0 ionice -c 3 scripts/windows-qt.sh >"$qt_out" 2>&1 &
qt_pid=$!
# Under set -e a failing kill would end the trap, and the run, with status 1: by the end the
# Qt build has normally ended and its group is gone.
trap 'kill -CONT -- -"$qt_pid" 2>/dev/null || true; kill -- -"$qt_pid" 2>/dev/null || true
  rm -f "$qt_out"' EXIT
qt_hold() { kill -STOP -- -"$qt_pid" 2>/dev/null || true; }
qt_go_on() { kill -CONT -- -"$qt_pid" 2>/dev/null || true; }

CC=clang-16 CXX=clang++-16 scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTAND_FUZZ=ON \
  -DSTAND_BUILD_TESTS=OFF
scripts/fuzz.sh build-fuzz "${STAND_FUZZ_SECONDS:-60}"

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DSTAND_SANITIZE=ON
qt_hold
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"
qt_go_on
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
qt_hold
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
qt_go_on

wait "$qt_pid" || { cat "$qt_out" >&2; exit 1; }
cat "$qt_out"
scripts/test-windows.sh
