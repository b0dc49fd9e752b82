#!/usr/bin/env bash
# The level player on the generated data folder: a level solved by its own key
# script exits 0 and says "completed"; its wrong script (from a file) exits 1
# and says "not completed"; a level number out of range exits 2.
set -uo pipefail
levelplay=$1 episode=$2 data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$levelplay" "$episode" "$data" 0); code=$?
[ $code -eq 0 ] || fail "own script: exit $code ($out)"
[[ $out == completed\ character1=alive* ]] || fail "own script said: $out"

sed -n 's/^wrong //p' "$episode/level_00.txt" > "$work/wrong.txt"
[ -s "$work/wrong.txt" ] || fail "level 0 has no wrong script"
out=$("$levelplay" "$episode" "$data" 0 "$work/wrong.txt"); code=$?
[ $code -eq 1 ] || fail "wrong script: exit $code ($out)"
[[ $out == not\ completed* ]] || fail "wrong script said: $out"

"$levelplay" "$episode" "$data" 10 > /dev/null 2>&1; code=$?
[ $code -eq 2 ] || fail "level 10: exit $code"
echo "levelplay: ok"
