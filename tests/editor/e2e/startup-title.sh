#!/usr/bin/env bash
# Opening a project shows its name and the start selections in the title; arguments after the project are
# ignored; Escape closes an unchanged level.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
start_editor "$project" "$WORK/other.videvodo.json"
wait_for_editor_window
expected="DAR Ozeva Razide - cave.videvodo.json - Normal land - brush 9 px - ready"
[ "$(title)" = "$expected" ] || fail "title is \"$(title)\""
icon="$(xprop -id "$WINDOW" _NET_WM_ICON | head -n 1 || true)"
[[ "$icon" == *"Icon (128 x 128)"* ]] || fail "the window has no 128 x 128 icon: $icon"
press_keys Escape
wait_for_editor_end
[ "$EDITOR_STATUS" -eq 0 ] || fail "status $EDITOR_STATUS"
echo PASS
