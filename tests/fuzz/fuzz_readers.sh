#!/usr/bin/env bash
# Runs the readers' fuzz targets: makes each target's seeds from the sample
# data, replays them, then fuzzes the target for SECONDS of its own.
#
#   fuzz_readers.sh READER_FUZZ SAMPLE SECONDS [TARGET...]
#
# READER_FUZZ is the program (build/test/fuzz/tests/fuzz/reader_fuzz), SAMPLE
# the folder tools/mkdata wrote. Without TARGETs every target runs. The
# inputs found are kept in $FUZZ_CORPUS/<target> when it is set (so long runs
# build on each other), else in a temporary folder removed at the end. A
# finding stops the run; its input is left in the working folder, whose path
# is printed.
set -euo pipefail
fuzzer=$1 sample=$2 seconds=$3
shift 3

work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz_readers-XXXXXX")
# The program writes every input as a file: in memory when there is room,
# which is many times faster.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=$work
files=$(mktemp -d "$shm/fuzz_readers-files-XXXXXX")
keep=0
cleanup() {
  rm -rf "$files"
  [ "$keep" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # The target names are the ones the program lists in its usage line.
  read -r -a targets < <("$fuzzer" 2>&1 | sed -n 's/^targets: //p')
fi

printf '%-18s %8s %10s %10s  %s\n' target seconds runs cpu_s result
failed=0
for t in "${targets[@]}"; do
  seeds="$work/seeds/$t"
  corpus=${FUZZ_CORPUS:+$FUZZ_CORPUS/$t}
  corpus=${corpus:-$work/corpus/$t}
  mkdir -p "$corpus" "$work/artifacts/$t"
  "$fuzzer" --target="$t" --data="$sample" --seeds="$seeds"
  log="$work/$t.log"
  # TMPDIR: the program's own working folder goes below ours, so nothing is
  # left behind even when it stops on a finding.
  set +e
  TIMEFORMAT='%U %S'
  { time TMPDIR="$files" "$fuzzer" --target="$t" --data="$sample" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$work/artifacts/$t/" "$corpus" "$seeds" \
      >"$log" 2>&1; } 2>"$work/$t.time"
  rc=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cpu=$(awk '{printf "%.1f", $1 + $2}' "$work/$t.time" 2>/dev/null || echo '?')
  if [ $rc -eq 0 ]; then
    printf '%-18s %8s %10s %10s  %s\n' "$t" "$seconds" "${runs:-?}" "$cpu" "no finding"
  else
    printf '%-18s %8s %10s %10s  %s\n' "$t" "$seconds" "${runs:-?}" "$cpu" "FINDING (exit $rc)"
    grep -E 'ERROR|SUMMARY|reader_fuzz |runtime error|#0 |#1 |#2 |#3 |#4 ' "$log" | head -20 || true
    ls "$work/artifacts/$t" || true
    failed=1
  fi
done

if [ $failed -ne 0 ]; then
  keep=1
  echo "findings and logs are in $work; replay one with: $fuzzer --target=TARGET --data=$sample INPUT"
  exit 1
fi
