#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Fails when a source file includes from a layer above its own. The layers, from the bottom:
# core, platform, windows, and the two front ends (app, standctl), which do not include each
# other. The link within the core speaks in values and knows no text: it includes nothing from
# core/text.
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
cd "$src"

rank() {
  case $1 in
    core) echo 0 ;;
    platform) echo 1 ;;
    windows) echo 2 ;;
    app|standctl) echo 3 ;;
    *) echo -1 ;;
  esac
}

status=0
while IFS= read -r line; do
  file=${line%%:*}
  target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
  from=${file%%/*}
  to=${target%%/*}
  [[ $(rank "$to") -lt 0 ]] && continue # a header of Qt or of the file's own folder
  bad=""
  if [[ $(rank "$to") -gt $(rank "$from") ]]; then
    bad="from $from up to $to"
  elif [[ $from != "$to" && $(rank "$from") -eq 3 && $(rank "$to") -eq 3 ]]; then
    bad="between the front ends"
  elif [[ $file == core/link/* && $target == core/text/* ]]; then
    bad="the link includes text"
  elif [[ $from == standctl && $to == windows ]]; then
    bad="standctl includes a window"
  fi
  if [[ -n $bad ]]; then
    echo "$file includes $target: $bad"
    status=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' -H '^#include "' . | sed 's|^\./||; s|:[0-9]*:|:|')
exit $status
