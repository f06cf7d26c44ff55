#!/usr/bin/env bash
# The tutorial with the autoplayer, from an empty data folder: accepted, it is
# followed from the question to its end over two levels; declined, the two
# levels are played without it; and an impatient player (Continue during the
# end-of-level count, the step arrows back and forth, Back now and then) still
# reaches its end, from 20 random starts.
# Usage: check-tutorial.sh BROLM OUTDIR
set -uo pipefail
brolm=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {
  local name=$1
  shift
  mkdir -p "$out/$name"
  "$brolm" --headless --no-draw --autoplay 2 "$@" --data "$out/$name" >"$out/$name.out" \
    2>"$out/$name.err"
  local status=$?
  [ $status -eq 0 ] || { cat "$out/$name.err" >&2; fail "$name: status $status"; }
  grep -q "autoplay: 2 levels played" "$out/$name.out" || fail "$name: the levels were not played"
}

run followed --tutorial
grep -q "Tutorial accepted" "$out/followed.out" || fail "followed: the question was not answered Yes"
grep -q "autoplay: tutorial followed to its end, 46 step windows seen" "$out/followed.out" ||
  fail "followed: the tutorial was not followed through its 46 steps"
grep -q "Tutorial finished" "$out/followed.out" || fail "followed: the tutorial did not end"

run declined
grep -q "Tutorial declined" "$out/declined.out" || fail "declined: the question was not answered No"
grep -q "Tutorial accepted" "$out/declined.out" && fail "declined: the tutorial was accepted"
[ "$(grep -c "Tutorial offered" "$out/declined.out")" -eq 1 ] ||
  fail "declined: the question came more than once"
# The impatient player, two runs at a time. Each must reach the tutorial's
# end within its two levels, having looked at every step.
impatient() {
  local seed=$1 dir="$out/impatient-$1"
  mkdir -p "$dir"
  "$brolm" --headless --no-draw --autoplay 2 --tutorial --impatient --random-start "$seed" \
    --data "$dir" >"$dir.out" 2>"$dir.err"
  echo $? >"$dir.status"
}
export -f impatient
export brolm out
seq 1 20 | xargs -P 2 -I{} bash -c 'impatient {}'
for seed in $(seq 1 20); do
  name="impatient-$seed"
  status=$(cat "$out/$name.status")
  [ "$status" -eq 0 ] || { cat "$out/$name.err" >&2; fail "$name: status $status"; }
  grep -q "autoplay: tutorial followed to its end" "$out/$name.out" ||
    fail "$name: the tutorial was not followed to its end"
  grep -q "Tutorial finished" "$out/$name.out" || fail "$name: the tutorial did not end"
  grep -q "autoplay: 2 levels played" "$out/$name.out" || fail "$name: the levels were not played"
done
# The impatient moves did happen: the test would prove nothing without them.
cat "$out"/impatient-*.out >"$out/impatient-all.out"
for move in "impatient Continue during the count" "impatient Back playing" \
  "impatient Back in the level selection"; do
  grep -q "autoplay: $move" "$out/impatient-all.out" || fail "impatient: no '$move' in 20 runs"
done
[ "$(grep -c "Tutorial accepted" "$out/impatient-all.out")" -ge 20 ] ||
  fail "impatient: the tutorial was not accepted in every run"
echo "e2e tutorial with the autoplayer: ok"
