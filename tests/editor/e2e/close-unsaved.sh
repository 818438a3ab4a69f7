#!/usr/bin/env bash
# Closing with unsaved changes asks once although the window system sends a close request and a quit;
# "Cancel" keeps editing, "Save" saves and ends.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
open_cave_with_one_stroke

"$CLOSE_WINDOW" "$WINDOW"
answer_box "Unsaved level changes" Escape
# Nothing is expected to happen now: give a second question the time to show up.
sleep 1
message_box "Unsaved level changes" >/dev/null && fail "asked a second time"
editor_running || fail "the editor ended after Cancel"
title_ends_with modified || fail "title is \"$(title)\""

"$CLOSE_WINDOW" "$WINDOW"
answer_box "Unsaved level changes" Return
wait_for_editor_end
[ "$EDITOR_STATUS" -eq 0 ] || fail "status $EDITOR_STATUS"
! cmp -s "$attributes" "$WORK/before.tga" || fail "Save did not write the attribute TGA"
echo PASS
