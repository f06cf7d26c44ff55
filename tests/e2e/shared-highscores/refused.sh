#!/usr/bin/env bash
# What the score service refuses, on the real cluster: impossible or
# malformed requests (a score without its replay, or with one that is not
# base64, cut short or too large, among them) get 400 and leave no row on
# any node; a player or an
# address over its rate gets 429 with Retry-After; with no database node
# answering, 503 (and the service keeps running).
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
brolm="$1"
work="$(mktemp -d)"
copies=()
cleanup() {
  for c in "${copies[@]}"; do "$BROLM_SERVER/score-service" stop "$c" >/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

rows() {
  node_sql "$1" "SELECT (SELECT COUNT(*) FROM players) + (SELECT COUNT(*) FROM novicev) +
                        (SELECT COUNT(*) FROM amateurv) + (SELECT COUNT(*) FROM professionalv) +
                        (SELECT COUNT(*) FROM verified_novicev) +
                        (SELECT COUNT(*) FROM verified_amateurv) +
                        (SELECT COUNT(*) FROM verified_professionalv)"
}
id="$(new_id "Careful Player")"
before=()
for i in 1 2 3; do before+=("$(rows "$i")"); done

IFS=$'\t' read -r replay total _ < <(record "$brolm" "$work/player" 5)
rep64="$(base64 -w0 "$replay")"
sub="$(hex32)"
# A score with a real replay: refused for what it says, not for a replay.
score() { echo "{\"id\":\"$id\",\"category\":\"novicev\",\"score\":$1,\"submission\":\"$sub\",\"replay\":\"$rep64\"}"; }
bad_scores=(
  "$(score 0)" "$(score -1000000)" "$(score 2147483647)" "$(score -2147483648)"
  "$(score 1.5)" "$(score '"12"')" "$(score 99999999999999999999)"
  "{\"id\":\"ffffffffffffffffffffffffffffffff\",\"category\":\"novicev\",\"score\":$total,\"submission\":\"$sub\",\"replay\":\"$rep64\"}"
  "{\"id\":\"$id\",\"category\":\"novicev\",\"score\":$total,\"submission\":\"$sub\"}"
  "{\"id\":\"$id\",\"category\":\"novicev\",\"score\":$total,\"submission\":\"$sub\",\"replay\":\"\"}"
  "{\"id\":\"$id\",\"category\":\"novicev\",\"score\":$total,\"submission\":\"$sub\",\"replay\":\"not base64!\"}"
  "{\"id\":\"$id\",\"category\":\"novicev\",\"score\":$total,\"submission\":\"$sub\",\"replay\":\"${rep64:0:$((${#rep64} - 4))}\"}"
  "{\"id\":\"$id\",\"category\":\"players\",\"score\":10,\"submission\":\"$sub\"}"
  "{\"id\":\"$id\",\"category\":\"novicev; DROP TABLE novicev\",\"score\":10,\"submission\":\"$sub\"}"
  "{\"id\":\"$id' OR '1'='1\",\"category\":\"novicev\",\"score\":10,\"submission\":\"$sub\"}"
  "{\"id\":\"$id\",\"category\":\"novicev\",\"score\":10,\"submission\":\"x\"}"
  "{\"id\":\"$id\",\"category\":\"novicev\",\"score\":10}"
  "{\"id\":\"$id\",\"category\":\"novicev\",\"score\":10,"
  "not json"
)
for body in "${bad_scores[@]}"; do
  r="$(http POST /v1/scores "$body")"
  [ "${r%% *}" = 400 ] || fail "score ${body:0:200}: $r"
done
# A replay larger than any level's is not read.
head -c 300000 /dev/zero >"$work/huge.rpl"
score_json "$id" novicev "$total" "$sub" "$work/huge.rpl" >"$work/huge.json"
r="$(http_file POST /v1/scores "$work/huge.json")"
[ "${r%% *}" = 413 ] || [ "${r%% *}" = 400 ] || fail "a replay of 300,000 bytes: ${r:0:200}"
bad_names=('{"name":""}' '{"name":" Ann"}' '{"name":"<red>Ann</red>"}' '{"name":"Robert'"'"');--"}'
  '{"name":"abcdefghijklmnopqrstuvwxyz"}' '{"name":"Ann\u0000"}' '{"name":42}' '{}')
for body in "${bad_names[@]}"; do
  r="$(http POST /v1/players "$body")"
  [ "${r%% *}" = 400 ] || fail "player $body: $r"
done
for q in "category=novicev&period=year" "category=players&period=dia" "category=novicev" \
  "category=novicev&period=dia&previous=2" "category=novicev&period=dia&limit=0" \
  "category=novicev&period=dia&limit=abc" "category=novicev&period=dia&period=mes"; do
  r="$(http GET "/v1/rankings?$q")"
  [ "${r%% *}" = 400 ] || fail "ranking $q: $r"
done
# A limit above the largest is cut down to it.
r="$(http GET "/v1/rankings?category=novicev&period=dia&limit=5000")"
[ "${r%% *}" = 200 ] || fail "a large limit: $r"
for i in 1 2 3; do
  [ "$(rows "$i")" = "${before[$((i - 1))]}" ] || fail "node $i stored a refused request"
done

# A copy with small rates: the fourth score of one player in a minute, and
# the address's requests beyond its rate, wait.
limited="$work/limited"
copies+=("$limited")
"$BROLM_SERVER/score-service" start "$limited" --db "$BROLM_CLUSTER_DIR/client.ini" \
  --id-rate 3 --address-rate 40 >/dev/null
base="$(cat "$limited/url")"
id="$(new_id "Eager Player")"
# (The level counts once: its copies under new names are refused, and count.)
for k in 1 2 3; do
  r="$(http POST /v1/scores "{\"id\":\"$id\",\"category\":\"novicev\",\"score\":$total,\"submission\":\"$(hex32)\",\"replay\":\"$rep64\"}")"
  [ "${r%% *}" = "$([ $k = 1 ] && echo 201 || echo 409)" ] || fail "score $k of 3: $r"
done
score_json "$id" novicev "$total" "$(hex32)" "$replay" >"$work/fourth.json"
headers="$(curl -sS -D - -o /dev/null -H 'Content-Type: application/json' --data-binary \
  "@$work/fourth.json" "$base/v1/scores")"
grep -q '^HTTP/1.1 429' <<<"$headers" || fail "a fourth score in a minute: $headers"
wait_s="$(sed -n 's/^Retry-After: *\([0-9]*\).*/\1/Ip' <<<"$headers")"
[ -n "$wait_s" ] && [ "$wait_s" -ge 1 ] && [ "$wait_s" -le 20 ] || fail "Retry-After: $headers"
statuses=""
for _ in $(seq 1 30); do
  r="$(http GET "/v1/rankings?category=novicev&period=dia")"
  statuses+="${r%% *} "
done
grep -q 429 <<<"$statuses" || fail "40 requests a minute from one address were all answered"

# A copy whose database is nowhere: 503, quickly, and it keeps answering.
dead="$work/dead"
copies+=("$dead")
port="$(sed -n 1p "$BROLM_CLUSTER_DIR/node1/ports")"
printf 'hosts=127.0.0.1:1,127.0.0.1:2\nuser=x\npassword=y\n' >"$work/nowhere.ini"
"$BROLM_SERVER/score-service" start "$dead" --db "$work/nowhere.ini" >/dev/null
base="$(cat "$dead/url")"
start=$(date +%s)
for path in "/v1/rankings?category=novicev&period=dia" /v1/health; do
  r="$(http GET "$path")"
  [ "${r%% *}" = 503 ] || fail "$path without a database: $r"
done
r="$(http POST /v1/scores "$(score 10)")"
[ "${r%% *}" = 503 ] || fail "a score without a database: $r"
[ $(($(date +%s) - start)) -le 10 ] || fail "503 took more than 10 s"
"$BROLM_SERVER/score-service" status "$dead" >/dev/null && fail "status says a service without database is fine"
kill -0 "$(cat "$dead/service.pid")" || fail "the service ended without its database"
echo "refusals, rates and a missing database answered as they should"
