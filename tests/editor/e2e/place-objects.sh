#!/usr/bin/env bash
# Objects mode by mouse and keys: a turret, a gate and two teleports are added by clicking, their
# properties stepped with keys and the Value buttons, the gate linked, the teleports paired; the saved
# attribute TGA carries them as markers and the compiler builds them into the level.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb

# A 200 x 174 level fits the 1280 x 800 window at exactly 4 pixels a cell, from (322, 64).
/usr/bin/convert -size 200x174 gradient:navy-orange "$WORK/yard-visual.jpg"
"$COMPILER_BIN" new "$WORK/yard.videvodo.json" "$WORK/yard-visual.jpg" >/dev/null
project="$WORK/yard.videvodo.json"

# The middle of a map cell on screen.
click_cell() {
  click $((322 + 4 * $1 + 2)) $((64 + 4 * $2 + 2))
}

# The sidebar's object palette rows are 58 pixels apart from y = 66.
click_tool() {
  click 100 $((66 + 58 * $1 + 20))
}

value_plus() { click 1010 20; }
context_action() { click 1230 20; }

start_editor "$project"
wait_for_editor_window
press_keys Tab
wait_for_title_end "Turret - brush 9 px - ready"

# A turret: armor 3 by keys, team 2 by Up, style "Guided missile" by two presses of "Value +".
click_cell 20 20
wait_for_title_end modified
press_keys 2 equal equal equal 3 Up Up 1
value_plus
value_plus

# A gate, linked by the context button, facing down.
click_tool 1
wait_for_title_end "Gate - brush 9 px - modified"
click_cell 60 20
context_action
wait_for_title_end "linked gate enabled"
press_keys 4 equal

# Two teleports, numbered 0 and 1 as they are added, then paired: each targets the other.
click_tool 8
wait_for_title_end "Teleport - brush 9 px - modified"
click_cell 20 80
click_cell 60 80
context_action
wait_for_title_end "click another teleport to pair"
click_cell 120 120
wait_for_title_end "click another teleport to pair (Esc cancels)"
click_cell 20 80
wait_for_title_end "teleports paired"

press_keys ctrl+s
wait_for_title_end saved

# The markers: blue names the kind, red and green carry the slots.
tga_pixel() {
  /usr/bin/convert "$WORK/yard-attributes.tga" -format "%[fx:round(255*p{$1,$2}.r)],%[fx:round(255*p{$1,$2}.g)],%[fx:round(255*p{$1,$2}.b)]" info:
}
expect_marker() {
  local found
  found="$(tga_pixel "$1" "$2")"
  [ "$found" = "$3" ] || fail "$4 at ($1, $2) is $found, expected $3"
}
expect_marker 20 20 "51,2,230" "turret (style code 3, armor 3, team 2)"
expect_marker 60 20 "128,4,120" "gate (linked, facing down)"
expect_marker 20 80 "0,1,190" "teleport 0 (target 1)"
expect_marker 60 80 "1,0,190" "teleport 1 (target 0)"
expect_marker 120 120 "0,0,0" "an empty cell pressed while pairing"

"$COMPILER_BIN" build "$project" "$WORK/yard.lev" >"$WORK/build.out" || fail "build failed: $(cat "$WORK/build.out")"
"$COMPILER_BIN" inspect "$WORK/yard.lev" >"$WORK/inspect.json"
grep -q '"placements": 4' "$WORK/inspect.json" || fail "expected 4 placements in $(cat "$WORK/inspect.json")"
echo PASS
