#!/usr/bin/env bash
# The game ending while the end-of-level numbers still count (the loop ends,
# as with Escape or the window closed) saves the level whole: the profile
# file is then exactly the one of a count that ran to its end, whatever
# number was being counted. The autoplayer plays one level and the run is
# cut after N frames, for every N from the end of the level to the end of
# its count; its total waits for the online rankings as after a whole count.
# (Score at byte 14: the name "New Player" takes bytes 0 to 13.)
# Usage: check-level-end-exit.sh BROLM OUTDIR
set -uo pipefail
brolm=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }
# No highscore server answers (a closed port), so a level's total stays
# waiting in the data folder, where the check can read it.
export BROLM_HIGHSCORES_HOST=127.0.0.1 BROLM_HIGHSCORES_PORT=9
unset BROLM_HIGHSCORES_FILE BROLM_HIGHSCORES_HOSTS BROLM_HIGHSCORES_URL BROLM_HIGHSCORES_SOCKET

# Plays until frame $1 in the same data folder each time (the profile stores
# its folder's path) and keeps the profile as f$1.prf; prints what the run
# reached: before (the level still being played), during (the count cut
# short), after (the count ended).
run() {
  local data="$out/data"
  rm -rf "$data"
  "$brolm" --headless --no-draw --autoplay 1 --random-start 7 --frames "$1" --data "$data" \
    >"$out/f$1.out" 2>"$out/f$1.err"
  cp "$data/1.prf" "$out/f$1.prf" 2>/dev/null
  cp "$data/highscores-pending.txt" "$out/f$1.pending" 2>/dev/null
  if grep -q '^Level finished: ' "$out/f$1.out"; then
    echo after
  elif grep -q '^Level finished during its count' "$out/f$1.out"; then
    echo during
  elif grep -q '^End-of-level screen' "$out/f$1.out"; then
    echo "the game ended during the count without giving the level its result"
  else
    echo before
  fi
}

# The level ends between frames low and high (within 50), found by halving.
low=0 high=12000
[ "$(run $high)" = after ] || fail "the level and its count did not end by frame $high"
while [ $((high - low)) -gt 50 ]; do
  mid=$(((low + high) / 2))
  if [ "$(run $mid)" = before ]; then low=$mid; else high=$mid; fi
done
# From there, a run cut every 150 frames until the count has ended.
frame=$high
during=()
while :; do
  state=$(run $frame)
  case $state in
    during) during+=("$frame") ;;
    after) break ;;
    *) fail "frame $frame: $state" ;;
  esac
  frame=$((frame + 150))
done
after="$out/f$frame.prf"
[ -f "$after" ] || fail "no profile after the count"
[ ${#during[@]} -ge 3 ] || fail "only ${#during[@]} runs ended during the count"
# The waiting score: its table and total (the submission name is new each run).
waiting() { cut -f4,5 "$1" 2>/dev/null; }
[ -n "$(waiting "$out/f$frame.pending")" ] || fail "no score waits after the count"
for f in "${during[@]}"; do
  cmp -s "$out/f$f.prf" "$after" ||
    fail "frame $f: the profile saved during the count is not the level's whole result"
  [ "$(waiting "$out/f$f.pending")" = "$(waiting "$out/f$frame.pending")" ] ||
    fail "frame $f: the level's total does not wait for the rankings as after a whole count"
done
# A run cut just before the level ended has the level's match points but
# none of its result: the score is lower.
score() { od -An -t d4 -j 14 -N 4 "$1" | tr -d ' '; }
[ "$(score "$out/f$low.prf")" -lt "$(score "$after")" ] || fail "the level's total came before its end"
echo "e2e level-end-exit: ${#during[@]} runs ended during the count, each saved the whole level"
