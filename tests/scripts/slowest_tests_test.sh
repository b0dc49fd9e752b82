#!/usr/bin/env bash
# The ten-slowest listing that ./test prints at its end: from a CTest log
# far longer than a pipe holds, it lists the right ten tests, slowest first,
# and succeeds (a listing that stops reading early must not fail ./test after
# every test has passed).
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 5000 passed tests with long names; test i took i / 10 seconds, and one
# test's name carries a parameter comment, as CTest writes it.
awk 'BEGIN {
  for (i = 1; i <= 5000; ++i)
    printf "%4d/5000 Test #%d: Suite.SomeRatherLongTestNameThatNamesWhatItChecks%d ...............   Passed   %.2f sec\n",
           i, i, i, i / 10
  printf "5000/5000 Test #5001: Episodes/P.Check/ep_0002  # GetParam() = 2 .....   Passed   999.50 sec\n"
}' > "$work/ctest-output.log"

status=0
"$script" "$work/ctest-output.log" > "$work/listing" || status=$?
if [ "$status" != 0 ]; then
  echo "the listing failed with status $status"
  exit 1
fi
{
  printf '  %7.1f  %s\n' 999.5 Episodes/P.Check/ep_0002
  for i in 5000 4999 4998 4997 4996 4995 4994 4993 4992; do
    printf '  %7.1f  %s\n' "$(awk -v i=$i 'BEGIN { printf "%.1f", i / 10 }')" \
      "Suite.SomeRatherLongTestNameThatNamesWhatItChecks$i"
  done
} > "$work/expected"
if ! diff -u "$work/expected" "$work/listing"; then
  echo "the listing is not the ten slowest tests, slowest first"
  exit 1
fi
echo "the ten slowest of 5001 tests, listed"
