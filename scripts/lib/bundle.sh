# The portable Linux bundle: the three programs, the window icon beside the editor, the editor's SDL3 and
# the renderer's libpng and the libjpeg both decode with in lib/ found through the run path $ORIGIN/lib, and a text on how to
# install it. Sourced by scripts/package and
# by the bundle's test; needs patchelf, strip, readelf and ldd.

# The text shipped in the bundle; $1 is the bundle's folder name.
linux_bundle_install_text() {
  cat <<TEXT
ZAM level tools $2 for Linux (x86-64)

  dar-ozeva-razide     the level editor
  zam-level-compiler   the console compiler: run it without arguments for its commands
  zam-level-render     draws a level into a PNG: run it without arguments for its options

Installing

Unpack the archive in the game's folder, the one that holds the folders "data" and "ggstuff":

  tar -xzf $1.tar.gz -C /path/to/the/game

This makes the folder

  $1

inside the game's folder. You may rename it ("tools", say), but keep it directly inside the game's
folder: the editor looks for "data" and "ggstuff" in its own folder and in the folder above, so it
finds the game's graphics, its GG themes and its runtime with no setting.

Start the editor from any directory as <that folder>/dar-ozeva-razide, with a project
file (.videvodo.json) as its argument or without one to open, import or create a level. The
libraries the editor and the renderer need are in lib/ beside them; nothing is installed elsewhere,
and removing the folder removes the tools.
TEXT
}

# The run path (RUNPATH or RPATH) an ELF file carries, empty when none.
elf_run_path() {
  readelf -d "$1" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p'
}

# The file the loader finds now for the library of <program> whose name starts with <prefix>, as
# "<name> <path>".
linked_library() {
  ldd "$1" | awk -v prefix="$2" 'index($1, prefix) == 1 { print $1, $3; exit }'
}

# Lays out the bundle in <directory> (made afresh; its name is the archive's top folder).
# Arguments: <directory> <editor> <compiler> <renderer> <icon> <version>
linux_bundle_layout() {
  local dir="$1" editor="$2" compiler="$3" renderer="$4" icon="$5" version="$6"
  rm -rf "$dir"
  mkdir -p "$dir/lib"
  install -m 755 "$editor" "$compiler" "$renderer" "$dir/"
  install -m 644 "$icon" "$dir/"
  # The libraries that a Debian 12 machine may lack: the editor's SDL3 (as it was linked), the renderer's
  # libpng, and libjpeg-turbo, which the editor and the renderer decode with.
  local name path libraries=()
  for wanted in "$editor libSDL3.so" "$renderer libpng" "$renderer libjpeg.so"; do
    read -r name path < <(linked_library $wanted)
    [ -f "${path:-}" ] || { echo "the library ${wanted#* } of ${wanted%% *} cannot be found" >&2; return 1; }
    install -m 644 "$path" "$dir/lib/$name"
    libraries+=("$dir/lib/$name")
  done
  local programs=("$dir/$(basename "$editor")" "$dir/$(basename "$compiler")" "$dir/$(basename "$renderer")")
  strip --strip-unneeded "${programs[@]}" "${libraries[@]}"
  # The compiler needs none of them and keeps no run path at all.
  patchelf --set-rpath '$ORIGIN/lib' "${programs[0]}" "${programs[2]}"
  patchelf --remove-rpath "${programs[1]}"
  # A run path into the build machine would make the bundle depend on it.
  local file entry
  for file in "${programs[@]}" "${libraries[@]}"; do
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

# The portable Windows bundle: the three programs, SDL3.dll and the window icon beside them, and the
# install text with Windows line ends. Needs MinGW-w64's objdump and strip.

windows_bundle_install_text() {
  cat <<TEXT
ZAM level tools $2 for Windows (x86-64)

  dar-ozeva-razide.exe     the level editor
  zam-level-compiler.exe   the console compiler: run it without arguments for its commands
  zam-level-render.exe     draws a level into a PNG: run it without arguments for its options

Installing

Unpack the archive in the game's folder, the one that holds the folders "data" and "ggstuff"
(beside ZAM.exe). This makes the folder

  $1

inside the game's folder. You may rename it ("tools", say), but keep it directly inside the game's
folder: the editor looks for "data" and "ggstuff" in its own folder and in the folder above, so it
finds the game's graphics, its GG themes and its runtime with no setting.

Start the editor by opening dar-ozeva-razide.exe, or open a project file (.videvodo.json) with it.
Keep SDL3.dll beside the programs: the editor needs it. Nothing is installed elsewhere, and
removing the folder removes the tools.
TEXT
}

# The DLLs a Windows program imports, one a line.
pe_imported_dlls() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

# Lays out the bundle in <directory> (made afresh; its name is the archive's top folder).
# Arguments: <directory> <editor.exe> <compiler.exe> <renderer.exe> <SDL3.dll> <icon> <version>
windows_bundle_layout() {
  local dir="$1" editor="$2" compiler="$3" renderer="$4" sdl3="$5" icon="$6" version="$7"
  rm -rf "$dir"
  mkdir -p "$dir"
  install -m 755 "$editor" "$compiler" "$renderer" "$dir/"
  install -m 644 "$sdl3" "$icon" "$dir/"
  local programs=("$dir/$(basename "$editor")" "$dir/$(basename "$compiler")" "$dir/$(basename "$renderer")")
  x86_64-w64-mingw32-strip --strip-unneeded "${programs[@]}"
  # MinGW's own runtime DLLs (lib*.dll) and the renderer's libraries are linked in statically; anything
  # else they import is Windows' own or lies in the bundle.
  local file dll
  for file in "${programs[@]}" "$dir/SDL3.dll"; do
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
