#!/usr/bin/env bash
# Makes every fuzz target's seed corpus from the bundled samples with the compiler, the sprite
# archive's from the editor's demo archive tool, and the recovery copy's with the editor's writer:
#   make-seeds.sh <zam-level-compiler> <zam-demo-sprites> <zam-make-recovery-seeds> <samples directory>
#     <output directory>
# The output holds one directory per target; nothing in it is checked in.
set -euo pipefail

compiler="$1"
demo_sprites="$2"
recovery_seeds="$3"
samples="$4"
out="$5"
work="$out/work"

rm -rf "$out"
mkdir -p "$work" "$out/level-file" "$out/attribute-image" "$out/project-file" "$out/jpeg-size" \
  "$out/level-report" "$out/compare-command" "$out/sprite-archive" "$out/region-clipboard"

run() { "$compiler" "$@" >/dev/null; }

# A painted normal level, with and without a parallax picture.
cp "$samples/harbour.jpg" "$work/harbour.jpg"
run new "$work/harbour.videvodo.json" "$work/harbour.jpg"
cp "$samples/harbour-attributes.tga" "$work/harbour-attributes.tga"
run build "$work/harbour.videvodo.json" "$work/harbour.lev"
run new "$work/layered.videvodo.json" "$work/harbour.jpg" "$work/harbour.jpg"
cp "$samples/harbour-attributes.tga" "$work/layered-attributes.tga"
run build "$work/layered.videvodo.json" "$work/layered.lev"

# GG levels: a small one and one cell, the smallest level there is.
run new-gg "$work/caverns.videvodo.json" 24 16 "the earth"
run build "$work/caverns.videvodo.json" "$work/caverns.lev"
run new-gg "$work/cell.videvodo.json" 1 1 "x"
run build "$work/cell.videvodo.json" "$work/cell.lev"

# Back from a compiled level to a project, and built again.
run import "$work/harbour.lev" "$work/imported/harbour.videvodo.json"
run build "$work/imported/harbour.videvodo.json" "$work/imported/harbour.lev"

for level in harbour layered caverns cell; do
  cp "$work/$level.lev" "$out/level-file/$level.lev"
  cp "$work/$level.lev" "$out/level-report/$level.lev"
  cp "$work/$level-attributes.tga" "$out/attribute-image/$level-attributes.tga"
  cp "$work/$level.videvodo.json" "$out/project-file/$level.videvodo.json"
done
cp "$work/imported/harbour.videvodo.json" "$out/project-file/imported.videvodo.json"
cp "$samples/harbour.jpg" "$out/jpeg-size/harbour.jpg"

# Recovery copies of the two small GG levels and of the normal one with a parallax picture, each as
# opened and after edits.
"$recovery_seeds" "$out/recovery-copy" "$work/cell.videvodo.json" "$work/caverns.videvodo.json" \
  "$work/layered.videvodo.json"

# compare reads its input as two halves: a level beside its rebuilt import, and beside itself.
cat "$work/harbour.lev" "$work/imported/harbour.lev" > "$out/compare-command/harbour-imported"
cat "$work/caverns.lev" "$work/caverns.lev" > "$out/compare-command/caverns-twice"
cat "$work/cell.lev" "$work/caverns.lev" > "$out/compare-command/cell-caverns"

# Small archives of a few tiny graphics: libFuzzer's -max_len follows the largest seed, and a big one
# makes every input big and slow to read. The demo archive's first entries give real drawings.
# escape <value> <bytes>: the value's low bytes, lowest first, as printf escapes.
escape() {
  local i
  for ((i = 0; i < $2; i++)); do printf '\\x%02x' $((($1 >> (8 * i)) & 255)); done
}
# entry <type> <graphic> <width> <height> <seed>: one graphic entry with patterned pixels.
entry() {
  local i text
  text="$(escape "$1" 1)$(escape "$2" 2)$(escape 0 12)$(escape "$3" 2)$(escape "$4" 2)$(escape 0 2)"
  for ((i = 0; i < $3 * $4 * 3; i++)); do text+="$(escape $(((i * 37 + $5 * 101) % 256)) 1)"; done
  printf '%b' "$text"
}
sprites="$out/sprite-archive"
{ entry 0 58 4 2 1; entry 1 59 4 2 2; } > "$sprites/gates.gfx"
{ entry 9 13500 3 3 3; entry 9 12031 2 2 4; entry 9 14016 1 1 5; } > "$sprites/turrets.gfx"
# An unknown graphic, a turret frame of the wrong type, an empty one, a gate replaced, pixels cut off.
entry 9 11500 3 3 11 > "$work/cut.gfx"
{ entry 0 7 2 2 6; entry 0 13500 1 1 7; entry 9 13001 0 0 8; entry 0 58 2 1 9; entry 0 58 1 1 10;
  head -c 30 "$work/cut.gfx"; } > "$sprites/mixed.gfx"
# Bytes that end inside a height.
head -c 18 "$work/cut.gfx" > "$sprites/cut-in-height.gfx"
"$demo_sprites" "$work/demo.gfx" >/dev/null
head -c 4096 "$work/demo.gfx" > "$sprites/demo-start.gfx"

# Clipboard regions: "ZRGN", version, width, height, placement count, placements, runs of cells.
regions="$out/region-clipboard"
region_header() { printf '%b' "ZRGN$(escape 1 2)$(escape "$1" 2)$(escape "$2" 2)$(escape "$3" 2)"; }
{ region_header 1 1 0; printf '%b' "$(escape 1 1)$(escape 1 1)"; } > "$regions/one-cell"
# 2 x 2 with a turret at (1, 1) and a teleport at (0, 0); cells 3, 3, 3, 17.
{ region_header 2 2 2
  printf '%b' "$(escape 1 2)$(escape 1 2)$(escape 0 1)$(escape 2 1)$(escape 3 1)$(escape 1 1)$(escape 9 1)$(escape 0 1)"
  printf '%b' "$(escape 0 2)$(escape 0 2)$(escape 4 1)$(escape 5 1)$(escape 0 1)$(escape 5 1)$(escape 0 2)"
  printf '%b' "$(escape 3 1)$(escape 3 1)$(escape 17 1)$(escape 1 1)"; } > "$regions/two-placements"
# 200 x 3 in runs that cross rows, one length of two digits.
{ region_header 200 3 0; printf '%b' "$(escape 11 1)\\xac\\x02$(escape 24 1)$(escape 100 1)$(escape 0 1)\\xc8\\x01"; } \
  > "$regions/long-runs"

rm -rf "$work"
touch "$out/.made"
