#!/usr/bin/env bash
# A compiled level named on the command line is read as a project file, fails, and is reported.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
"$COMPILER_BIN" build "$project" "$WORK/cave.lev" >/dev/null
start_editor "$WORK/cave.lev"
answer_box "DAR Ozeva Razide" Return
wait_for_editor_end
[ "$EDITOR_STATUS" -eq 1 ] || fail "status $EDITOR_STATUS"
grep -q '^DAR Ozeva Razide: ' "$WORK/editor.err" || fail "no report on standard error"
has_editor_window && fail "an editor window was opened"
echo PASS
