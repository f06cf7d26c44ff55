#!/usr/bin/env bash
# The end-of-level screen's Replay button, as a player uses it. A script
# plays a new player's first level (random start 7: 3 persons, 3 pieces
# each, no envy) to its end in four builds from the stock, then:
#   watch          clicks Replay while the numbers still count (nothing
#                  happens), Enter, Replay at once; the replay shows the level
#                  from its start; 16x, paused (nothing moves however long),
#                  4x to the end, where the level's own end-of-level screen
#                  comes again with the same total; Escape: the level
#                  selection, and the next level starts as ever
#   escape-middle  Replay, 16x, Escape in the middle of the level
#   close-end      Replay, 16x, the window closed while the replay's
#                  end-of-level screen counts
#   close-at-once  Replay, the window closed at once
# Every run must leave what the level alone leaves: one replay (watching
# records nothing), which plays again to the level's total; one score
# waiting for the rankings; the profile with the level's score, counted once.
# Usage: check-replay-button.sh BROLM OUTDIR   (RUNS="watch ..." runs only those)
set -uo pipefail
brolm=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A 32-bit little-endian integer of a file.
int_at() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }

# One build: the market pieces of the rows given (gear 160, spring 210,
# magnet 260) into the invention from the stock, Build, and the turn's wait.
build() {
  local wait=$1
  shift
  for row in "$@"; do printf 'click 98 %s\nwait 300\n' "$row"; done
  printf 'move 700 560\nwait 100\nclick 90 545\nmove 700 560\nwait %s\n' "$wait"
}

level() {
  cat <<'SCRIPT'
wait 300
click-label Start
wait 500
click-label Start
wait 800
click-label No
wait 1000
move 700 560
wait 500
expect screen level
SCRIPT
  build 14000 160 210 260
  echo "expect level.turns 1"
  build 14000 160 260 260
  echo "expect level.turns 2"
  build 14000 260 260 160
  echo "expect level.turns 3"
  # The last magnet makes everyone happy: the level ends, and its
  # end-of-level screen darkens the level and counts.
  build 6500 260
  cat <<'SCRIPT'
expect screen end of level
expect level.total 44
SCRIPT
}

# The impatient player: Replay during the count does nothing; Enter shows
# every number, and Replay is clicked the moment it can be.
replay() {
  cat <<'SCRIPT'
click 575 540
wait 100
expect screen end of level
expect replay none
key enter
wait 300
expect-label Continue
shot own-end
click-label ReplayTitle
wait 100
expect replay playing 1x
expect screen level
expect level.turns 0
shot replay-start
SCRIPT
}

back_in_selection() {
  cat <<'SCRIPT'
wait 500
expect replay none
expect screen level selection
expect profile.score 59
expect saved.score 59
SCRIPT
}

watch() {
  level
  replay
  cat <<'SCRIPT'
key 3
wait 100
expect replay playing 16x
wait 1000
shot replay-16x
# Paused: nothing moves, however long the wait.
key space
wait 100
expect replay paused 16x
expect replay.time 0:19 / 0:52
expect level.turns 2
expect happiness 4/8 8/8 7/8
wait 3000
expect replay.time 0:19 / 0:52
expect level.turns 2
expect happiness 4/8 8/8 7/8
shot replay-paused
# On at 4x to the end of the recording: the level's own end-of-level
# screen again, with the same total.
key space
key 2
wait 100
expect replay playing 4x
wait 12000
expect screen end of level
expect level.total 44
expect replay.time 0:52 / 0:52
shot replay-end
key escape
SCRIPT
  back_in_selection
  cat <<'SCRIPT'
shot selection
# The game goes on: the next level starts, and Back leaves it.
click-label Start
wait 1000
expect screen level
expect level.turns 0
click 720 40
wait 500
expect screen level selection
SCRIPT
}

escape_middle() {
  level
  replay
  printf 'key 3\nwait 1000\nexpect screen level\nkey escape\n'
  back_in_selection
}

close_end() {
  level
  replay
  printf 'key 3\nwait 4000\nexpect screen end of level\nexpect replay playing 16x\nclose\nwait 500\n'
}

close_at_once() {
  level
  replay
  printf 'close\nwait 500\n'
}

for run in ${RUNS:-watch escape-middle close-end close-at-once}; do
  dir="$out/$run"
  data="$dir/data"
  mkdir -p "$data"
  # The language is chosen, so the game opens on the bare main menu.
  printf '\x0a\x00\x00\x00New Player\x02\x00\x00\x00en' >"$data/start.ini"
  "${run//-/_}" >"$dir/run.script"
  "$brolm" --headless --random-start 7 --script "$dir/run.script" --shots "$dir/shots" \
    --data "$data" >"$dir/out.txt" 2>"$dir/err.txt"
  status=$?
  [ $status -eq 0 ] || fail "$run: status $status: $(grep -h 'brolm:' "$dir/err.txt" "$dir/out.txt")"
  mapfile -t replays < <(ls "$data/replays/" 2>/dev/null)
  [ ${#replays[@]} -eq 1 ] || fail "$run: ${#replays[@]} replays written for one level played"
  verdict=$("$brolm" --verify "$data/replays/${replays[0]}" 2>&1) ||
    fail "$run: the level's replay does not play again: $verdict"
  grep -qx "recorded total: 44" <<<"$verdict" || fail "$run: the replay holds another total: $verdict"
  waiting=$(wc -l <"$data/highscores-pending.txt")
  [ "$waiting" = 1 ] || fail "$run: $waiting scores wait for the rankings, not 1"
  grep -q "	44	.*	${replays[0]}\$" "$data/highscores-pending.txt" ||
    fail "$run: the waiting score is not the level's: $(cat "$data/highscores-pending.txt")"
  profile="$data/1.prf"
  # "New Player": name length 4 + 10 bytes, then the score; the levels
  # played at byte 80.
  [ "$(int_at "$profile" 14)" = 59 ] || fail "$run: the saved score is $(int_at "$profile" 14)"
  levels=$(int_at "$profile" 80)
  expected_levels=1
  [ "$run" = watch ] && expected_levels=2  # the next level started
  [ "$levels" = $expected_levels ] || fail "$run: $levels levels played on disk"
  echo "$run: ok"
done
echo "PASS"
