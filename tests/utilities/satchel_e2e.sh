#!/usr/bin/env bash
# End-to-end: the real Satchel in a virtual X server on a copy of the sample
# data with two accounts made by the game's own code, driven with xdotool as
# a player would. HOME is a folder of the test's own, with a Documents folder
# named in its user-dirs file.
#   1. Ctrl+S packs (the bundle in data/opdata is byte for byte the library's)
#      and opens the Save dialog; Escape cancels it and Satchel stays;
#   2. Ctrl+S again opens only the Save dialog (the bundle is not packed
#      again); a name typed without extension, Enter: the copy lands in the
#      Documents folder as NAME.vkp, byte for byte the library's bundle; the
#      success box, Enter, and Satchel has ended with 0, the bundle deleted;
#   3. the About box from Alt+/ closes with Enter;
#   4. in FLTK's own Save dialog, the name of a file that exists: the
#      overwrite question, No brings the dialog back; the same name again,
#      Yes: overwritten.
# Usage: satchel_e2e.sh PATH_TO_SATCHEL PATH_TO_MKDATA PATH_TO_SATCHEL_E2E_TOOL
set -u
satchel="$1"
mkdata="$2"
tool="$3"
work=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null; [ -n "${E2E_KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
game="$work/game"
"$mkdata" "$game" >/dev/null || { echo "FAIL: mkdata"; exit 1; }
"$tool" users "$game" ALPHA1 BRAVO2 || { echo "FAIL: accounts"; exit 1; }
"$tool" pack "$game" "$work/reference.vkp" || { echo "FAIL: library bundle"; exit 1; }
bundle="$game/data/opdata/data.vkp"

export HOME="$work/home"
unset XDG_CONFIG_HOME
docs="$HOME/My Documents"
mkdir -p "$HOME/.config" "$HOME/.local/share" "$docs"
echo 'XDG_DOCUMENTS_DIR="$HOME/My Documents"' > "$HOME/.config/user-dirs.dirs"

fail() { echo "FAIL: $*"; exit 1; }

# Keys are held as a person holds them.
press() { xdotool keydown "$1"; sleep 0.08; xdotool keyup "$1"; sleep 0.1; }
chord() { xdotool keydown "$1" keydown "$2"; sleep 0.08; xdotool keyup "$2" keyup "$1"; sleep 0.1; }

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
shown() { xdotool search --onlyvisible --name "^$1\$"; }
gone() { ! shown "$1"; }

# The window named $1, focused.
focus_window() {
  wait_until 30 shown "$1" || fail "no window \"$1\""
  xdotool windowfocus --sync "$(shown "$1" | head -1)"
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

start() {
  (cd "$game" && exec "$satchel") &
  pid=$!
  focus_window Satchel
}

# Replaces the last $1 characters of the name in the Save dialog (GTK's shows
# the name, FLTK's the whole path) by $2, and accepts it.
type_name() {
  press End
  for _ in $(seq 1 "$1"); do press BackSpace; done
  xdotool type --delay 90 "$2"
  sleep 0.2
  press Return
}

# 1. Pack, then cancel the Save dialog.
start
chord ctrl s
focus_window "Save file"
cmp "$work/reference.vkp" "$bundle" || fail "the packed bundle differs from the library's"
press Escape
wait_until 10 gone "Save file" || fail "Escape did not close the Save dialog"
kill -0 $pid 2>/dev/null || fail "cancelling the Save dialog ended Satchel"
echo "ok: Ctrl+S packs the library's bundle; a cancelled Save dialog leaves Satchel open"

# 3. The About box from its accelerator.
focus_window Satchel
chord alt slash
focus_window "About Satchel"
press Return
wait_until 10 gone "About Satchel" || fail "the About box stays open"
echo "ok: Alt+/ opens the About box"

# 2. Ctrl+S again: the Save dialog only. An old time on the bundle shows
# whether it was written again.
touch -d @1000000000 "$bundle"
focus_window Satchel
chord ctrl s
focus_window "Save file"
[ "$(stat -c %Y "$bundle")" = "1000000000" ] || fail "the second Ctrl+S packed again"
type_name 11 mybundle
focus_window "Save info"
press Return
wait_exit $pid
[ "$code" = "0" ] || fail "Satchel ended with $code after the save"
cmp "$work/reference.vkp" "$docs/mybundle.vkp" || fail "the saved copy differs from the library's bundle"
[ ! -e "$bundle" ] || fail "the bundle was not deleted after the save"
echo "ok: the second Ctrl+S only saves; the copy in Documents is the library's bundle; Satchel ends"

# 4. The name of a file that exists: No brings the dialog back, Yes
# overwrites. This time in FLTK's own Save dialog, the one a desktop without
# GTK shows (above it was GTK's, where GTK is installed).
mkdir -p "$HOME/.fltk/fltk.org"
printf '; FLTK preferences file format 1.0\n; vendor: fltk.org\n; application: fltk\n\n[.]\n\n\n[./options]\n\nFNFCUsesGTK:0\n' \
  > "$HOME/.fltk/fltk.org/fltk.prefs"
echo old > "$docs/copy.vkp"
start
chord ctrl s
focus_window "Save file"
type_name 11 copy
focus_window "Confirm Save As"
press Escape
focus_window "Save file"
[ "$(cat "$docs/copy.vkp")" = "old" ] || fail "No overwrote the file"
type_name 8 copy
focus_window "Confirm Save As"
press Return
focus_window "Save info"
press Return
wait_exit $pid
[ "$code" = "0" ] || fail "Satchel ended with $code after the overwrite"
cmp "$work/reference.vkp" "$docs/copy.vkp" || fail "the overwritten copy differs from the library's bundle"
echo "ok: the overwrite question guards an existing file; Yes replaces it"
echo "e2e: all Satchel cases passed"
