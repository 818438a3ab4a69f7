# Opens the level editor on a project when a display is available, else tells how to open it.
# Sourced after common.sh, which sets EDITOR. An editor other than the built one may be given second.

open_editor() {
  local project="$1"
  local editor="${2:-$EDITOR}"
  if [ ! -x "$editor" ]; then
    echo "the editor is not built; build it with ZAM_BUILD_EDITOR unset or ON, then run:"
    echo "  $editor $project"
    return 0
  fi
  if [ -z "${DISPLAY:-}" ]; then
    echo "no display; to edit the level, run on a desktop:"
    echo "  $editor $project"
    return 0
  fi
  echo "opening $project in the editor (close its window to finish)"
  "$editor" "$project"
}
