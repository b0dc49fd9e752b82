# Sourced by end-to-end scripts that drive a program in a virtual X server
# with xdotool: keys held as a person holds them, waits for what must be
# seen, and the end of a process with its exit code.

fail() { echo "FAIL: $*"; exit 1; }

# A key, and a key with a modifier, held for about 80 ms.
press() { xdotool keydown "$1"; sleep 0.08; xdotool keyup "$1"; sleep 0.1; }
chord() { xdotool keydown "$1" keydown "$2"; sleep 0.08; xdotool keyup "$2" keyup "$1"; sleep 0.1; }
# A left click at screen position ($1, $2), the button held about 120 ms.
click() { xdotool mousemove "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.12; xdotool mouseup 1; sleep 0.1; }

# Runs the command every 0.1 s until it succeeds, for at most $1 seconds.
wait_until() {
  local limit=$(( $1 * 10 ))
  shift
  for _ in $(seq 1 "$limit"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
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

# Waits up to 20 s for the process to end; its exit code goes to $code.
wait_exit() {
  local pid=$1
  for _ in $(seq 1 200); do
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
