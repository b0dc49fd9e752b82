# Sourced by the end-to-end scripts: the isolation and the player's hands.

# The one-instance guard is an abstract socket, which lives in the network
# namespace: a namespace of our own keeps a game running elsewhere on this
# machine (or another test run) from answering for ours. Call with "$@".
e2e_isolate() {
  if [ -z "${E2E_ISOLATED:-}" ] && unshare -n true 2>/dev/null; then
    export E2E_ISOLATED=1
    exec unshare -n "$0" "$@"
  fi
}

# Keys and buttons are held for several frames: the game samples what is
# down once a frame, and a tap shorter than a frame can fall between two.
press() { xdotool keydown "$1"; sleep "${2:-0.15}"; xdotool keyup "$1"; sleep 0.15; }
click_at() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 0.2; }
screenshot() { xdotool keydown ctrl keydown p; sleep 0.15; xdotool keyup p keyup ctrl; sleep 0.15; }

# Runs the command every 0.2 s until it succeeds, for at most $1 seconds.
wait_until() {
  local limit=$(( $1 * 5 ))
  shift
  for _ in $(seq 1 "$limit"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
