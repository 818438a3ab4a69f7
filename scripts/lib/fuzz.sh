# Shared by scripts/fuzz and scripts/test: runs the fuzz targets built in SANITIZE_BUILD_DIR (common.sh).

# run_fuzz_targets <seconds> <directory>: runs each target for <seconds> from its corpus in
# <directory>/corpus/<target>, where new inputs go, its seeds and its checked-in reproducers, which stay
# as they are. Prints each target's runs and coverage and every crash's reproducer, kept in
# <directory>/crashes/<target>/; the logs go to <directory>/logs/. Fails when any target found something.
run_fuzz_targets() {
  local seconds="$1" directory="$2" status=0
  local target name corpus crashes log reproducers runs coverage features crash
  for target in "$SANITIZE_BUILD_DIR"/fuzz/zam-fuzz-*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name="${target##*/zam-fuzz-}"
    corpus="$directory/corpus/$name"
    crashes="$directory/crashes/$name"
    log="$directory/logs/$name.log"
    reproducers=()
    [ -d "$ROOT/fuzz/reproducers/$name" ] && reproducers=("$ROOT/fuzz/reproducers/$name")
    rm -rf "$crashes"
    mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
    # -max_len is left to follow from the largest input of the corpus.
    if ! "$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "$corpus" "$SANITIZE_BUILD_DIR/fuzz/seeds/$name" "${reproducers[@]}" \
        >"$log" 2>&1; then
      status=1
    fi
    # A log without figures (a target that failed at once) leaves them unknown, not the run ended.
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    coverage="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)"
    features="$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)"
    echo "$name: ${runs:-?} runs in ${seconds}s, coverage ${coverage:-?} edges, ${features:-?} features," \
      "corpus $(find "$corpus" -type f | wc -l) inputs (log: $log)"
    for crash in "$crashes"/*; do
      [ -e "$crash" ] || continue
      echo "  CRASH $crash"
      echo "    replay: $target $crash"
      status=1
    done
  done
  return "$status"
}
