#!/usr/bin/env bash
# End-to-end: the real Satchel in a virtual X server on a copy of the sample
# data with two accounts made by the game's own code, driven with xdotool as
# a player would. HOME is a folder of the test's own, with a Documents folder
# named in its user-dirs file.
#   1. Ctrl+S shows "Processing... Please wait." while it packs (the version
#      file is a pipe that holds the packing until the test feeds it), packs
#      (the bundle in data/opdata is byte for byte the library's) and opens
#      the Save dialog; Escape cancels it and Satchel stays;
#   2. the About box from Alt+/ closes with Enter; Escape does not close
#      the main window;
#   3. Ctrl+S again opens only the Save dialog (the bundle is not packed
#      again); a name typed without extension, Enter: the copy lands in the
#      Documents folder as NAME.vkp, byte for byte the library's bundle; the
#      success box, Enter, and Satchel has ended with 0, the bundle deleted;
#   4. FLTK's own Save dialog is widened past its 490 pixels, which cut the
#      file type's name; the name of a file that exists: the overwrite
#      question, No brings the dialog back; the same name again, Yes:
#      overwritten;
#   5. Alt+F4 (File > Exit) ends Satchel without packing;
#   6. started where there is no data folder: the window says at once that
#      the user files are missing, and Ctrl+S gives an error box, not the
#      Save dialog.
# The window's status line is read off the screen with e2e_inspect and
# screen_probe (beside it).
# Usage: satchel_e2e.sh PATH_TO_SATCHEL SAMPLE_DATA_FOLDER PATH_TO_SATCHEL_E2E_TOOL PATH_TO_E2E_INSPECT
# (the sample data folder made by mkdata)
set -u
satchel="$1"
sample="$2"
tool="$3"
inspect="$4"
probe="$(dirname "$inspect")/screen_probe"
work=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null; [ -n "${E2E_KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
game="$work/game"
mkdir "$game" && cp -R "$sample/data" "$game/data" || { echo "FAIL: no sample data in $sample"; exit 1; }
"$tool" users "$game" ALPHA1 BRAVO2 || { echo "FAIL: accounts"; exit 1; }
"$tool" pack "$game" "$work/reference.vkp" || { echo "FAIL: library bundle"; exit 1; }
bundle="$game/data/opdata/data.vkp"

export HOME="$work/home"
unset XDG_CONFIG_HOME
docs="$HOME/My Documents"
mkdir -p "$HOME/.config" "$HOME/.local/share" "$docs"
echo 'XDG_DOCUMENTS_DIR="$HOME/My Documents"' > "$HOME/.config/user-dirs.dirs"

. "$(dirname "$0")/../support/e2e_steps.sh"

# Starts Satchel in $1 (the game folder when not given).
start() {
  (cd "${1:-$game}" && exec "$satchel") &
  pid=$!
  focus_window Satchel
}

# The mean colour, "R G B", of the start of the status line under the
# instructions (window pixels 5 to 205 across, 45 to 60 down).
status_colour() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  "$inspect" grab "$work/screen.png" >/dev/null &&
    "$probe" "$work/screen.png" $(( X + 5 )) $(( Y + 45 )) $(( X + 205 )) $(( Y + 60 ))
}
status_blank() { [ "$(status_colour)" = "255 255 255" ]; }
status_written() { local c; c=$(status_colour) && [ "${c%% *}" -lt 240 ]; }

# The width of the window last focused.
window_width() { xdotool getwindowgeometry --shell "$win" | sed -n 's/^WIDTH=//p'; }

# The success box, closed with Enter, ends Satchel with 0.
accept_success() {
  focus_window "Save info"
  press Return
  wait_exit $pid
  [ "$code" = "0" ] || fail "Satchel ended with $code after the save"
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

# 1. Pack, then cancel the Save dialog. The packing waits for the version
# file's bytes from the pipe: until then the window shows what it does.
version="$game/data/opdata/version.vkd"
cp "$version" "$work/version.vkd"
rm "$version"
mkfifo "$version"
start
status_blank || fail "the status line is not empty before the command"
chord ctrl s
wait_until 10 status_written || fail "\"Processing... Please wait.\" is not shown while packing"
timeout 10 sh -c 'cat "$1" > "$2"' feed "$work/version.vkd" "$version" || fail "the packing did not read the version file"
focus_window "Save file"
rm "$version"
cp "$work/version.vkd" "$version"
cmp "$work/reference.vkp" "$bundle" || fail "the packed bundle differs from the library's"
press Escape
wait_until 10 gone "Save file" || fail "Escape did not close the Save dialog"
kill -0 $pid 2>/dev/null || fail "cancelling the Save dialog ended Satchel"
echo "ok: Ctrl+S packs the library's bundle; a cancelled Save dialog leaves Satchel open"

# 2. The About box from its accelerator.
focus_window Satchel
chord alt slash
focus_window "About Satchel"
press Return
wait_until 10 gone "About Satchel" || fail "the About box stays open"
# Escape is no command of the main window.
focus_window Satchel
press Escape
sleep 0.5
kill -0 $pid 2>/dev/null || fail "Escape closed Satchel"
echo "ok: Alt+/ opens the About box; Escape leaves Satchel open"

# 3. Ctrl+S again: the Save dialog only. An old time on the bundle shows
# whether it was written again.
touch -d @1000000000 "$bundle"
focus_window Satchel
chord ctrl s
focus_window "Save file"
[ "$(stat -c %Y "$bundle")" = "1000000000" ] || fail "the second Ctrl+S packed again"
type_name 11 mybundle
accept_success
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
wait_until 10 eval '[ "$(window_width)" -gt 490 ]' ||
  fail "FLTK's own Save dialog keeps the width that cuts the file type"
type_name 11 copy
focus_window "Confirm Save As"
press Escape  # No
focus_window "Save file"
[ "$(cat "$docs/copy.vkp")" = "old" ] || fail "No overwrote the file"
type_name 8 copy
focus_window "Confirm Save As"
press Return  # Yes
accept_success
cmp "$work/reference.vkp" "$docs/copy.vkp" || fail "the overwritten copy differs from the library's bundle"
echo "ok: FLTK's own Save dialog is wide enough for the file type; the overwrite question guards an existing file; Yes replaces it"

# 5. Exit by its shortcut, nothing packed.
start
chord alt F4
wait_exit $pid
[ "$code" = "0" ] || fail "Alt+F4 ended Satchel with $code"
[ ! -e "$bundle" ] || fail "Exit packed a bundle"
echo "ok: Alt+F4 ends Satchel"

# 6. No data folder: said at once, and no Save dialog for a bundle that
# cannot be made.
mkdir -p "$work/elsewhere"
start "$work/elsewhere"
status_written || fail "the window does not say at once that the user files are missing"
chord ctrl s
focus_window Error
gone "Save file" || fail "the Save dialog was offered without user files"
press Return
wait_until 10 gone Error || fail "the error box stays open"
kill -0 $pid 2>/dev/null || fail "the error box ended Satchel"
[ -z "$(find "$work/elsewhere" -mindepth 1)" ] || fail "files were made: $(find "$work/elsewhere" -mindepth 1)"
focus_window Satchel
chord alt F4
wait_exit $pid
[ "$code" = "0" ] || fail "Alt+F4 ended Satchel with $code"
echo "ok: without a data folder Satchel says so at once and offers no save"
echo "e2e: all Satchel cases passed"
