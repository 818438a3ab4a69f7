#!/usr/bin/env bash
# Projects that cannot be opened end in the error box and status 1, before any editor window: a compiled
# level named on the command line (read as a project file) and a project whose attribute TGA is missing.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
"$COMPILER_BIN" build "$project" "$WORK/cave.lev" >/dev/null

expect_refused() {
  start_editor "$1"
  answer_box "DAR Ozeva Razide" Return
  wait_for_editor_end
  [ "$EDITOR_STATUS" -eq 1 ] || fail "$1: status $EDITOR_STATUS"
  grep -q "^DAR Ozeva Razide: $2" "$WORK/editor.err" || fail "$1: reported $(cat "$WORK/editor.err")"
  has_editor_window && fail "$1: an editor window was opened"
  return 0
}

expect_refused "$WORK/cave.lev" ""
rm "$WORK/cave-attributes.tga"
expect_refused "$project" ".*cave-attributes.tga"
echo PASS
