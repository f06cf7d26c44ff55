#!/usr/bin/env bash
# Every level played is recorded, and every replay plays again to its total
# in another build: the release build (optimised, no sanitizers) plays
# levels with the autoplayer from many random starts, patient and impatient,
# with and without the tutorial, drawn and not, and writes their replays;
# the build under test (another optimisation, sanitizers) verifies each one
# with --verify. Each must reproduce its total, which must be the total the
# autoplayer printed for that level, and --verify must print nothing but the
# two totals and its verdict. A cut replay, or a missing one, is
# refused as unreadable (status 2).
#
# Usage: check-replays.sh BROLM OUTDIR
#   BROLM_RELEASE_EXE: the recording build (default: BROLM itself, which then
#   proves only that a replay plays again in the same build).
set -uo pipefail
brolm=$1 out=$2
release=${BROLM_RELEASE_EXE:-$brolm}
# The release build of the check has no pictures of its own: it reads the
# test build's game folder.
export BROLM_GAME_DIR=${BROLM_GAME_DIR:-$(dirname "$brolm")/game}
export BROLM_BLANK_FRAMES=1
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$release" ] || fail "no release build at $release"

# START: two levels; odd starts impatient, every fifth with the tutorial,
# every third drawn every other frame.
record() {
  local start=$1 args=(--headless --autoplay 2 --random-start "$1")
  ((start % 2)) && args+=(--impatient)
  ((start % 5 == 0)) && args+=(--tutorial)
  if ((start % 3 == 0)); then args+=(--draw-every 2); else args+=(--no-draw); fi
  "$release" "${args[@]}" --data "$out/s$start" >"$out/s$start.out" 2>"$out/s$start.err" ||
    { cat "$out/s$start.err" >&2; fail "start $start: the release build's autoplayer failed"; }
}
starts=$(seq 1 16)
for s in $starts; do
  record "$s" &
  # two at a time
  (($(jobs -r | wc -l) >= 2)) && wait -n
done
wait

verified=0
for s in $starts; do
  mapfile -t totals < <(sed -n 's/^autoplay: level [0-9]*: .*total bonus \(-\?[0-9]*\),.*/\1/p' "$out/s$s.out")
  mapfile -t replays < <(ls "$out/s$s/replays/" 2>/dev/null | sort)
  [ ${#totals[@]} -eq 2 ] || fail "start $s: the autoplayer did not report two levels"
  [ ${#replays[@]} -eq 2 ] || fail "start $s: ${#replays[@]} replays written for 2 levels"
  for i in 0 1; do
    file=$out/s$s/replays/${replays[$i]}
    result=$("$brolm" --verify "$file" 2>"$out/verify.err")
    status=$?
    [ $status -eq 0 ] || { cat "$out/verify.err" >&2; fail "start $s level $((i + 1)): --verify exits $status: $result"; }
    grep -qx "recomputed total: ${totals[$i]}" <<<"$result" ||
      fail "start $s level $((i + 1)): the autoplayer's total was ${totals[$i]}; --verify says: $result"
    grep -qx "recorded total: ${totals[$i]}" <<<"$result" ||
      fail "start $s level $((i + 1)): the replay recorded another total: $result"
    # Nothing but the totals and the verdict: a script reads them.
    [ "$result" = "recomputed total: ${totals[$i]}"$'\n'"recorded total: ${totals[$i]}"$'\n'"reproduced" ] ||
      fail "start $s level $((i + 1)): --verify prints more than its totals and verdict: $result"
    verified=$((verified + 1))
  done
done
echo "$verified replays recorded by $release reproduced by $brolm"

# A cut replay cannot be read; a replay is not taken for another total.
sample=$(ls "$out"/s1/replays/*.replay | head -1)
head -c $(($(stat -c %s "$sample") - 3)) "$sample" >"$out/cut.replay"
"$brolm" --verify "$out/cut.replay" >"$out/cut.out" 2>"$out/cut.err"
[ $? -eq 2 ] || fail "a cut replay: --verify does not exit 2"
[ ! -s "$out/cut.out" ] || fail "a cut replay: --verify prints on standard output: $(cat "$out/cut.out")"
grep -q "cut short\|damaged" "$out/cut.err" || fail "a cut replay: no reason given: $(cat "$out/cut.err")"
"$brolm" --verify /nonexistent.replay >/dev/null 2>&1
[ $? -eq 2 ] || fail "a missing file: --verify does not exit 2"
echo "PASS"
