#!/usr/bin/env bash
# End-to-end: the real game in a virtual X server, driven with xdotool.
#   1. the window opens; Pause ends the run with exit code 0;
#   2. Alt+F4 ends it the same way;
#   3. a second start while one runs leaves at once with 0, the first goes on.
# Usage: game_window_e2e.sh PATH_TO_TESSMOR PATH_TO_MKDATA
set -u
. "$(dirname "$0")/e2e_lib.sh"
e2e_isolate "$@"
game="$1"
mkdata="$2"
work=$(mktemp -d)
# Whatever happens, no game started here outlives the test.
trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
# The start-up loads the packs, pictures and shaders: the sample data.
"$mkdata" "$work" >/dev/null || { echo "FAIL: mkdata"; exit 1; }

wait_for_window() {
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --name "^Tessmor Lumarindale$" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 60 s for the process to end; its exit code goes to $code.
wait_exit() {
  local pid=$1
  for _ in $(seq 1 600); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      code=$?
      return
    fi
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
  code=timeout
}

run_case() {
  local keys="$1"
  "$game" &
  local pid=$!
  wait_for_window || fail "no window ($keys)"
  sleep 1
  xdotool key $keys
  wait_exit $pid
  [ "$code" = "0" ] || fail "$keys ended with $code"
  echo "ok: $keys ends the game with 0"
}

run_case Pause
run_case alt+F4

"$game" &
first=$!
wait_for_window || fail "no window (single instance)"
sleep 1
start=$(date +%s%N)
"$game"
second_code=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$second_code" = "0" ] || fail "second instance ended with $second_code"
kill -0 $first 2>/dev/null || fail "the first instance ended"
echo "ok: second instance left with 0 after ${elapsed_ms} ms"
xdotool key Pause
wait_exit $first
[ "$code" = "0" ] || fail "first instance ended with $code"
echo "e2e: all cases passed"
