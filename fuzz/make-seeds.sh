#!/usr/bin/env bash
# Makes every fuzz target's seed corpus from the bundled samples with the compiler, and the sprite
# archive's from the editor's demo archive tool:
#   make-seeds.sh <zam-level-compiler> <zam-demo-sprites> <samples directory> <output directory>
# The output holds one directory per target; nothing in it is checked in.
set -euo pipefail

compiler="$1"
demo_sprites="$2"
samples="$3"
out="$4"
work="$out/work"

rm -rf "$out"
mkdir -p "$work" "$out/level-file" "$out/attribute-image" "$out/project-file" "$out/jpeg-size" \
  "$out/level-report" "$out/compare-command" "$out/sprite-archive"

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

# compare reads its input as two halves: a level beside its rebuilt import, and beside itself.
cat "$work/harbour.lev" "$work/imported/harbour.lev" > "$out/compare-command/harbour-imported"
cat "$work/caverns.lev" "$work/caverns.lev" > "$out/compare-command/caverns-twice"
cat "$work/cell.lev" "$work/caverns.lev" > "$out/compare-command/cell-caverns"

# The whole demo archive, and its first entries alone: small inputs are mutated far faster.
"$demo_sprites" "$out/sprite-archive/demo.gfx" >/dev/null
head -c 8192 "$out/sprite-archive/demo.gfx" > "$out/sprite-archive/demo-start.gfx"

rm -rf "$work"
touch "$out/.made"
