#!/usr/bin/env bash
# Runs one end-to-end script against the real game, headless, on a fresh data
# folder, and checks that it ends well and writes every screenshot it names.
# Usage: run-script.sh BROLM SCRIPT OUTDIR
set -euo pipefail
brolm=$1 script=$2 out=$3
rm -rf "$out"
mkdir -p "$out/shots" "$out/data"
scene=$(sed -n 's/^# *scene: *//p' "$script" | head -n 1)
args=(--headless --script "$script" --shots "$out/shots" --data "$out/data")
[ -n "$scene" ] && args+=(--scene "$scene")
"$brolm" "${args[@]}"
absent=$(sed -n 's/^# *absent: *//p' "$script")
for name in $absent; do
  if [ -e "$out/shots/$name.png" ]; then
    echo "screenshot $name.png should not have been taken" >&2
    exit 1
  fi
done
for name in $(sed -n 's/^ *shot  *\([^ ]*\).*/\1/p' "$script"); do
  case " $absent " in *" $name "*) continue ;; esac
  if [ ! -s "$out/shots/$name.png" ]; then
    echo "missing screenshot $name.png" >&2
    exit 1
  fi
done
[ -f "$out/data/DebugLog.txt" ] || { echo "no DebugLog.txt written" >&2; exit 1; }
echo "e2e $(basename "$script"): ok"
