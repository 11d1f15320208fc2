# What every test of an installed game checks (a scratch prefix, an unpacked package): every file
# where a desktop looks for it, and a race played by the installed executable from another
# folder, with its content found from where it was installed. Sourced; the caller sets `work`.
. "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

icon_sizes="16 22 24 32 48 64 128 256 512"

# A PNG file's width and height, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*2^24+$2*2^16+$3*2^8+$4 "x" $5*2^24+$6*2^16+$7*2^8+$8 }'; }

# The files under a prefix (a scratch prefix, or the package's /usr).
check_installed_files() {
  local prefix="$1" missing="" size file
  for file in bin/ballrace share/ballrace/content/roster.json share/ballrace/content/levels/Level1.json \
    share/applications/ballrace.desktop share/metainfo/org.ballrace.ballrace.metainfo.xml \
    share/man/man6/ballrace.6 share/doc/ballrace/LICENSE share/doc/ballrace/THIRD-PARTY-NOTICES.md; do
    [ -s "$prefix/$file" ] || missing="$missing $file"
  done
  check "the executable, the content, the desktop entry, the metainfo, the man page and the notices are in place" \
    '[ -z "$missing" ] || { echo "missing:$missing"; false; }'
  local wrong=""
  for size in $icon_sizes; do
    file="$prefix/share/icons/hicolor/${size}x${size}/apps/ballrace.png"
    [ -f "$file" ] && [ "$(png_size "$file")" = "${size}x${size}" ] || wrong="$wrong $size"
  done
  check "a hicolor icon of each size from 16 to 512 pixels, each as large as its folder says" \
    '[ -z "$wrong" ] || { echo "wrong or missing:$wrong"; false; }'
}

# One headless race of the installed executable, started from a folder that holds no content,
# with no --content: the content can only come from where it was installed.
check_plays_race() {
  local game="$1" rc
  mkdir -p "$work/elsewhere"
  (cd "$work/elsewhere" && "$game" --headless --autoplay --races 1 --seed 3 --data-dir "$work/saves" \
    >"$work/race.out" 2>"$work/race.err"); rc=$?
  check "the installed game plays a race from another folder, its content found where it was installed" \
    '[ $rc -eq 0 ] && [ ! -s "$work/race.err" ] && grep -q "^TrackIndexes: " "$work/race.out" && grep -q "^Animation Done$" "$work/race.out" || { cat "$work/race.err"; false; }'
}
