#!/usr/bin/env bash
# A level wider than any one texture may be (20000 x 1000 cells): it opens, a click at its right end
# paints there, and Ctrl+S saves it.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
"$WRITE_JPEG" "$WORK/wide-visual.jpg" 20000 1000 || fail "could not write the visual"
"$COMPILER_BIN" new "$WORK/wide.videvodo.json" "$WORK/wide-visual.jpg" >/dev/null || fail "could not create the project"
attributes="$WORK/wide-attributes.tga"
cp "$attributes" "$WORK/before.tga"
start_editor "$WORK/wide.videvodo.json"
wait_for_editor_window

# The fitted view shows the level 1000 pixels wide (zoom 0.05) from x = 322, past the window's right
# side: a middle-button drag 100 pixels to the left brings its right end to x = 1222.
xdotool mousemove --window "$WINDOW" 800 400 mousedown 2
xdotool mousemove --window "$WINDOW" 750 400
xdotool mousemove --window "$WINDOW" 700 400 mouseup 2
# Column (1221 - 222) / 0.05 = 19980, row (90 - 64) / 0.05 = 520, a brush of 9 cells around it.
click 1221 90
wait_for_title_end modified
press_keys ctrl+s
wait_for_title_end saved

# The cell's three bytes (blue, green, red) in the saved TGA, whose rows start at the top.
cell_bytes() {
  od -An -tx1 -j $((18 + 3 * ($3 * 20000 + $2))) -N3 "$1" | tr -d ' \n'
}
[ "$(cell_bytes "$attributes" 19980 520)" = "009800" ] ||
  fail "cell (19980, 520) is $(cell_bytes "$attributes" 19980 520), not Normal land"
[ "$(cell_bytes "$attributes" 19999 520)" = "$(cell_bytes "$WORK/before.tga" 19999 520)" ] ||
  fail "the last column changed"
[ "$(cell_bytes "$attributes" 100 520)" = "$(cell_bytes "$WORK/before.tga" 100 520)" ] ||
  fail "a cell at the left end changed"
"$COMPILER_BIN" build "$WORK/wide.videvodo.json" "$WORK/wide.lev" >"$WORK/build.out" ||
  fail "build failed: $(cat "$WORK/build.out")"
echo PASS
