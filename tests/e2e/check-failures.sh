#!/usr/bin/env bash
# The game's start-up failures end with a clear message and a non-zero
# status, never a crash: no display, a broken install, a bad script.
# Usage: check-failures.sh BROLM OUTDIR
set -uo pipefail
brolm=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }

# No display at all (an X11 driver with no X server).
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$brolm" --data "$out/d1" --frames 1 \
  >"$out/nodisplay.out" 2>"$out/nodisplay.err"
status=$?
[ $status -ne 0 ] && [ $status -lt 128 ] || fail "no display: status $status"
grep -q "no display" "$out/nodisplay.err" || fail "no display: message missing"

# A picture the game needs is missing: the message names the file.
mkdir -p "$out/emptygame"
printf 'wait 100\n' >"$out/s.script"
BROLM_GAME_DIR="$out/emptygame" "$brolm" --headless --scene missing-picture \
  --script "$out/s.script" --data "$out/d2" >"$out/pic.out" 2>"$out/pic.err"
status=$?
[ $status -ne 0 ] && [ $status -lt 128 ] || fail "missing picture: status $status"
grep -q "emptygame/no-such-picture.png" "$out/pic.err" || fail "missing picture: file not named"

# A bad script line is reported with its number.
printf 'wait 10\nfly 1 2\n' >"$out/bad.script"
"$brolm" --headless --script "$out/bad.script" --data "$out/d3" >"$out/bad.out" 2>"$out/bad.err"
[ $? -eq 2 ] || fail "bad script: status"
grep -q "line 2" "$out/bad.err" || fail "bad script: line number missing"

# A data folder that cannot be created: the game does not start, in a scene
# or at the menu; it says so, in the run's language, naming the folder, and
# ends with status 1.
touch "$out/file"
printf 'wait 100\n' >"$out/ok.script"
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  "$brolm" --headless $args --script "$out/ok.script" --data "$out/file/sub" \
    >"$out/ro.out" 2>"$out/ro.err"
  status=$?
  [ $status -eq 1 ] || fail "uncreatable data folder ($args): status $status"
  grep -qF "$message" "$out/ro.err" || fail "uncreatable data folder ($args): no '$message'"
  grep -qF "$out/file/sub/" "$out/ro.err" || fail "uncreatable data folder ($args): not named"
done <<'CASES'
--scene sprites|Brolm could not create the folder that keeps your profiles and scores.
--language en|Brolm cannot start
--language es|Brolm no pudo crear la carpeta donde se guardan tus perfiles
--language fr|Brolm n'a pas pu créer le dossier où sont enregistrés vos profils
--language de|Brolm konnte den Ordner für deine Profile und Punkte nicht anlegen.
--language pt-BR|O Brolm não conseguiu criar a pasta onde ficam seus perfis
CASES
[ ! -e "$out/file/sub" ] || fail "uncreatable data folder: something was made"
# Wrong command lines end with status 2 and a message naming what is wrong
# (a frame count of 0 or "x" used to be taken as no limit at all).
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  "$brolm" $args --data "$out/d4" >"$out/cli.out" 2>"$out/cli.err"
  status=$?
  [ $status -eq 2 ] || fail "'$args': status $status"
  grep -qF -- "$message" "$out/cli.err" || fail "'$args': no message '$message'"
done <<'CASES'
--frames x|--frames needs a number of frames, not 'x'
--frames 0|--frames needs a number of frames, not '0'
--frames -5|--frames needs a number of frames, not '-5'
--autoplay many|--autoplay needs a number of levels
--random-start -1|--random-start needs a whole number
--no-such-option|unknown option '--no-such-option'
--setup 3:3:0|--setup goes with --autoplay
--tutorial|--tutorial goes with --autoplay
--headless --language xx --scene sprites|no language 'xx'
CASES
"$brolm" --version >"$out/version.out" || fail "--version: status $?"
head -n 1 "$out/version.out" | grep -qE '^brolm [0-9]+\.[0-9]+\.[0-9]+$' ||
  fail "--version does not start with 'brolm VERSION': $(head -n 1 "$out/version.out")"
echo "failures handled"
