# The portable Linux bundle: both programs, the window icon beside the editor, the editor's SDL3 in lib/
# found through the run path $ORIGIN/lib, and a text on how to install it. Sourced by scripts/package and
# by the bundle's test; needs patchelf, strip, readelf and ldd.

# The text shipped in the bundle; $1 is the bundle's folder name.
linux_bundle_install_text() {
  cat <<TEXT
ZAM level tools $2 for Linux (x86-64)

  dar-ozeva-razide     the level editor
  zam-level-compiler   the console compiler: run it without arguments for its commands

Installing

Unpack the archive in the game's folder, the one that holds the folders "data" and "ggstuff":

  tar -xzf $1.tar.gz -C /path/to/the/game

This makes the folder

  $1

inside the game's folder. You may rename it ("tools", say), but keep it directly inside the game's
folder: the editor looks for "data" and "ggstuff" in its own folder and in the folder above, so it
finds the game's graphics, its GG themes and its runtime with no setting.

Start the editor from any directory as <that folder>/dar-ozeva-razide, with a project
file (.videvodo.json) as its argument or without one to open, import or create a level. The SDL3
library it needs is in lib/ beside it; nothing is installed elsewhere, and removing the folder
removes the tools.
TEXT
}

# The run path (RUNPATH or RPATH) an ELF file carries, empty when none.
elf_run_path() {
  readelf -d "$1" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p'
}

# Lays out the bundle in <directory> (made afresh; its name is the archive's top folder).
# Arguments: <directory> <editor> <compiler> <icon> <version>
linux_bundle_layout() {
  local dir="$1" editor="$2" compiler="$3" icon="$4" version="$5"
  local sdl3_name sdl3_path
  # The SDL3 the editor was linked with, as the loader finds it now.
  read -r sdl3_name sdl3_path < <(ldd "$editor" | awk '$1 ~ /^libSDL3\.so/ { print $1, $3; exit }')
  [ -f "${sdl3_path:-}" ] || { echo "the editor's SDL3 library cannot be found" >&2; return 1; }
  rm -rf "$dir"
  mkdir -p "$dir/lib"
  install -m 755 "$editor" "$compiler" "$dir/"
  install -m 644 "$icon" "$dir/"
  install -m 644 "$sdl3_path" "$dir/lib/$sdl3_name"
  strip --strip-unneeded "$dir/$(basename "$editor")" "$dir/$(basename "$compiler")" "$dir/lib/$sdl3_name"
  # Only the editor needs SDL3; the compiler keeps no run path at all.
  patchelf --set-rpath '$ORIGIN/lib' "$dir/$(basename "$editor")"
  patchelf --remove-rpath "$dir/$(basename "$compiler")"
  # A run path into the build machine would make the bundle depend on it.
  local file entry
  for file in "$dir/$(basename "$editor")" "$dir/$(basename "$compiler")" "$dir/lib/$sdl3_name"; do
    for entry in $(elf_run_path "$file" | tr ':' ' '); do
      [[ "$entry" != /* ]] || { echo "$file keeps the absolute run path $entry" >&2; return 1; }
    done
  done
  linux_bundle_install_text "$(basename "$dir")" "$version" >"$dir/INSTALL.txt"
}

# Packs a laid-out bundle into <archive> (.tar.gz) with its folder at the top, owned by root.
linux_bundle_archive() {
  local dir="$1" archive="$2"
  tar --create --gzip --file "$archive" --owner=0 --group=0 --numeric-owner --sort=name \
    --directory "$(dirname "$dir")" "$(basename "$dir")"
}

# The portable Windows bundle: both programs, SDL3.dll and the window icon beside them, and the install
# text with Windows line ends. Needs MinGW-w64's objdump and strip.

windows_bundle_install_text() {
  cat <<TEXT
ZAM level tools $2 for Windows (x86-64)

  dar-ozeva-razide.exe     the level editor
  zam-level-compiler.exe   the console compiler: run it without arguments for its commands

Installing

Unpack the archive in the game's folder, the one that holds the folders "data" and "ggstuff"
(beside ZAM.exe). This makes the folder

  $1

inside the game's folder. You may rename it ("tools", say), but keep it directly inside the game's
folder: the editor looks for "data" and "ggstuff" in its own folder and in the folder above, so it
finds the game's graphics, its GG themes and its runtime with no setting.

Start the editor by opening dar-ozeva-razide.exe, or open a project file (.videvodo.json) with it.
Keep SDL3.dll beside the two programs: the editor needs it. Nothing is installed elsewhere, and
removing the folder removes the tools.
TEXT
}

# The DLLs a Windows program imports, one a line.
pe_imported_dlls() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

# Lays out the bundle in <directory> (made afresh; its name is the archive's top folder).
# Arguments: <directory> <editor.exe> <compiler.exe> <SDL3.dll> <icon> <version>
windows_bundle_layout() {
  local dir="$1" editor="$2" compiler="$3" sdl3="$4" icon="$5" version="$6"
  rm -rf "$dir"
  mkdir -p "$dir"
  install -m 755 "$editor" "$compiler" "$dir/"
  install -m 644 "$sdl3" "$icon" "$dir/"
  x86_64-w64-mingw32-strip --strip-unneeded "$dir/$(basename "$editor")" "$dir/$(basename "$compiler")"
  # MinGW's own runtime DLLs (lib*.dll) are linked in statically; anything else they import is Windows'
  # own or lies in the bundle.
  local file dll
  for file in "$dir/$(basename "$editor")" "$dir/$(basename "$compiler")" "$dir/SDL3.dll"; do
    while read -r dll; do
      [ -f "$dir/$dll" ] && continue
      [[ "${dll,,}" != lib* ]] || { echo "$file needs $dll, which the bundle lacks" >&2; return 1; }
    done < <(pe_imported_dlls "$file")
  done
  windows_bundle_install_text "$(basename "$dir")" "$version" | sed 's/$/\r/' >"$dir/INSTALL.txt"
}

# Packs a laid-out bundle into <archive> (.zip) with its folder at the top.
windows_bundle_archive() {
  local dir="$1" archive="$2"
  rm -f "$archive"
  (cd "$(dirname "$dir")" && cmake -E tar cf "$archive" --format=zip "$(basename "$dir")")
}
