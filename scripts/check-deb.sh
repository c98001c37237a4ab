#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Builds the Debian package, checks it with lintian (no error and no warning may remain), installs
# it, and starts an installed edition (offscreen) and the installed standctl against the installed
# simulator: passes when both probes are answered.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
missing=()
for p in dpkg-dev file lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Debian's build flags, with every hardening feature (fortified functions, full RELRO, bind now);
# no -g, as the package's programs are stripped.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS | sed -E 's/(^| )-g( |$)/ /')"
scripts/build.sh build-deb -DCMAKE_BUILD_TYPE=Release -DSTAND_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
rm -f build-deb/stand-console_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls build-deb/stand-console_*.deb)
echo "package: $deb"
# Info and pedantic tags are shown; an error or a warning fails the check.
lintian --display-info --pedantic --fail-on error,warning "$deb"
echo "lintian: no errors, no warnings"
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >/dev/null

tmp=$(mktemp -d)
trap 'kill "$sim" 2>/dev/null; rm -rf "$tmp"' EXIT
stand-sim >"$tmp/device" 2>"$tmp/sim.log" &
sim=$!
for _ in $(seq 50); do [ -s "$tmp/device" ] && break; sleep 0.1; done
export XDG_CONFIG_HOME="$tmp/config"
mkdir -p "$XDG_CONFIG_HOME/Quessa"
printf '[Ports]\nCOM1=%s\n' "$(head -n1 "$tmp/device")" > "$XDG_CONFIG_HOME/Quessa/Quessa.conf"
# The console runs until the time-out stops it (status 124); any other end is a failure.
status=0
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="stand.link.debug=true" timeout 5 quessa 2>"$tmp/quessa.log" || status=$?
if [ "$status" -ne 124 ]; then
  echo "installed quessa ended with status $status:"; cat "$tmp/quessa.log"; exit 1
fi
test -f /usr/share/applications/quessa.desktop
test -f /usr/share/icons/hicolor/48x48/apps/quessa.png
# The editions find their guides beside themselves.
test -f /usr/lib/stand-console/help/en/index.html && test -f /usr/lib/stand-console/help/zh/index.html
if grep -q "rx 5A 00 FF A5" "$tmp/quessa.log"; then
  echo "installed quessa connected to the installed stand-sim"
else
  echo "installed quessa did not connect:"; cat "$tmp/quessa.log"; exit 1
fi
# The installed standctl finds its key names beside itself; over TCP this time.
stand-sim --tcp 0 >"$tmp/tcp" 2>/dev/null &
tcpsim=$!
trap 'kill "$sim" "$tcpsim" 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -s "$tmp/tcp" ] && break; sleep 0.1; done
standctl probe --port "$(head -n1 "$tmp/tcp")"
standctl probe --port "$(head -n1 "$tmp/device")"
# A key exits 0 also when nothing answers; it shows here that the key names are found.
standctl key Power --port "$(head -n1 "$tmp/device")"
echo "installed standctl reached the installed stand-sim"
