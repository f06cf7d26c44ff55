#!/usr/bin/env bash
# Takes the screenshots of the AppStream metadata: a first start of the game,
# in English, driven by screenshots.script.
# Usage: take-screenshots.sh BROLM GAME_DIR SCRIPT OUT_DIR
set -euo pipefail
brolm=$1 game=$2 script=$3 out=$4
rm -rf "$out"
mkdir -p "$out/data"
# The settings file: the active player "New Player" and the language "en"
# (two strings, each a 32-bit little-endian length and its bytes).
printf '\012\000\000\000New Player\002\000\000\000en' >"$out/data/start.ini"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BROLM_GAME_DIR="$game" \
  "$brolm" --headless --script "$script" --shots "$out" --data "$out/data" >"$out/log.txt" 2>&1 || {
  cat "$out/log.txt" >&2
  exit 1
}
rm -rf "$out/data"
