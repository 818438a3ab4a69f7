#!/usr/bin/env bash
# R selects a painted rectangle, Ctrl+C copies it; Ctrl+V floats it elsewhere, a click stamps it and Ctrl+S
# writes a TGA the compiler builds with the copied cells twice. A second editor running at the same time
# pastes the same region from the system clipboard into its own level.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
other="$(make_normal_project other)"
SECOND_PID=""
trap '[ -n "$SECOND_PID" ] && kill "$SECOND_PID" 2>/dev/null; cleanup' EXIT
start_editor "$project"
wait_for_editor_window
# The count of an attribute in a built level's inspect report.
count_of() {
  "$COMPILER_BIN" build "$1" "$WORK/built.lev" >"$WORK/build.out" || fail "build failed: $(cat "$WORK/build.out")"
  "$COMPILER_BIN" inspect "$WORK/built.lev" | sed -n "s/.*\"$2\": \([0-9]*\).*/\1/p"
}

# A stroke of Normal land (the start-up attribute), saved, counted.
stroke 480 300 490 300 500 300 510 300 520 300 530 300 540 300
wait_for_title_end modified
press_keys ctrl+s
wait_for_title_end saved
painted="$(count_of "$project" "Normal land")"
[ -n "$painted" ] && [ "$painted" -gt 0 ] || fail "no Normal land after the stroke"

# Inside the stroke (brush 9 at zoom about 3), a rectangle of Normal land only.
press_keys r
wait_for_title_end select
stroke 490 296 505 300 515 303
wait_until 30 title_contains " - selected " || fail "title is \"$(title)\", expected a selection"
press_keys ctrl+c
wait_until 30 title_contains " - copied " || fail "title is \"$(title)\", expected a copy"
size="$(title | sed -n 's/.* - copied \([0-9]*\) x \([0-9]*\) cells, 0 placements$/\1 \2/p')"
[ -n "$size" ] || fail "no size in \"$(title)\""
read -r width height <<<"$size"
cells=$((width * height))

# Pasted far from the stroke, stamped, saved: the copied cells twice over.
xdotool mousemove --window "$WINDOW" 800 600
press_keys ctrl+v
wait_until 30 title_contains " - floating $width x $height cells" || fail "title is \"$(title)\", expected a float"
click 800 600
wait_for_title_end "pasted $width x $height cells, 0 placements"
press_keys Escape
wait_for_title_end modified
press_keys ctrl+s
wait_for_title_end saved
now="$(count_of "$project" "Normal land")"
[ "$now" = $((painted + cells)) ] || fail "the saved TGA holds $now cells of Normal land, not $painted + $cells"
grep -q '"attributes"' "$project" || fail "the project file lost its attribute image"

# A second editor, the first still running: its paste comes from the first one's clipboard.
first="$WINDOW"
"$EDITOR_BIN" "$other" >"$WORK/second.out" 2>"$WORK/second.err" &
SECOND_PID=$!
second_window() { xdotool search --name '^DAR Ozeva Razide - other\.videvodo\.json' 2>/dev/null | head -n 1; }
has_second_window() { [ -n "$(second_window)" ]; }
wait_until 45 has_second_window || fail "no second editor window: $(cat "$WORK/second.err")"
WINDOW="$(second_window)"
wait_until 30 frame_shown || fail "the second editor drew nothing"
xdotool mousemove --window "$WINDOW" 600 400
press_keys ctrl+v
wait_until 30 title_contains " - floating $width x $height cells" || fail "second title is \"$(title)\""
click 600 400
wait_for_title_end "pasted $width x $height cells, 0 placements"
press_keys ctrl+s
wait_for_title_end saved
[ "$(count_of "$other" "Normal land")" = "$cells" ] || fail "the second level does not hold the paste"
WINDOW="$first"
title_ends_with saved || fail "the first editor's title changed to \"$(title)\""
echo PASS
