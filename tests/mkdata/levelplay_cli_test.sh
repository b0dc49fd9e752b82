#!/usr/bin/env bash
# The level player on the generated data folder: a level solved by its own key
# script exits 0 and says "completed"; its wrong script (from a file) exits 1
# and says "not completed"; a level number out of range exits 2. A level or a
# script it cannot take exits 2 with one line naming the file as it was given.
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

# Refusals. A copy of the episode and, beside it, the one whose levels an
# episode without level files of its own borrows; each gets a bad last line.
mkdir -p "$work/texts/own" "$work/texts/ep_0001" "$work/texts/borrows"
cp "$episode"/*.txt "$work/texts/own/"
cp "$episode"/level_*.txt "$work/texts/ep_0001/"
printf 'episode 9\nenvironment 1\nlevels ep_0001\n' > "$work/texts/borrows/episode.txt"
for f in own/level_03.txt ep_0001/level_05.txt; do echo "dragon 1 1" >> "$work/texts/$f"; done
refused() {  # LEVEL_FOLDER LEVEL [SCRIPT] -> the one line on stderr
    (cd "$work" && "$levelplay" "$@" 2>&1 >/dev/null; echo "exit $?")
}
line=$(wc -l < "$work/texts/own/level_03.txt")
expect="levelplay: texts/own/level_03.txt:$line: unknown word \"dragon\""
out=$(refused texts/own/ "$data" 3)
[ "$out" == "$expect"$'\n'"exit 2" ] || fail "a bad level said: $out (not: $expect)"
line=$(wc -l < "$work/texts/ep_0001/level_05.txt")
expect="levelplay: texts/ep_0001/level_05.txt:$line: unknown word \"dragon\""
out=$(refused texts/borrows "$data" 5)
[ "$out" == "$expect"$'\n'"exit 2" ] || fail "a bad borrowed level said: $out (not: $expect)"
echo "R Q*5" > "$work/q.txt"
expect="levelplay: q.txt: key script: \"Q*5\" is not a move"
out=$(refused "$episode" "$data" 0 q.txt)
[ "$out" == "$expect"$'\n'"exit 2" ] || fail "a bad script said: $out (not: $expect)"
echo "levelplay: ok"
