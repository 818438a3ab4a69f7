#!/usr/bin/env bash
# Runs the same compiler commands with the Linux build and the Windows build (under Wine) on the bundled
# samples, in a directory whose name is not ASCII, and compares what they print, their exit codes and
# every file they write:
#   compare-compiler.sh <samples> <work directory> <linux compiler> <windows command...>
# The Windows command is the emulator with its arguments followed by the .exe. Files must match byte for
# byte; printed text too, once each side's absolute form of the work directory is written as "<work>/"
# (a Windows path names the same place with a drive and backslashes).
set -euo pipefail

samples="$1"
work="$2"
linux_program="$3"
shift 3
windows_program=("$@")
source "$(dirname "$0")/compare-lib.sh"

dir="é ü ß"

# run <system> <step> <arguments...>: one command in <work>/<system>/files.
run() {
  local system="$1"
  shift
  run_in "$system" "$work/$system/files" "$@"
}

session() {
  local system="$1"
  rm -rf "${work:?}/$system"
  mkdir -p "$work/$system/files/$dir" "$work/$system/output"
  cp "$samples/harbour.jpg" "$work/$system/files/$dir/harbour.jpg"
  local at="$work/$system/files/$dir"

  run "$system" 01-usage
  run "$system" 02-new new "$dir/harbour.videvodo.json" "$dir/harbour.jpg"
  cp "$samples/harbour-attributes.tga" "$at/harbour-attributes.tga"
  run "$system" 03-validate validate "$dir/harbour.videvodo.json"
  run "$system" 04-build build "$dir/harbour.videvodo.json" "$dir/harbour.lev"
  run "$system" 05-inspect inspect "$dir/harbour.lev"
  run "$system" 06-new-parallax new "$dir/layered.videvodo.json" "$dir/harbour.jpg" "$dir/harbour.jpg"
  cp "$samples/harbour-attributes.tga" "$at/layered-attributes.tga"
  run "$system" 07-build-parallax build "$dir/layered.videvodo.json" "$dir/layered.lev"
  run "$system" 08-new-gg new-gg "$dir/caverns.videvodo.json" 24 16 "the earth"
  run "$system" 09-validate-gg validate "$dir/caverns.videvodo.json"
  run "$system" 10-build-gg build "$dir/caverns.videvodo.json" "$dir/caverns.lev"
  run "$system" 11-new-theme new-theme "$dir/ggstuff" "ünïcode"
  run "$system" 12-import import "$dir/layered.lev" "$dir/imported/lâyered.videvodo.json"
  run "$system" 13-build-imported build "$dir/imported/lâyered.videvodo.json" "$dir/imported/lâyered.lev"
  run "$system" 14-compare-same compare "$dir/layered.lev" "$dir/imported/lâyered.lev"
  run "$system" 15-compare-different compare "$dir/harbour.lev" "$dir/caverns.lev"
  run "$system" 16-inspect-missing inspect "$dir/missing.lev"
  run "$system" 17-new-existing new "$dir/harbour.videvodo.json" "$dir/harbour.jpg"
  run "$system" 18-new-gg-bad-size new-gg "$dir/big.videvodo.json" 70000 1 "x"
  run "$system" 19-build-into-directory build "$dir/harbour.videvodo.json" "$dir"
  run "$system" 20-help --help
  run "$system" 21-version --version
}

session linux
session windows

failed=0
compare_outputs "$work/linux/files" "$work/windows/files"
# Every written file, byte for byte, and the same set of names.
diff -r "$work/linux/files" "$work/windows/files" || failed=1
[ "$(find "$work/linux/files" -type f | wc -l)" -gt 10 ] || { echo "too few files written"; failed=1; }
[ "$failed" -eq 0 ] && echo "the Windows compiler printed and wrote what the Linux compiler did"
exit "$failed"
