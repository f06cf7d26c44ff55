#!/usr/bin/env bash
# The online highscores from end to end, in every language, against
# the test server that CTest starts (fixture highscore_server): the
# autoplayer finishes a level, whose total reaches the server under the
# profile's new online id; then the highscores window, opened from the menu
# with the mouse, shows it among other players' scores with the
# congratulation at the level's place, then the day, the day before, and
# Professional's month, each with the rows the server holds for it.
# Screenshots in OUTDIR/LANG/shots. Last, the private server is stopped by
# ./play's rule only once no game runs with its data folder.
# Usage: check-highscores.sh BROLM OUTDIR   (BROLM_HIGHSCORES_FILE set by CTest)
set -euo pipefail
brolm=$1 out=$2
settings=${BROLM_HIGHSCORES_FILE:?run through CTest, which starts the test server}
socket=$(sed -n 's/^socket=//p' "$settings")
admin() { mariadb --no-defaults --socket="$socket" --user="$(id -un)" --batch --skip-column-names brolm "$@"; }
fail() { echo "check-highscores: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"

# Other players: today (some in this three-hour block), yesterday, and
# Professional scores over the month; one name looks like SQL.
admin <<'SQL'
DELETE FROM novicev; DELETE FROM amateurv; DELETE FROM professionalv;
DELETE FROM verified_levels; DELETE FROM submission_rate; DELETE FROM players;
INSERT INTO players (online_id, name) VALUES
  ('e01', 'Ada Lovelace'), ('e02', 'Señora Núñez'), ('e03', 'Leonardo'),
  ('e04', 'Grace Hopper'), ('e05', 'x''); DROP TABLE novicev; --'), ('e06', 'Nikola Tesla'),
  ('e07', 'Marie Curie'), ('e08', 'Émile Berliner');
INSERT INTO novicev (player, name, score, time)
  SELECT id, name, 400 - CAST(SUBSTRING(online_id, 2) AS UNSIGNED) * 37,
         GREATEST(TIMESTAMP(CURDATE()) + INTERVAL (HOUR(now()) DIV 3) * 3 HOUR,
                  now() - INTERVAL CAST(SUBSTRING(online_id, 2) AS UNSIGNED) * 3 MINUTE)
  FROM players;
INSERT INTO novicev (player, name, score, time)
  SELECT id, name, 500 - CAST(SUBSTRING(online_id, 2) AS UNSIGNED) * 41,
         now() - INTERVAL 1 DAY FROM players;
INSERT INTO professionalv (player, name, score, time)
  SELECT id, name, 90000 - CAST(SUBSTRING(online_id, 2) AS UNSIGNED) * 3100,
         GREATEST(TIMESTAMP(CURDATE() - INTERVAL (DAYOFMONTH(CURDATE()) - 1) DAY),
                  now() - INTERVAL CAST(SUBSTRING(online_id, 2) AS UNSIGNED) DAY)
  FROM players;
SQL

# Every language of the catalogue; the window's screens are measured too
# (--check-texts): a text that runs out of its place fails the check.
languages=$(grep -o '<trans lang="[^"]*"' "$(dirname "$0")/../../data/locale.xml" | sort -u |
            sed 's/<trans lang="\(.*\)"/\1/')
for lang in $languages; do
  dir="$out/$lang"
  mkdir -p "$dir/shots"
  before=$(admin -e "SELECT COUNT(*) FROM novicev")
  "$brolm" --headless --no-draw --autoplay 1 --setup 3:3:0 --language "$lang" \
    --data "$dir/data" >"$dir/autoplay.txt"
  after=$(admin -e "SELECT COUNT(*) FROM novicev")
  [ "$after" -eq $((before + 1)) ] || fail "$lang: the level's total did not reach the server"
  if [ -s "$dir/data/highscores-pending.txt" ]; then
    fail "$lang: a score still waits in highscores-pending.txt"
  fi

  cat >"$dir/steps.script" <<'STEPS'
wait 300
# Highscores: the level just played is in the last three hours.
click 410 550
settle
wait 300
shot congratulation
click 400 340
wait 200
shot three-hours
# The day, then the day before.
click 320 460
settle
wait 300
shot day
click 310 110
settle
wait 300
shot day-before
# Professional, then its month.
click 560 160
settle
wait 300
click 640 460
settle
wait 300
shot professional-month
# Close: back to the menu.
click 400 534
wait 300
shot menu
STEPS
  # What the tables must hold, counted by the server the same way.
  block="TO_DAYS(now())*8 + HOUR(now()) DIV 3"
  mine=$(admin -e "SELECT n.id FROM novicev n JOIN players p ON p.id = n.player
                   WHERE p.online_id NOT LIKE 'e0_' ORDER BY n.id DESC LIMIT 1")
  # The place of the first row with the player's name and score (an earlier
  # language's run may have made the same).
  place=$(admin -e "SELECT COUNT(*) + 1 FROM novicev a, novicev m WHERE m.id = $mine
                    AND a.block3h = m.block3h AND (a.score > m.score OR (a.score = m.score
                    AND a.time < (SELECT MIN(f.time) FROM novicev f WHERE f.block3h = m.block3h
                                  AND f.name = m.name AND f.score = m.score)))")
  in_block=$(admin -e "SELECT LEAST(COUNT(*), 100) FROM novicev WHERE block3h = $block")
  today=$(admin -e "SELECT LEAST(COUNT(*), 100) FROM novicev WHERE day = CURDATE()")
  yesterday=$(admin -e "SELECT COUNT(*) FROM novicev WHERE day = CURDATE() - INTERVAL 1 DAY")
  month=$(admin -e "SELECT COUNT(*) FROM professionalv
                    WHERE month = EXTRACT(YEAR_MONTH FROM now())")
  "$brolm" --headless --check-texts --script "$dir/steps.script" --shots "$dir/shots" \
    --data "$dir/data"
  for shot in congratulation three-hours day day-before professional-month menu; do
    [ -s "$dir/shots/$shot.png" ] || fail "$lang: missing screenshot $shot.png"
  done
  # The window showed what the server holds: the congratulation with the
  # level's place, then each table with its rows (the debug log of the run).
  log="$dir/data/DebugLog.txt"
  grep -q "Highscores: the last level is at place $place " "$log" ||
    fail "$lang: no congratulation for place $place"
  rows=$(grep -o 'Highscores: [0-9]* rows' "$log" | grep -o '[0-9]*' | tr '\n' ' ')
  read -r -a shown <<<"$rows"
  [ "${#shown[@]}" -ge 4 ] || fail "$lang: the window read ${#shown[@]} tables, not 5"
  [ "${shown[0]}" = "$in_block" ] || fail "$lang: three hours showed ${shown[0]} rows, not $in_block"
  [ "${shown[1]}" = "$today" ] || fail "$lang: the day showed ${shown[1]} rows, not $today"
  [ "${shown[2]}" = "$yesterday" ] ||
    fail "$lang: the day before showed ${shown[2]} rows, not $yesterday"
  [ "${shown[${#shown[@]} - 1]}" = "$month" ] ||
    fail "$lang: Professional's month showed ${shown[${#shown[@]} - 1]} rows, not $month"
  # The profile keeps the id the server gave (the file's last item).
  id=$(admin -e "SELECT online_id FROM players WHERE online_id NOT LIKE 'e0_' ORDER BY id DESC LIMIT 1")
  grep -q "$id" "$dir/data/1.prf" || fail "$lang: the profile did not get its online id"
done
# ./play's rule for the private server it started: left running while a
# game still runs with the data folder, stopped once none does.
server_dir=${BROLM_HIGHSCORE_SERVER_DIR:?run through CTest, which starts the test server}
local_server="$(dirname "$0")/../../server/local-server"
game_data="$out/running-game"
mkdir -p "$game_data"
flock "$game_data" sleep 4 &  # a game running for 4 s
holder=$!
# Wait until that game holds its folder: on a busy machine the lock can take
# longer to be taken than any fixed pause.
for _ in $(seq 100); do flock -n "$game_data" true || break; sleep 0.05; done
"$local_server" stop-unless-used "$server_dir" "$game_data" >/dev/null
"$local_server" status "$server_dir" >/dev/null || fail "the server was stopped under a running game"
wait "$holder"
"$local_server" stop-unless-used "$server_dir" "$game_data" >/dev/null
if "$local_server" status "$server_dir" >/dev/null; then fail "the unused server was left running"; fi
"$local_server" start "$server_dir" >/dev/null || fail "the test server did not start again"
echo "e2e check-highscores: ok"
