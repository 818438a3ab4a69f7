#!/usr/bin/env bash
# A stroke paints the overlay over the picture; Ctrl+Z takes the whole stroke back, Ctrl+Y repeats it.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
start_editor "$project"
wait_for_editor_window
before="$(window_pixel 500 300)"
# The title changes just before the frame is drawn: on a loaded machine a picture taken at once may
# still show the frame before.
pixel_is_not() { ! window_pixel_is 500 300 "$1"; }
stroke 480 300 500 300 540 300
wait_for_title_end modified
wait_until 10 pixel_is_not "$before" || fail "the stroke left the canvas unchanged ($before)"
painted="$(window_pixel 500 300)"
press_keys ctrl+z
wait_for_title_end ready
wait_until 10 window_pixel_is 500 300 "$before" || fail "undo left $(window_pixel 500 300), expected $before"
press_keys ctrl+y
wait_for_title_end modified
wait_until 10 window_pixel_is 500 300 "$painted" || fail "redo left $(window_pixel 500 300), expected $painted"
echo PASS
