#!/usr/bin/env bash
# Ctrl+S writes the painted attribute TGA, which the compiler then builds into a level.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
open_cave_with_one_stroke
press_keys ctrl+s
wait_for_title_end saved
! cmp -s "$attributes" "$WORK/before.tga" || fail "the attribute TGA did not change"
"$COMPILER_BIN" build "$project" "$WORK/cave.lev" >"$WORK/build.out" || fail "build failed: $(cat "$WORK/build.out")"
"$COMPILER_BIN" inspect "$WORK/cave.lev" >"$WORK/inspect.json"
grep -Eq '"Normal land": [1-9]' "$WORK/inspect.json" || fail "no painted cells in $(cat "$WORK/inspect.json")"
echo PASS
