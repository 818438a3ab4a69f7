#!/usr/bin/env bash
# cmake --install into a temporary prefix: the three programs in bin/, the icon in the icon theme and where the
# installed editor looks for it, a valid desktop entry opening the project type that the shared MIME
# package declares, and an editor that finds its SDL3 from wherever the prefix is moved to.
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

for tool in desktop-file-validate update-mime-database readelf ldd; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null
for file in bin/dar-ozeva-razide bin/zam-level-compiler bin/zam-level-render share/dar-ozeva-razide/dar-ozeva-razide-icon.png \
  share/icons/hicolor/128x128/apps/dar-ozeva-razide.png share/applications/dar-ozeva-razide.desktop \
  share/mime/packages/zam-level-tools.xml; do
  [ -f "$WORK/prefix/$file" ] || fail "$file is not installed"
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
