#!/usr/bin/env bash
# 200 submissions from 8 players at once through the score service while
# the cluster's first node is killed and started again. Each player has
# three levels the autoplayer played: it sends the first with every node
# up, the second with node 1 gone, the third while it comes back, and
# between them copies of the level it sent last under new submission names
# (the service plays each replay once and keeps its verdict). Every level
# is recorded exactly once and every copy refused with 409, every node
# holds the same rows afterwards, and the ranking shows the best of them.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
brolm="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The phase is replaced, never rewritten in place: a client never reads it half written.
phase() { echo "$1" >"$work/phase.new" && mv "$work/phase.new" "$work/phase"; }
phase 0
: >"$work/results"
cluster="$BROLM_SERVER/local-cluster"
tables=(novicev amateurv professionalv)
# Three levels for each player (one game of three, its random numbers'
# start of its own), each replay as the JSON string it is sent as. Two
# games at a time.
levels() {
  local c="$1" dir="$work/game$1" k
  mkdir -p "$dir"
  printf 'url=http://127.0.0.1:1\n' >"$dir/highscores.ini"
  BROLM_HIGHSCORES_URL="" "$brolm" --headless --no-draw --autoplay 3 --setup 3:3:0 \
    --random-start $((10 + c)) --data "$dir" >"$dir/autoplay.txt" 2>&1 ||
    fail "the autoplayer failed: $(tail -3 "$dir/autoplay.txt")"
  sed -n 's/.*total bonus \([0-9]*\),.*/\1/p' "$dir/autoplay.txt" >"$dir/totals"
  find "$dir/replays" -type f | sort >"$dir/replays.txt"
  [ "$(wc -l <"$dir/totals")" = 3 ] && [ "$(wc -l <"$dir/replays.txt")" = 3 ] ||
    fail "not three levels and three replays in $dir"
  for k in 1 2 3; do
    sed -n "${k}p" "$dir/totals" >"$work/total$c-$k"
    base64 -w0 "$(sed -n "${k}p" "$dir/replays.txt")" >"$work/replay$c-$k"
  done
}
for c in $(seq 1 8); do
  levels "$c" &
  [ $((c % 2)) = 1 ] || wait "$!" || fail "no levels for player $c"
done
wait
for c in $(seq 1 8); do [ -s "$work/replay$c-3" ] || fail "no levels for player $c"; done

# One player: 25 submissions, the first 8 with every node up, the next 8
# with node 1 gone, the rest while it comes back; the first of each eight a
# new level, the others copies of it. A submission without an answer is
# sent again with the same submission name, as the game does.
client() {
  local c="$1" name="Loader $run $2" id k need level first sub score table r tries
  id="$(new_id "$name")"
  for k in $(seq 0 24); do
    need=$((k < 8 ? 0 : k < 16 ? 1 : 2))
    level=$((need + 1))
    first=$((k % 8 == 0 && k < 24 ? 1 : 0))
    while [ "$(cat "$work/phase")" -lt $need ]; do sleep 0.05; done
    sub="$(hex32)"
    score="$(cat "$work/total$c-$level")"
    table=novicev
    printf '{"id":"%s","category":"%s","score":%s,"submission":"%s","replay":"%s"}' \
      "$id" "$table" "$score" "$sub" "$(cat "$work/replay$c-$level")" >"$work/body$c"
    for tries in $(seq 1 100); do
      r="$(http_file POST /v1/scores "$work/body$c")"
      case "${r%% *}" in
        201 | 200 | 409) break ;;
        503 | 000) sleep 0.2 ;;
        *) echo "client $c: $r" >>"$work/errors"; break ;;
      esac
    done
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$sub" "$score" "$table" "${r%% *}" "$tries" "$first" \
      >>"$work/results"
    [ "$first" = 0 ] || printf '%s\t%s\t%s\n' "$table" "$name" "$score" >>"$work/expected"
  done
}

count() { wc -l <"$work/results"; }
wait_count() {
  local n=0
  while [ "$(count)" -lt "$1" ]; do
    sleep 0.05
    n=$((n + 1))
    [ $n -lt 2400 ] || fail "stuck at $(count) scores"
  done
}

letters=(A B C D E F G H)
# This run's players: a run before on the same cluster left rows of its own.
alphabet=ABCDEFGHIJKLMNOPQRSTUVWXYZ
run=""
for _ in 1 2 3 4; do run+="${alphabet:$((RANDOM % 26)):1}"; done
pids=()
for c in $(seq 1 8); do
  client "$c" "${letters[$((c - 1))]}" &
  pids+=($!)
