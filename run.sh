#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Runs one edition of the console: ./run.sh [brenvik|tolmari|quessa|lunderel]   (default quessa)
# With STAND_DEVICE=/dev/ttyUSB0 (or another serial device) it talks to a real stand on COM1 and
# keeps its settings as usual; without it, it talks to the stand simulator on a pseudo-terminal
# and keeps its settings in a throw-away folder.
set -euo pipefail
cd "$(dirname "$0")"
edition=${1:-quessa}
case "$edition" in brenvik|tolmari|quessa|lunderel) ;; *) echo "unknown edition: $edition" >&2; exit 2;; esac
scripts/setup-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo

title="${edition^}"
cleanup() { [ -n "${sim_pid:-}" ] && kill "$sim_pid" 2>/dev/null; [ -n "${tmp:-}" ] && rm -rf "$tmp"; }
trap cleanup EXIT
if [ -z "${STAND_DEVICE:-}" ]; then
  tmp=$(mktemp -d)
  # Full speed by default: a simulator descheduled mid-reply (common on virtual machines) would
  # leave gaps in its paced replies that a real UART never has. STAND_SIM_BAUD=9600 paces it.
  build/bin/stand-sim --baud "${STAND_SIM_BAUD:-0}" 2>"$tmp/stand-sim.log" >"$tmp/device" &
  sim_pid=$!
  for _ in $(seq 50); do [ -s "$tmp/device" ] && break; sleep 0.1; done
  device=$(head -n1 "$tmp/device")
  export XDG_CONFIG_HOME="$tmp/config"
  mkdir -p "$XDG_CONFIG_HOME/$title"
  printf '[Ports]\nCOM1=%s\n' "$device" > "$XDG_CONFIG_HOME/$title/$title.conf"
  echo "stand simulator on $device (its log: $tmp/stand-sim.log)"
else
  conf="${XDG_CONFIG_HOME:-$HOME/.config}/$title/$title.conf"
  mkdir -p "$(dirname "$conf")"
  if ! grep -q '^\[Ports\]' "$conf" 2>/dev/null; then printf '\n[Ports]\nCOM1=%s\n' "$STAND_DEVICE" >> "$conf"; fi
  echo "real stand on $STAND_DEVICE (settings: $conf)"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: running on a virtual one (Xvfb)"
  exec_cmd=(xvfb-run -a -s "-screen 0 1024x768x24" "build/bin/$edition")
else
  exec_cmd=("build/bin/$edition")
fi
"${exec_cmd[@]}"
