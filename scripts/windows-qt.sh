#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Builds Qt 6.4.2 (qtbase and qtserialport) for 64-bit Windows with MinGW-w64, once, into
# $STAND_WINDOWS_QT (default /var/cache/stand-console/qt-6.4.2-mingw64); exits at once when that
# build is complete. It takes about 20 minutes on 2 cores. Needs scripts/setup-deps.sh --windows.
# Like build.sh it takes no build lock of its own; two callers of it never build twice.
# qtbase comes from Debian's source package, the same version the Linux build uses; Debian does
# not serve qtserialport's source, so it comes from ../shared/vendor.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
prefix=${STAND_WINDOWS_QT:-/var/cache/stand-console/qt-6.4.2-mingw64}
stamp=$prefix/.stand-complete
[ -f "$stamp" ] && exit 0

work=${STAND_WINDOWS_QT_WORK:-/var/tmp/stand-windows-qt}
log=${STAND_WINDOWS_QT_LOG:-/var/tmp/stand-windows-qt.log}
serialport_tar=$repo/../shared/vendor/qtserialport-everywhere-src-6.4.2.tar.xz
serialport_sha256=682626d3ae07074df0f707dab880f1eab1c133a04d5bed688a3ec63af305ae89
host_cmake=/usr/lib/x86_64-linux-gnu/cmake

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres dpkg-source cmake ninja perl; do
  command -v "$tool" >/dev/null || { echo "windows-qt: $tool missing; run scripts/setup-deps.sh --windows" >&2; exit 1; }
done
[ -f "$host_cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake" ] \
  || { echo "windows-qt: the host's Qt 6 is missing; run scripts/setup-deps.sh" >&2; exit 1; }

# One build at a time; a second caller waits, then finds the stamp.
mkdir -p "$(dirname "$prefix")" "$work"
exec 8>"$prefix.lock"
flock 8
[ -f "$stamp" ] && exit 0

# A folder left by a run that failed is ours to clear; any other is not.
if [ -e "$prefix" ]; then
  if [ -f "$prefix/.stand-incomplete" ]; then
    rm -rf "$prefix"
  else
    echo "windows-qt: $prefix exists but is no Qt build of this script; move it away" >&2
    exit 1
  fi
fi
mkdir -p "$prefix"
touch "$prefix/.stand-incomplete"

: >"$log"
start=$(date +%s)
step() { echo "windows-qt: $* ($(( ($(date +%s) - start) / 60 )) min; log: $log)"; }
run() { "$@" >>"$log" 2>&1 || { echo "windows-qt: failed: $*; the log ends:" >&2; tail -n 30 "$log" >&2; exit 1; }; }

[ -f "$serialport_tar" ] || { echo "windows-qt: $serialport_tar missing: qtserialport's source is kept beside the project, in ../shared/vendor" >&2; exit 1; }
step "checking the qtserialport source"
echo "$serialport_sha256  $serialport_tar" | run sha256sum -c -

# Debian's source package through a sources list and package lists of our own, so that the
# system's stay untouched.
step "fetching Debian's qt6-base source"
apt_dir=$work/apt
rm -rf "$apt_dir" "$work/src" && mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
run apt-get "${apt_opts[@]}" update
(cd "$work/src" && run apt-get "${apt_opts[@]}" source qt6-base)
qtbase_src=$(echo "$work"/src/qt6-base-6.4.2*/)
[ -f "$qtbase_src/configure" ] || { echo "windows-qt: no qt6-base 6.4.2 source in $work/src" >&2; exit 1; }
run tar -xJf "$serialport_tar" -C "$work/src"
serialport_src=$work/src/qtserialport-everywhere-src-6.4.2

# The installed Qt names its toolchain file; a copy inside it keeps it whole when the work tree
# goes away.
mkdir -p "$prefix/lib/cmake/stand"
cp "$repo/cmake/mingw-w64-x86_64.cmake" "$prefix/lib/cmake/stand/"
toolchain=$prefix/lib/cmake/stand/mingw-w64-x86_64.cmake

# MinGW has no wintab.h, hence no tablet events; Debian's tarball lacks the bundled SQLite, and
# the console needs no SQL, OpenGL nor D-Bus.
step "configuring qtbase"
rm -rf "$work/build-qtbase" && mkdir -p "$work/build-qtbase"
(cd "$work/build-qtbase" && run "$qtbase_src/configure" -prefix "$prefix" -release -shared \
  -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- -qt-host-path /usr \
  -no-pkg-config -no-opengl -no-dbus -no-feature-sql -no-feature-tabletevent \
  -nomake tests -nomake examples -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz \
  -qt-doubleconversion -no-icu -no-zstd \
  -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake")
step "building qtbase (about 20 min)"
run cmake --build "$work/build-qtbase" --parallel "$(nproc)"
step "installing qtbase"
run cmake --install "$work/build-qtbase"

step "configuring, building and installing qtserialport"
rm -rf "$work/build-qtserialport" && mkdir -p "$work/build-qtserialport"
(cd "$work/build-qtserialport" && run "$prefix/bin/qt-configure-module" "$serialport_src")
run cmake --build "$work/build-qtserialport" --parallel "$(nproc)"
run cmake --install "$work/build-qtserialport"

# Which sources this Qt was built from, for the licence notice of the Windows installation.
{ echo "qt6-base $(dpkg-parsechangelog -l "$qtbase_src/debian/changelog" -S Version)"
  echo "qtserialport-everywhere-src-6.4.2.tar.xz $serialport_sha256"; } >"$prefix/stand-qt-sources.txt"

rm -rf "$work"
rm -f "$prefix/.stand-incomplete"
date -u +%FT%TZ >"$stamp"
step "done: $prefix"
