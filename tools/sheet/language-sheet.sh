#!/usr/bin/env bash
# The language sheet: every screen, window and tutorial step of the game in
# every language of data/locale.xml, photographed by headless runs of the
# real game (the autoplayer through levels and the good person test,
# scripts through the menu's windows, and developer scenes), then laid out
# side by side, one row per screen and one column per language, on pages
# OUT/language-sheet-NN.png. The full-size screenshots stay in OUT/LANG/.
#
# Usage: language-sheet.sh BROLM SOURCE_DIR OUT [--check] [LANG...]
#   --check  every screenshot is also measured (--check-texts): a text that
#            runs out of its button, window or picture, off the screen or
#            into another text fails the run; no pages are laid out.
#   LANG...  only these languages (default: all of data/locale.xml).
set -euo pipefail
brolm=$1 src=$2 out=$3
shift 3
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
langs=("$@")
if [ ${#langs[@]} -eq 0 ]; then
  # The languages of the catalogue, English and Spanish first (the game's own).
  mapfile -t langs < <(grep -o 'lang="[^"]*"' "$src/data/locale.xml" | sort -u |
                       sed 's/lang="\(.*\)"/\1/' | awk '$0=="en"{print 1, $0; next}
                       $0=="es"{print 2, $0; next} {print 3, $0}' | sort | cut -d' ' -f2)
fi
here=$(cd "$(dirname "$0")" && pwd)
e2e=$src/tests/e2e
# The highscores window shows rankings only with a server it can reach: the
# one given (BROLM_HIGHSCORES_FILE, as CTest gives its test server), else a
# private one run for the sheet and stopped after it.
if [ -z "${BROLM_HIGHSCORES_FILE:-}" ]; then
  mkdir -p "$out"
  if ! "$src/server/local-server" start "$out/highscore-server" > "$out/highscore-server.log" 2>&1; then
    echo "language-sheet: the private highscore server did not start (see $out/highscore-server.log)" >&2
    exit 1
  fi
  trap '"$src/server/local-server" stop "$out/highscore-server" >/dev/null 2>&1' EXIT
  export BROLM_HIGHSCORES_FILE=$out/highscore-server/client.ini
fi
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
extra=()
[ $check -eq 1 ] && extra+=(--check-texts)

failed=0
run() {  # LABEL ARGS...: one headless run; its output goes to OUT/LANG/LABEL.log
  local lang=$1 label=$2
  shift 2
  local data="$out/$lang/data-$label"
  rm -rf "$data"
  mkdir -p "$data"
  if ! "$brolm" --headless --data "$data" --language "$lang" "${extra[@]}" "$@" \
      > "$out/$lang/$label.log" 2>&1; then
    echo "language-sheet: $lang $label failed:" >&2
    grep -v '^Screenshot' "$out/$lang/$label.log" | grep 'brolm' >&2 || tail -5 "$out/$lang/$label.log" >&2
    failed=1
  fi
  rm -rf "$data"
}

for lang in "${langs[@]}"; do
  rm -rf "${out:?}/$lang"
  mkdir -p "$out/$lang/shots"
  shots=$out/$lang/shots
  # The menu's windows, from a first start in this language.
  run "$lang" menu --script "$here/menu-windows.script" --shots "$shots" --no-draw
  # Two levels with their selections and end screens, and the good person test.
  run "$lang" play --autoplay 2 --setup 3:3:1,4:5:2 --good-person-test --no-draw \
      --shots "$shots/play"
  # The tutorial, accepted and followed through its 46 steps over two levels.
  run "$lang" tutorial --autoplay 2 --setup 3:3:0 --tutorial --no-draw --shots "$shots/tutorial"
  # Scenes: the windows of a level (the tutorial's question, a key won), the
  # cup won, the end of a level.
  run "$lang" windows --scene windows --script "$here/scene-shot.script" --no-draw \
      --shots "$shots/windows"
  run "$lang" cups --scene cup-won --script "$e2e/cups.script" --no-draw --shots "$shots/cups"
  run "$lang" end --scene gameplay-end --script "$e2e/gameplay_end.script" --no-draw \
      --shots "$shots/end"
done
[ $failed -eq 0 ] || exit 1
[ $check -eq 1 ] && { echo "language-sheet: every text in its place in ${langs[*]}"; exit 0; }

# Pages: one row per screenshot name (in the order of the first language),
# one column per language, each screenshot at half size.
first=${langs[0]}
mapfile -t names < <(cd "$out/$first/shots" && find . -name '*.png' | sed 's|^\./||' | sort)
cols=${#langs[@]}
tw=400 th=300 pad=16 head=28
rows_per_page=6
rm -f "$out"/language-sheet-*.png "$out"/language-sheet-*.svg
page=0
for ((i = 0; i < ${#names[@]}; i += rows_per_page)); do
  page=$((page + 1))
  n=$((${#names[@]} - i))
  [ $n -gt $rows_per_page ] && n=$rows_per_page
  w=$((pad + cols * (tw + pad)))
  h=$((head + n * (th + head + pad) + pad))
  svg=$(printf '%s/language-sheet-%02d.svg' "$out" $page)
  {
    echo "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='$w' height='$h'>"
    echo "<rect width='100%' height='100%' fill='#f3e6c4'/>"
    for ((c = 0; c < cols; c++)); do
      echo "<text x='$((pad + c * (tw + pad)))' y='20' font-family='sans-serif' font-size='16' fill='#3b2a1a'>${langs[$c]}</text>"
    done
    for ((r = 0; r < n; r++)); do
      name=${names[$((i + r))]}
      y=$((head + r * (th + head + pad)))
      echo "<text x='$pad' y='$((y + 18))' font-family='sans-serif' font-size='14' fill='#3b2a1a'>${name%.png}</text>"
      for ((c = 0; c < cols; c++)); do
        x=$((pad + c * (tw + pad)))
        if [ -f "$out/${langs[$c]}/shots/$name" ]; then
          echo "<image x='$x' y='$((y + head))' width='$tw' height='$th' xlink:href='${langs[$c]}/shots/$name'/>"
        else
          echo "<rect x='$x' y='$((y + head))' width='$tw' height='$th' fill='#c0392b'/>"
        fi
      done
    done
    echo "</svg>"
  } > "$svg"
  rsvg-convert --format=png --output="${svg%.svg}.png" "$svg"
done
echo "language-sheet: $page pages in $out (language-sheet-01.png ...), ${#names[@]} screens in ${langs[*]}"
