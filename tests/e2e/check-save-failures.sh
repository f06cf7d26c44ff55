#!/usr/bin/env bash
# Saves and deletions that fail, as a player meets them: a new player whose
# file cannot be written is not made, options that cannot be saved stay in use
# for the run, a player whose file cannot be removed stays. Each time a window
# says so in the player's language, the files on disk are the last good ones,
# and nothing names a player without a file.
#   1. A file-size limit of 0 bytes (every write fails, even as root): the
#      expectations of the script, no screenshots (they could not be written).
#   2. The data folder made immutable (chattr +i: no file can be made, replaced
#      or removed in it, even by root) in every language, photographed with
#      the texts checked. Skipped, with a word, where the file system cannot.
# Usage: check-save-failures.sh BROLM OUTDIR
set -uo pipefail
brolm=$1 out=$2
release() { [ -d "$out" ] && find "$out" -type d -exec chattr -i {} + 2>/dev/null; }
release
rm -rf "$out" && mkdir -p "$out"
trap release EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset LANGUAGE LC_ALL LC_MESSAGES LANG

# The settings file: the active player's name and the language, each a 32-bit
# little-endian length and its bytes.
settings() {
  printf "\\x$(printf %02x ${#1})\\x00\\x00\\x00%s\\x$(printf %02x ${#2})\\x00\\x00\\x00%s" "$1" "$2"
}
# A data folder where "New Player" (1.prf) plays in LANG.
prepare() {  # DIR LANG
  mkdir -p "$1"
  settings "New Player" "$2" >"$1/start.ini"
  printf 'wait 100\n' >"$out/start.script"
  "$brolm" --headless --script "$out/start.script" --data "$1" >/dev/null 2>&1 ||
    fail "$2: the first start failed"
  [ -f "$1/1.prf" ] || fail "$2: no profile made"
}

# ---- 1. every write fails ---------------------------------------------------------
cat >"$out/limit.script" <<'SCRIPT'
wait 300
expect profile.name New Player
# New Player: "Bob" cannot be saved.
click 410 380
wait 200
type Bob
wait 200
click-label Accept
wait 300
expect message NewPlayerNotSaved
expect windows 2
expect profile.name New Player
expect welcome Welcome, New Player
expect settings.player New Player
expect-no-file 2.prf
# Only the message answers; closed, the new-player window is back, and Cancel.
click-label Cancel
wait 100
expect message NewPlayerNotSaved
click-label Close
wait 200
expect title EnterYourName
expect name-input Bob
click-label Cancel
wait 300
expect windows 0
# Options: the music turned up, the window closed: not saved, kept for the run.
click-label Options
wait 300
move 500 153
press
wait 50
move 560 153
wait 100
release
wait 50
expect profile.music 160
click-label Close
wait 300
expect message OptionsNotSaved
expect profile.music 160
expect saved.music 100
click-label Close
wait 200
expect windows 0
expect profile.music 160
SCRIPT
prepare "$out/limit" en
before=$(od -An -tx1 "$out/limit/1.prf" | tr -d ' \n')
# The limit holds for the game alone; its output goes through a pipe, which
# no size limit stops.
(
  trap '' XFSZ
  ulimit -f 0
  exec "$brolm" --headless --script "$out/limit.script" --data "$out/limit" 2>&1
) | cat >"$out/limit.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "size limit: $(grep brolm: "$out/limit.log" | tail -n 1)"
[ "$(od -An -tx1 "$out/limit/1.prf" | tr -d ' \n')" = "$before" ] ||
  fail "size limit: the last good profile changed"
cmp -s "$out/limit/start.ini" <(settings "New Player" en) || fail "size limit: start.ini changed"
ls "$out/limit" | grep -q 'tmp-' && fail "size limit: a temporary file was left behind"

# ---- 2. an immutable data folder, in every language ------------------------------
probe="$out/probe"
mkdir -p "$probe"
if ! chattr +i "$probe" 2>/dev/null || touch "$probe/x" 2>/dev/null; then
  echo "check-save-failures: this file system cannot make a folder immutable; part 2 skipped"
  echo "save failures: ok"
  exit 0
fi
chattr -i "$probe"

cat >"$out/locked.script" <<'SCRIPT'
wait 300
click 410 380
wait 200
type Bob
wait 200
click-label Accept
wait 300
expect message NewPlayerNotSaved
shot 1-new-player-not-saved
click-label Close
wait 200
click-label Cancel
wait 300
# Change Player, Delete Profile, Yes: the file cannot be removed.
click 640 380
wait 300
click-label DeleteProfile
wait 200
click-label Yes
wait 300
expect message DeleteNotDone
expect profile.name New Player
expect-file 1.prf
shot 2-delete-not-done
click-label Close
wait 200
expect title ChooseProfile
click-label Close
wait 300
expect windows 0
click-label Options
wait 300
click-label Close
wait 300
expect message OptionsNotSaved
shot 3-options-not-saved
click-label Close
wait 200
expect windows 0
SCRIPT
for lang in en es fr de pt-BR; do
  dir="$out/$lang"
  prepare "$dir/data" "$lang"
  chattr +i "$dir/data"
  "$brolm" --headless --check-texts --script "$out/locked.script" --shots "$dir/shots" \
    --data "$dir/data" >"$dir/out.txt" 2>"$dir/err.txt"
  status=$?
  chattr -i "$dir/data"
  [ $status -eq 0 ] || fail "$lang: status $status: $(grep -v '^Renderer\|^Audio' "$dir/err.txt" | tail -n 3)"
  for shot in 1-new-player-not-saved 2-delete-not-done 3-options-not-saved; do
    [ -s "$dir/shots/$shot.png" ] || fail "$lang: missing screenshot $shot.png"
  done
  [ "$(ls "$dir/data" | grep -c '\.prf$')" = 1 ] || fail "$lang: the profiles changed"
done
echo "save failures: ok"
