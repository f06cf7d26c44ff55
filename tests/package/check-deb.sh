#!/usr/bin/env bash
# Makes the Debian package with cpack and checks it as Debian and a player
# would: the control fields, lintian (no error, no warning, no note but the
# ones allowed below), the files it installs, the desktop entry pointing at
# the executable, the manual page against the game's --help and its option
# parser, dependencies that this machine satisfies, and the game itself,
# unpacked into a scratch root with dpkg -x and played from its /usr/games
# with a script, from another folder, on a machine without a sound card.
# Usage: check-deb.sh BUILD_DIR WORK_DIR APP_ID VERSION
set -euo pipefail
build=$1 work=$2 id=$3 version=$4
src=$(cd "$(dirname "$0")/../.." && pwd)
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

# ---- control fields ----
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = brolm ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "version is '$(field Version)'"
[ "$(field Section)" = games ] || fail "section is '$(field Section)'"
[[ "$(field Maintainer)" == *"<"*"@"*">" ]] || fail "maintainer '$(field Maintainer)' has no address"
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 4 ] || fail "the description is one line"
for language in English Spanish French German "Brazilian Portuguese"; do
  [[ "$(tr '\n' ' ' <<<"$description" | tr -s ' ')" == *"$language"* ]] ||
    fail "the description does not name $language"
done
depends=$(field Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libxml2 libpng16-16 libmariadb3 libcurl4; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

# ---- lintian ----
# Notes (I:) allowed, each for a reason:
#   arch-dep-package-has-big-usr-share: the pictures, fonts and sounds stay in
#     the one package rather than a brolm-data package of their own.
#   hardening-no-fortify-functions: only in a sanitizer build, whose checks
#     replace the fortified functions (a release build has them).
# and spelling-error-in-binary for a word the sources never spell (below).
allowed="arch-dep-package-has-big-usr-share"
if grep -q '^BROLM_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  allowed+=" hardening-no-fortify-functions"
fi
lintian --display-info --pedantic --display-experimental "$deb" >"$work/lintian.log" 2>&1 || true
grep -vE '^(N: |$)|running with root privileges' "$work/lintian.log" >"$work/lintian.tags" || true
bad=$(grep -vE ": ($(tr ' ' '|' <<<"$allowed"))( |$)" "$work/lintian.tags" || true)
# A "spelling error" in the executable whose word is nowhere in the sources
# is a run of machine code that happens to spell it ("ment"), not a text.
bad=$(while IFS= read -r line; do
  if [[ "$line" =~ spelling-error-in-binary\ ([^ ]+)\  ]] &&
    ! grep -rqw -- "${BASH_REMATCH[1]}" "$src/src"; then
    continue
  fi
  if [ -n "$line" ]; then echo "$line"; fi
done <<<"$bad")
[ -z "$bad" ] || fail "lintian reports:
$bad"
grep -qE '^(E|W):' "$work/lintian.tags" && fail "lintian reports errors or warnings"

# ---- dependencies ----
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

# ---- the files, unpacked into a scratch root ----
dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr
for f in games/brolm share/brolm/ch1.fnt share/brolm/achiBackDef0.png \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$id.svg" "share/icons/hicolor/48x48/apps/$id.png" \
         share/man/man6/brolm.6.gz share/doc/brolm/changelog.gz share/doc/brolm/copyright; do
  [ -e "$root/$f" ] || fail "the package lacks /usr/$f"
done
[ ! -e "$root/bin" ] || fail "the package has /usr/bin: a game belongs in /usr/games"
desktop-file-validate "$root/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >/dev/null
icon=$(sed -n 's/^Icon=//p' "$root/share/applications/$id.desktop")
ls "$root"/share/icons/hicolor/*/apps/"$icon".* >/dev/null 2>&1 ||
  fail "no hicolor icon named $icon for the menu"
exec_line=$(sed -n 's/^Exec=//p' "$root/share/applications/$id.desktop")
[ "$exec_line" = /usr/games/brolm ] || fail "the desktop entry starts '$exec_line', not /usr/games/brolm"
[ -x "$work/root$exec_line" ] || fail "the desktop entry's $exec_line is not in the package"
zcat "$root/share/doc/brolm/changelog.gz" | head -n 1 | grep -q "^brolm ($version) " ||
  fail "the changelog's newest entry is not $version"

# ---- the manual page says what --help says, and knows every option ----
manual=$work/brolm.6.txt
LC_ALL=C.UTF-8 MANWIDTH=200 MANROFFOPT=-rHY=0 man --warnings -E UTF-8 -l "$root/share/man/man6/brolm.6.gz" \
  >"$manual" 2>"$work/man-warnings.log"
[ ! -s "$work/man-warnings.log" ] || fail "the manual page has faults: $(cat "$work/man-warnings.log")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES; do
  grep -q "^$section\$" "$manual" || fail "the manual page has no $section section"
done
"$root/games/brolm" --help >"$work/help.txt"
# Word for word: every line of --help is in the page, but the headings that
# become its sections. Hyphens and spacing are left out of the comparison
# (the page hyphenates and justifies).
squeeze() { sed 's/‐//g; s/-//g' | tr -s ' \t\n' '   ' | sed 's/^ //; s/ $//'; }
page=$(squeeze <"$manual")
while IFS= read -r line; do
  words=$(squeeze <<<"$line")
  [[ "$page" == *"$words"* ]] || fail "the manual page lacks this line of --help: $line"
done < <(grep -vE '^(Usage: .*|Options:|Environment:|)$' "$work/help.txt")
# Every option the command line parser takes is in --help (and so in the page).
parsed=$(grep -oE 'arg == "-[-a-z]+"' "$src/src/main.cpp" | sed 's/arg == "\(.*\)"/\1/' | sort -u)
[ -n "$parsed" ] || fail "found no options in src/main.cpp"
for option in $parsed; do
  grep -qE "(^|[ ,])$option([ ,]|\$)" "$work/help.txt" || fail "--help does not explain $option"
  grep -qE "(^|[ ,])$option([ ,]|\$)" "$manual" || fail "the manual page does not explain $option"
done

# Every script command the script reader takes, and everything a script can
# expect, is in --help too.
commands=$(grep -oE 'word == "[a-z-]+"' "$src/src/app/script.cpp" | sed 's/word == "\(.*\)"/\1/' | sort -u)
[ -n "$commands" ] || fail "found no script commands in src/app/script.cpp"
for command in $commands; do
  grep -qE "^  $command( |\$)" "$work/help.txt" || fail "--help does not explain the script command $command"
done
probes=$(grep -ohE 'RegisterScriptProbe\("[a-z.-]+[a-z]"' "$src"/src/*/*.cpp | sed 's/.*("\(.*\)"/\1/' | sort -u)
for probe in $probes; do
  grep -qE "(^| )$probe[ ,;:]" "$work/help.txt" || fail "--help does not name 'expect $probe'"
