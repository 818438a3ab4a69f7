#!/usr/bin/env bash
# Rules mode: "Civilians" stepped with the keys and a maker typed into the text entry are saved, built by
# the compiler and read back from the level.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
start_editor "$project"
wait_for_editor_window
press_keys Tab Tab
wait_for_selection Maker
click 100 236
wait_for_selection Civilians
press_keys equal equal equal
wait_for_title_end modified
click 100 76
wait_for_selection Maker
press_keys Return
wait_until 30 text_entry_shown || fail "Return on the maker row opened no text entry"
press_keys --repeat 9 BackSpace
type_text "Ann Maker"
press_keys Return
wait_until 30 text_entry_closed || fail "Return did not close the text entry"
press_keys ctrl+s
wait_for_title_end saved
"$COMPILER_BIN" build "$project" "$WORK/cave.lev" >"$WORK/build.out" || fail "build failed: $(cat "$WORK/build.out")"
"$COMPILER_BIN" inspect "$WORK/cave.lev" >"$WORK/inspect.json"
grep -q '"maker": "Ann Maker"' "$WORK/inspect.json" || fail "maker not in the report: $(cat "$WORK/inspect.json")"
# The report has no rules; the level imported back into a project shows them.
"$COMPILER_BIN" import "$WORK/cave.lev" "$WORK/back/cave.videvodo.json" >/dev/null || fail "import failed"
grep -q '"civilians": 13' "$WORK/back/cave.videvodo.json" ||
  fail "civilians not 13 in $(cat "$WORK/back/cave.videvodo.json")"
echo PASS
