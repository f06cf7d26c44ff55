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
