#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Installs what building, testing and running the console need on Debian 12, if missing.
# --fuzz adds the compiler of the fuzz targets; --windows the MinGW-w64 cross compiler, Wine, NSIS,
# what scripts/windows-qt.sh needs to build Qt for Windows from source, and the X tools with which
# the Wine tests click and take screenshots. The tests run the ser2net device server as users have
# it; its package would also start a system service that serves the serial ports, so only its
# libraries are installed and its program is unpacked into .deps/ser2net.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev libgl-dev
          fonts-wqy-microhei xvfb xauth libgensio4 libyaml-0-2 ansible-core)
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
if [ ! -x .deps/ser2net/usr/sbin/ser2net ]; then
  echo "Unpacking ser2net into .deps/ser2net"
  rm -rf .deps/ser2net && mkdir -p .deps/ser2net
  (cd .deps && apt-get download -qq ser2net 2>/dev/null || { $sudo apt-get update -qq && apt-get download -qq ser2net; })
  dpkg-deb -x .deps/ser2net_*.deb .deps/ser2net
  rm -f .deps/ser2net_*.deb
fi
