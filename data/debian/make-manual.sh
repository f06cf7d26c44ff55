#!/usr/bin/env bash
# Makes the manual page brolm(6) from the game's own --help and --version
# (help2man) and the sections in brolm.6.h2m, dated by the newest entry of
# the Debian changelog so that the same sources give the same page. Writes
# OUT/brolm.6 and OUT/brolm.6.gz (compressed as Debian wants it).
# Usage: make-manual.sh BROLM SOURCE_DIR OUT
set -euo pipefail
brolm=$1 src=$2 out=$3
mkdir -p "$out"
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/data/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
help2man --no-info --section=6 --manual="Games" --include="$src/data/debian/brolm.6.h2m" \
  --output="$out/brolm.6.new" "$brolm"
mv "$out/brolm.6.new" "$out/brolm.6"
gzip -9n -c "$out/brolm.6" >"$out/brolm.6.gz"
