#!/usr/bin/env bash
# Builds everything and runs every test: once as usual, once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Ends with ctest's summary line.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DSTAND_SANITIZE=ON
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure -j "$jobs"
