# The Windows build: cross-compiled with Debian's MinGW-w64 toolchain into WINDOWS_BUILD_DIR and run under
# Wine in a prefix of its own. Sourced after common.sh.

WINDOWS_BUILD_DIR="${ZAM_WINDOWS_BUILD_DIR:-$ROOT/build-windows}"
WINDOWS_CACHE_ROOT="${ZAM_CACHE_DIR:-/var/cache/zam-level-tools}"
WINDOWS_TOOLCHAIN="$ROOT/cmake/toolchains/mingw-w64-x86_64.cmake"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
# Never the user's own ~/.wine: the prefix lives and dies with the build directory.
export WINEPREFIX="$WINDOWS_BUILD_DIR/wine-prefix"
export WINEDEBUG=-all

ensure_windows_tools() {
  ensure_packages cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest nlohmann-json3-dev libstb-dev
}

# GoogleTest cross-built once from Debian's own source into the cache; GTEST_MINGW_PREFIX names it.
ensure_googletest_mingw() {
  local version
  version="$(dpkg-query -W -f='${Version}' googletest)"
  version="${version%%[+~-]*}"
  GTEST_MINGW_PREFIX="$WINDOWS_CACHE_ROOT/googletest-mingw-$version"
  [ -f "$GTEST_MINGW_PREFIX/.installed" ] && return 0
  local work
  work="$(mktemp -d)"
  echo "building GoogleTest $version for Windows into $GTEST_MINGW_PREFIX"
  cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
    -DCMAKE_INSTALL_PREFIX="$GTEST_MINGW_PREFIX" -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
  cmake --build "$work" --parallel "$(nproc)" >/dev/null
  # The stamp is written last, so an interrupted install is never taken for a finished one.
  as_root rm -rf "$GTEST_MINGW_PREFIX"
  as_root mkdir -p "$GTEST_MINGW_PREFIX"
  as_root cmake --install "$work" >/dev/null
  as_root touch "$GTEST_MINGW_PREFIX/.installed"
  rm -rf "$work"
}

# The toolchain searches the MinGW sysroot only, and the build machine's /usr/include must not join the
# search whole (its C library headers would shadow MinGW's): the two header-only libraries are handed
# over as directories that hold them alone.
windows_header_dir() {
  local dir="$WINDOWS_BUILD_DIR/host-headers"
  mkdir -p "$dir"
  ln -sfn /usr/include/nlohmann "$dir/nlohmann"
  echo "$dir"
}

# Configures and builds the Windows build. LINUX_COMPILER, when set, is the Linux build's compiler, whose
# output the Windows compiler's is compared with.
configure_and_build_windows() {
  ensure_windows_tools
  ensure_googletest_mingw
  local headers
  headers="$(windows_header_dir)"
  local compare=()
  [ -z "${LINUX_COMPILER:-}" ] || compare=("-DZAM_COMPARE_WITH_COMPILER=$LINUX_COMPILER")
  # The editor, on SDL3 cross-built once into the cache, unless ZAM_BUILD_EDITOR=OFF.
  local editor=(-DZAM_BUILD_EDITOR=OFF)
  if [ "${ZAM_BUILD_EDITOR:-ON}" != "OFF" ]; then
    source "$ROOT/scripts/lib/sdl3.sh"
    ensure_sdl3_windows
    ensure_editor_test_tools
    editor=(-DZAM_BUILD_EDITOR=ON "-DSDL3_DIR=$SDL3_WINDOWS_PREFIX/lib/cmake/SDL3")
  fi
  cmake -S "$ROOT" -B "$WINDOWS_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" -DZAM_BUILD_BENCH=OFF "${editor[@]}" \
    -DZAM_JSON_INCLUDE_DIR="$headers" -DSTB_INCLUDE_DIR=/usr/include/stb \
    -DGTest_DIR="$GTEST_MINGW_PREFIX/lib/cmake/GTest" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/env;WINEPREFIX=$WINEPREFIX;WINEDEBUG=-all;$WINE" \
    "${compare[@]}" >/dev/null
  cmake --build "$WINDOWS_BUILD_DIR" --parallel "$(nproc)"
}

# Runs the Windows build's tests under Wine. One Wine server stays up for the whole run, so each test
# program starts in a fraction of a second instead of bringing up Wine anew.
test_windows() {
  # The first start makes the prefix (some seconds); the server can only stay up in one that exists.
  if [ ! -d "$WINEPREFIX" ]; then
    "$WINE" wineboot --init
    "$WINESERVER" -w
  fi
  "$WINESERVER" -p 2>/dev/null || true  # one already up serves as well
  # The first program started brings up Wine's background services, which keep its output open: let
  # that be this one, whose output nobody waits for, rather than a test whose output CTest reads.
  "$WINE" wineboot >/dev/null 2>&1 </dev/null
  local status=0
  (cd "$WINDOWS_BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)") || status=$?
  "$WINESERVER" -k || true
  return "$status"
}
