#!/usr/bin/env bash
# Runs every fuzz target at once, for a given time, with a memory and a time limit per input.
#   fuzz/run.sh SECONDS [WORKERS]     (defaults: 600 seconds, 6 workers in all)
# Builds the targets first (fuzz/build.sh). The fuzzing is done by the optimised build without
# sanitizers (build-fuzz-fast/), for throughput; then everything it kept, and the kept corpus and
# the seeds, is run once through the build with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-fuzz/), for the faults only they see. Each target starts from its kept corpus in
# fuzz/corpus/<target>/ and from the seeds of fuzz/seeds.sh (every structure of each format);
# what it finds goes to build-fuzz/corpus/<target>/, crashes, leaks, timeouts (an input taking
# more than a second, as a decode that would freeze a paste does) and out-of-memory inputs to
# build-fuzz/findings/<target>/. At the end it prints, per target, the executions and their rate,
# the coverage (edges) and the findings, and fails when there is any finding.
#   fuzz/run.sh --merge               minimises build-fuzz/corpus/* into fuzz/corpus/* (keeping the
#                                     inputs of past findings, found-* and slow-*)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
fast=${FUZZ_FAST_BUILD_DIR:-$root/build-fuzz-fast}
targets=(fuzz_bmp fuzz_clipboard_image fuzz_save_name)
# Inputs larger than this are not tried: the largest seeds are cut, and the corpus stays small.
declare -A max_len=([fuzz_bmp]=20000 [fuzz_clipboard_image]=20000 [fuzz_save_name]=512)
declare -A share=([fuzz_bmp]=1 [fuzz_clipboard_image]=4 [fuzz_save_name]=1)
limits=(-rss_limit_mb=1536 -malloc_limit_mb=1024 -timeout=1)

"$here/build.sh" >/dev/null

if [ "${1:-}" = "--merge" ]; then
  for t in "${targets[@]}"; do
    fresh="$out/merged/$t"
    rm -rf "$fresh"; mkdir -p "$fresh" "$here/corpus/$t"
    "$out/$t" -merge=1 "${limits[@]}" -max_len="${max_len[$t]}" "$fresh" "$here/corpus/$t" "$out/corpus/$t" \
      >"$out/merge-$t.log" 2>&1
    # Inputs of past findings (found-*, slow-*) stay whatever their coverage: they are the tests
    # that keep a mended fault mended.
    cp "$here/corpus/$t"/found-* "$here/corpus/$t"/slow-* "$fresh/" 2>/dev/null || true
    rm -rf "$here/corpus/$t"; mv "$fresh" "$here/corpus/$t"
    echo "$t: $(ls "$here/corpus/$t" | wc -l) inputs, $(du -sh "$here/corpus/$t" | cut -f1)"
  done
  exit 0
fi

seconds=${1:-600}
workers=${2:-6}
total=0; for t in "${targets[@]}"; do total=$((total + share[$t])); done

seeds="$out/seeds"
"$here/seeds.sh" "$seeds" >/dev/null

pids=()
for t in "${targets[@]}"; do
  jobs=$(( workers * share[$t] / total )); [ "$jobs" -ge 1 ] || jobs=1
  mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs/$t"
  rm -f "$out/logs/$t"/*
  kept=(); [ -d "$here/corpus/$t" ] && kept=("$here/corpus/$t")
  ( cd "$out/logs/$t" &&
    "$fast/$t" -jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" -max_len="${max_len[$t]}" \
      "${limits[@]}" -print_final_stats=1 -artifact_prefix="$out/findings/$t/" \
      "$out/corpus/$t" "${kept[@]}" "$seeds/$t" >/dev/null 2>&1 ) &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done

# Everything the run kept, the kept corpus and the seeds, once through the sanitizer build.
for t in "${targets[@]}"; do
  kept=(); [ -d "$here/corpus/$t" ] && kept=("$here/corpus/$t")
  ( cd "$out/logs/$t" &&
    "$out/$t" -runs=0 -max_len="${max_len[$t]}" "${limits[@]}" -artifact_prefix="$out/findings/$t/" \
      "$out/corpus/$t" "${kept[@]}" "$seeds/$t" >"$out/logs/$t/sanitizer-pass.txt" 2>&1 ) || true
done

# The figures of the run, from each job's final statistics.
status=0
all=0
for t in "${targets[@]}"; do
  execs=0 cov=0 peak=0
  for log in "$out/logs/$t"/fuzz-*.log; do
    e=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*$' || echo 0)
    c=$(grep -oE 'cov: [0-9]+' "$log" | tail -n1 | grep -oE '[0-9]+' || echo 0)
    m=$(grep -oE 'peak_rss_mb: +[0-9]+' "$log" | tail -n1 | grep -oE '[0-9]+$' || echo 0)
    execs=$((execs + ${e:-0})); [ "${c:-0}" -gt "$cov" ] && cov=$c; [ "${m:-0}" -gt "$peak" ] && peak=$m
  done
  replayed=$(grep -oE 'INITED .*cov: [0-9]+' "$out/logs/$t/sanitizer-pass.txt" | grep -oE '[0-9]+$' | tail -n1 || true)
  found=$(find "$out/findings/$t" -type f | wc -l)
  all=$((all + execs))
  echo "$t: $execs executions ($((execs / seconds))/s), coverage $cov edges (sanitizer pass ${replayed:-?}), peak $peak MB, $found findings"
  [ "$found" = 0 ] || { status=1; find "$out/findings/$t" -type f; }
done
echo "all targets: $all executions in $seconds s"
exit $status
