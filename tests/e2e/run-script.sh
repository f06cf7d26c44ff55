#!/usr/bin/env bash
# Runs one end-to-end script against the real game, headless, on a fresh data
# folder, and checks that it ends well (every `expect` of the script holds)
# and writes every screenshot it names. Header lines:
#   # scene: NAME              start in that developer scene
#   # language: CODE           the run's language (--language)
#   # system-language: VALUE   the desktop's language (LANG); by default the
#                              run has none, so a first start asks in the
#                              catalogue's default
#   # check-texts: yes         every screenshot is checked for texts that run
#                              out of their place or off the screen
# Usage: run-script.sh BROLM SCRIPT OUTDIR
set -euo pipefail
brolm=$1 script=$2 out=$3
rm -rf "$out"
mkdir -p "$out/shots" "$out/data"
header() { sed -n "s/^# *$1: *//p" "$script" | head -n 1; }
scene=$(header scene)
language=$(header language)
system_language=$(header system-language)
args=(--headless --script "$script" --shots "$out/shots" --data "$out/data")
[ -n "$scene" ] && args+=(--scene "$scene")
[ -n "$language" ] && args+=(--language "$language")
[ "$(header check-texts)" = yes ] && args+=(--check-texts)
unset LANGUAGE LC_ALL LC_MESSAGES LANG
[ -n "$system_language" ] && export LANG="$system_language"
"$brolm" "${args[@]}"
absent=$(sed -n 's/^# *absent: *//p' "$script")
for name in $absent; do
  if [ -e "$out/shots/$name.png" ]; then
    echo "screenshot $name.png should not have been taken" >&2
    exit 1
  fi
done
for name in $(sed -n 's/^ *shot  *\([^ ]*\).*/\1/p' "$script"); do
  case " $absent " in *" $name "*) continue ;; esac
  if [ ! -s "$out/shots/$name.png" ]; then
    echo "missing screenshot $name.png" >&2
    exit 1
  fi
done
[ -f "$out/data/DebugLog.txt" ] || { echo "no DebugLog.txt written" >&2; exit 1; }
# Every replay the run wrote plays again to its total (a level put together
# by hand, as a scene's, must not leave one that does not).
for replay in "$out"/data/replays/*.replay; do
  [ -e "$replay" ] || continue
  if ! verdict=$("$brolm" --verify "$replay" 2>&1); then
    echo "the replay $(basename "$replay") does not play again to its total: $verdict" >&2
    exit 1
  fi
done
# A scene's level is put together by hand: it is no score for the rankings.
if [ -n "$scene" ] && [ -s "$out/data/highscores-pending.txt" ]; then
  echo "the scene $scene left a score waiting for the rankings" >&2
  exit 1
fi
echo "e2e $(basename "$script"): ok"
