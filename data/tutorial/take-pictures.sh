#!/usr/bin/env bash
# Makes the two pictures that the tutorial shows in its windows, from the
# running game: a level with match lights (Tut_Screnshot_1.png) and the level
# selection with its key buttons (Tut_Screnshot_2.png). Each is a scripted
# headless run, cropped to the room inside the picture window (255 pixels
# wide) with rsvg-convert.
# Usage: take-pictures.sh BROLM GAME_DIR SCRIPT_DIR WORK_DIR
set -euo pipefail
brolm=$1 game=$2 scripts=$3 work=$4
rm -rf "$work"
mkdir -p "$work/data"

# crop SHOT X Y W H OUT: the rectangle (X, Y, W, H) of the 800 x 600 SHOT.
crop() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 out=$6
  {
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s %s %s %s">' \
      "$w" "$h" "$x" "$y" "$w" "$h"
    printf '<image width="800" height="600" href="data:image/png;base64,'
    base64 -w0 "$shot"
    printf '"/></svg>\n'
  } >"$work/crop.svg"
  rsvg-convert -o "$out" "$work/crop.svg"
}

for name in matches keys; do
  scene=$(sed -n 's/^# *scene: *//p' "$scripts/$name.script" | head -n 1)
  rm -rf "$work/data" && mkdir -p "$work/data"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BROLM_GAME_DIR="$game" \
    "$brolm" --headless --random-start 18 --scene "$scene" --script "$scripts/$name.script" \
    --shots "$work" --data "$work/data" >"$work/$name.log" 2>&1 || {
    cat "$work/$name.log" >&2
    exit 1
  }
done
crop "$work/matches.png" 205 45 255 200 "$game/Tut_Screnshot_1.png"
crop "$work/keys.png" 415 278 255 126 "$game/Tut_Screnshot_2.png"
