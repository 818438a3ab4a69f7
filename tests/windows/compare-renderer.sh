#!/usr/bin/env bash
# Runs the same renderer commands with the Linux build and the Windows build (under Wine) on levels made
# from the bundled samples, in a directory whose name is not ASCII, and compares what they print, their
# exit codes and the pictures they write, byte for byte:
#   compare-renderer.sh <samples> <work directory> <linux compiler> <linux renderer> <windows command...>
# The Windows command is the emulator with its arguments followed by the .exe. Printed text is compared
# once each side's absolute form of the work directory is written as "<work>/".
set -euo pipefail

samples="$1"
work="$2"
linux_compiler="$3"
linux_renderer="$4"
shift 4
windows_renderer=("$@")
export LC_ALL=C.UTF-8

dir="é ü ß"
rm -rf "${work:?}"
mkdir -p "$work/levels/$dir"
levels="$work/levels/$dir"
# The inputs, made once by the Linux compiler: a normal level as a project and as a .lev, and a GG level.
cp "$samples/harbour.jpg" "$levels/harbour.jpg"
"$linux_compiler" new "$levels/harbour.videvodo.json" "$levels/harbour.jpg" >/dev/null
cp "$samples/harbour-attributes.tga" "$levels/harbour-attributes.tga"
"$linux_compiler" build "$levels/harbour.videvodo.json" "$levels/harbour.lev" >/dev/null
"$linux_compiler" new-gg "$levels/caverns.videvodo.json" 40 24 "the earth" >/dev/null

# run <system> <step> <arguments...>: one command in <work>/<system>, the levels' folder reached as "levels",
# its output kept in <work>/<system>/output/<step>.{out,err,code}.
run() {
  local system="$1" step="$2"
  shift 2
  local output="$work/$system/output"
  local status=0
  if [ "$system" = linux ]; then
    (cd "$work/$system" && "$linux_renderer" "$@" >"$output/$step.out" 2>"$output/$step.err") || status=$?
  else
    (cd "$work/$system" && "${windows_renderer[@]}" "$@" >"$output/$step.out" 2>"$output/$step.err") || status=$?
  fi
  echo "$status" >"$output/$step.code"
}

session() {
  local system="$1"
  rm -rf "${work:?}/$system"
  mkdir -p "$work/$system/pictures/$dir" "$work/$system/output"
  ln -s "$work/levels" "$work/$system/levels"
  local in="levels/$dir" out="pictures/$dir"
  run "$system" 01-usage
  run "$system" 02-project "$in/harbour.videvodo.json" "$out/project.png"
  run "$system" 03-level "$in/harbour.lev" "$out/level.png"
  run "$system" 04-shrunk --scale 0.3 "$in/harbour.lev" "$out/shrunk.png"
  run "$system" 05-thumbnail --width 64 --layers visual "$in/harbour.lev" "$out/thumbnail.png"
  run "$system" 06-grown --scale 3 --layers attributes,placements --opacity 200 "$in/harbour.lev" "$out/grown.png"
  run "$system" 07-gg --scale 2.5 "$in/caverns.videvodo.json" "$out/caverns.png"
  run "$system" 08-missing "$in/missing.lev" "$out/missing.png"
  run "$system" 09-bad-scale --scale 17 "$in/harbour.lev" "$out/bad.png"
}

# The absolute form of the work directory as each system prints it, written "<work>/".
normalise() {
  local system="$1" file="$2"
  local base="$work/$system"
  if [ "$system" = linux ]; then
    sed "s|$base/|<work>/|g" "$file"
  else
    local windows_base="Z:${base//\//\\}\\"
    local escaped="${windows_base//\\/\\\\}"
    sed -e "s|$escaped|<work>/|g" -e 's|\\|/|g' "$file"
  fi
}

session linux
session windows

failed=0
for code in "$work/linux/output/"*.code; do
  step="$(basename "$code" .code)"
  for kind in code out err; do
    if ! diff -u <(normalise linux "$work/linux/output/$step.$kind") \
                 <(normalise windows "$work/windows/output/$step.$kind") \
                 --label "linux $step.$kind" --label "windows $step.$kind"; then
      failed=1
    fi
  done
done
diff -r "$work/linux/pictures" "$work/windows/pictures" || failed=1
[ "$(find "$work/linux/pictures" -type f | wc -l)" -eq 6 ] || { echo "not every picture was written"; failed=1; }
[ "$failed" -eq 0 ] && echo "the Windows renderer printed and wrote what the Linux renderer did"
exit "$failed"
