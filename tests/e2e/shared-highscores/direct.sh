#!/usr/bin/env bash
# The game talking to the cluster itself (a trusted server: settings with
# every node in hosts=) while the first node listed is down: it moves to
# the next node, the level's total is recorded and nothing waits.
# Usage: direct.sh BROLM OUTDIR
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
brolm="$1" out="$2"
rm -rf "$out"
mkdir -p "$out/data"
cluster="$BROLM_SERVER/local-cluster"
# The game reads its settings from the cluster's own file: hosts= first.
grep -q '^hosts=127.0.0.1:.*,127.0.0.1:.*,127.0.0.1:' "$BROLM_CLUSTER_DIR/client.ini" ||
  fail "client.ini lists no nodes"
"$cluster" kill-node "$BROLM_CLUSTER_DIR" 1 >/dev/null
trap '"$cluster" start-node "$BROLM_CLUSTER_DIR" 1 >/dev/null' EXIT
before="$(node_sql 2 "SELECT COUNT(*) FROM novicev")"
BROLM_HIGHSCORES_FILE="$BROLM_CLUSTER_DIR/client.ini" BROLM_HIGHSCORES_URL="" \
  "$brolm" --headless --no-draw --autoplay 1 --setup 3:3:0 --data "$out/data" >"$out/autoplay.txt"
total="$(sed -n 's/.*total bonus \([0-9]*\),.*/\1/p' "$out/autoplay.txt" | head -1)"
[ -n "$total" ] || fail "no level total in $out/autoplay.txt"
[ ! -s "$out/data/highscores-pending.txt" ] ||
  fail "the total still waits with node 1 down: $(cat "$out/data/highscores-pending.txt")"
after="$(node_sql 2 "SELECT COUNT(*) FROM novicev")"
[ "$after" -eq $((before + 1)) ] || fail "novicev went from $before to $after rows"
[ "$(node_sql 3 "SELECT COUNT(*) FROM novicev WHERE score = $total AND name = 'New Player'")" -ge 1 ] ||
  fail "node 3 does not hold the total $total"
echo "the game moved past a dead node: total $total recorded"
