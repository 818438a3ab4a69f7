# Finds or installs SDL3 for the editor. Sourced after common.sh; sets SDL3_PREFIX to the prefix that CMake
# must search (empty when SDL3 sits in a standard location).
#
# Order: an SDL3 already installed (CMake package or pkg-config), a copy built earlier into the cache,
# Debian's libsdl3-dev where the release has it, else a build from Debian 13's source package.

SDL3_CACHE_ROOT="${ZAM_CACHE_DIR:-/var/cache/zam-level-tools}"
SDL3_PREFIX=""

# An SDL3 in a place CMake searches anyway, or one that pkg-config knows, whose prefix CMake is then given.
sdl3_system_installed() {
  local dir
  for dir in /usr/lib/*/cmake/SDL3 /usr/lib/cmake/SDL3 /usr/local/lib/cmake/SDL3 /usr/local/lib/*/cmake/SDL3; do
    [ -f "$dir/SDL3Config.cmake" ] && return 0
  done
  pkg-config --exists sdl3 2>/dev/null || return 1
  SDL3_PREFIX="$(pkg-config --variable=prefix sdl3)"
}

# The Windows build's prefixes (sdl3-mingw-*) are never taken for the Linux one.
sdl3_cached_prefix() {
  local dir
  for dir in "$SDL3_CACHE_ROOT"/sdl3-[0-9]*; do
    [ -f "$dir/.installed" ] && [ -f "$dir/lib/cmake/SDL3/SDL3Config.cmake" ] && { echo "$dir"; return 0; }
  done
  return 1
}

# Writes a deb822 source entry for trixie's source packages, derived from the machine's own main Debian entry,
# so no mirror is named anywhere but in the machine's configuration.
sdl3_write_trixie_sources() {
  local system_sources=/etc/apt/sources.list.d/debian.sources
  [ -f "$system_sources" ] || { echo "no $system_sources to derive a trixie source entry from" >&2; return 1; }
  awk '
    BEGIN { RS = ""; ORS = "\n\n" }
    /(^|\n)URIs:[^\n]*debian\/?[ \t]*(\n|$)/ && !/security/ && !done {
      gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src")
      gsub(/(^|\n)Suites:[^\n]*/, "\nSuites: trixie")
      sub(/^\n/, "")
      print
      done = 1
    }' "$system_sources" > "$1"
  grep -q '^Types: deb-src' "$1" || { echo "no main Debian entry in $system_sources" >&2; return 1; }
}

# Fetches Debian 13's SDL3 source package and unpacks it into a new temporary directory. Sets SDL3_WORK
# (the directory, to be removed by the caller), SDL3_SOURCE (the unpacked tree) and SDL3_VERSION.
sdl3_fetch_trixie_source() {
  ensure_packages dpkg-dev
  SDL3_WORK="$(mktemp -d)"
  chmod 755 "$SDL3_WORK"  # apt downloads as its own user
  local work="$SDL3_WORK"
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
  sdl3_write_trixie_sources "$work/sources.list.d/trixie-src.sources"
  local apt_private=(-o "Dir::Etc::sourcelist=$work/none.list" -o "Dir::Etc::sourceparts=$work/sources.list.d"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
  echo "fetching SDL3 source package (trixie)"
  as_root apt-get "${apt_private[@]}" update -qq
  (cd "$work/src" && as_root apt-get "${apt_private[@]}" source --download-only -qq libsdl3)
  local dsc
  dsc="$(ls "$work"/src/libsdl3_*.dsc | head -n 1)"
  SDL3_VERSION="$(basename "$dsc" .dsc)"
  SDL3_VERSION="${SDL3_VERSION#libsdl3_}"
  SDL3_VERSION="${SDL3_VERSION%%[+~-]*}"
  (cd "$work/src" && dpkg-source -x "$dsc" sdl3 >/dev/null)
  SDL3_SOURCE="$work/src/sdl3"
}

# Configures, builds and installs the unpacked SDL3 into a prefix; the CMake flags that follow the prefix
# choose the platform. The stamp is written last, so an interrupted install is never taken for a finished one.
sdl3_build_and_install() {
  local prefix="$1"
  shift
  echo "building SDL3 $SDL3_VERSION into $prefix"
  cmake -S "$SDL3_SOURCE" -B "$SDL3_WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "$@" >/dev/null
  cmake --build "$SDL3_WORK/build" --parallel "$(nproc)" >/dev/null
  as_root rm -rf "$prefix"
  as_root mkdir -p "$prefix"
  as_root cmake --install "$SDL3_WORK/build" >/dev/null
  as_root touch "$prefix/.installed"
  as_root rm -rf "$SDL3_WORK"
}

sdl3_build_from_trixie_source() {
  ensure_packages dpkg-dev cmake ninja-build g++ pkg-config \
    libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxss-dev libxfixes-dev libxkbcommon-dev \
    libgl-dev libegl-dev
  sdl3_fetch_trixie_source
  local prefix="$SDL3_CACHE_ROOT/sdl3-$SDL3_VERSION"
  sdl3_build_and_install "$prefix" -DSDL_WAYLAND=OFF
  SDL3_PREFIX="$prefix"
}

ensure_sdl3() {
  SDL3_PREFIX=""
  if sdl3_system_installed; then return 0; fi
  if SDL3_PREFIX="$(sdl3_cached_prefix)"; then return 0; fi
  SDL3_PREFIX=""
  apt_update_once
  if apt-cache show libsdl3-dev >/dev/null 2>&1; then
    ensure_packages libsdl3-dev
    return 0
  fi
  sdl3_build_from_trixie_source
}

# The Windows SDL3 (a shared SDL3.dll), cross-built with MinGW-w64 from the same source package into its own
# cache prefix. Sets SDL3_WINDOWS_PREFIX, the prefix the Windows build's CMake must search.
ensure_sdl3_windows() {
  local dir
  for dir in "$SDL3_CACHE_ROOT"/sdl3-mingw-*; do
    if [ -f "$dir/.installed" ] && [ -f "$dir/bin/SDL3.dll" ]; then
      SDL3_WINDOWS_PREFIX="$dir"
      return 0
    fi
  done
  ensure_packages dpkg-dev cmake ninja-build g++-mingw-w64-x86-64-posix
  sdl3_fetch_trixie_source
  SDL3_WINDOWS_PREFIX="$SDL3_CACHE_ROOT/sdl3-mingw-$SDL3_VERSION"
  # Debian's source package leaves out the precompiled Direct3D shaders, so those renderers and the GPU API
  # stay out; the editor draws through OpenGL or software. MinGW's runtime is linked in, so SDL3.dll needs
  # nothing beside it but Windows itself.
  sdl3_build_and_install "$SDL3_WINDOWS_PREFIX" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -DSDL_GPU=OFF -DSDL_RENDER_D3D=OFF -DSDL_RENDER_D3D11=OFF -DSDL_RENDER_D3D12=OFF \
    -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc"
}
