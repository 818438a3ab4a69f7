#!/usr/bin/env bash
# "New normal" from the launcher: pick the picture, no parallax, name the project without its suffix;
# the project is created and opened.
source "$(dirname "$0")/lib.sh" "$@"
command -v zenity >/dev/null || { echo "SKIP: zenity is not installed"; exit 77; }
start_xvfb
/usr/bin/convert -size 96x64 gradient:navy-orange "$WORK/picture.jpg"

start_editor
answer_box "DAR Ozeva Razide" Return
enter_in_file_dialog "$(wait_for_file_dialog)" "$WORK/picture.jpg"
answer_box "Optional parallax" Escape
enter_in_file_dialog "$(wait_for_file_dialog)" "$WORK/fresh"
wait_for_editor_window
[ "$(title)" = "DAR Ozeva Razide - fresh.videvodo.json - Normal land - brush 9 px - ready" ] ||
  fail "title is \"$(title)\""
[ -f "$WORK/fresh-attributes.tga" ] || fail "no attribute TGA was created"
grep -q '"parallax": ""' "$WORK/fresh.videvodo.json" || fail "the project has a parallax picture"
press_keys Escape
wait_for_editor_end
[ "$EDITOR_STATUS" -eq 0 ] || fail "status $EDITOR_STATUS"
echo PASS
