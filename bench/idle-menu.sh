#!/usr/bin/env bash
# The idle main menu in a real window on Xvfb, whose presents do not wait for
# a display: frames per second and the game's CPU use, with the frame pacing
# switched off (the loop as it was before pacing) and on.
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
  local label=$1 pacing=$2 start end usage
  start=$(date +%s.%N)
  DISPLAY=$display BROLM_FRAME_PACING=$pacing SDL_AUDIODRIVER=dummy \
    /usr/bin/time -o "$data/time" -f '%U %S' "$brolm" --frames "$frames" --data "$data" \
    >/dev/null 2>&1
  end=$(date +%s.%N)
  usage=$(tail -n 1 "$data/time")
  awk -v l="$label" -v n="$frames" -v s="$start" -v e="$end" -v u="$usage" 'BEGIN {
    split(u, t, " "); wall = e - s; cpu = t[1] + t[2];
    printf "%-21s %5d frames in %6.2f s: %7.1f frames/s, CPU %5.1f %% of a core\n",
           l, n, wall, n / wall, 100 * cpu / wall }'
}

run "without frame pacing" 0
run "with frame pacing" 1
