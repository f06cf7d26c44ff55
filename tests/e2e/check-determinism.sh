#!/usr/bin/env bash
# Drawing never changes the game. The autoplayer plays the same levels from
# the same random starts three times: drawing every frame, every third frame
# and no frame at all. Each time it must leave the same files (profile, face
# mosaic, settings, waiting scores), print the same totals (bonus, score,
# turns and game time of every level) and write the same events to the debug
# log; and all of it must equal the results recorded in determinism.expected.
#
# Usage: check-determinism.sh BROLM OUTDIR
#   DETERMINISM_MODES="never third every" (default) chooses the ways of drawing;
#   DETERMINISM_RECORD=FILE writes the first mode's results to FILE instead of
#   comparing them with determinism.expected (after a change that is meant to
#   change what the autoplayer does).
set -uo pipefail
brolm=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
expected=$here/determinism.expected
modes=${DETERMINISM_MODES:-never third every}
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }

# 25 random starts of two levels each; every other one plays impatiently
# (Continue during the end-of-level count, Back now and then). The game's
# drawing is what matters here, not SDL's filling of pixels, which takes
# nine tenths of a drawn frame's time: all but the first start are drawn
# with BROLM_BLANK_FRAMES=1 (every drawing call made, no pixel filled).
seeds=$(seq 101 125)
full_pixels=101

# One run: MODE SEED. The folder names of all modes have the same length, so
# that the data folder's path, which the profile stores, differs in its
# letters only (and is replaced below).
play() {
  local mode=$1 seed=$2
  local dir="$out/$mode/s$seed"
  local draw=()
  case $mode in
    never) draw=(--no-draw) ;;
    third) draw=(--draw-every 3) ;;
    every) draw=() ;;
  esac
  local manner=()
  ((seed % 2 == 1)) && manner=(--impatient)
  local blank=1
  [ "$seed" = "$full_pixels" ] && blank=0
  mkdir -p "$dir"
  BROLM_BLANK_FRAMES=$blank "$brolm" --headless "${draw[@]}" "${manner[@]}" --autoplay 2 --random-start "$seed" \
    --data "$dir" >"$dir.out" 2>"$dir.err"
  echo $? >"$dir.status"
}
export -f play
export brolm out full_pixels

# What a run left, one line each, independent of where it ran: the
# autoplayer's lines; the hash of each file, the data folder's path in the
# profile (the start of the face mosaic's file name) replaced by a fixed one;
# the waiting scores without their submission names, which are new each
# time; the debug log without the lines of the highscore worker (another
# thread, whose lines fall between the game's wherever it happens to be) and
# without the list of sound drivers of this machine's SDL.
summarize() {
  local mode=$1 seed=$2
  local dir="$out/$mode/s$seed" path
  path=$(cd "$dir" && pwd)/
  grep '^autoplay:' "$dir.out" | sed "s/^/seed $seed: /"
  local profile mosaic settings pending log
  profile=$(P="$path" perl -0777 -pe 'BEGIN { $p = $ENV{P} }
     s/(.{4})\Q$p\E([^\0]*)/unpack("V", $1) == length($p) + length($2)
       ? pack("V", 5 + length $2) . "DATA\/" . $2 : $&/egs' "$dir/1.prf" | md5sum | cut -c1-32)
  mosaic=$(md5sum <"$dir/achiBackDef01.png" | cut -c1-32)
  settings=$(md5sum <"$dir/start.ini" | cut -c1-32)
  # A waiting score's seventh field names its replay file by the wall clock
  # at the level's end: not part of what the game computed.
  pending=$(cut -f2-6 "$dir/highscores-pending.txt" | md5sum | cut -c1-32)
  log=$(grep -v -e '^Highscores:' -e '^Sound Drivers number ' "$dir/DebugLog.txt" |
    md5sum | cut -c1-32)
  echo "seed $seed: profile $profile mosaic $mosaic settings $settings" \
    "scores $pending log $log"
}

start=$(date +%s)
for mode in $modes; do
  for seed in $seeds; do echo "$mode $seed"; done
done | xargs -P 2 -L 1 bash -c 'play "$0" "$1"'

for mode in $modes; do
  for seed in $seeds; do
    dir="$out/$mode/s$seed"
    status=$(cat "$dir.status")
    [ "$status" -eq 0 ] || { tail -5 "$dir.err" >&2; fail "$mode $seed: status $status"; }
    for file in 1.prf achiBackDef01.png start.ini highscores-pending.txt DebugLog.txt; do
      [ -s "$dir/$file" ] || fail "$mode $seed: no $file"
    done
    summarize "$mode" "$seed"
  done >"$out/$mode.results"
  levels=$(grep -c 'autoplay: level ' "$out/$mode.results")
  [ "$levels" -ge 50 ] || fail "$mode: only $levels levels were played"
done
echo "played in $(($(date +%s) - start)) s"

first=${modes%% *}
if [ -n "${DETERMINISM_RECORD:-}" ]; then
  {
    echo "# What the autoplayer leaves after two levels from each of 25 random starts"
    echo "# (tests/e2e/check-determinism.sh); the same whether frames are drawn or not."
    cat "$out/$first.results"
  } >"$DETERMINISM_RECORD"
  echo "recorded $DETERMINISM_RECORD"
  exit 0
fi

status=0
grep -v '^#' "$expected" >"$out/expected.results"
for mode in $modes; do
  if ! diff -u "$out/expected.results" "$out/$mode.results" >"$out/$mode.diff"; then
    echo "FAIL: drawn '$mode', the results differ from the recorded ones:" >&2
    head -20 "$out/$mode.diff" >&2
    status=1
  fi
done
[ $status -eq 0 ] || exit 1
echo "e2e determinism: the same results drawn $modes"
