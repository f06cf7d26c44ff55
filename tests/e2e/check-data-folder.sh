#!/usr/bin/env bash
# One game per data folder. A German player's game runs; a second game
# started with the same data folder tells the player, in German, that the
# game is already running, exits with status 1 and leaves every file of the
# folder as it was. Once the first game has ended, a game starts again. The
# folder and the files the game writes are readable by their owner only.
# Usage: check-data-folder.sh BROLM OUTDIR
set -euo pipefail
brolm=$1 out=$2
fail() { echo "check-data-folder: $*" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
data="$out/data"

# A first start: the player chooses German (the autoplayer answers the
# language question) and the profile is made.
"$brolm" --headless --no-draw --autoplay 0 --language de --data "$data" >"$out/first.txt"
[ "$(stat -c %a "$data")" = 700 ] || fail "the data folder is open to others"
for f in "$data"/*.prf "$data"/start.ini; do
  [ "$(stat -c %a "$f")" = 600 ] || fail "$f is readable by others"
done

printf 'wait 200\n' >"$out/short.script"
snapshot() { find "$data" -printf '%p %s %T@ %m\n' | sort; }

# The first game, here a process holding the folder as a running game does.
flock "$data" sleep 5 &
holder=$!
sleep 0.5
before=$(snapshot)
status=0
"$brolm" --headless --script "$out/short.script" --data "$data" >"$out/second.txt" \
  2>"$out/second-err.txt" || status=$?
after=$(snapshot)
[ "$status" -eq 1 ] || fail "the second game ended with status $status, not 1"
grep -q "Brolm läuft bereits mit diesem Datenordner" "$out/second-err.txt" ||
  fail "the second game did not tell the player in German: $(cat "$out/second-err.txt")"
[ "$before" = "$after" ] || fail "the second game changed the data folder"
wait "$holder"

"$brolm" --headless --script "$out/short.script" --data "$data" >"$out/third.txt" ||
  fail "the game did not start once the first had ended"
echo "e2e check-data-folder: ok"
