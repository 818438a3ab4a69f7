#!/usr/bin/env bash
# Ctrl+N in a GG level: the typed name, letters and digits kept, becomes a theme of the game's installation,
# announced by the information box, and the level's theme.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
install_game
"$COMPILER_BIN" new-gg "$WORK/cave.videvodo.json" 64 48 "the earth" >/dev/null
start_editor "$WORK/cave.videvodo.json"
wait_for_editor_window
press_keys ctrl+n
wait_until 30 text_entry_shown || fail "Ctrl+N opened no text entry"
type_text "my cave-2!"
press_keys Return
answer_box "GG theme created" Return
wait_for_title_end "theme scaffold created"
[ -f "$GAME/ggstuff/mycave2/info.txt" ] || fail "no theme on disk: $(ls -R "$GAME/ggstuff")"
press_keys ctrl+s
wait_for_title_end saved
grep -q '"theme": "mycave2"' "$WORK/cave.videvodo.json" || fail "the level's theme is not the new one"
echo PASS
