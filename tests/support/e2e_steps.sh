# Sourced by end-to-end scripts that drive a program in a virtual X server
# with xdotool: keys held as a person holds them, waits for what must be
# seen, and the end of a process with its exit code.

fail() { echo "FAIL: $*"; exit 1; }

# A key, and a key with a modifier, held for about 80 ms.
press() { xdotool keydown "$1"; sleep 0.08; xdotool keyup "$1"; sleep 0.1; }
chord() { xdotool keydown "$1" keydown "$2"; sleep 0.08; xdotool keyup "$2" keyup "$1"; sleep 0.1; }
# A left click at screen position ($1, $2), the button held about 120 ms.
click() { xdotool mousemove "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.12; xdotool mouseup 1; sleep 0.1; }

# Runs the command every 0.1 s until it succeeds, for at most $1 seconds of
# the clock (on a loaded machine the command itself may take a while).
wait_until() {
  local end=$(( $(date +%s) + $1 ))
  shift
  while :; do
    "$@" >/dev/null 2>&1 && return 0
    [ "$(date +%s)" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# The visible windows named exactly $1.
shown() { xdotool search --onlyvisible --name "^$1\$"; }
gone() { ! shown "$1"; }

# Waits for the window named $1 and gives it the keyboard; its id goes to $win.
focus_window() {
  wait_until 30 shown "$1" || fail "no window \"$1\""
  win=$(shown "$1" | head -1)
  xdotool windowfocus --sync "$win"
  sleep 0.2
}

# Waits up to $2 seconds (20 when not given) for the process to end; its
# exit code goes to $code ("timeout" when it did not end: it is killed).
wait_exit() {
  local pid=$1
  if wait_until "${2:-20}" eval '! kill -0 "$pid"'; then
    wait "$pid"
    code=$?
  else
    kill -9 "$pid" 2>/dev/null
    code=timeout
  fi
}
