#!/usr/bin/env bash
# Verified rankings on the real cluster and service: a score goes with the
# replay the autoplayer recorded, the service plays it again and records
# it; the same submission sent again is answered 200 and counts once; a
# copy of the replay under another submission name, by its player or by
# another, is refused with 409 and logged, and so are all but one of eight
# copies sent at the same moment through two copies of the service on two
# nodes; the same replay with another score or category, a cut replay, and
# replays with another seed or recorded total (made whole again) are
# refused with 400, logged with the submission and what differed, and leave
# no row; scores the game's direct path wrote stay out of the service's
# rankings.
# Usage: verified.sh BROLM OUTDIR
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
brolm="$1" out="$2"
rm -rf "$out"
mkdir -p "$out"
second="$out/second-service"
trap '"$BROLM_SERVER/score-service" stop "$second" >/dev/null 2>&1 || true' EXIT

IFS=$'\t' read -r replay total table < <(record "$brolm" "$out/player" 3)
echo "recorded: $replay, total $total, $(stat -c %s "$replay") bytes"
"$brolm" --verify "$replay" >"$out/verify.txt" || fail "--verify refuses the replay: $(cat "$out/verify.txt")"

rows() {
  node_sql "$1" "SELECT (SELECT COUNT(*) FROM verified_novicev) + (SELECT COUNT(*) FROM verified_amateurv) +
                        (SELECT COUNT(*) FROM verified_professionalv)"
}
id="$(new_id "Replay Player")"
sub="$(hex32)"
score_json "$id" "$table" "$total" "$sub" "$replay" >"$out/good.json"
r="$(http_file POST /v1/scores "$out/good.json")"
[ "${r%% *}" = 201 ] || fail "a score with its own replay: $r"
r="$(http_file POST /v1/scores "$out/good.json")"
[ "${r%% *}" = 200 ] || fail "the same submission again: $r"
[ "$(node_sql 2 "SELECT COUNT(*) FROM verified_$table WHERE submission = '$sub'")" = 1 ] ||
  fail "the verified score is not recorded once"
# Its copies: under a new name, by the same player and by another.
other="$(new_id "Copying Player")"
for who in "$id" "$other"; do
  copy="$(hex32)"
  score_json "$who" "$table" "$total" "$copy" "$replay" >"$out/copy.json"
  r="$(http_file POST /v1/scores "$out/copy.json")"
  [ "${r%% *}" = 409 ] || fail "a copy of a recorded replay: $r"
  [ "$(node_sql 3 "SELECT COUNT(*) FROM verified_$table WHERE submission = '$copy'")" = 0 ] ||
    fail "a copy of a recorded replay is stored"
  grep -q "submission $copy refused: its replay's level is recorded under another submission" \
    "$BROLM_SERVICE_DIR/service.log" || fail "no log line for the refused copy"
done
r="$(http_file POST /v1/scores "$out/good.json")"
[ "${r%% *}" = 200 ] || fail "the first submission again, after its copies: $r"

# Eight copies of a new level at the same moment, four through this service
# and four through a second one that knows only node 3: exactly one is
# recorded. Both services play the replay before (a wrong score, refused),
# so that the eight reach the database together.
IFS=$'\t' read -r race_replay race_total _ < <(record "$brolm" "$out/racer" 7)
port3="$(sed -n 1p "$BROLM_CLUSTER_DIR/node3/ports")"
sed "s/^hosts=.*/hosts=127.0.0.1:$port3/" "$BROLM_CLUSTER_DIR/client.ini" >"$out/node3.ini"
"$BROLM_SERVER/score-service" start "$second" --db "$out/node3.ini" --no-rate-limits >/dev/null
racer="$(new_id "Racing Player")"
for to in "$url" "$(cat "$second/url")"; do
  score_json "$racer" novicev "$((race_total + 1))" "$(hex32)" "$race_replay" >"$out/warm.json"
  r="$(base="$to" http_file POST /v1/scores "$out/warm.json")"
  [ "${r%% *}" = 400 ] || fail "a wrong score for the racing level: $r"
done
race_subs=()
for k in $(seq 1 8); do
  race_subs+=("$(hex32)")
  score_json "$racer" novicev "$race_total" "${race_subs[-1]}" "$race_replay" >"$out/race$k.json"
done
for k in $(seq 1 8); do
  to="$url"
  [ $((k % 2)) = 1 ] || to="$(cat "$second/url")"
  (
    # As the game does: no answer, or no database, and the same submission
    # is sent again.
    for _ in $(seq 1 20); do
      r="$(base="$to" http_file POST /v1/scores "$out/race$k.json")"
      case "${r%% *}" in 503 | 000) sleep 0.2 ;; *) break ;; esac
    done
    echo "${r%% *}" >"$out/race$k.status"
  ) &
