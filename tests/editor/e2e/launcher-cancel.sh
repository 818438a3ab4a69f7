#!/usr/bin/env bash
# Without a project the launcher asks what to do; "Cancel" ends quietly, and so does cancelling the
# picture dialog of "New normal" (a cancelled zenity dialog answers with an empty path).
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
fi
has_editor_window && fail "an editor window was opened"
echo PASS
