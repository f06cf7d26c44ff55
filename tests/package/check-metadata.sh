#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators, name the
# application id, speak every language of the game, and the newest release in
# the metadata and in the Debian changelog is the project's version.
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
changelog=$(dpkg-parsechangelog -l "$src/data/debian/changelog" -S Version)
[ "$changelog" = "$version" ] ||
  fail "the newest entry of data/debian/changelog is '$changelog', the project is $version"

# Every language the game's texts come in is listed and spoken: the
# metadata's <languages>, its summary, and the desktop entry's comment
# (English is the untranslated text).
languages=$(sed -n 's/.*<trans lang="\([^"]*\)".*/\1/p' "$src/data/locale.xml" | sort -u | tr '-' '_')
[ "$(wc -w <<<"$languages")" -ge 5 ] || fail "data/locale.xml has only these languages: $languages"
for lang in $languages; do
  grep -q "<lang>$lang</lang>" "$metainfo" || fail "the metadata's <languages> lacks $lang"
  [ "$lang" = en ] && continue
  grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || fail "the metadata has no summary in $lang"
  grep -q "<p xml:lang=\"$lang\">" "$metainfo" || fail "the metadata has no description in $lang"
  grep -q "^Comment\[$lang\]=" "$desktop" || fail "the desktop entry has no comment in $lang"
done
echo "metadata: ok"
