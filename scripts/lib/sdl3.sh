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

sdl3_cached_prefix() {
  local dir
  for dir in "$SDL3_CACHE_ROOT"/sdl3-*; do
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

sdl3_build_from_trixie_source() {
  ensure_packages dpkg-dev cmake ninja-build g++ pkg-config \
    libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxss-dev libxfixes-dev libxkbcommon-dev \
    libgl-dev libegl-dev
  local work
  work="$(mktemp -d)"
  chmod 755 "$work"  # apt downloads as its own user
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
  sdl3_write_trixie_sources "$work/sources.list.d/trixie-src.sources"
  local apt_private=(-o "Dir::Etc::sourcelist=$work/none.list" -o "Dir::Etc::sourceparts=$work/sources.list.d"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
  echo "fetching SDL3 source package (trixie)"
  as_root apt-get "${apt_private[@]}" update -qq
  (cd "$work/src" && as_root apt-get "${apt_private[@]}" source --download-only -qq libsdl3)
  local dsc
  dsc="$(ls "$work"/src/libsdl3_*.dsc | head -n 1)"
  local version
  version="$(basename "$dsc" .dsc)"
  version="${version#libsdl3_}"
  version="${version%%[+~-]*}"
  (cd "$work/src" && dpkg-source -x "$dsc" sdl3 >/dev/null)
  local prefix="$SDL3_CACHE_ROOT/sdl3-$version"
  echo "building SDL3 $version into $prefix"
  cmake -S "$work/src/sdl3" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_WAYLAND=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
  cmake --build "$work/build" --parallel "$(nproc)" >/dev/null
  # The stamp is written last, so an interrupted install is never taken for a finished one.
  as_root rm -rf "$prefix"
  as_root mkdir -p "$prefix"
  as_root cmake --install "$work/build" >/dev/null
  as_root touch "$prefix/.installed"
  as_root rm -rf "$work"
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
