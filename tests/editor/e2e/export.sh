#!/usr/bin/env bash
# Export shows the validation box and writes the level beside the project.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
start_editor "$project"
wait_for_editor_window
press_keys ctrl+e
answer_box "Level validation" Return
wait_for_title_end "exported cave.lev"
[ "$(head -c 19 "$WORK/cave.lev")" = "ZAM level file v1.4" ] || fail "no level beside the project"
title_ends_with "exported cave.lev" || fail "title is \"$(title)\""
echo PASS
