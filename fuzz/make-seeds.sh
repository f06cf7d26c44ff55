#!/usr/bin/env bash
# Gathers the seed corpora of the fuzzers from real files: the fonts, the
# empty mosaic and a small icon the build made, the locale sources and the file the game
# embeds, the end-to-end scripts, and a profile, a settings file and a face
# mosaic and a replay written by the game itself while its autoplayer plays one level.
# Usage: make-seeds.sh BROLM GAME_DIR EMBEDDED_LOCALE SOURCE_DIR OUT
set -euo pipefail
brolm=$1 game=$2 locale=$3 src=$4 out=$5
rm -rf "$out"
mkdir -p "$out"/{bmfont,locale,script,profile,settings,mosaic,replay}
cp "$game/ch1.fnt" "$game/tex.fnt" "$out/bmfont/"
cp "$locale" "$out/locale/embedded-locale.xml"
cp "$src/data/locale.xml" "$src/data/languages.xml" "$out/locale/"
cp "$src"/tests/e2e/*.script "$out/script/"
cp "$game/achiBackDef0.png" "$out/mosaic/"
# A small picture too (the 32 px desktop icon), so that whole pictures decode
# quickly while fuzzing.
cp "$(dirname "$game")/art/icons/brolm-32.png" "$out/mosaic/"

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$src/tools/lsan.supp:print_suppressions=0} \
  "$brolm" --headless --no-draw --autoplay 1 --data "$data" >"$data/autoplay.log" 2>&1 || {
  cat "$data/autoplay.log" >&2
  echo "the autoplayer failed; no profile seeds" >&2
  exit 1
}
shopt -s nullglob
profiles=("$data"/*.prf) mosaics=("$data"/*.png) replays=("$data"/replays/*.replay)
if [ ${#profiles[@]} -eq 0 ] || [ ! -f "$data/start.ini" ] || [ ${#mosaics[@]} -eq 0 ] ||
  [ ${#replays[@]} -eq 0 ]; then
  ls -l "$data" >&2
  echo "the game wrote no profile, settings file, mosaic or replay" >&2
  exit 1
fi
cp "${profiles[@]}" "$out/profile/"
cp "$data/start.ini" "$out/settings/"
cp "${mosaics[@]}" "$out/mosaic/"
cp "${replays[@]}" "$out/replay/"
