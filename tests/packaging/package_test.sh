#!/usr/bin/env bash
# The Debian package of a build, made as the README says (its package target): its control
# fields, a dependency on the package of every library the executable links and on the font it
# reads, and the game unpacked into a scratch root playing a race from there. ./test.sh runs it
# on its release build.
set -u
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/installed_game.sh"

version=$("$build/ballrace" --version)
deb="$build/ballrace_${version#ballrace }_$(dpkg --print-architecture).deb"
rm -f "$deb"
cmake --build "$build" --target package >"$work/package.out" 2>&1; rc=$?
check "the package target builds the Debian package" '[ $rc -eq 0 ] && [ -f "$deb" ] || { cat "$work/package.out"; false; }'
[ -f "$deb" ] || exit 1

field() { dpkg-deb -f "$deb" "$1"; }
check "named ballrace, at the game's version, in section games, with a maintainer and a description" \
  '[ "$(field Package)" = ballrace ] && [ "ballrace $(field Version)" = "$version" ] && [ "$(field Section)" = games ] && [ -n "$(field Maintainer)" ] && [ "$(field Description | wc -l)" -gt 2 ]'

# The names the package depends on, alternatives and versions left out.
depends=" $(field Depends | sed 's/([^)]*)//g; s/[,|]/ /g' | xargs) "
check "it depends on the font the game reads from the system" '[[ "$depends" == *" fonts-dejavu-core "* ]]'
dpkg-deb -x "$deb" "$work/root"
game="$work/root/usr/bin/ballrace"
# Each library the executable names, found where the loader finds it, and the package it is from.
uncovered=""
for library in $(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(ldd "$game" | awk -v l="$library" '$1 == l { print $3 }')
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null)
  owner=${owner%%:*}
  [[ -n "$owner" && "$depends" == *" $owner "* ]] || uncovered="$uncovered $library(${owner:-no package})"
done
check "it depends on the package of every library the executable links" \
  '[ -z "$uncovered" ] || { echo "not depended on:$uncovered"; false; }'
missing=""
for name in $depends; do dpkg-query -W "$name" >/dev/null 2>&1 || missing="$missing $name"; done
check "every package it depends on exists (and is installed here)" '[ -z "$missing" ] || { echo "unknown:$missing"; false; }'

check_installed_files "$work/root/usr"
check_plays_race "$game"

# The window, under a virtual X display, from another folder: it draws the first start. SDL and
# epoxy open the OpenGL libraries by name then, which dpkg-shlibdeps cannot see: each library
# opened so must be from a package that the package of the library opening it depends on, or
# the game's own package. (SDL opens udev's library only when it is there, and does without.)
(cd "$work/elsewhere" && xvfb-run -a -s "-screen 0 1280x1024x24" env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY \
  LIBGL_ALWAYS_SOFTWARE=1 LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loaded" "$game" \
  --data-dir "$work/window-saves" --screenshot "$work/shot.png" --after 3) >"$work/window.out" 2>&1; rc=$?
check "the unpacked game opens its window and draws the first start" \
  '[ $rc -eq 0 ] && [ -s "$work/shot.png" ] || { cat "$work/window.out"; false; }'
package_of() { dpkg -S "*/${1##*/}" 2>/dev/null | cut -d: -f1 | sort -u | head -n1; }
depends_of() { echo " $(dpkg-query -W -f='${Depends} ${Pre-Depends}' "$1" 2>/dev/null | sed 's/([^)]*)//g; s/[,|]/ /g' | xargs) "; }
unbrought=""
while read -r opened opener; do
  case "$opened" in */libudev.so.*|libudev.so.*) continue ;; esac
  needed=$(package_of "$opened") by=$(package_of "$opener")
  [[ -n "$needed" && ( "$(depends_of "$by")" == *" $needed "* || "$depends" == *" $needed "* ) ]] ||
    unbrought="$unbrought $needed(${opened##*/}, opened by ${opener##*/})"
done < <(cat "$work"/loaded.* 2>/dev/null | sed -n 's/.*file=\([^ ]*\) .*dynamically loaded by \([^ ]*\) .*/\1 \2/p' | sort -u)
check "it depends on every OpenGL library the window opens by name" \
  '[ -z "$unbrought" ] || { echo "not depended on:$unbrought"; false; }'

[ $failures -eq 0 ]
