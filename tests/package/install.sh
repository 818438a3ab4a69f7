#!/usr/bin/env bash
# cmake --install into a temporary prefix: the three programs in bin/, each answering --version, the icon in
# the icon theme and where the installed editor looks for it, a valid desktop entry opening the project type
# that the shared MIME package declares beside the compiled level's, the manual pages where man finds them,
# the bash completions where bash-completion loads them, a thumbnailer entry whose command, run as a file
# manager runs it, writes the level's picture, and an editor that finds its SDL3 from wherever the prefix is
# moved to.
# Arguments: <build directory> <source directory>
set -euo pipefail
BUILD="$1"
source "$2/scripts/lib/bundle.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in desktop-file-validate update-mime-database readelf ldd man file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null
for file in bin/dar-ozeva-razide bin/zam-level-compiler bin/zam-level-render share/dar-ozeva-razide/dar-ozeva-razide-icon.png \
  share/icons/hicolor/128x128/apps/dar-ozeva-razide.png share/applications/dar-ozeva-razide.desktop \
  share/mime/packages/zam-level-tools.xml share/thumbnailers/zam-level-tools.thumbnailer; do
  [ -f "$WORK/prefix/$file" ] || fail "$file is not installed"
done
for program in dar-ozeva-razide zam-level-compiler zam-level-render; do
  printed="$(env DISPLAY= "$WORK/prefix/bin/$program" --version)" || fail "$program --version failed"
  [ "$printed" = "$program $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")" ] ||
    fail "$program --version printed \"$printed\""
  help="$(env DISPLAY= "$WORK/prefix/bin/$program" --help 2>"$WORK/help-errors")" || fail "$program --help failed"
  [[ "$help" == *"Usage:"*"  $program "* ]] && [ ! -s "$WORK/help-errors" ] || fail "$program --help printed \"$help\""
  [ "$(man -M "$WORK/prefix/share/man" -w "$program")" = "$WORK/prefix/share/man/man1/$program.1.gz" ] ||
    fail "man finds no page of $program"
  [ -f "$WORK/prefix/share/bash-completion/completions/$program" ] || fail "no bash completion of $program"
done
[ -x "$WORK/prefix/bin/dar-ozeva-razide" ] && [ -x "$WORK/prefix/bin/zam-level-compiler" ] &&
  [ -x "$WORK/prefix/bin/zam-level-render" ] || fail "the programs are not executable"
stray="$(cd "$WORK/prefix/bin" && ls | grep -v -x -e dar-ozeva-razide -e zam-level-compiler -e zam-level-render || true)"
[ -z "$stray" ] || fail "bin/ holds more than the programs: $stray"

desktop="$WORK/prefix/share/applications/dar-ozeva-razide.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=dar-ozeva-razide %f' "$desktop" || fail "the desktop entry runs $(grep '^Exec=' "$desktop")"
grep -qx 'Icon=dar-ozeva-razide' "$desktop" || fail "the desktop entry names $(grep '^Icon=' "$desktop")"
# The type the entry opens is the one whose glob the MIME database learns from the package file.
type="$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$desktop")"
update-mime-database "$WORK/prefix/share/mime"
grep -qx "[0-9]*:$type:\*\.videvodo\.json" "$WORK/prefix/share/mime/globs2" ||
  fail "no *.videvodo.json glob for \"$type\": $(grep videvodo "$WORK/prefix/share/mime/globs2" || true)"
# A compiled level is known by its name and by its first bytes.
grep -qx '[0-9]*:application/x-zam-level:\*\.lev' "$WORK/prefix/share/mime/globs2" ||
  fail "no *.lev glob for application/x-zam-level"
grep -aq 'application/x-zam-level' "$WORK/prefix/share/mime/magic" && grep -aq 'ZAM level file v1.4' \
  "$WORK/prefix/share/mime/magic" || fail "no magic for application/x-zam-level"

# The thumbnailer's command as a file manager runs it: the Exec line split into words, %s, %i and %o each
# replaced by one word, run without a shell. The level's name says what an option would say.
thumbnailer="$WORK/prefix/share/thumbnailers/zam-level-tools.thumbnailer"
for kind in application/x-zam-level application/x-zam-level-project; do
  grep -q "^MimeType=.*$kind;" "$thumbnailer" || fail "the thumbnailer does not take $kind"
done
mkdir -p "$WORK/levels"
cp "$2/samples/harbour.jpg" "$WORK/levels/"
"$WORK/prefix/bin/zam-level-compiler" new "$WORK/levels/harbour.videvodo.json" "$WORK/levels/harbour.jpg" >/dev/null
cp "$2/samples/harbour-attributes.tga" "$WORK/levels/"
level="$WORK/levels/--layers visual 'x'.lev"
"$WORK/prefix/bin/zam-level-compiler" build "$WORK/levels/harbour.videvodo.json" "$level" >/dev/null
read -r -a words <<<"$(sed -n 's/^Exec=//p' "$thumbnailer")"
for input in "$level" "$WORK/levels/harbour.videvodo.json"; do
  command=()
  for word in "${words[@]}"; do
    case "$word" in
      %s) command+=(128) ;;
      %i) command+=("$input") ;;
      %o) command+=("$WORK/thumbnail.png") ;;
      *) command+=("$word") ;;
    esac
  done
  rm -f "$WORK/thumbnail.png"
  (cd "$WORK/levels" && PATH="$WORK/prefix/bin:$PATH" "${command[@]}") || fail "the thumbnailer failed on $input"
  size="$(file -b "$WORK/thumbnail.png")"
  [[ "$size" == "PNG image data, "*", 8-bit/color RGB, non-interlaced" ]] || fail "the thumbnail is $size"
  # The 192 x 120 sample inside 128 x 128.
  [[ "$size" == "PNG image data, 128 x 80, "* ]] || fail "the thumbnail of $input is $size"
done

# The run path, if any, is relative, so a prefix that moves keeps its private SDL3.
mv "$WORK/prefix" "$WORK/moved"
editor="$WORK/moved/bin/dar-ozeva-razide"
runpath="$(elf_run_path "$editor")"
for entry in ${runpath//:/ }; do
  [[ "$entry" == '$ORIGIN'* ]] || fail "the installed editor keeps the run path $entry"
done
libraries="$(env -u LD_LIBRARY_PATH ldd "$editor")"
! grep -q 'not found' <<<"$libraries" || fail "the installed editor misses libraries: $libraries"
sdl3="$(awk '$1 ~ /^libSDL3\.so/ { print $3 }' <<<"$libraries")"
if [ -n "$runpath" ]; then
  [[ "$sdl3" == "$WORK/moved/"* ]] || fail "the installed editor takes SDL3 from $sdl3"
fi
echo PASS