done
wait
# (200: recorded by an earlier try that got no answer.)
statuses="$(cat "$out"/race*.status | sed 's/^200$/201/' | sort | uniq -c | tr -s ' ' | tr '\n' ',')"
[ "$statuses" = " 1 201, 7 409," ] || fail "eight copies at once were answered: $statuses"
for i in 1 2 3; do
  [ "$(node_sql "$i" "SELECT COUNT(*) FROM verified_novicev v JOIN players p ON p.id = v.player
                      WHERE p.name = 'Racing Player'")" = 1 ] ||
    fail "node $i does not hold the racing level once"
done
"$BROLM_SERVER/score-service" stop "$second" >/dev/null
# In the ranking, unless a hundred scores at least as high fill it (other
# checks on the same cluster leave scores of their own).
ranking "$table" >"$out/ranking"
grep -q "^Replay Player	$total\$" "$out/ranking" ||
  { [ "$(wc -l <"$out/ranking")" -eq 100 ] && [ "$(tail -1 "$out/ranking" | cut -f2)" -ge "$total" ]; } ||
  fail "the ranking misses $total: $(cat "$out/ranking")"
before=()
for i in 1 2 3; do before+=("$(rows "$i")"); done

# Tampered copies of the replay: cut short, another random numbers' start,
# and another recorded total (the file made whole again around the change:
# its length and checksum right, so that it still reads).
python3 - "$replay" "$out" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
out = sys.argv[2]
open(out + '/cut.rpl', 'wb').write(data[:len(data) * 2 // 3])
def varint(buf, pos):
    value = shift = 0
    while True:
        b = buf[pos]; pos += 1
        value |= (b & 0x7f) << shift; shift += 7
        if b < 0x80: return value, pos
def leb(n):
    out = bytearray()
    while True:
        b = n & 0x7f; n >>= 7
        out.append(b | (0x80 if n else 0))
        if not n: return bytes(out)
head = data[:9]  # the magic and the format version
packed_len, pos = varint(data, 9)
body_len, pos = varint(data, pos)
pos += 4  # the checksum
body = zlib.decompress(data[pos:pos + packed_len])
assert len(body) == body_len
def write(name, changed):
    packed = zlib.compress(bytes(changed))
    open(out + '/' + name, 'wb').write(head + leb(len(packed)) + leb(len(changed)) +
                                       struct.pack('<I', zlib.crc32(bytes(changed))) + packed)
# The body: game version and language (length, bytes), pieces, persons, envy,
# then the seed's 8 bytes.
at = 0
for _ in range(2):
    n, at = varint(body, at)
    at += n
for _ in range(3):
    _, at = varint(body, at)
seed = bytearray(body)
seed[at] ^= 0x01
write('seed.rpl', seed)
# The recorded total is the body's last number (zigzag, LEB128): its
# lowest-but-one bit changes it by one.
last = len(body) - 1
while last > 0 and body[last - 1] & 0x80:
    last -= 1
total = bytearray(body)
total[last] ^= 0x02
write('total.rpl', total)
PY
refused() { # refused WHAT JSON-FILE
  local r
  r="$(http_file POST /v1/scores "$2")"
  [ "${r%% *}" = 400 ] || fail "$1 was not refused: $r"
}
k=0
for tampered in cut seed total; do
  k=$((k + 1))
  score_json "$id" "$table" "$total" "$(hex32)" "$out/$tampered.rpl" >"$out/t$k.json"
  refused "the replay changed ($tampered)" "$out/t$k.json"
done
wrong="$(hex32)"
score_json "$id" "$table" "$((total + 1))" "$wrong" "$replay" >"$out/more.json"
refused "a higher score than the replay's" "$out/more.json"
score_json "$id" amateurv "$total" "$(hex32)" "$replay" >"$out/other-table.json"
refused "the score in another category" "$out/other-table.json"
for i in 1 2 3; do
  [ "$(rows "$i")" = "${before[$((i - 1))]}" ] || fail "node $i stored a refused replay"
done
# The log names the refused submission and what differed, never the id.
grep -q "submission $wrong refused: the replay gives $total in $table, the submission $((total + 1)) in $table" \
  "$BROLM_SERVICE_DIR/service.log" || fail "no log line for the refused submission"
! grep -q "$id" "$BROLM_SERVICE_DIR/service.log" || fail "an online id in the service's log"

# A score of the direct path (the game's own account on a private server)
# is not verified: it never shows in the service's rankings.
node_sql 1 "INSERT INTO novicev (player, name, score, time)
            SELECT id, 'Unverified Player', 24999, now() FROM players LIMIT 1"
! ranking novicev | grep -q "^Unverified Player" || fail "an unverified score in the service's ranking"
echo "a replayed score recorded once, its copies refused (8 at once: 1 recorded); 5 tampered submissions refused"
