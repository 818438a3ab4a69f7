#!/usr/bin/env bash
# Opening a project shows its name and the start selections in the title; arguments after the project are
# ignored; Escape closes an unchanged level. The editor's restart with glibc's huge-page hint keeps its
# process name and the tunables it was given.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
project="$(make_normal_project cave)"
export GLIBC_TUNABLES=glibc.malloc.tcache_count=7
start_editor "$project" "$WORK/other.videvodo.json"
unset GLIBC_TUNABLES
wait_for_editor_window
# The system keeps 15 characters of a process name.
[ "$(cat "/proc/$EDITOR_PID/comm")" = dar-ozeva-razid ] || fail "the process is named $(cat "/proc/$EDITOR_PID/comm")"
# What the environment shows keeps the user's tunables, with or without the hint: glibc 2.36 rewrites
# the variable as it reads it.
tunables="$(tr '\0' '\n' <"/proc/$EDITOR_PID/environ" | grep '^GLIBC_TUNABLES=' || true)"
case "$tunables" in
  GLIBC_TUNABLES=glibc.malloc.tcache_count=7 | GLIBC_TUNABLES=glibc.malloc.tcache_count=7:glibc.malloc.hugetlb=1) ;;
  *) fail "the editor runs with $tunables" ;;
esac
expected="DAR Ozeva Razide - cave.videvodo.json - Normal land - brush 9 px - ready"
[ "$(title)" = "$expected" ] || fail "title is \"$(title)\""
icon="$(xprop -id "$WINDOW" _NET_WM_ICON | head -n 1 || true)"
[[ "$icon" == *"Icon (128 x 128)"* ]] || fail "the window has no 128 x 128 icon: $icon"
press_keys Escape
wait_for_editor_end
[ "$EDITOR_STATUS" -eq 0 ] || fail "status $EDITOR_STATUS"
echo PASS
