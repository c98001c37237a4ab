#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Runs every fuzz target of a fuzz build for SECONDS each, from the seed corpus in
# tests/fuzz/corpus/; new inputs collect in BUILD/corpus/. A finding stops with its input
# written to BUILD/findings/; undefined behaviour is a finding too. SECONDS 0 runs nothing
# (libFuzzer would take it for "no limit").   usage: scripts/fuzz.sh BUILD SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
if ! [[ $seconds =~ ^[0-9]+$ ]]; then
  echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2
  exit 2
fi
if [ "$seconds" -eq 0 ]; then
  echo "fuzzing skipped: 0 seconds per target"
  exit 0
fi
mkdir -p "$build/findings"
for target in receive codetext readers backupfile; do
  mkdir -p "$build/corpus/$target"
  echo "fuzz_$target: ${seconds}s"
  # Qt keeps caches for the life of the process; they are not leaks of ours. A small quarantine:
  # the default 256 MB of freed memory held back reads as growth over a long run.
  ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=32 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  QT_QPA_PLATFORM=offscreen STAND_DATA="$PWD/data" \
    "$build/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=0 \
    -artifact_prefix="$build/findings/$target-" "$build/corpus/$target" "tests/fuzz/corpus/$target" \
    2>"$build/fuzz_$target.log" || { tail -n 40 "$build/fuzz_$target.log"; exit 1; }
  grep -E '^(Done|#[0-9]+.*DONE)' "$build/fuzz_$target.log" | tail -n 1 || true
done
