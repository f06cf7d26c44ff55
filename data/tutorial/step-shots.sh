#!/usr/bin/env bash
# Photographs every step of the tutorial in one language: the autoplayer
# starts a new player, accepts the tutorial and follows it through its two
# levels, and each step's screen (window, pictures, help arrows, scroller)
# is written as OUT_DIR/step-NN.png, the question as question.png. Then
# contact.png shows the 46 steps on one page, each with its number. The run
# checks every screenshot's texts (--check-texts): a caption over another
# text, a button, a face or a window fails it.
# Usage: step-shots.sh BROLM GAME_DIR LANGUAGE OUT_DIR
set -euo pipefail
brolm=$1 game=$2 lang=$3 out=$4
rm -rf "$out"
mkdir -p "$out/run/data"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BROLM_GAME_DIR="$game" \
  "$brolm" --headless --no-draw --autoplay 2 --setup 3:3:0 --tutorial --language "$lang" --check-texts \
  --shots "$out/run/shots" --data "$out/run/data" >"$out/run/log.txt" 2>&1 || {
  cat "$out/run/log.txt" >&2
  exit 1
}
cp "$out"/run/shots/*-tutorial-question.png "$out/question.png"
for n in $(seq -w 1 46); do
  shot=$(ls "$out"/run/shots/*-tutorial-step-"$n".png 2>/dev/null | head -n 1)
  [ -n "$shot" ] || { echo "step $n was not photographed" >&2; exit 1; }
  cp "$shot" "$out/step-$n.png"
done

# The contact sheet: 46 screens at a quarter of their size, 8 a row, on the
# game's paper colour, numbered. Each screen is made small first, which keeps
# the page small enough for rsvg-convert.
cols=8 w=200 h=150 gap=12 label=18
mkdir -p "$out/small"
for n in $(seq -w 1 46); do
  {
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 800 600">' \
      "$w" "$h"
    printf '<image width="800" height="600" href="data:image/png;base64,'
    base64 -w0 "$out/step-$n.png"
    printf '"/></svg>\n'
  } >"$out/small/step.svg"
  rsvg-convert -o "$out/small/step-$n.png" "$out/small/step.svg"
done
rows=$(((46 + cols - 1) / cols))
width=$((cols * (w + gap) + gap))
height=$((rows * (h + label + gap) + gap + 30))
{
  printf '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">\n' "$width" "$height"
  printf '<rect width="100%%" height="100%%" fill="#f3e6c4"/>\n'
  printf '<text x="%d" y="24" font-family="sans-serif" font-size="18" fill="#3b2a1a">' "$gap"
  printf 'Brolm tutorial, language %s: steps 1 to 46</text>\n' "$lang"
  for i in $(seq 0 45); do
    n=$(printf '%02d' $((i + 1)))
    x=$((gap + (i % cols) * (w + gap)))
    y=$((30 + gap + (i / cols) * (h + label + gap)))
    printf '<text x="%d" y="%d" font-family="sans-serif" font-size="14" fill="#3b2a1a">%d</text>\n' \
      "$x" $((y + 13)) $((i + 1))
    printf '<image x="%d" y="%d" width="%d" height="%d" href="data:image/png;base64,' \
      "$x" $((y + label)) "$w" "$h"
    base64 -w0 "$out/small/step-$n.png"
    printf '"/>\n'
  done
  printf '</svg>\n'
} >"$out/contact.svg"
rsvg-convert -o "$out/contact.png" "$out/contact.svg"
rm -rf "$out/contact.svg" "$out/small"
