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
linux_program="$4"
shift 4
windows_program=("$@")
source "$(dirname "$0")/compare-lib.sh"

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

# run <system> <step> <arguments...>: one command in <work>/<system>, the levels' folder reached as "levels".
run() {
  local system="$1"
  shift
  run_in "$system" "$work/$system" "$@"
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
  run "$system" 10-fit --fit 50 -- "$in/harbour.lev" "$out/fit.png"
  run "$system" 11-help --help
  run "$system" 12-version --version
}

session linux
session windows

failed=0
compare_outputs "$work/linux" "$work/windows"
diff -r "$work/linux/pictures" "$work/windows/pictures" || failed=1
[ "$(find "$work/linux/pictures" -type f | wc -l)" -eq 7 ] || { echo "not every picture was written"; failed=1; }
[ "$failed" -eq 0 ] && echo "the Windows renderer printed and wrote what the Linux renderer did"
exit "$failed"
