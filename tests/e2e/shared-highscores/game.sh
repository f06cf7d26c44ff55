#!/usr/bin/env bash
# The game on a shared server: with only url= in highscores.ini (no database
# settings at all), the autoplayer finishes a level, its total goes to the
# score service with the level's replay, which the service plays again, the
# profile keeps the id the service gave, and the ranking the service serves
# holds the player's total. Then the highscores window,
# opened with the mouse, shows it (screenshots in OUTDIR/shots).
# Usage: game.sh BROLM OUTDIR
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
brolm="$1" out="$2"
rm -rf "$out"
mkdir -p "$out/data" "$out/shots"
printf '# A shared server: the score service only.\nurl=%s\n' "$url" >"$out/data/highscores.ini"
# Nothing of the database may leak in from the environment.
unset BROLM_HIGHSCORES_FILE BROLM_HIGHSCORES_HOST BROLM_HIGHSCORES_PORT BROLM_HIGHSCORES_SOCKET \
  BROLM_HIGHSCORES_USER BROLM_HIGHSCORES_PASSWORD BROLM_HIGHSCORES_URL

"$brolm" --headless --no-draw --autoplay 1 --setup 3:3:0 --data "$out/data" >"$out/autoplay.txt"
total="$(sed -n 's/.*total bonus \([0-9]*\),.*/\1/p' "$out/autoplay.txt" | head -1)"
[ -n "$total" ] && [ "$total" -gt 0 ] || fail "no level total in $out/autoplay.txt"
# The game may end while the service still plays the replay: the score then
# waits and goes at the next start (the run below, which settles first).
cat >"$out/steps.script" <<'STEPS'
wait 300
# Highscores, from the menu.
click 410 550
settle
wait 300
shot congratulation
click 400 340
wait 200
shot three-hours
STEPS
"$brolm" --headless --script "$out/steps.script" --shots "$out/shots" --data "$out/data" \
  >"$out/window.txt"
[ ! -s "$out/data/highscores-pending.txt" ] ||
  fail "the total still waits: $(cat "$out/data/highscores-pending.txt")"
# It went with its replay, and the service played it again: nothing was
# set aside.
[ ! -e "$out/data/highscores-archive.txt" ] ||
  fail "the total was set aside: $(cat "$out/data/highscores-archive.txt") $(grep Highscores "$out/data/DebugLog.txt")"
ls "$out/data/replays/"* >/dev/null || fail "the level left no replay"
grep -q "Highscores: score service $url" "$out/data/DebugLog.txt" ||
  fail "the game did not use the score service"

r="$(http GET "/v1/rankings?category=novicev&period=3hs")"
[ "${r%% *}" = 200 ] || fail "ranking: $r"
# In the ranking, unless a hundred scores at least as high fill it (other
# checks on the same cluster leave scores of their own).
rows="$(grep -o '"score":[0-9]*' <<<"$r" | cut -d: -f2)"
grep -q "\"name\":\"New Player\",\"rank\":[0-9]*,\"score\":$total," <<<"$r" ||
  { [ "$(wc -l <<<"$rows")" -eq 100 ] && [ "$(tail -1 <<<"$rows")" -ge "$total" ]; } ||
  fail "New Player's total $total is not in the ranking: $r"
[ "$(node_sql 1 "SELECT COUNT(*) FROM verified_novicev WHERE name = 'New Player' AND score = $total")" -ge 1 ] ||
  fail "New Player's total $total is not recorded"
# The profile keeps the id the service gave: its scores are New Player's.
id="$(node_sql 1 "SELECT online_id FROM players WHERE name = 'New Player' ORDER BY id DESC LIMIT 1")"
[ -n "$id" ] && grep -q "$id" "$out/data/1.prf" || fail "the profile did not keep its online id"

for shot in congratulation three-hours; do
  [ -s "$out/shots/$shot.png" ] || fail "missing screenshot $shot.png"
done
! grep -q "ranking could not be read" "$out/data/DebugLog.txt" || fail "the window found no ranking"
echo "a level's total through the score service: $total in the ranking"
