#!/usr/bin/env bash
# End-to-end: the real game in a virtual X server, driven with xdotool.
#   1. the window opens; Pause ends the run with exit code 0;
#   2. Alt+F4 ends it the same way;
#   3. a second start while one runs leaves at once with 0, the first goes on.
# Usage: game_window_e2e.sh PATH_TO_TESSMOR SAMPLE_DATA_FOLDER
set -u
. "$(dirname "$0")/e2e_lib.sh"
e2e_isolate "$@"
game="$1"
sample="$2"
# The start-up loads the packs, pictures and shaders: the sample data.
e2e_workspace "$sample"
# Screenshots, the sign that the game is up, go into the data's own folder.
[ -d screenshots ] || fail "the sample data has no screenshots folder"

# Each case waits until the game runs its frames and reads the keys (its
# first screenshot is saved), however long a loaded machine makes the start.
start_game() {
  "$game" &
  pid=$!
  wait_until 120 game_window_shown || fail "no window ($1)"
  take_screenshot 300 || fail "the game did not come up ($1)"
}

run_case() {
  local name="$1"
  shift
  start_game "$name"
  "$@"
  wait_exit $pid 120
  [ "$code" = "0" ] || fail "$name ended with $code"
  echo "ok: $name ends the game with 0"
}

run_case Pause press Pause
run_case Alt+F4 chord alt F4

start_game "single instance"
first=$pid
start=$(date +%s%N)
# A guard that let the second one through would keep it running: it gets a
# ceiling of its own.
timeout 300 "$game"
second_code=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$second_code" = "0" ] || fail "second instance ended with $second_code"
kill -0 $first 2>/dev/null || fail "the first instance ended"
echo "ok: second instance left with 0 after ${elapsed_ms} ms"
press Pause
wait_exit $first 120
[ "$code" = "0" ] || fail "first instance ended with $code"
echo "e2e: all cases passed"
