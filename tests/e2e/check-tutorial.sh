#!/usr/bin/env bash
# The tutorial with the autoplayer, from an empty data folder: accepted, it is
# followed from the question to its end over two levels; declined, the two
# levels are played without it.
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
echo "e2e tutorial with the autoplayer: ok"
