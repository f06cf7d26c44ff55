#!/usr/bin/env bash
# Verified rankings on the real cluster and service: a score goes with the
# replay the autoplayer recorded, the service plays it again and records
# it; the same submission sent again is answered 200 and counts once; the
# same replay with another score or category, a cut replay, and replays
# with another seed or recorded total (made whole again) are refused with 400,
# logged with the submission and what differed, and leave no row; scores
# the game's direct path wrote stay out of the service's rankings.
# Usage: verified.sh BROLM OUTDIR
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
brolm="$1" out="$2"
rm -rf "$out"
mkdir -p "$out"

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
echo "a replayed score recorded once; 5 tampered submissions refused"
