#!/usr/bin/env bash
# `cmake --install` of a build to a scratch prefix, as a player installs the game: every file in
# its usual place and valid by the desktop's own checkers, a man page that names every flag of
# --help (as the README does), and the installed game run from another folder: a headless race,
# and a window that carries the game's icon, title and class under a virtual display.
set -u
build="$1"
source_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/installed_game.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.out" 2>&1; rc=$?
check "cmake --install to a scratch prefix" '[ $rc -eq 0 ] || { cat "$work/install.out"; false; }'
check_installed_files "$prefix"

desktop-file-validate "$prefix/share/applications/ballrace.desktop" >"$work/desktop.out" 2>&1; rc=$?
check "the desktop entry is valid" '[ $rc -eq 0 ] && [ ! -s "$work/desktop.out" ] || { cat "$work/desktop.out"; false; }'
check "the desktop entry starts the game by name, shows its icon and matches its window's class" \
  'grep -qx "Exec=ballrace" "$prefix/share/applications/ballrace.desktop" && grep -qx "Icon=ballrace" "$prefix/share/applications/ballrace.desktop" && grep -qx "StartupWMClass=ballrace" "$prefix/share/applications/ballrace.desktop"'
metainfo="$prefix/share/metainfo/org.ballrace.ballrace.metainfo.xml"
appstreamcli validate --no-net --explain "$metainfo" >"$work/metainfo.out" 2>&1; rc=$?
check "the metainfo is valid by appstreamcli, with no warning" '[ $rc -eq 0 ] || { cat "$work/metainfo.out"; false; }'
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n1)
check "the metainfo's newest release is the version the game prints" \
  '[ "ballrace $newest" = "$("$prefix/bin/ballrace" --version)" ]'

man="$prefix/share/man/man6/ballrace.6"
groff -man -ww -z "$man" >"$work/groff.out" 2>&1
check "the man page reads without a warning" '[ ! -s "$work/groff.out" ] || { cat "$work/groff.out"; false; }'
check "the man page carries the game's version" \
  'grep -q "^\.TH BALLRACE 6 .* \"$("$prefix/bin/ballrace" --version)\"" "$man"'
# Each flag of --help must have an entry of its own: in the man page's options, a line after .TP
# that names it (as roff writes it, \- for each hyphen); in the README, the first cell of a row
# of its table of flags.
"$prefix/bin/ballrace" --help >"$work/help" 2>&1
flags=$(grep -o -- '--[a-z][a-z-]*' "$work/help" | sort -u)
readme_flags=$(grep '^| `' "$source_dir/README.md" | awk -F'|' '{ print $2 }')
unlisted_man="" unlisted_readme=""
for flag in $flags; do
  F=$(sed 's/-/\\-/g' <<<"$flag") awk 'BEGIN { f = ENVIRON["F"] }
    /^\.SH/ { options = $0 == ".SH OPTIONS" }
    options && prev == ".TP" && (index($0 " ", f " ") || index($0, f "\"")) { found = 1 }
    { prev = $0 } END { exit !found }' "$man" || unlisted_man="$unlisted_man $flag"
  grep -q -- "$flag\([] =\`[]\|\$\)" <<<"$readme_flags" || unlisted_readme="$unlisted_readme $flag"
done
check "every flag of --help is in the man page" \
  '[ -n "$flags" ] && [ -z "$unlisted_man" ] || { echo "not in the man page:$unlisted_man"; false; }'
check "every flag of --help is in the README's table of flags" \
  '[ -z "$unlisted_readme" ] || { echo "not in the README:$unlisted_readme"; false; }'

check_plays_race "$prefix/bin/ballrace"

# The window, under a virtual X display: its icon is the 128-pixel one built into the executable,
# its title the game's name and its class the desktop entry's StartupWMClass. Polled until the
# icon shows, for at most 30 seconds.
cat >"$work/window_props.sh" <<'EOF'
cd "$1/elsewhere" || exit 1
# Mesa's own allocations would read as leaks when the game is stopped.
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 "$2" \
  --data-dir "$1/window-saves" >/dev/null 2>&1 &
game=$!
for _ in $(seq 150); do
  xprop -name "Ball Race" WM_CLASS _NET_WM_NAME _NET_WM_ICON >"$1/xprop" 2>/dev/null &&
    grep -q "^_NET_WM_ICON(CARDINAL) =" "$1/xprop" && break
  sleep 0.2
done
kill "$game"
wait "$game"
EOF
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/window_props.sh" "$work" "$prefix/bin/ballrace" \
  >"$work/xvfb.out" 2>&1
check "the installed game's window carries the game's 128-pixel icon" \
  'grep -q "Icon (128 x 128)" "$work/xprop" || { cat "$work/xprop" "$work/xvfb.out"; false; }'
check "the window's title is the game's name and its class the executable's" \
  'grep -q "^_NET_WM_NAME(UTF8_STRING) = \"Ball Race\"$" "$work/xprop" && grep -q "^WM_CLASS(STRING) = \"ballrace\", \"ballrace\"$" "$work/xprop"'

[ $failures -eq 0 ]
