#!/usr/bin/env bash
# The Windows editor under Wine, in a private X server: started from a folder whose name is not ASCII on the
# sample level in that folder, it shows the level's name and the start selections in its title, and Escape
# closes it.
# Arguments: <dar-ozeva-razide.exe> <zam-level-compiler.exe> <samples directory>
EDITOR_EXE="$1"
COMPILER_EXE="$2"
SAMPLES="$3"
source "$(dirname "$0")/../e2e/lib.sh" "" "" ""

WINE="${ZAM_WINE:-/usr/lib/wine/wine64}"
[ -x "$WINE" ] || { echo "SKIP: $WINE is not installed"; exit 77; }
# A prefix of its own, made once beside the program and kept, so the test neither meets nor stops other
# Wine programs; its server is stopped when the test ends.
export WINEPREFIX="${ZAM_EDITOR_WINEPREFIX:-$(cd "$(dirname "$EDITOR_EXE")" && pwd)/wine-prefix}"
export WINEDEBUG=-all
# No offers to install Wine's .NET and HTML engines, which would wait for an answer.
export WINEDLLOVERRIDES="mscoree,mshtml="
stop_wine() {
  "$(dirname "$WINE")/wineserver" -k 2>/dev/null || true
  cleanup
}
trap stop_wine EXIT

# Programs that start the Windows builds under Wine, for the shared helpers.
wrap() {
  printf '#!/bin/sh\nexec %q %q "$@"\n' "$WINE" "$1" >"$2"
  chmod +x "$2"
}
# Every Wine program of the test, the compiler too, sees the X server: Wine's desktop takes the display of
# the first program that starts it.
start_xvfb
folder="$WORK/é ü ß"
mkdir -p "$folder"
cp "$SAMPLES/harbour.jpg" "$folder/"
# The program runs from that folder too, with its DLL and icon beside it as they are shipped.
cp "$EDITOR_EXE" "$(dirname "$EDITOR_EXE")/SDL3.dll" "$(dirname "$EDITOR_EXE")/dar-ozeva-razide-icon.png" "$folder/"
wrap "$folder/$(basename "$EDITOR_EXE")" "$WORK/editor"
wrap "$COMPILER_EXE" "$WORK/compiler"
EDITOR_BIN="$WORK/editor"
"$WORK/compiler" new "$folder/harbour.videvodo.json" "$folder/harbour.jpg" >/dev/null 2>"$WORK/compiler.err" ||
  fail "the compiler did not make the project: $(cat "$WORK/compiler.err")"
cp "$SAMPLES/harbour-attributes.tga" "$folder/"

start_editor "$folder/harbour.videvodo.json"
wait_for_editor_window
expected="DAR Ozeva Razide - harbour.videvodo.json - Normal land - brush 9 px - ready"
[ "$(title)" = "$expected" ] || fail "title is \"$(title)\""
press_keys Escape
wait_for_editor_end
[ "$EDITOR_STATUS" -eq 0 ] || fail "status $EDITOR_STATUS"
echo PASS
