#!/usr/bin/env bash
# Painting left unsaved when the editor is killed comes back: the next start offers the recovery copy,
# Recover brings the stroke back, and a save writes it to the attribute TGA.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
open_cave_with_one_stroke
has_copy() { compgen -G "$XDG_STATE_HOME/dar-ozeva-razide/recovery/*.recovery" >/dev/null; }
wait_until 15 has_copy || fail "no recovery copy was written"
kill -KILL "$EDITOR_PID"
wait_for_editor_end
cmp -s "$attributes" "$WORK/before.tga" || fail "the project changed without a save"

start_editor "$project"
answer_box "Recover unsaved changes" Return
wait_for_editor_window
wait_for_title_end recovered
press_keys ctrl+s
wait_for_title_end saved
! cmp -s "$attributes" "$WORK/before.tga" || fail "the recovered stroke did not reach the attribute TGA"
"$COMPILER_BIN" build "$project" "$WORK/cave.lev" >"$WORK/build.out" || fail "build failed: $(cat "$WORK/build.out")"
"$COMPILER_BIN" inspect "$WORK/cave.lev" >"$WORK/inspect.json"
grep -Eq '"Normal land": [1-9]' "$WORK/inspect.json" || fail "no painted cells in $(cat "$WORK/inspect.json")"
! has_copy || fail "the save left the recovery copy behind"
echo PASS
