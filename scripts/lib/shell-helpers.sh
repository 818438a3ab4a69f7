# Shared by the scripts, the benchmarks and the shell tests: where the build tree keeps each program,
# clocks and figures, and a private X server. Sourced; defines functions and sets nothing else.

# Sets the paths of the build tree $1's programs: COMPILER, RENDERER, EDITOR, DEMO_SPRITES, and the
# benchmarks' helpers GENERATOR (projects and levels), JPEG_PICTURE (JPEG writer and decoder) and
# FIRST_FRAME (the editor's first frame seen from the X server).
build_tree_programs() {
  COMPILER="$1/source/level-compiler/zam-level-compiler"
  RENDERER="$1/source/level-render/zam-level-render"
  EDITOR="$1/source/dar-ozeva-razide/dar-ozeva-razide"
  DEMO_SPRITES="$1/source/dar-ozeva-razide/tools/zam-demo-sprites"
  GENERATOR="$1/bench/zam-bench-build-level-bench"
  JPEG_PICTURE="$1/bench/editor-core/zam-bench-jpeg-picture"
  FIRST_FRAME="$1/bench/first-frame/zam-bench-first-frame"
}

now() { echo "${EPOCHREALTIME/[.,]/}"; }  # microseconds

# $1 / $2 with two decimals; "-" when $2 is not above 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# Bytes as MiB with one decimal.
mb() { awk -v bytes="$1" 'BEGIN { printf "%.1f", bytes / 1048576 }'; }

# Starts an X server of our own on a display number that the server picks itself, so parallel runs
# never meet, and exports DISPLAY; its process is XVFB_PID. Needs WORK, a folder of the caller's.
# Without -noreset the server resets whenever its last client leaves, and drops a client that connected
# meanwhile: on a loaded machine a message box, which opens a connection of its own right after a
# polling tool has left, then fails to show.
start_xvfb() {
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  local tries=0
  until [ -s "$WORK/display" ]; do
    sleep 0.05
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { echo "Xvfb did not start" >&2; return 1; }
  done
  export DISPLAY=":$(tr -d '[:space:]' <"$WORK/display")"
  tries=0
  until xdotool getdisplaygeometry >/dev/null 2>&1; do
    sleep 0.05
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { echo "display $DISPLAY does not answer" >&2; return 1; }
  done
}
