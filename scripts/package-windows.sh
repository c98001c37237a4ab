#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Makes what a Windows user installs from a build of scripts/build-windows.sh, into BUILD_DIR/dist:
# stand-console-VERSION-setup.exe (makensis, packaging/windows/setup.nsi) and the portable
# stand-console-VERSION-windows-x64.zip, both with the stripped installation of
# `cmake --install --strip`. Like build.sh it takes no build lock of its own, and builds nothing.
# STAND_SIGN, when set, is a program that signs the one file it is given in place: it is run on
# every installed .exe and .dll, on the uninstaller and on the setup program.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: package-windows.sh BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "package-windows: $build is no configured build" >&2; exit 1; }
command -v makensis >/dev/null || { echo "package-windows: makensis missing; run scripts/setup-deps.sh --windows" >&2; exit 1; }

dist=$build/dist
name=stand-console-$version
stage=$dist/stage/$name
rm -rf "$dist" && mkdir -p "$dist/stage" "$dist/nsis"
cmake --install "$build" --prefix "$stage" --strip >/dev/null

# The setup's exact file lists: the uninstaller removes these files and then the folders only
# if empty, so that files a user left in the folder survive.
/usr/bin/python3 - "$stage" "$dist/nsis" <<'PY'
import os, sys
stage, out = sys.argv[1:]
def nsis(text):  # no file name needs NSIS's escapes; refuse one that would
    if '$' in text or '"' in text:
        sys.exit('package-windows: %s: $ or " in a file name' % text)
    return text
files, dirs = [], []
for root, subdirs, names in os.walk(stage):
    subdirs.sort()
    rel = os.path.relpath(root, stage)
    rel = '' if rel == '.' else rel
    if rel:
        dirs.append(rel)
    files.append((rel, sorted(names)))
def win(path):
    return nsis(path.replace('/', '\\'))
with open(os.path.join(out, 'install-files.nsh'), 'w', encoding='utf-8') as f:
    for rel, names in files:
        if names:
            f.write('SetOutPath "$INSTDIR%s"\n' % (win('/' + rel) if rel else ''))
        for n in names:
            f.write('File "%s"\n' % nsis(os.path.join(stage, rel, n)))
with open(os.path.join(out, 'uninstall-files.nsh'), 'w', encoding='utf-8') as f:
    for rel, names in files:
        for n in names:
            f.write('Delete "$INSTDIR\\%s"\n' % win(os.path.join(rel, n)))
    for rel in sorted(dirs, key=lambda d: -d.count('/')):
        f.write('RMDir "$INSTDIR\\%s"\n' % win(rel))
PY

sign=()
if [ -n "${STAND_SIGN:-}" ]; then
  find "$stage" -type f \( -name '*.exe' -o -name '*.dll' \) -exec "$STAND_SIGN" {} \;
  sign=(-DSIGN="$STAND_SIGN")
fi

size_kb=$(du -sk --apparent-size "$stage" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 "${sign[@]}" -DVERSION="$version" -DSTAGE="$stage" -DLISTS="$dist/nsis" \
  -DSIZE_KB="$size_kb" -DICON="$build/icons/quessa.ico" -DOUTFILE="$dist/$name-setup.exe" \
  "$repo/packaging/windows/setup.nsi"
(cd "$dist/stage" && cmake -E tar cf "$dist/$name-windows-x64.zip" --format=zip "$name")
echo "package-windows: $dist/$name-setup.exe"
echo "package-windows: $dist/$name-windows-x64.zip"
