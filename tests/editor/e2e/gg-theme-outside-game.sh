#!/usr/bin/env bash
# An editor away from its build tree and from any game's installation, as one unpacked or installed
# elsewhere: Ctrl+N's theme is refused with the error box, the entry stays open, and no theme folder is
# made, neither beside the editor nor in the source tree that built it.
source "$(dirname "$0")/lib.sh" "$@"
SOURCE_TREE="$(cat "$(dirname "$EDITOR_BIN")/zam-source-folder.txt")"
[ -d "$SOURCE_TREE" ] || fail "the build tree's editor names no source tree"
start_xvfb
mkdir -p "$WORK/tools"
cp "$EDITOR_BIN" "$WORK/tools/"
EDITOR_BIN="$WORK/tools/$(basename "$EDITOR_BIN")"
"$COMPILER_BIN" new-gg "$WORK/cave.videvodo.json" 64 48 "the earth" >/dev/null
start_editor "$WORK/cave.videvodo.json"
wait_for_editor_window
press_keys ctrl+n
wait_until 30 text_entry_shown || fail "Ctrl+N opened no text entry"
type_text "outsidegame"
press_keys Return
answer_box "DAR Ozeva Razide" Return
wait_for_title_end "operation failed"
text_entry_shown || fail "the refused entry closed"
made="$(find "$WORK" "$SOURCE_TREE/ggstuff" -name outsidegame 2>/dev/null || true)"
[ -z "$made" ] || fail "a theme was made: $made"
[ ! -e "$WORK/tools/ggstuff" ] || fail "a ggstuff folder was made beside the editor"
echo PASS
