#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time from its seed corpus.
# Usage: run-fuzzer.sh FUZZER SEEDS WORKDIR SECONDS [extra libFuzzer options]
# New inputs that reach new code go to WORKDIR/corpus (kept between runs, so
# each run starts where the last one ended); a crash, a leak, a timeout or an
# input that takes too much memory is written to WORKDIR/ and fails the run.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4
shift 4
mkdir -p "$work/corpus"
name=$(basename "$fuzzer")
# The readers' messages about bad files (standard output) are dropped.
args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=512
      -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$work/")
case $name in
  # Real mosaics are 800 x 600 pictures of a few hundred kilobytes; the
  # header check and the decoder's errors are reached with their starts.
  fuzz_mosaic) args+=(-max_len=65536) ;;
  *) args+=(-max_len=1048576) ;;
esac
dict="$(dirname "$0")/${name#fuzz_}.dict"
[ -f "$dict" ] && args+=(-dict="$dict")
# A leak is a finding too; a smaller quarantine keeps several fuzzers running
# side by side within a few hundred megabytes each.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:quarantine_size_mb=64"
"$fuzzer" "${args[@]}" "$@" "$work/corpus" "$seeds" 2>"$work/log.txt" || {
  tail -n 60 "$work/log.txt" >&2
  echo "$name found a fault; the input is in $work/" >&2
  exit 1
}
grep -E "stat::number_of_executed_units|stat::peak_rss_mb|cov: " "$work/log.txt" | tail -n 4
echo "$name: nothing found in $seconds s"
