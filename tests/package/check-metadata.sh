#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators, name the
# application id, and the newest release is the project's version.
# Usage: check-metadata.sh SOURCE_DIR APP_ID VERSION
set -euo pipefail
src=$1 id=$2 version=$3
desktop=$src/data/desktop/$id.desktop
metainfo=$src/data/desktop/$id.metainfo.xml
fail() { echo "$*" >&2; exit 1; }

desktop-file-validate "$desktop"
appstreamcli validate --no-net --pedantic "$metainfo"

grep -q "^Exec=brolm$" "$desktop" || fail "the desktop entry does not start brolm"
grep -q "^Icon=$id$" "$desktop" || fail "the desktop entry's icon is not $id"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] ||
  fail "the newest release in the metadata is '$newest', the project is $version"
# Every screenshot the metadata names is one the build takes.
for image in $(sed -n 's|.*<image>.*/\([^/<]*\)\.png</image>.*|\1|p' "$metainfo"); do
  grep -q "^shot $image$" "$src/data/desktop/screenshots.script" ||
    fail "screenshot $image.png is not taken by data/desktop/screenshots.script"
done
echo "metadata: ok"
