#!/usr/bin/env bash
# Runs every fuzz target at once, for a given time, under AddressSanitizer and
# UndefinedBehaviorSanitizer, with a memory and a time limit per input.
#   fuzz/run.sh SECONDS [WORKERS]     (defaults: 600 seconds, 6 workers in all)
# Builds the targets first (fuzz/build.sh). Each target starts from its kept corpus in
# fuzz/corpus/<target>/ and from seeds (the bitmap test files, PNG, GIF and JPEG versions of
# them); what it finds goes to build-fuzz/corpus/<target>/, crashes, leaks, timeouts and
# out-of-memory inputs to build-fuzz/findings/<target>/. At the end it prints, per target, the
# executions, the coverage (edges) and the findings, and fails when there is any finding.
#   fuzz/run.sh --merge               minimises build-fuzz/corpus/* into fuzz/corpus/* (keeping the
#                                     inputs of past findings, found-* and slow-*)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=(fuzz_bmp fuzz_clipboard_image fuzz_save_name)
# Inputs larger than this are not tried: the largest seeds are cut, and the corpus stays small.
declare -A max_len=([fuzz_bmp]=20000 [fuzz_clipboard_image]=20000 [fuzz_save_name]=512)
declare -A share=([fuzz_bmp]=2 [fuzz_clipboard_image]=3 [fuzz_save_name]=1)
limits=(-rss_limit_mb=1536 -malloc_limit_mb=1024 -timeout=30)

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

# Seeds: the bitmap test files; for the clipboard target each with the byte that picks its
# offered type in front (0 BMP, 1 PNG, 3 GIF, 4 JPEG), PNG versions in several colour types.
seeds="$out/seeds"
rm -rf "$seeds"; mkdir -p "$seeds/fuzz_bmp" "$seeds/fuzz_clipboard_image" "$seeds/fuzz_save_name"
cp "$root"/tests/data/bmpsuite/[gqb]/*.bmp "$seeds/fuzz_bmp/"
prefixed() { { printf "\\$(printf '%03o' "$1")"; cat "$2"; } >"$3"; }
n=0
for f in "$root"/tests/data/bmpsuite/g/*.bmp "$root"/tests/data/bmpsuite/q/*.bmp; do
  n=$((n + 1))
  prefixed 0 "$f" "$seeds/fuzz_clipboard_image/bmp$n"
done
if command -v convert >/dev/null; then
  i=0
  for f in "$root"/tests/data/bmpsuite/g/pal8.bmp "$root"/tests/data/bmpsuite/g/rgb24.bmp "$root"/tests/data/bmpsuite/g/pal4.bmp; do
    for kind in PNG8 PNG24 PNG32 PNG48 PNG64; do
      i=$((i + 1))
      convert "$f" -resize 16x16 "$kind:$seeds/t.png" 2>/dev/null && prefixed 1 "$seeds/t.png" "$seeds/fuzz_clipboard_image/png$i"
      convert "$f" -resize 16x16 -interlace PNG "$kind:$seeds/t.png" 2>/dev/null && prefixed 1 "$seeds/t.png" "$seeds/fuzz_clipboard_image/ipng$i"
    done
    convert "$f" -resize 16x16 -colorspace Gray -depth 2 "PNG:$seeds/t.png" 2>/dev/null && prefixed 1 "$seeds/t.png" "$seeds/fuzz_clipboard_image/gray$i"
    convert "$f" -resize 16x16 "GIF:$seeds/t.gif" 2>/dev/null && prefixed 3 "$seeds/t.gif" "$seeds/fuzz_clipboard_image/gif$i"
    convert "$f" -resize 16x16 "JPEG:$seeds/t.jpg" 2>/dev/null && prefixed 4 "$seeds/t.jpg" "$seeds/fuzz_clipboard_image/jpg$i"
  done
  rm -f "$seeds"/t.*
fi
printf 'drawing' >"$seeds/fuzz_save_name/a"
printf 'dir.d/name\0JPG' >"$seeds/fuzz_save_name/b"
printf '/tmp/x.\0.bmp' >"$seeds/fuzz_save_name/c"

pids=()
for t in "${targets[@]}"; do
  jobs=$(( workers * share[$t] / total )); [ "$jobs" -ge 1 ] || jobs=1
  mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs/$t"
  rm -f "$out/logs/$t"/*
  kept=(); [ -d "$here/corpus/$t" ] && kept=("$here/corpus/$t")
  ( cd "$out/logs/$t" &&
    "$out/$t" -jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" -max_len="${max_len[$t]}" \
      "${limits[@]}" -print_final_stats=1 -artifact_prefix="$out/findings/$t/" \
      "$out/corpus/$t" "${kept[@]}" "$seeds/$t" >/dev/null 2>&1 ) &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done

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
  found=$(find "$out/findings/$t" -type f | wc -l)
  all=$((all + execs))
  echo "$t: $execs executions, coverage $cov edges, peak $peak MB, $found findings"
  [ "$found" = 0 ] || { status=1; find "$out/findings/$t" -type f; }
done
echo "all targets: $all executions in $seconds s"
exit $status
