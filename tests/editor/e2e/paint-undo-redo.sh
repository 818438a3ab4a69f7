#!/usr/bin/env bash
# A stroke paints the overlay over the picture; Ctrl+Z takes the whole stroke back, Ctrl+Y repeats it.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
start_editor "$project"
wait_for_editor_window
before="$(window_pixel 500 300)"
stroke 480 300 500 300 540 300
wait_for_title_end modified
painted="$(window_pixel 500 300)"
[ "$painted" != "$before" ] || fail "the stroke left the canvas unchanged ($before)"
press_keys ctrl+z
wait_for_title_end ready
[ "$(window_pixel 500 300)" = "$before" ] || fail "undo left $(window_pixel 500 300), expected $before"
press_keys ctrl+y
wait_for_title_end modified
[ "$(window_pixel 500 300)" = "$painted" ] || fail "redo left $(window_pixel 500 300), expected $painted"
echo PASS
