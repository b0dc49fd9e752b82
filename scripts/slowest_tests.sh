#!/usr/bin/env bash
# Prints the ten slowest tests of a CTest run, from its output (LOG), with
# CTest's own seconds: "  <seconds>  <test name>", slowest first. Every stage
# reads its input to the end: a reader that stopped after ten lines would end
# the sort with SIGPIPE, which pipefail turns into a failure.
set -euo pipefail
log=$1
sed -nE 's|^ *[0-9]+/[0-9]+ +Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$|\2 \1|p' "$log" |
  sort -rn | awk 'NR <= 10 { printf "  %7.1f  %s\n", $1, $2 }'
