#!/usr/bin/env bash
# Ctrl+S writes the painted attribute TGA, which the compiler then builds into a level.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
attributes="$WORK/cave-attributes.tga"
cp "$attributes" "$WORK/before.tga"
start_editor "$project"
wait_for_editor_window
stroke 480 300 520 300
wait_for_title_end modified
press_keys ctrl+s
wait_for_title_end saved
! cmp -s "$attributes" "$WORK/before.tga" || fail "the attribute TGA did not change"
"$COMPILER_BIN" build "$project" "$WORK/cave.lev" >"$WORK/build.out" || fail "build failed: $(cat "$WORK/build.out")"
"$COMPILER_BIN" inspect "$WORK/cave.lev" >"$WORK/inspect.json"
grep -Eq '"Normal land": [1-9]' "$WORK/inspect.json" || fail "no painted cells in $(cat "$WORK/inspect.json")"
echo PASS
