#!/usr/bin/env bash
# The manual pages the build made: each lints clean under groff's every warning, as man shows it (the
# check lintian makes), names its program in a whatis line, and has the sections a reader looks for.
# Arguments: <build directory>
set -euo pipefail
MAN_DIR="$1/man"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in man lexgrog; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

for program in zam-level-compiler zam-level-render dar-ozeva-razide; do
  page="$MAN_DIR/$program.1"
  [ -f "$page" ] && [ -f "$page.gz" ] || fail "no manual page $page"
  cmp -s <(gzip -dc "$page.gz") "$page" || fail "$page.gz is not $page compressed"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$program(1): $warnings"
  whatis="$(lexgrog "$page")"
  [[ "$whatis" == *": \"$program - "* ]] || fail "$program(1) has the whatis line $whatis"
  text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "$program(1) has no $section section"
  done
  grep -q -- "--version" <<<"$text" || fail "$program(1) does not name --version"
done
echo PASS
