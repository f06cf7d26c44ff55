#!/usr/bin/env bash
# The online highscores from end to end, in every language, against
# the test server that CTest starts (fixture highscore_server): the
# autoplayer finishes a level, whose total reaches the server under the
# profile's new online id; then the highscores window, opened from the menu
# with the mouse, shows it among other players' scores with the
# congratulation, then the day, the day before, and Professional's month.
# Screenshots in OUTDIR/LANG/shots.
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
DELETE FROM submission_rate; DELETE FROM players;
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
  "$brolm" --headless --check-texts --script "$dir/steps.script" --shots "$dir/shots" \
    --data "$dir/data"
  for shot in congratulation three-hours day day-before professional-month menu; do
    [ -s "$dir/shots/$shot.png" ] || fail "$lang: missing screenshot $shot.png"
  done
  # The profile keeps the id the server gave (the file's last item).
  id=$(admin -e "SELECT online_id FROM players WHERE online_id NOT LIKE 'e0_' ORDER BY id DESC LIMIT 1")
  grep -q "$id" "$dir/data/1.prf" || fail "$lang: the profile did not get its online id"
done
echo "e2e check-highscores: ok"
