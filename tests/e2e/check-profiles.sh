#!/usr/bin/env bash
# Players from the main menu, in English and in Spanish: two new players are
# created (a taken name first shows the error window), the change-player
# window switches between them, the active one is deleted after its
# confirmation, and the statistics window is opened and scrolled sideways.
# Every window is photographed; afterwards the data folder holds what a
# player would expect.
# Usage: check-profiles.sh BROLM OUTDIR
set -uo pipefail
brolm=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The settings file: the active player's name and the language, each a 32-bit
# little-endian length and its bytes.
settings() {
  printf "\\x$(printf %02x ${#1})\\x00\\x00\\x00%s\\x$(printf %02x ${#2})\\x00\\x00\\x00%s" "$1" "$2"
}
# Name and score (items 1 and 2) of a profile file.
profile_name() { od -An -j4 -N"$(od -An -tu4 -N4 "$1" | tr -d ' ')" -c "$1" | tr -d ' \n'; }

cat >"$out/profiles.script" <<'EOF'
wait 300
shot 0-menu
# New Player: Ada.
click 410 380
wait 200
type Ada
wait 200
expect title EnterYourName
expect name-input Ada
shot 1-new-player
click 316 355
wait 300
expect windows 0
expect profile.name Ada
expect settings.player Ada
expect-file 2.prf
shot 2-welcome-ada
# New Player: "Ada" again is taken.
click 410 380
wait 200
type Ada
wait 200
click 316 355
wait 300
expect title Error
expect message PlayerExistsError
expect-no-file 3.prf
shot 3-player-exists
click 400 351
wait 200
# Mended to "Bob".
key backspace
key backspace
key backspace
type Bob
wait 200
click 316 355
wait 300
expect windows 0
expect profile.name Bob
# Change Player: Bob is active; Ada is chosen.
click 640 380
wait 300
expect title ChooseProfile
expect range 1-3/3
shot 4-change-player
click 400 212
wait 300
expect chosen-player Ada
expect profile.name Ada
expect settings.player Ada
shot 5-ada-chosen
# Delete profile, asked once, confirmed: Ada is gone, New Player is active.
click 483 449
wait 200
click 483 449
wait 200
expect windows 2
expect title Confirm
shot 6-confirm
click 316 351
wait 300
expect windows 1
expect profile.name New Player
expect-no-file 2.prf
expect range 1-2/2
shot 7-deleted
click 316 449
wait 300
# Statistics, scrolled three columns to the right and one back.
click 410 470
wait 300
expect title Statistics
expect range 1-2/2
shot 8-statistics
click 690 428
wait 100
click 690 428
wait 100
click 690 428
wait 100
click 85 428
wait 200
expect first-column 3
shot 9-statistics-scrolled
click 400 501
wait 300
expect windows 0
shot 10-menu-again
EOF

for lang in en es; do
  dir="$out/$lang"
  mkdir -p "$dir/data" "$dir/shots"
  settings "New Player" "$lang" >"$dir/data/start.ini"
  "$brolm" --headless --script "$out/profiles.script" --shots "$dir/shots" --data "$dir/data" \
    >"$dir/out.txt" 2>"$dir/err.txt" || fail "$lang: the game stopped with status $?"
  for shot in 0-menu 1-new-player 2-welcome-ada 3-player-exists 4-change-player 5-ada-chosen \
    6-confirm 7-deleted 8-statistics 9-statistics-scrolled 10-menu-again; do
    [ -s "$dir/shots/$shot.png" ] || fail "$lang: missing screenshot $shot.png"
  done
  # On disk: New Player (1) and Bob (3); Ada's file 2 is gone; New Player is
  # active again.
  [ -f "$dir/data/1.prf" ] || fail "$lang: 1.prf missing"
  [ ! -e "$dir/data/2.prf" ] || fail "$lang: Ada's 2.prf was not deleted"
  [ -f "$dir/data/3.prf" ] || fail "$lang: Bob's 3.prf missing"
  [ ! -e "$dir/data/4.prf" ] || fail "$lang: an extra profile was made"
  [ "$(profile_name "$dir/data/1.prf")" = "NewPlayer" ] || fail "$lang: 1.prf is not New Player"
  [ "$(profile_name "$dir/data/3.prf")" = "Bob" ] || fail "$lang: 3.prf is not Bob"
  cmp -s "$dir/data/start.ini" <(settings "New Player" "$lang") ||
    fail "$lang: start.ini does not name New Player"
  grep -q "New player: the name \"Ada\" is taken" "$dir/data/DebugLog.txt" ||
    fail "$lang: the taken name was not refused"
  grep -q "Player chosen: Ada" "$dir/data/DebugLog.txt" || fail "$lang: Ada was not chosen"
  grep -q "Player deleted: Ada; active: New Player" "$dir/data/DebugLog.txt" ||
    fail "$lang: Ada was not deleted"
  grep -q "Statistics: 2 players" "$dir/data/DebugLog.txt" || fail "$lang: statistics not shown"
done
echo "profiles: ok"
