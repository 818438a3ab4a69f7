# Shared by the editor's end-to-end tests: a private X server, the editor in it, and ways to watch and
# drive it through the window title, screenshots and files on disk.
# Sourced with: <editor binary> <compiler binary> <close helper> [JPEG writer]
set -euo pipefail

EDITOR_BIN="$1"
COMPILER_BIN="$2"
CLOSE_WINDOW="$3"
WRITE_JPEG="${4:-}"  # only the scripts that write big pictures pass it
WORK="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/shell-helpers.sh"
# Recovery copies go to a state folder of the test's own, never to the user's, and their locks to a
# runtime folder of its own.
export XDG_STATE_HOME="$WORK/state"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
XVFB_PID=""
EDITOR_PID=""

for tool in Xvfb xdotool xwininfo /usr/bin/import /usr/bin/convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

fail() {
  echo "FAIL: $*" >&2
  [ -s "$WORK/editor.err" ] && { echo "--- editor stderr" >&2; cat "$WORK/editor.err" >&2; }
  # The named windows on screen say where the run stood.
  [ -n "${DISPLAY:-}" ] && { echo "--- windows" >&2; xwininfo -root -tree 2>/dev/null | grep '"' | grep -v 'has no name' >&2 || true; }
  exit 1
}

cleanup() {
  [ -n "$EDITOR_PID" ] && kill "$EDITOR_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# Polls a command until it succeeds; fails after the given number of seconds.
wait_until() {
  local seconds="$1"
  shift
  local deadline=$(($(date +%s%N) + seconds * 1000000000))
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

start_editor() {
  "$EDITOR_BIN" "$@" >"$WORK/editor.out" 2>"$WORK/editor.err" &
  EDITOR_PID=$!
}

# A process that has ended stays a zombie until it is waited for.
editor_running() {
  local state
  state="$(ps -o stat= -p "$EDITOR_PID" 2>/dev/null || true)"
  [ -n "$state" ] && [[ "$state" != Z* ]]
}

editor_ended() {
  ! editor_running
}

# Waits for the editor to end and sets EDITOR_STATUS to its exit status.
wait_for_editor_end() {
  wait_until 30 editor_ended || fail "the editor did not end"
  EDITOR_STATUS=0
  wait "$EDITOR_PID" || EDITOR_STATUS=$?
  EDITOR_PID=""
}

# Top-level windows whose name is exactly the text, shown on screen.
windows_named() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | awk '{ print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done
  return 0
}

# A message box: a top-level window of that title that is not the launcher's 560 x 260 window. A window
# gone between the listing and its query is no box.
message_box() {
  local id info
  for id in $(windows_named "$1"); do
    info="$(xwininfo -id "$id" 2>/dev/null)" || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    grep -q 'Width: 560' <<<"$info" && grep -q 'Height: 260' <<<"$info" && continue
    echo "$id"
    return 0
  done
  return 1
}

# The editor waits for the box's answer, so its end without the box is a failure of its own. The box
# found is the one answered: it is looked up once a poll, never twice.
wait_for_box() {
  local id deadline=$(($(date +%s%N) + 30 * 1000000000))
  while :; do
    id="$(message_box "$1")" && { echo "$id"; return 0; }
    editor_ended && fail "the editor ended without showing a \"$1\" box"
    [ "$(date +%s%N)" -lt "$deadline" ] || fail "no \"$1\" box appeared"
    sleep 0.05
  done
}

# Answers a message box with a key; SDL acts on the key's release, which xdotool sends too.
answer_box() {
  local title="$1" key="$2" id
  id="$(wait_for_box "$title")"
  xdotool windowfocus "$id"
  xdotool key "$key"
  wait_until 30 window_gone "$id" || fail "the \"$title\" box did not close"
}

window_gone() {
  ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'
}

editor_window() {
  xdotool search --name '^DAR Ozeva Razide - ' 2>/dev/null | head -n 1
}

has_editor_window() {
  [ -n "$(editor_window)" ]
}

wait_for_editor_window() {
  wait_until 45 has_editor_window || fail "no editor window appeared"
  WINDOW="$(editor_window)"
  wait_until 30 frame_shown || fail "the editor drew nothing"
}

# The toolbar's colour shows that a frame has been presented.
frame_shown() {
  [ "$(window_pixel 5 5)" = "21,24,31" ]
}

title() {
  xdotool getwindowname "$WINDOW"
}

title_ends_with() {
  [[ "$(title)" == *" - $1" ]]
}

wait_for_title_end() {
  wait_until 30 title_ends_with "$1" || fail "title is \"$(title)\", expected it to end in \" - $1\""
}

title_contains() {
  [[ "$(title)" == *"$1"* ]]
}

# Waits until the title names the selection, as " - Civilians - ".
wait_for_selection() {
  wait_until 30 title_contains " - $1 - " || fail "title is \"$(title)\", expected the selection \"$1\""
}

# Keys go to the window with the keyboard focus.
press_keys() {
  xdotool windowfocus "$WINDOW"
  xdotool key "$@"
}

# A left-button stroke through window-relative points: press at the first, release at the last.
stroke() {
  local x="$1" y="$2"
  shift 2
  xdotool mousemove --window "$WINDOW" "$x" "$y" mousedown 1
  while [ $# -ge 2 ]; do
    xdotool mousemove --window "$WINDOW" "$1" "$2"
    shift 2
  done
  xdotool mouseup 1
}

# A left click at a window-relative point.
click() {
  xdotool mousemove --window "$WINDOW" "$1" "$2" click 1
}

# Text typed into the focused editor window, as text input events.
type_text() {
  xdotool windowfocus "$WINDOW"
  xdotool type --delay 30 "$1"
}

# The text entry overlay dims the whole window: the toolbar's colour darkens under it.
text_entry_shown() {
  [ "$(window_pixel 5 5)" != "21,24,31" ]
}

text_entry_closed() {
  ! text_entry_shown
}

# The colour of one window pixel as "r,g,b".
window_pixel() {
  /usr/bin/import -silent -window "$WINDOW" "$WORK/shot.png"
  /usr/bin/convert "$WORK/shot.png" -format "%[fx:round(255*p{$1,$2}.r)],%[fx:round(255*p{$1,$2}.g)],%[fx:round(255*p{$1,$2}.b)]" info:
}

window_pixel_is() {
  [ "$(window_pixel "$1" "$2")" = "$3" ]
}

# Whether a colour "r,g,b" shows anywhere in a window rectangle: x y width height colour.
window_has_colour() {
  /usr/bin/import -silent -window "$WINDOW" "$WORK/shot.png"
  /usr/bin/convert "$WORK/shot.png" -crop "$3x$4+$1+$2" +repage -depth 8 -format %c histogram:info:- |
    grep -q "($5)"
}

# A game installation of our own: a directory with "data" and "ggstuff" and a copy of the editor, which
# finds its installation beside itself. Sets GAME and points EDITOR_BIN at the copy.
install_game() {
  GAME="$WORK/game"
  mkdir -p "$GAME/data" "$GAME/ggstuff"
  cp "$EDITOR_BIN" "$GAME/"
  EDITOR_BIN="$GAME/$(basename "$EDITOR_BIN")"
}

# A normal project beside a decodable 320 x 200 visual picture: prints the project path.
make_normal_project() {
  local name="$1"
  /usr/bin/convert -size 320x200 gradient:navy-orange "$WORK/$name-visual.jpg"
  "$COMPILER_BIN" new "$WORK/$name.videvodo.json" "$WORK/$name-visual.jpg" >/dev/null
  echo "$WORK/$name.videvodo.json"
}

# The cave project open in the editor with one stroke painted and not saved, the title ending
# "modified". Sets `project` and `attributes` (its TGA); the TGA as it was is kept in $WORK/before.tga.
open_cave_with_one_stroke() {
  project="$(make_normal_project cave)"
  attributes="$WORK/cave-attributes.tga"
  cp "$attributes" "$WORK/before.tga"
  start_editor "$project"
  wait_for_editor_window
  stroke 480 300 520 300
  wait_for_title_end modified
}

# The visible file dialog (SDL runs zenity for it), once it shows.
wait_for_file_dialog() {
  wait_until 45 visible_file_dialog || fail "no file dialog appeared"
  xdotool search --onlyvisible --class zenity | head -n 1
}

visible_file_dialog() {
  [ -n "$(xdotool search --onlyvisible --class zenity 2>/dev/null)" ]
}

# Types a path into a file dialog's name field and accepts it. Return is repeated while the dialog stays:
# the first one may only close the name completion popup.
enter_in_file_dialog() {
  local dialog="$1" path="$2" try
  xdotool windowfocus "$dialog"
  xdotool key ctrl+l ctrl+a
  xdotool type --delay 5 "$path"
  for try in 1 2 3; do
    window_gone "$dialog" && return 0
    xdotool windowfocus "$dialog" 2>/dev/null || return 0
    xdotool key Return
    wait_until 8 window_gone "$dialog" && return 0
  done
  fail "the file dialog did not take $path"
}
