#!/usr/bin/env bash
# Holding Escape and closing the window both end the game at once, with the
# profile saved, read back from the file. Starting a level counts it in the
# profile after the level selection last saved it, so only the save at the
# end puts the count on disk; had the game gone on, the rest of the script
# would start a second level.
# Usage: check-exit-saves.sh BROLM OUTDIR
set -uo pipefail
brolm=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A 32-bit little-endian integer of a file.
int_at() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }

for ending in "key escape" "close"; do
  name=${ending// /-}
  data="$out/$name"
  mkdir -p "$data"
  # The language is chosen, so the game opens on the bare main menu.
  printf '\x0a\x00\x00\x00New Player\x02\x00\x00\x00en' >"$data/start.ini"
  cat >"$out/$name.script" <<SCRIPT
wait 300
click 520 310
wait 500
click 500 490
wait 1500
$ending
wait 1000
click 720 40
wait 500
click 500 490
wait 500
SCRIPT
  "$brolm" --headless --random-start 7 --script "$out/$name.script" --data "$data" \
    >"$out/$name.out" 2>"$out/$name.err"
  status=$?
  [ $status -eq 0 ] || fail "$ending: status $status"
  profile="$data/1.prf"
  [ -f "$profile" ] || fail "$ending: no profile file"
  # "New Player": name length 4 + 10 bytes, then score, money, keys (4 each),
  # the key objective (1), the stock (9 × 4), the cups (3 × 4), the cup
  # objective (1), the next objective (4): levels played at byte 80.
  [ "$(int_at "$profile" 0)" = 10 ] || fail "$ending: not the profile of New Player"
  levels=$(int_at "$profile" 80)
  [ "$levels" = 1 ] || fail "$ending: levels played on disk is $levels, not 1"
done
echo "e2e exit-saves: ok"
