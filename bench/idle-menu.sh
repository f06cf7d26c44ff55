#!/usr/bin/env bash
# The idle main menu in a real window on Xvfb, whose presents do not wait for
# a display: frames per second and the game's CPU use, three ways in one run:
# every frame drawn without frame pacing (the loop as it was before pacing),
# every frame drawn with pacing (BROLM_SKIP_UNCHANGED=0: the loop as it was
# before unchanged frames were left out), and as the game runs now, where a
# frame that shows nothing new is neither drawn nor presented.
# Usage: bench/idle-menu.sh BROLM [FRAMES]   (BROLM: a release build of the game)
set -euo pipefail
brolm=$(realpath "$1")
frames=${2:-600}
data=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

run() {
  local label=$1 pacing=$2 skip=$3 start end usage
  start=$(date +%s.%N)
  DISPLAY=$display BROLM_FRAME_PACING=$pacing BROLM_SKIP_UNCHANGED=$skip SDL_AUDIODRIVER=dummy \
    /usr/bin/time -o "$data/time" -f '%U %S' "$brolm" --frames "$frames" --data "$data" \
    >/dev/null 2>&1
  end=$(date +%s.%N)
  usage=$(tail -n 1 "$data/time")
  awk -v l="$label" -v n="$frames" -v s="$start" -v e="$end" -v u="$usage" 'BEGIN {
    split(u, t, " "); wall = e - s; cpu = t[1] + t[2];
    printf "%-32s %5d frames in %6.2f s: %7.1f frames/s, CPU %5.1f %% of a core\n",
           l, n, wall, n / wall, 100 * cpu / wall }'
}

run "every frame, without pacing" 0 0
run "every frame, with pacing" 1 0
run "unchanged frames left out" 1 1
