#!/usr/bin/env bash
# G fills the region under the pointer and Ctrl+Z takes it back; Ctrl+G turns a painted attribute into
# another across the map; G then fills the rest; Ctrl+S writes the TGA that the compiler builds.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
start_editor "$project"
wait_for_editor_window
cells=$((320 * 200))
before="$(window_pixel 500 300)"
pixel_is_not() { ! window_pixel_is 500 300 "$1"; }
# The number in a title ending in " - <verb> <n> cells".
count_in_title() { title | sed -n "s/.* - $1 \([0-9]*\) cells\$/\1/p"; }

xdotool mousemove --window "$WINDOW" 500 300
press_keys g
wait_for_title_end "filled $cells cells"
wait_until 10 pixel_is_not "$before" || fail "the fill left the canvas unchanged ($before)"
press_keys ctrl+z
wait_for_title_end ready
wait_until 10 window_pixel_is 500 300 "$before" || fail "undo left $(window_pixel 500 300), expected $before"

# A stroke of Normal land, then every cell of it becomes Indestructible.
stroke 480 300 500 300 540 300
wait_for_title_end modified
click 100 $((66 + 24 * 3 + 12))
wait_for_selection Indestructible
xdotool mousemove --window "$WINDOW" 500 300
press_keys ctrl+g
wait_until 30 title_contains " - replaced " || fail "title is \"$(title)\", expected a replace"
replaced="$(count_in_title replaced)"
[ -n "$replaced" ] && [ "$replaced" -gt 0 ] || fail "no count of replaced cells in \"$(title)\""

# The transparent rest, away from the stroke, is one region: G fills it with Normal land.
click 100 $((66 + 24 * 1 + 12))
wait_for_selection "Normal land"
xdotool mousemove --window "$WINDOW" 700 500
press_keys g
wait_for_title_end "filled $((cells - replaced)) cells"
press_keys ctrl+s
wait_for_title_end saved

"$COMPILER_BIN" build "$project" "$WORK/cave.lev" >"$WORK/build.out" || fail "build failed: $(cat "$WORK/build.out")"
"$COMPILER_BIN" inspect "$WORK/cave.lev" >"$WORK/inspect.json"
grep -q "\"Normal land\": $((cells - replaced))\b" "$WORK/inspect.json" || fail "Normal land count in $(cat "$WORK/inspect.json")"
grep -q "\"Indestructible\": $replaced\b" "$WORK/inspect.json" || fail "Indestructible count in $(cat "$WORK/inspect.json")"
grep -q '"Transparent"' "$WORK/inspect.json" && fail "transparent cells left in $(cat "$WORK/inspect.json")"
echo PASS
