# The portable Linux bundle: the three programs, the window icon beside the editor, the editor's SDL3 and
# the renderer's libpng and the libjpeg both decode with in lib/ found through the run path $ORIGIN/lib, and a text on how to
# install it. Sourced by scripts/package and
# by the bundle's test; needs patchelf, strip, readelf and ldd.

# The text shipped in the bundle; $1 is the bundle's folder name.
linux_bundle_install_text() {
  cat <<TEXT
ZAM level tools $2 for Linux (x86-64)

  dar-ozeva-razide     the level editor
  zam-level-compiler   the console compiler: run it with --help for its commands
  zam-level-render     draws a level into a PNG: run it with --help for its options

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
  zam-level-compiler.exe   the console compiler: run it with --help for its commands
  zam-level-render.exe     draws a level into a PNG: run it with --help for its options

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

# The Debian package: the build's installation under /usr (the programs stripped, an SDL3 that is no system
# library privately in /usr/lib/zam-level-tools), its dependencies computed from the binaries by
# dpkg-shlibdeps, and the copyright and changelog Debian asks for. Needs dpkg-dev, strip and gzip.

DEBIAN_PACKAGE_NAME=zam-level-tools
# Who answers for the package; set ZAM_DEB_MAINTAINER to "Name <address>" for a release.
DEBIAN_MAINTAINER="${ZAM_DEB_MAINTAINER:-ZAM level tools maintainers <zam-level-tools@example.org>}"

# The copyright file: the tools' own notice, then the license of each piece of others' code the package
# carries: SDL3 where it is private, and the JSON and stb_image headers built into the programs.
# Arguments: <package root> <build directory>
debian_copyright() {
  local root="$1" build="$2"
  cat <<TEXT
ZAM level tools

The programs dar-ozeva-razide, zam-level-compiler and zam-level-render, their manual pages, completion and
desktop files are the work of the ZAM level tools authors.

Copyright: the ZAM level tools authors
License: the authors have not yet stated the terms under which the tools are distributed.
TEXT
  if [ -f "$root/usr/lib/$DEBIAN_PACKAGE_NAME/libSDL3.so.0" ]; then
    local sdl3_dir
    sdl3_dir="$(sed -n 's/^SDL3_DIR:PATH=//p' "$build/CMakeCache.txt")"
    local license="$sdl3_dir/../../../share/licenses/SDL3/LICENSE.txt"
    [ -f "$license" ] || { echo "no SDL3 license at $license" >&2; return 1; }
    printf '\n\nSDL3, in /usr/lib/%s/libSDL3.so.0 (zlib license)\n\n' "$DEBIAN_PACKAGE_NAME"
    sed 's/[[:space:]]*$//' "$license"
  fi
  local package
  for package in nlohmann-json3-dev libstb-dev; do
    printf '\n\nBuilt into the programs from Debian'"'"'s %s; its copyright file:\n\n' "$package"
    cat "/usr/share/doc/$package/copyright"
  done
}

# The package's control file. Arguments: <version> <installed size in KiB> <computed dependencies>
# <private SDL3: yes or no>
debian_control() {
  local version="$1" size="$2" depends="$3" private_sdl3="$4"
  local recommends="zenity"
  # A private SDL3 loads the X libraries it draws with only when it runs, out of dpkg-shlibdeps' sight.
  if [ "$private_sdl3" = yes ]; then
    depends+=", libx11-6, libxext6"
    recommends="libgl1, libxcursor1, libxfixes3, libxi6, libxrandr2, libxss1, $recommends"
  fi
  cat <<TEXT
Package: $DEBIAN_PACKAGE_NAME
Version: $version
Architecture: amd64
Maintainer: $DEBIAN_MAINTAINER
Installed-Size: $size
Depends: $depends
Recommends: $recommends
Section: misc
Priority: optional
Description: level tools for the game ZAM: compiler, renderer and editor
 The ZAM level tools keep a level of the game ZAM as an editable project: the
 level's settings in a .videvodo.json file, which names an attribute TGA of its
 terrain and objects and the level's pictures.
 .
  * zam-level-compiler creates, imports, validates and builds projects into
    compiled .lev levels, and inspects and compares levels.
  * zam-level-render draws a level or a project into a PNG picture; file
    managers show levels and projects as their pictures through it.
  * dar-ozeva-razide is the level editor: terrain is painted over the level's
    picture, objects placed and configured, settings edited, and the level
    exported.
TEXT
}

# Makes the package from a build. Arguments: <build directory> <version> <output .deb>
debian_package() {
  local build="$1" version="$2" deb="$3"
  local work
  work="$(mktemp -d)"
  local root="$work/debian/$DEBIAN_PACKAGE_NAME"
  DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
  # Stripped as Debian strips: no symbols, no compiler notes.
  local private_sdl3=no libraries=()
  strip --remove-section=.comment --remove-section=.note "$root"/usr/bin/*
  if [ -d "$root/usr/lib/$DEBIAN_PACKAGE_NAME" ]; then
    mapfile -t libraries < <(find "$root/usr/lib/$DEBIAN_PACKAGE_NAME" -type f -name '*.so*')
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "${libraries[@]}"
    chmod 644 "${libraries[@]}"
    [ -f "$root/usr/lib/$DEBIAN_PACKAGE_NAME/libSDL3.so.0" ] && private_sdl3=yes
  fi

  local doc="$root/usr/share/doc/$DEBIAN_PACKAGE_NAME"
  mkdir -p "$doc" "$root/DEBIAN"
  debian_copyright "$root" "$build" >"$doc/copyright"
  local date
  date="$(date -R -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}")"
  printf '%s (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' \
    "$DEBIAN_PACKAGE_NAME" "$version" "$version" "$DEBIAN_MAINTAINER" "$date" | gzip -9n >"$doc/changelog.gz"

  # dpkg-shlibdeps reads the source's control file and takes the folder holding DEBIAN as the package's.
  printf 'Source: %s\n\nPackage: %s\nArchitecture: amd64\n' "$DEBIAN_PACKAGE_NAME" "$DEBIAN_PACKAGE_NAME" \
    >"$work/debian/control"
  local binaries depends
  mapfile -t binaries < <(cd "$work" && find "debian/$DEBIAN_PACKAGE_NAME/usr/bin" -type f | sort)
  [ ${#libraries[@]} -eq 0 ] || binaries+=("${libraries[@]#"$work/"}")
  depends="$(cd "$work" && dpkg-shlibdeps -O "${binaries[@]}" | sed -n 's/^shlibs:Depends=//p')"
  [ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; return 1; }

  find "$root" -type d -exec chmod 755 {} +
  find "$root/usr/share" -type f -exec chmod 644 {} +
  (cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
  chmod 644 "$root/DEBIAN/md5sums"
  local size
  size="$(du -sk --apparent-size --exclude=DEBIAN "$root" | cut -f1)"
  debian_control "$version" "$size" "$depends" "$private_sdl3" >"$root/DEBIAN/control"
  mkdir -p "$(dirname "$deb")"
  dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
  rm -rf "$work"
}
