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

# The renderer's zlib, libpng and libjpeg-turbo, which Debian packages for Linux only: cross-built once as
# static libraries from Debian's source packages of the upstream versions the Linux build uses (so both
# write the same PNG bytes and decode the same JPEG pixels) into the cache. IMAGE_LIBS_MINGW_PREFIX names
# it. Debian's own later revisions of an upstream version (security fixes) are taken as they come.
image_libraries_source_versions() {
  dpkg-query -W -f='${source:Package}=${source:Version}\n' zlib1g-dev libpng-dev libjpeg62-turbo-dev
}

# A Debian version's upstream part: no epoch, no Debian revision.
upstream_version() {
  local version="${1#*:}"
  echo "${version%%[+~-]*}"
}

ensure_image_libraries_mingw() {
  ensure_packages zlib1g-dev libpng-dev libjpeg62-turbo-dev
  local sources
  mapfile -t sources < <(image_libraries_source_versions)
  local stamp
  local source names=() upstreams=()
  for source in "${sources[@]}"; do
    names+=("${source%%=*}")
    upstreams+=("$(upstream_version "${source#*=}")")
  done
  stamp="$(IFS=-; echo "${upstreams[*]}")"
  IMAGE_LIBS_MINGW_PREFIX="$WINDOWS_CACHE_ROOT/image-libs-mingw-$stamp"
  [ -f "$IMAGE_LIBS_MINGW_PREFIX/.installed" ] && return 0
  ensure_packages dpkg-dev cmake ninja-build nasm g++-mingw-w64-x86-64-posix
  local work
  work="$(mktemp -d)"
  chmod 755 "$work"  # apt downloads as its own user
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial" "$work/src" "$work/prefix"
  # The machine's own main Debian entry (its suites, not the security archive's), as a source entry, so no
  # mirror is named anywhere but in the machine's configuration.
  awk 'BEGIN { RS = ""; ORS = "\n\n" } !/security/ { sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
    /etc/apt/sources.list.d/debian.sources >"$work/sources.list.d/source.sources"
  local apt_private=(-o "Dir::Etc::sourcelist=$work/none.list" -o "Dir::Etc::sourceparts=$work/sources.list.d"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
  echo "building ${names[*]} ${upstreams[*]} for Windows into $IMAGE_LIBS_MINGW_PREFIX"
  as_root apt-get "${apt_private[@]}" update -qq
  (cd "$work/src" && as_root apt-get "${apt_private[@]}" source -qq "${names[@]}" >/dev/null 2>&1)
  local i dsc
  for i in "${!names[@]}"; do
    dsc="$(ls "$work/src/${names[$i]}_"*.dsc 2>/dev/null | head -n 1)"
    [ -n "$dsc" ] || { echo "no Debian source package ${names[$i]}" >&2; return 1; }
    dsc="$(basename "$dsc" .dsc)"
    [ "$(upstream_version "${dsc#*_}")" = "${upstreams[$i]}" ] ||
      { echo "Debian's source of ${names[$i]} is $dsc, not upstream ${upstreams[$i]} as the Linux build" >&2; return 1; }
  done
  local prefix="$work/prefix" toolchain="$WINDOWS_TOOLCHAIN"
  local zlib png jpeg
  zlib="$(find "$work/src" -maxdepth 1 -type d -name 'zlib-*' | head -n 1)"
  png="$(find "$work/src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)"
  jpeg="$(find "$work/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)"
  # Debian's zlib source keeps none of the Windows makefiles; the library is its top folder's C files.
  mkdir -p "$prefix/include" "$prefix/lib" "$work/zlib-build"
  local file
  for file in "$zlib"/*.c; do
    x86_64-w64-mingw32-gcc-posix -O2 -c "$file" -o "$work/zlib-build/$(basename "$file" .c).o"
  done
  x86_64-w64-mingw32-ar rcs "$prefix/lib/libz.a" "$work/zlib-build/"*.o
  cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"
  local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib)
  cmake -S "$png" -B "$work/png-build" "${common[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >/dev/null
  cmake --build "$work/png-build" --parallel "$(nproc)" >/dev/null
  cmake --install "$work/png-build" >/dev/null
  # libjpeg-turbo takes a relative library folder as relative to its source: it is given the whole path.
  cmake -S "$jpeg" -B "$work/jpeg-build" "${common[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DCMAKE_ASM_NASM_COMPILER=nasm -DCMAKE_INSTALL_LIBDIR="$prefix/lib" >/dev/null
  cmake --build "$work/jpeg-build" --parallel "$(nproc)" >/dev/null
  cmake --install "$work/jpeg-build" >/dev/null
  # The stamp is written last, so an interrupted install is never taken for a finished one.
  as_root rm -rf "$IMAGE_LIBS_MINGW_PREFIX"
  as_root mkdir -p "$(dirname "$IMAGE_LIBS_MINGW_PREFIX")"
  as_root cp -r "$prefix" "$IMAGE_LIBS_MINGW_PREFIX"
  as_root touch "$IMAGE_LIBS_MINGW_PREFIX/.installed"
  as_root rm -rf "$work"
}

# The CMake flags that hand the cross build those libraries, each file named, so no search can reach the
# build machine's own.
image_libraries_flags() {
  local prefix="$IMAGE_LIBS_MINGW_PREFIX"
  local png
  png="$(find "$prefix/lib" -maxdepth 1 -name 'libpng16*.a' | head -n 1)"
  IMAGE_LIBS_FLAGS=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
    -DPNG_LIBRARY="$png" -DPNG_PNG_INCLUDE_DIR="$prefix/include"
    -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$prefix/include")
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

# Configures and builds the Windows build. LINUX_COMPILER and LINUX_RENDERER, when set, are the Linux
# build's programs, whose output the Windows programs' is compared with.
configure_and_build_windows() {
  ensure_windows_tools
  ensure_googletest_mingw
  ensure_image_libraries_mingw
  image_libraries_flags
  local headers
  headers="$(windows_header_dir)"
  local compare=()
  [ -z "${LINUX_COMPILER:-}" ] || compare+=("-DZAM_COMPARE_WITH_COMPILER=$LINUX_COMPILER")
  [ -z "${LINUX_RENDERER:-}" ] || compare+=("-DZAM_COMPARE_WITH_RENDERER=$LINUX_RENDERER")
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
    -DGTest_DIR="$GTEST_MINGW_PREFIX/lib/cmake/GTest" "${IMAGE_LIBS_FLAGS[@]}" \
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
