#!/usr/bin/env bash
# The bash completion of each program, run as bash runs it on a table of partial command lines in a folder
# of every kind of file the programs take: what each argument is offered.
# Arguments: <source directory>
set -uo pipefail
SOURCE="$1"
COMPLETION=/usr/share/bash-completion/bash_completion
[ -f "$COMPLETION" ] || { echo "SKIP: bash-completion is not installed"; exit 77; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

cd "$WORK" || exit 1
mkdir folder "other folder"
touch castle.lev OLD.LEV castle.videvodo.json visual.jpg parallax.jpeg picture.png notes.txt "with space.lev"
touch folder/inner.lev

# complete <completion file> <words...>: the offers for the last word, sorted, one line each joined by "|".
complete_words() {
  local file="$1"
  shift
  bash -c '
    source "$1"
    source "$2"
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    function=$(complete -p "${COMP_WORDS[0]}" | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
    COMPREPLY=()
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd "|"
  ' completion "$COMPLETION" "$file" "$@"
}

compiler="$SOURCE/source/level-compiler/resources/zam-level-compiler.bash-completion"
render="$SOURCE/source/level-render/resources/zam-level-render.bash-completion"
editor="$SOURCE/source/dar-ozeva-razide/resources/dar-ozeva-razide.bash-completion"
folders="folder|other folder"

failed=0
# check <expected offers> <completion file> <words...>
check() {
  local expected="$1" file="$2"
  shift 2
  local offered
  offered="$(complete_words "$file" "$@")"
  if [ "$offered" != "$expected" ]; then
    echo "FAIL: [$*] offered \"$offered\", not \"$expected\"" >&2
    failed=1
  fi
}

check "--help|--version|build|compare|import|inspect|new|new-gg|new-theme|validate" "$compiler" zam-level-compiler ""
check "new|new-gg|new-theme" "$compiler" zam-level-compiler ne
check "OLD.LEV|castle.lev|$folders|with space.lev" "$compiler" zam-level-compiler inspect ""
check "castle.lev" "$compiler" zam-level-compiler inspect c
check "folder/inner.lev" "$compiler" zam-level-compiler compare castle.lev folder/
check "castle.videvodo.json|$folders" "$compiler" zam-level-compiler new ""
check "$folders|parallax.jpeg|visual.jpg" "$compiler" zam-level-compiler new castle.videvodo.json ""
check "$folders|parallax.jpeg|visual.jpg" "$compiler" zam-level-compiler new castle.videvodo.json visual.jpg ""
check "" "$compiler" zam-level-compiler new castle.videvodo.json visual.jpg parallax.jpeg ""
check "" "$compiler" zam-level-compiler new-gg castle.videvodo.json ""
check "$folders" "$compiler" zam-level-compiler new-theme ""
check "" "$compiler" zam-level-compiler new-theme folder ""
check "castle.videvodo.json|$folders" "$compiler" zam-level-compiler import castle.lev ""
check "castle.videvodo.json|$folders" "$compiler" zam-level-compiler validate ""
check "OLD.LEV|castle.lev|$folders|with space.lev" "$compiler" zam-level-compiler build castle.videvodo.json ""
check "" "$compiler" zam-level-compiler build castle.videvodo.json castle.lev ""

check "OLD.LEV|castle.lev|castle.videvodo.json|$folders|with space.lev" "$render" zam-level-render ""
check "--|--fit|--game|--help|--layers|--opacity|--scale|--version|--width" "$render" zam-level-render --
check "--|--fit|--game|--layers|--opacity|--scale|--width" "$render" zam-level-render --fit 256 --
check "--fit" "$render" zam-level-render --f
check "" "$render" zam-level-render --fit ""
check "" "$render" zam-level-render --opacity ""
check "$folders" "$render" zam-level-render --game ""
check "attributes|placements|visual" "$render" zam-level-render --layers ""
check "visual,attributes|visual,placements" "$render" zam-level-render --layers visual,
check "OLD.LEV|castle.lev|castle.videvodo.json|$folders|with space.lev" "$render" zam-level-render --layers visual ""
check "$folders|picture.png" "$render" zam-level-render --fit 256 castle.lev ""
check "" "$render" zam-level-render castle.lev picture.png ""
# After "--" every word is INPUT or OUTPUT.png, whatever it begins with.
check "$folders|picture.png" "$render" zam-level-render -- --scale.lev ""
check "" "$render" zam-level-render -- --

check "castle.videvodo.json|$folders" "$editor" dar-ozeva-razide ""
check "--help|--version" "$editor" dar-ozeva-razide --
check "" "$editor" dar-ozeva-razide castle.videvodo.json ""

[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
