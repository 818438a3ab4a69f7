#!/usr/bin/env bash
# The portable Windows bundle, packed and unpacked into a game installation's "tools" folder: it holds the
# three programs with SDL3.dll and the icon beside them, needs no MinGW runtime DLL, carries its install text
# with Windows line ends, and its compiler and renderer run from there.
# Arguments: <editor.exe> <compiler.exe> <renderer.exe> <SDL3.dll> <source directory> <version> <emulator...>
set -euo pipefail
EDITOR_EXE="$1" COMPILER_EXE="$2" RENDERER_EXE="$3" SDL3_DLL="$4" SOURCE_DIR="$5" VERSION="$6"
shift 6
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v x86_64-w64-mingw32-objdump >/dev/null || { echo "SKIP: MinGW-w64's objdump is not installed"; exit 77; }
source "$SOURCE_DIR/scripts/lib/bundle.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

name="zam-level-tools-$VERSION-windows-x86_64"
windows_bundle_layout "$WORK/stage/$name" "$EDITOR_EXE" "$COMPILER_EXE" "$RENDERER_EXE" "$SDL3_DLL" \
  "$SOURCE_DIR/source/dar-ozeva-razide/resources/dar-ozeva-razide-icon.png" "$VERSION"
windows_bundle_archive "$WORK/stage/$name" "$WORK/$name.zip"

GAME="$WORK/game"
mkdir -p "$GAME/data" "$GAME/ggstuff"
(cd "$GAME" && cmake -E tar xf "$WORK/$name.zip")
listing="$(cd "$GAME" && find "$name" | sort | tr '\n' ' ')"
expected="$name $name/INSTALL.txt $name/SDL3.dll $name/dar-ozeva-razide-icon.png $name/dar-ozeva-razide.exe"
expected+=" $name/zam-level-compiler.exe $name/zam-level-render.exe "
[ "$listing" = "$expected" ] || fail "the archive holds $listing"
mv "$GAME/$name" "$GAME/tools"

for program in dar-ozeva-razide.exe zam-level-compiler.exe zam-level-render.exe SDL3.dll; do
  if pe_imported_dlls "$GAME/tools/$program" | grep -i '^lib'; then fail "$program needs MinGW's runtime"; fi
done
pe_imported_dlls "$GAME/tools/dar-ozeva-razide.exe" | grep -qx SDL3.dll || fail "the editor does not import SDL3.dll"
lines="$(wc -l <"$GAME/tools/INSTALL.txt")"
[ "$(grep -c $'\r$' "$GAME/tools/INSTALL.txt")" = "$lines" ] || fail "the install text has lines without CR"
grep -q "$name" "$GAME/tools/INSTALL.txt" || fail "the install text does not name its folder"

# The unpacked compiler runs and makes a project inside the game installation.
"$@" "$GAME/tools/zam-level-compiler.exe" new-gg "$GAME/cave.videvodo.json" 64 48 earth >/dev/null ||
  fail "the bundled compiler does not run"
[ -f "$GAME/cave.videvodo.json" ] || fail "the bundled compiler wrote no project"
"$@" "$GAME/tools/zam-level-render.exe" "$GAME/cave.videvodo.json" "$GAME/cave.png" >/dev/null ||
  fail "the bundled renderer does not run"
[ -f "$GAME/cave.png" ] || fail "the bundled renderer wrote no picture"
echo PASS