done

# ---- the installed game, played ----
# Started from an unrelated folder with nothing telling it where its files
# are: it must find /usr/share/brolm beside its games/. It runs on a machine
# without a sound card (ALSA pointed at a card that does not exist): one line
# says it plays muted, and nothing of ALSA's reaches standard error. The
# player makes a profile, goes on to the level selection and starts a level.
cat >"$work/play.script" <<'SCRIPT'
wait 500
shot installed-menu
# New Player: Debra.
click 410 380
wait 200
type Debra
click 316 355
wait 300
shot installed-welcome
click 520 310
wait 500
shot installed-level-select
# No to the good person test, then the first level.
click 484 362
wait 300
click 500 490
wait 1500
shot installed-level
close
SCRIPT
(
  cd "$work/elsewhere"
  unset BROLM_GAME_DIR BROLM_DATA_DIR
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 "$root/games/brolm" --language en \
    --script "$work/play.script" --shots "$work/shots" --data "$work/data" \
    >"$work/game.out" 2>"$work/game.err"
) || { cat "$work/game.out" "$work/game.err" >&2; fail "the installed game did not run its script"; }
for shot in installed-menu installed-welcome installed-level-select installed-level; do
  [ -s "$work/shots/$shot.png" ] || fail "the installed game wrote no $shot.png"
done
! cmp -s "$work/shots/installed-menu.png" "$work/shots/installed-level-select.png" ||
  fail "Start did not leave the menu"
! cmp -s "$work/shots/installed-level-select.png" "$work/shots/installed-level.png" ||
  fail "Start did not leave the level selection"
if grep -qiE "cannot (load|read)|not found" "$work/game.out" "$work/game.err" "$work/data/DebugLog.txt"; then
  grep -iE "cannot (load|read)|not found" "$work/game.out" "$work/game.err" "$work/data/DebugLog.txt" | head >&2
  fail "the installed game missed some of its files"
fi
[ "$(grep -c muted "$work/game.out")" = 1 ] || fail "not one line saying the game plays muted:
$(cat "$work/game.out")"
! grep -q ALSA "$work/game.err" || fail "ALSA's messages reached standard error:
$(cat "$work/game.err")"
# The new player is active and has a profile file of her own.
grep -aq Debra "$work/data/start.ini" || fail "start.ini does not name the new player"
grep -alq Debra "$work/data/"*.prf >/dev/null || fail "no profile file holds the new player"
echo "package: $(basename "$deb") ok"
