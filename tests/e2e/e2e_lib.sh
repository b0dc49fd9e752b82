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

# A fresh folder with a copy of the sample data that mkdata generated into
# $1 (the tests' shared folder: its data folder and an empty screenshots
# folder, as mkdata leaves them), the current directory from now on, named by
# $work; removed at the end, or kept for a look with E2E_KEEP=1. No game
# started here outlives the script.
e2e_workspace() {
  work=$(mktemp -d)
  trap 'kill -9 $(jobs -p) 2>/dev/null; [ -n "${E2E_KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
  cd "$work"
  cp -R "$1/data" "$work/data" || { echo "FAIL: no sample data in $1 (ctest's mkdata_generate makes it)"; exit 1; }
  [ ! -d "$1/screenshots" ] || mkdir "$work/screenshots"
}

# The end of a script that failed, with the game's error log; with
# E2E_KEEP=1 the screen is grabbed into the kept folder first ($inspect is
# e2e_inspect). A stage reached, with the seconds since $started.
fail() {
  echo "FAIL: $*"
  [ -n "${E2E_KEEP:-}" ] && "$inspect" grab "$work/failed.png"
  [ -f ERROR_LOG.dta ] && { echo "ERROR_LOG.dta:"; cat ERROR_LOG.dta; }
  exit 1
}
stage() { echo "ok: $* ($(( $(date +%s) - started )) s)"; }
# The screen is plainly another picture than the menu grabbed in menu.png.
login_shown() { "$inspect" grab now.png && "$inspect" differ menu.png now.png >/dev/null; }

# Every wait below has a generous ceiling: a loaded machine (CI runs on two
# cores, with the sanitizers) may take many times longer than a quiet one, and
# a wait that gives up early fails good work at random. They need $work.

game_window_shown() { shown "Tessmor Lumarindale"; }

shots_taken() { ls "$work/screenshots" 2>/dev/null | wc -l; }
more_shots_than() { [ "$(shots_taken)" -gt "$1" ]; }

# Takes a screenshot with Ctrl+P and names it in $shot. The keys are given
# again every few seconds until the file is there, for at most $1 seconds: a
# press that reached the window while the game was still loading is not lost
# for good. The first screenshot is also the sign that the game runs its
# frames and reads the keys (none is taken while it loads or plays the intro).
take_screenshot() {
  local end=$(( $(date +%s) + $1 )) before
  before=$(shots_taken)
  while [ "$(date +%s)" -lt "$end" ]; do
    screenshot
    if wait_until 5 more_shots_than "$before"; then
      shot="screenshots/$(ls -t "$work/screenshots" | head -1)"
      return 0
    fi
  done
  return 1
}

# Screenshots until two in a row are the same picture and it is not blank
# (64 colours or more), for at most $2 seconds: a screen that has faded in
# and holds still. e2e_inspect is $1; the last one is named in $shot.
take_settled_screenshot() {
  local inspect=$1 end=$(( $(date +%s) + $2 )) last="" colours
  while [ "$(date +%s)" -lt "$end" ]; do
    take_screenshot 60 || return 1
    colours=$("$inspect" picture "$shot" | cut -d' ' -f3)
    if [ -n "$last" ] && [ "${colours:-0}" -ge 64 ]; then
      "$inspect" differ "$last" "$shot" >/dev/null
      [ $? = 1 ] && return 0  # 1: the same picture
    fi
    last=$shot
    sleep 0.5
  done
  return 1
}