done
wait_count 60
"$cluster" kill-node "$BROLM_CLUSTER_DIR" 1
phase 1
wait_count 120
"$cluster" start-node "$BROLM_CLUSTER_DIR" 1 >"$work/start-node.log" 2>&1 &
restart=$!
phase 2
for p in "${pids[@]}"; do wait "$p" || fail "a client failed"; done
wait "$restart" || fail "node 1 did not come back: $(cat "$work/start-node.log")"

[ ! -s "$work/errors" ] || fail "refused: $(cat "$work/errors")"
[ "$(count)" -eq 200 ] || fail "$(count) scores answered, 200 sent"
# A level is recorded (201, or 200 when sent again after no answer); a
# copy is refused, however often it was sent.
awk -F'\t' '$6 == 1 && !($4 == 201 || ($4 == 200 && $5 > 1)) { bad = 1 }
             $6 == 0 && $4 != 409 { bad = 1 } END { exit bad }' "$work/results" ||
  fail "a level not recorded or a copy not refused: $(awk -F'\t' '$6 == 1 && $4 != 201 || $6 == 0 && $4 != 409' "$work/results" | head -3)"
echo "resent after no answer: $(awk -F'\t' '$5 > 1' "$work/results" | wc -l)"

# Every node: the same rows, and exactly the levels sent, once each.
awk -F'\t' '$6 == 1' "$work/results" | cut -f1,2 | sort >"$work/sent"
[ "$(wc -l <"$work/sent")" = 24 ] || fail "$(wc -l <"$work/sent") levels sent, not 24"
# (Other checks on the same cluster leave rows of other players.)
rows="SELECT submission, score FROM verified_novicev WHERE name LIKE 'Loader $run %' UNION ALL
      SELECT submission, score FROM verified_amateurv WHERE name LIKE 'Loader $run %' UNION ALL
      SELECT submission, score FROM verified_professionalv WHERE name LIKE 'Loader $run %'"
for i in 1 2 3; do
  node_sql "$i" "$rows" | sort >"$work/node$i"
  cmp -s "$work/sent" "$work/node$i" ||
    fail "node $i holds other rows than were sent: $(diff "$work/sent" "$work/node$i" | head)"
done
for i in 1 2 3; do
  [ "$(node_sql "$i" "SELECT COUNT(*) FROM verified_levels l JOIN players p ON p.id = l.player
                      WHERE p.name LIKE 'Loader $run %'")" = 24 ] ||
    fail "node $i does not hold this run's 24 levels once each"
done
for t in "${tables[@]}" levels; do
  counts="$("$cluster" status "$BROLM_CLUSTER_DIR" --count "verified_$t" | sort -u)"
  [ "$(wc -l <<<"$counts")" -eq 1 ] || fail "the nodes count verified_$t differently: $counts"
done

# The ranking, best first, holds the best of this run's scores: as many of
# them as it shows, none left out above them.
ranking novicev >"$work/ranking"
month="$(node_sql 2 "SELECT LEAST(100, COUNT(*)) FROM verified_novicev
                     WHERE month = EXTRACT(YEAR_MONTH FROM NOW())")"
[ "$(wc -l <"$work/ranking")" -eq "$month" ] ||
  fail "the ranking has $(wc -l <"$work/ranking") rows of the month's $month"
# (Equal scores keep their order: the earlier first.)
sort -s -t$'\t' -k2,2nr "$work/ranking" -c || fail "the ranking is not best first"
grep "^Loader $run " "$work/ranking" | cut -f2 >"$work/shown" || fail "no score of this run shown"
cut -f3 "$work/expected" | sort -nr | head -n "$(wc -l <"$work/shown")" >"$work/best"
cmp -s "$work/shown" "$work/best" ||
  fail "the ranking misses scores: $(diff "$work/shown" "$work/best" | head)"
# The players' names in it are this run's.
grep "^Loader $run " "$work/ranking" | cut -f1 | sort -u | while read -r name; do
  grep -q "	$name	" "$work/expected" || fail "$name is in the ranking but sent nothing"
done

# The log: a line per request, and no online id or submission name in it
# but in the lines of refused replays, which name their submission.
! grep -v '^[^ ]* submission [0-9a-f]\{32\} refused: ' "$BROLM_SERVICE_DIR/service.log" |
  grep -Eq '[0-9a-f]{32}' || fail "an id in the service's log"
echo "24 levels recorded once and 176 copies refused on every node, node 1 killed and back"
