#!/usr/bin/env bash
# Benchmarks of the shared highscores through the score service: a local
# cluster of 1 node, then of 3, each filled with 1,000,000 score rows spread
# over two months in the first category's verified table, one service copy
# without rate limits, 576 levels recorded by the autoplayer, and
# bench/score_service_bench (submissions a second, each with a replay, from
# 8 and 32 clients at once: levels the service plays anew, levels it played
# before, and copies of recorded levels, which it refuses; ranking latency
# for each period).
#   bench/score-service.sh [BUILD]      (default build-release)
#   NODES=3 bench/score-service.sh      (only the cluster of 3)
# Needs a few minutes and a few GB of disk in $TMPDIR.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brolm brolm-score-service score_service_bench -j "$(nproc)" >/dev/null
export BROLM_SCORE_SERVICE="$PWD/$build/brolm-score-service"

work="$(mktemp -d "${TMPDIR:-/tmp}/brolm-score-bench.XXXXXX")"
chmod 755 "$work" # the nodes run as the mysql user when started by root
cleanup() {
  server/score-service stop "$work/service" >/dev/null 2>&1 || true
  server/local-cluster stop "$work/cluster" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fill() { # 1,000,000 rows of 2,000 players, one every 5.184 s over 60 days
  local socket
  socket="$(sed -n 's/^socket=//p' "$work/cluster/node1/my.cnf")"
  local sql=(mariadb --no-defaults --socket="$socket" --user=root brolm)
  "${sql[@]}" -e "INSERT INTO players (online_id, name) SELECT LPAD(HEX(seq), 32, '0'),
                  CONCAT('Player ', CHAR(65 + seq % 26), CHAR(65 + seq DIV 26 % 26),
                         CHAR(65 + seq DIV 676)) FROM seq_1_to_2000"
  local b
  for b in $(seq 0 9); do
    "${sql[@]}" -e "INSERT INTO verified_novicev (player, name, score, time)
      SELECT p.id, p.name, 1 + s.seq * 7919 % 17000,
             now() - INTERVAL (s.seq * 5184 DIV 1000) SECOND
      FROM seq_$((b * 100000 + 1))_to_$(((b + 1) * 100000)) s
      JOIN players p ON p.online_id = LPAD(HEX(s.seq % 2000 + 1), 32, '0')"
  done
}

# 576 levels of the autoplayer's, each with its replay, "REPLAY TOTAL TABLE"
# lines: the first 64 in levels, the others in played. Games of 96 levels,
# each from a random numbers' start of its own (the data folder keeps the
# newest 100 replays; 96 levels of 3 persons, 3 pieces and no envy leave a
# new player a novice).
record() {
  local g data
  : >"$work/all-levels"
  for g in $(seq 1 6); do
    data="$work/game$g"
    mkdir -p "$data"
    printf 'url=http://127.0.0.1:1\n' >"$data/highscores.ini"
    "$build/brolm" --headless --no-draw --autoplay 96 --setup 3:3:0 --random-start "$g" \
      --data "$data" | sed -n 's/.*total bonus \([0-9]*\),.*/\1/p' >"$data/totals"
    find "$data/replays" -type f | sort | paste - "$data/totals" |
      sed 's/$/\tnovicev/' >>"$work/all-levels"
  done
  [ "$(wc -l <"$work/all-levels")" = 576 ] || { echo "not 576 levels recorded" >&2; exit 1; }
  head -64 "$work/all-levels" >"$work/levels"
  tail -n +65 "$work/all-levels" >"$work/played"
  echo "replays: $(cat "$work"/game*/replays/* | wc -c) bytes for 576 levels"
}
record

for nodes in ${NODES:-1 3}; do
  echo "== $nodes node(s)"
  rm -rf "$work/cluster" "$work/service"
  server/local-cluster start "$work/cluster" --nodes "$nodes"
  start=$(date +%s)
  fill
  # Every node applies the million rows before the clock starts.
  server/local-cluster status "$work/cluster" --count novicev >/dev/null
  echo "filled in $(($(date +%s) - start)) s"
  server/score-service start "$work/service" --db "$work/cluster/client.ini" --no-rate-limits \
    --pool 16 --threads 48
  BROLM_SCORE_SERVICE_URL="$(cat "$work/service/url")" BROLM_BENCH_REPLAYS="$work/levels" \
    BROLM_BENCH_PLAYED="$work/played" "$build/score_service_bench" \
    --benchmark_counters_tabular=true
  server/score-service stop "$work/service"
  server/local-cluster stop "$work/cluster"
done
