#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Installs what building, testing and running the console need on Debian 12, if missing.
# --fuzz adds the compiler of the fuzz targets; --windows the MinGW-w64 cross compiler, Wine, NSIS,
# what scripts/windows-qt.sh needs to build Qt for Windows from source, and the X tools with which
# the Wine tests click and take screenshots. The tests run the ser2net device server as users have
# it; its package would also start a system service that serves the serial ports, so only its
# libraries are installed and its program is unpacked into .deps/ser2net. The same goes for
# Prometheus, which the tests of standctl watch run (.deps/prometheus); headless Chromium loads
# watch's status page. Qt HTTP Server's CMake package needs WebSockets' (qt6-websockets-dev), which
# its Debian package does not pull in.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev qt6-httpserver-dev qt6-websockets-dev libgl-dev
          fonts-wqy-microhei xvfb xauth libgensio4 libyaml-0-2 ansible-core chromium)
for flag in "$@"; do
  case $flag in
    --fuzz) packages+=(clang-16 libclang-rt-16-dev) ;;
    --windows) packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64 nsis
                          xz-utils dpkg-dev perl xdotool x11-apps) ;;
    *) echo "setup-deps: unknown flag $flag" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# A package's files under .deps/NAME, not installed: nothing of it runs as a service.
unpack() {
  local name=$1 program=$2
  [ -x ".deps/$name/$program" ] && return 0
  echo "Unpacking $name into .deps/$name"
  rm -rf ".deps/$name" && mkdir -p ".deps/$name"
  (cd .deps && apt-get download -qq "$name" 2>/dev/null || { $sudo apt-get update -qq && apt-get download -qq "$name"; })
  dpkg-deb -x .deps/"$name"_*.deb ".deps/$name"
  rm -f .deps/"$name"_*.deb
}
unpack ser2net usr/sbin/ser2net
unpack prometheus usr/bin/prometheus
