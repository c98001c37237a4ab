#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Configures and builds the 64-bit Windows programs and their tests into the given folder with
# MinGW-w64 and the Qt of scripts/windows-qt.sh; extra arguments go to cmake. Like build.sh it
# takes no build lock of its own. The programs and tests run under Wine, in a Wine prefix inside
# the build folder: `ctest --test-dir DIR` runs the tests there.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
qt=${STAND_WINDOWS_QT:-/var/cache/stand-console/qt-6.4.2-mingw64}
wine=/usr/lib/wine/wine64
[ -f "$qt/.stand-complete" ] || { echo "build-windows: no Qt for Windows in $qt; run scripts/windows-qt.sh" >&2; exit 1; }
[ -x "$wine" ] || { echo "build-windows: $wine missing; run scripts/setup-deps.sh --windows" >&2; exit 1; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

# Wine quietly, without offering to fetch its .NET and HTML engines.
wine_env=(WINEPREFIX="$dir/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=")
"$qt/bin/qt-cmake" -S "$repo" -B "$dir" -G Ninja \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/env;$(IFS=';'; echo "${wine_env[*]}");$wine" "$@" >/dev/null
# The prefix is made once, before the build runs its first program in it. Wine passes no QT_*
# variable of the Unix environment on (ctest's neither), so the prefix's own environment gives
# the programs the offscreen platform (an edition shows its window with -platform windows) and
# QtTest its log on standard output instead of the debugger's.
if [ ! -f "$dir/wine/.stand-ready" ]; then
  env "${wine_env[@]}" "$wine" wineboot --init >/dev/null 2>&1
  for setting in QT_QPA_PLATFORM=offscreen QT_FORCE_STDERR_LOGGING=1; do
    env "${wine_env[@]}" "$wine" reg add 'HKCU\Environment' /v "${setting%%=*}" /d "${setting#*=}" /f >/dev/null
  done
  env "${wine_env[@]}" /usr/lib/wine/wineserver -w
  touch "$dir/wine/.stand-ready"
fi
cmake --build "$dir"
