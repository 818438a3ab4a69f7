# Shared by scripts/demo and scripts/test: installs what is missing and builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${ZAM_BUILD_DIR:-$ROOT/build}"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Refreshes the package lists the first time a run needs them, and never again in that run.
apt_update_once() {
  [ -n "${ZAM_APT_UPDATED:-}" ] && return 0
  as_root apt-get update -qq
  ZAM_APT_UPDATED=1
}

# Installs the Debian packages that are not installed yet.
ensure_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  apt_update_once
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

ensure_build_tools() {
  ensure_packages cmake ninja-build g++ pkg-config nlohmann-json3-dev libstb-dev googletest libgtest-dev libbenchmark-dev
}

# What the editor's end-to-end tests drive it with: a private X server, input and window tools, screenshots,
# the file dialogs' zenity, and Xlib for the helper that asks a window to close.
ensure_editor_test_tools() {
  ensure_packages xvfb xdotool x11-utils imagemagick zenity libx11-dev
}

# Builds everything; the editor too unless ZAM_BUILD_EDITOR=OFF, with SDL3 found or installed first.
configure_and_build() {
  ensure_build_tools
  local editor_flags=(-DZAM_BUILD_EDITOR=OFF)
  if [ "${ZAM_BUILD_EDITOR:-ON}" != "OFF" ]; then
    source "$ROOT/scripts/lib/sdl3.sh"
    ensure_sdl3
    ensure_editor_test_tools
    editor_flags=(-DZAM_BUILD_EDITOR=ON)
    [ -z "$SDL3_PREFIX" ] || editor_flags+=("-DCMAKE_PREFIX_PATH=$SDL3_PREFIX")
  fi
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${editor_flags[@]}" >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
