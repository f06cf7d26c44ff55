#!/usr/bin/env bash
# The autoplayer and the good person test's offer, from an empty data folder:
# by default it declines the offer and plays on; with --good-person-test it
# accepts, photographs and answers all 23 screens, and still plays its level.
# The offer comes only once: a second run on the same folder never sees it.
# Usage: check-good-person-test.sh BROLM OUTDIR
set -uo pipefail
brolm=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }
run() {  # NAME ARGS...
  local name=$1
  shift
  "$brolm" --headless --no-draw --autoplay 1 --setup 3:3:0 "$@" >"$out/$name.out" 2>"$out/$name.err"
  local status=$?
  [ $status -eq 0 ] || fail "$name: status $status ($(tail -n 3 "$out/$name.err"))"
  grep -q "autoplay: 1 levels played" "$out/$name.out" || fail "$name: the level was not played"
}

run decline --data "$out/d1" --shots "$out/decline"
grep -q "Good person test offered" "$out/d1/DebugLog.txt" || fail "decline: no offer"
[ -s "$out/decline/02-level-select-1.png" ] || fail "decline: the milestone screenshots moved"
ls "$out/decline" | grep -q "good-person-test-01" && fail "decline: a test screen opened"
grep -q "Good person test offer: no" "$out/d1/DebugLog.txt" || fail "decline: No was not clicked"

run accept --data "$out/d2" --shots "$out/accept" --good-person-test
grep -q "good person test taken to its end, 23 screens" "$out/accept.out" ||
  fail "accept: the test was not taken to its end"
[ -s "$out/accept/02-good-person-test-offer.png" ] || fail "accept: no offer screenshot"
for n in $(seq -w 1 23); do
  ls "$out/accept" | grep -q "good-person-test-$n.png" || fail "accept: screen $n not photographed"
done

# The answer was saved: the same player is not asked again.
run again --data "$out/d2" --shots "$out/again" --good-person-test
ls "$out/again" | grep -q "good-person-test" && fail "again: the offer came back"
grep -q "was not offered" "$out/again.err" || fail "again: no word that the test was not offered"
echo "e2e good person test with the autoplayer: ok"
