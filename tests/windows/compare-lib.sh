# Shared by the scripts that run one program's Linux and Windows builds side by side. Sourced after the
# caller has set `work`, `linux_program` (a path) and `windows_program` (an array: the emulator with its
# arguments, then the .exe).

# Wine hands arguments to the program in the locale's encoding: UTF-8, as the Linux program sees them.
export LC_ALL=C.UTF-8

# run_in <system> <directory> <step> <arguments...>: one command started in <directory>, its output kept in
# <work>/<system>/output/<step>.{out,err,code}.
run_in() {
  local system="$1" directory="$2" step="$3"
  shift 3
  local output="$work/$system/output"
  local status=0
  if [ "$system" = linux ]; then
    (cd "$directory" && "$linux_program" "$@" >"$output/$step.out" 2>"$output/$step.err") || status=$?
  else
    (cd "$directory" && "${windows_program[@]}" "$@" >"$output/$step.out" 2>"$output/$step.err") || status=$?
  fi
  echo "$status" >"$output/$step.code"
}

# normalise <base> <system> <file>: the file with the absolute form of <base> as the system prints it
# written "<work>/" (a Windows path names the same place with a drive and backslashes).
normalise() {
  local base="$1" system="$2" file="$3"
  if [ "$system" = linux ]; then
    sed "s|$base/|<work>/|g" "$file"
  else
    local windows_base="Z:${base//\//\\}\\"
    local escaped="${windows_base//\\/\\\\}"
    sed -e "s|$escaped|<work>/|g" -e 's|\\|/|g' "$file"
  fi
}

# compare_outputs <base of linux> <base of windows>: every step's exit code and printed text, each side
# normalised against its own base; sets `failed` to 1 on a difference.
compare_outputs() {
  local linux_base="$1" windows_base="$2" code step kind
  for code in "$work/linux/output/"*.code; do
    step="$(basename "$code" .code)"
    for kind in code out err; do
      if ! diff -u <(normalise "$linux_base" linux "$work/linux/output/$step.$kind") \
                   <(normalise "$windows_base" windows "$work/windows/output/$step.$kind") \
                   --label "linux $step.$kind" --label "windows $step.$kind"; then
        failed=1
      fi
    done
  done
}
