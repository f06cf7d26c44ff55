# Shared by the shared-highscores checks: the cluster and the service that
# CTest started (cmake/modules/score_service.cmake), and small HTTP helpers.
#   BROLM_CLUSTER_DIR   the local cluster's folder
#   BROLM_SERVICE_DIR   the score service's folder (its url)
#   BROLM_SERVER        the repository's server/ folder
set -euo pipefail
: "${BROLM_CLUSTER_DIR:?run through CTest}" "${BROLM_SERVICE_DIR:?}" "${BROLM_SERVER:?}"
url="$(cat "$BROLM_SERVICE_DIR/url")"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# http METHOD PATH [JSON] -> prints "STATUS BODY" (STATUS 000: no answer).
http() {
  local body status
  body="$(mktemp)"
  if [ $# -ge 3 ]; then
    status="$(curl -sS -o "$body" -w '%{http_code}' --max-time 20 -X "$1" \
      -H 'Content-Type: application/json' --data-binary "$3" "${base:-$url}$2" 2>/dev/null)" ||
      true
  else
    status="$(curl -sS -o "$body" -w '%{http_code}' --max-time 20 -X "$1" "${base:-$url}$2" \
      2>/dev/null)" || true
  fi
  echo "${status:-000} $(cat "$body")"
  rm -f "$body"
}

new_id() { # new_id NAME -> the online id
  local r
  r="$(http POST /v1/players "{\"name\":\"$1\"}")"
  [ "${r%% *}" = 201 ] || fail "no id for $1: $r"
  sed -n 's/.*"id":"\([0-9a-f]\{32\}\)".*/\1/p' <<<"$r"
}

hex32() { head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n'; }

# The ranking of a table for this month as "name<TAB>score" lines.
ranking() {
  local r
  r="$(http GET "/v1/rankings?category=$1&period=mes&limit=100")"
  [ "${r%% *}" = 200 ] || fail "ranking of $1: $r"
  grep -o '"name":"[^"]*","rank":[0-9]*,"score":[0-9]*' <<<"${r#* }" |
    sed 's/"name":"\([^"]*\)","rank":[0-9]*,"score":\([0-9]*\)/\1\t\2/'
}

# Runs SQL as the administrator on node I, after it applied every write the
# cluster made.
node_sql() {
  local socket
  socket="$(sed -n 's/^socket=//p' "$BROLM_CLUSTER_DIR/node$1/my.cnf")"
  mariadb --no-defaults --socket="$socket" --user=root --batch --skip-column-names brolm \
    -e "SET SESSION wsrep_sync_wait=15; $2"
}

# record BROLM DIR [SEED] -> "REPLAY<TAB>TOTAL<TAB>TABLE": the autoplayer
# plays one level in a data folder of its own (DIR, made anew), which
# records its replay; the level's total and the table the game sends it to
# (a new player is a novice).
record() {
  local brolm="$1" dir="$2" seed="${3:-1}" total replay
  rm -rf "$dir"
  mkdir -p "$dir"
  # Its total is not sent anywhere: the highscores settings name no server.
  printf 'url=http://127.0.0.1:1\n' >"$dir/highscores.ini"
  BROLM_HIGHSCORES_URL="" "$brolm" --headless --no-draw --autoplay 1 --setup 3:3:0 \
    --random-start "$seed" --data "$dir" >"$dir/autoplay.txt" 2>&1 ||
    fail "the autoplayer failed: $(tail -3 "$dir/autoplay.txt")"
  total="$(sed -n 's/.*total bonus \([0-9]*\),.*/\1/p' "$dir/autoplay.txt" | head -1)"
  replay="$(find "$dir/replays" -type f | sort | head -1)"
  [ -n "$total" ] && [ -s "$replay" ] || fail "no level or no replay in $dir"
  printf '%s\t%s\tnovicev\n' "$replay" "$total"
}

# A score's JSON with a replay file's bytes: score_json ID TABLE SCORE SUBMISSION FILE
score_json() {
  printf '{"id":"%s","category":"%s","score":%s,"submission":"%s","replay":"%s"}' \
    "$1" "$2" "$3" "$4" "$(base64 -w0 "$5")"
}

# http_file METHOD PATH FILE: as http, with the body read from a file.
http_file() {
  local body status
  body="$(mktemp)"
  status="$(curl -sS -o "$body" -w '%{http_code}' --max-time 60 -X "$1" \
    -H 'Content-Type: application/json' --data-binary "@$3" "${base:-$url}$2" 2>/dev/null)" ||
    true
  echo "${status:-000} $(cat "$body")"
  rm -f "$body"
}
