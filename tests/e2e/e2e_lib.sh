# Sourced by the game's end-to-end scripts: the steps every end-to-end script
# shares, the isolation of the game's one-instance guard, and the player's
# hands as the game needs them.
. "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_steps.sh"

# The one-instance guard is an abstract socket, which lives in the network
# namespace: a namespace of our own keeps a game running elsewhere on this
# machine (or another test run) from answering for ours. Call with "$@".
e2e_isolate() {
  if [ -z "${E2E_ISOLATED:-}" ] && unshare -n true 2>/dev/null; then
    export E2E_ISOLATED=1
    exec unshare -n "$0" "$@"
  fi
}

# The game samples what is down once a frame, and under the sanitizers a
# frame can take longer than a utility's key press: keys and buttons are held
# for several frames here.
press() { xdotool keydown "$1"; sleep "${2:-0.15}"; xdotool keyup "$1"; sleep 0.15; }
click_at() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 0.2; }
screenshot() { xdotool keydown ctrl keydown p; sleep 0.15; xdotool keyup p keyup ctrl; sleep 0.15; }

# A fresh folder with the sample data made by mkdata ($1), the current
# directory from now on, named by $work; removed at the end, or kept for a
# look with E2E_KEEP=1. No game started here outlives the script.
e2e_workspace() {
  work=$(mktemp -d)
  trap 'kill -9 $(jobs -p) 2>/dev/null; [ -n "${E2E_KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
  cd "$work"
  "$1" "$work" >/dev/null || { echo "FAIL: mkdata"; exit 1; }
}
