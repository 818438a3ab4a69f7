#!/usr/bin/env bash
# Discard in the recovery box removes the copy and opens the project as saved; the next start asks no more.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
start_editor "$project"
wait_for_editor_window
before="$(window_pixel 500 300)"
stroke 480 300 520 300
wait_for_title_end modified
has_copy() { compgen -G "$XDG_STATE_HOME/dar-ozeva-razide/recovery/*.recovery" >/dev/null; }
wait_until 15 has_copy || fail "no recovery copy was written"
kill -KILL "$EDITOR_PID"
wait_for_editor_end

start_editor "$project"
answer_box "Recover unsaved changes" Escape
wait_for_editor_window
wait_for_title_end ready
window_pixel_is 500 300 "$before" || fail "the discarded stroke is shown: $(window_pixel 500 300), expected $before"
! has_copy || fail "Discard left the recovery copy behind"
"$CLOSE_WINDOW" "$WINDOW"
wait_for_editor_end

start_editor "$project"
wait_for_editor_window
wait_for_title_end ready
message_box "Recover unsaved changes" >/dev/null && fail "the box was offered again"
"$CLOSE_WINDOW" "$WINDOW"
wait_for_editor_end
# A normal end takes its lock file with it; the killed editor's was taken over and went too.
! compgen -G "$XDG_RUNTIME_DIR/dar-ozeva-razide/*" >/dev/null || fail "a lock file was left behind: $(ls "$XDG_RUNTIME_DIR/dar-ozeva-razide")"
! compgen -G "$XDG_STATE_HOME/dar-ozeva-razide/recovery/*" >/dev/null || fail "the recovery folder is not empty"
echo PASS
