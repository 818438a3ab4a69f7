#!/usr/bin/env bash
# Without a project the launcher asks what to do; "Cancel" ends quietly, and so does cancelling the
# picture dialog of "New normal" (a cancelled zenity dialog answers with an empty path). Cancelling the
# parallax picture after "Choose parallax" is an error, and nothing is written.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb

start_editor
answer_box "DAR Ozeva Razide" Escape
wait_for_editor_end
[ "$EDITOR_STATUS" -eq 0 ] || fail "cancel: status $EDITOR_STATUS"
[ ! -s "$WORK/editor.err" ] || fail "cancel: something was reported"

if command -v zenity >/dev/null; then
  start_editor
  answer_box "DAR Ozeva Razide" Return
  dialog="$(wait_for_file_dialog)"
  xdotool windowfocus "$dialog"
  xdotool key Escape
  wait_for_editor_end
  [ "$EDITOR_STATUS" -eq 0 ] || fail "dialog cancel: status $EDITOR_STATUS"
  [ ! -s "$WORK/editor.err" ] || fail "dialog cancel: something was reported"

  /usr/bin/convert -size 96x64 gradient:navy-orange "$WORK/picture.jpg"
  start_editor
  answer_box "DAR Ozeva Razide" Return
  enter_in_file_dialog "$(wait_for_file_dialog)" "$WORK/picture.jpg"
  answer_box "Optional parallax" Return
  dialog="$(wait_for_file_dialog)"
  xdotool windowfocus "$dialog"
  xdotool key Escape
  answer_box "DAR Ozeva Razide" Return
  wait_for_editor_end
  [ "$EDITOR_STATUS" -eq 1 ] || fail "parallax cancel: status $EDITOR_STATUS"
  grep -qx "DAR Ozeva Razide: Parallax selection canceled" "$WORK/editor.err" ||
    fail "parallax cancel: reported $(cat "$WORK/editor.err")"
  written="$(cd "$WORK" && ls | grep -v -e '^editor\.' -e '^display$' -e '^runtime$' -e '^shot\.png$' -e '^picture\.jpg$' || true)"
  [ -z "$written" ] || fail "parallax cancel: wrote $written"
fi
has_editor_window && fail "an editor window was opened"
echo PASS
