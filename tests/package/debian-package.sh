#!/usr/bin/env bash
# The Debian package made from this build as scripts/package makes it: its control fields and files, and,
# unpacked with dpkg-deb -x, each program answering --version from the unpacked tree, the editor with the
# package's own SDL3 where it carries one.
# Arguments: <build directory> <source directory> <version>
set -euo pipefail
BUILD="$1"
VERSION="$3"
source "$2/scripts/lib/bundle.sh"
for tool in dpkg-deb dpkg-shlibdeps strip ldd; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

deb="$WORK/${DEBIAN_PACKAGE_NAME}_${VERSION}_amd64.deb"
debian_package "$BUILD" "$VERSION" "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zam-level-tools ] || fail "the package is called $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "the package's version is $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "the package is for $(field Architecture)"
depends="$(field Depends)"
[[ "$depends" == *"libc6 (>= "* ]] || fail "the dependencies were not computed: $depends"

dpkg-deb -x "$deb" "$WORK/root"
for file in usr/bin/dar-ozeva-razide usr/bin/zam-level-compiler usr/bin/zam-level-render \
  usr/share/man/man1/dar-ozeva-razide.1.gz usr/share/man/man1/zam-level-compiler.1.gz \
  usr/share/man/man1/zam-level-render.1.gz usr/share/bash-completion/completions/zam-level-compiler \
  usr/share/bash-completion/completions/zam-level-render usr/share/bash-completion/completions/dar-ozeva-razide \
  usr/share/thumbnailers/zam-level-tools.thumbnailer usr/share/mime/packages/zam-level-tools.xml \
  usr/share/applications/dar-ozeva-razide.desktop usr/share/icons/hicolor/128x128/apps/dar-ozeva-razide.png \
  usr/share/doc/zam-level-tools/copyright usr/share/doc/zam-level-tools/changelog.gz; do
  [ -f "$WORK/root/$file" ] || fail "the package lacks /$file"
done
# The package's SDL3 is the one the editor loads, and no library is missing.
libraries="$(env -u LD_LIBRARY_PATH ldd "$WORK/root/usr/bin/dar-ozeva-razide")"
! grep -q 'not found' <<<"$libraries" || fail "the unpacked editor misses libraries: $libraries"
private_sdl3="$WORK/root/usr/lib/zam-level-tools/libSDL3.so.0"
if [ -f "$private_sdl3" ]; then
  sdl3="$(awk '$1 == "libSDL3.so.0" { print $3 }' <<<"$libraries")"
  [ "$(realpath "$sdl3")" = "$(realpath "$private_sdl3")" ] || fail "the unpacked editor takes SDL3 from $sdl3"
  [[ "$depends" != *libsdl3* ]] || fail "the package depends on the SDL3 it carries: $depends"
fi
for program in dar-ozeva-razide zam-level-compiler zam-level-render; do
  printed="$(env -u LD_LIBRARY_PATH DISPLAY= "$WORK/root/usr/bin/$program" --version)" ||
    fail "the unpacked $program --version failed"
  [ "$printed" = "$program $VERSION" ] || fail "the unpacked $program --version printed \"$printed\""
done
echo PASS
