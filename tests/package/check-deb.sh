#!/usr/bin/env bash
# Makes the Debian package with cpack and checks it as a packager and a
# player would: the control fields, the files it installs, the desktop entry
# with its icon, dependencies that this machine satisfies, and the game
# itself, unpacked into a scratch root with dpkg -x and started headless from
# another folder, finding its game folder on its own.
# Usage: check-deb.sh BUILD_DIR WORK_DIR APP_ID VERSION
set -euo pipefail
build=$1 work=$2 id=$3 version=$4
fail() { echo "package: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/out" "$work/root" "$work/elsewhere" "$work/data" "$work/shots"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack failed"
}
debs=("$work"/out/brolm_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no brolm_${version}_ARCH.deb in $work/out"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = brolm ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "version is '$(field Version)'"
[ "$(field Section)" = games ] || fail "section is '$(field Section)'"
[[ "$(field Maintainer)" == *"<"*"@"*">" ]] || fail "maintainer '$(field Maintainer)' has no address"
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 4 ] || fail "the description is one line"
depends=$(field Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libxml2 libpng16-16 libmariadb3; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

# Every dependency is installed here in a version that satisfies it, as apt
# would need it to be on a player's machine.
IFS=',' read -ra groups <<<"$depends"
for group in "${groups[@]}"; do
  ok=0
  IFS='|' read -ra alternatives <<<"$group"
  for alt in "${alternatives[@]}"; do
    name=$(sed -E 's/^ *([^ (]+).*/\1/' <<<"$alt")
    installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null || true)
    [ -n "$installed" ] || continue
    if [[ "$alt" =~ \(([<>=]+)\ *([^\)]+)\) ]]; then
      op=${BASH_REMATCH[1]} want=${BASH_REMATCH[2]}
      case $op in '>=') op=ge ;; '<=') op=le ;; '>>') op=gt ;; '<<') op=lt ;; '=') op=eq ;; esac
      dpkg --compare-versions "$installed" "$op" "$want" || continue
    fi
    ok=1
  done
  [ $ok = 1 ] || fail "dependency not satisfied on this machine: $group"
done

dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr
for f in bin/brolm share/brolm/ch1.fnt share/brolm/achiBackDef0.png \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$id.svg" "share/icons/hicolor/48x48/apps/$id.png" \
         share/doc/brolm/copyright share/doc/brolm/LICENSE; do
  [ -e "$root/$f" ] || fail "the package lacks /usr/$f"
done
desktop-file-validate "$root/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >/dev/null
icon=$(sed -n 's/^Icon=//p' "$root/share/applications/$id.desktop")
ls "$root"/share/icons/hicolor/*/apps/"$icon".* >/dev/null 2>&1 ||
  fail "no hicolor icon named $icon for the menu"

# The installed game, started from an unrelated folder with nothing telling it
# where its files are: it must find /usr/share/brolm beside its bin/.
cat >"$work/play.script" <<'SCRIPT'
wait 500
shot installed-menu
click 520 310
wait 500
shot installed-level-select
SCRIPT
(
  cd "$work/elsewhere"
  unset BROLM_GAME_DIR
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/bin/brolm" --headless \
    --script "$work/play.script" --shots "$work/shots" --data "$work/data" >"$work/game.log" 2>&1
) || { cat "$work/game.log" >&2; fail "the installed game did not run its script"; }
for shot in installed-menu installed-level-select; do
  [ -s "$work/shots/$shot.png" ] || fail "the installed game wrote no $shot.png"
done
if grep -qiE "cannot (load|read)|not found" "$work/game.log"; then
  grep -iE "cannot (load|read)|not found" "$work/game.log" | head >&2
  fail "the installed game missed some of its files"
fi
echo "package: $(basename "$deb") ok"
