#!/usr/bin/env bash
# End-to-end: the real Dispmode in a virtual X server, driven with xdotool as
# a player would, on copies of the sample settings file:
#   1. stored 1920x1080: the list opened, two rows down, Save & Exit: byte 11
#      becomes 17 (2560x1440) and no other byte changes;
#   2. stored automatic (255): Save & Exit without touching the list leaves
#      the file as it was; stored desktop size (254) and a row picked: written;
#      stored automatic and the 800x600 already shown picked: written as 0;
#   3. a row picked, then Escape: nothing written;
#   4. the sibling game's file: the list ends at row 18;
#   5. the About box opens from its button and closes with Enter;
#   6. no settings file: the error box, Enter, and no file made.
# Usage: dispmode_e2e.sh PATH_TO_DISPMODE SAMPLE_DATA_FOLDER (made by mkdata)
set -u
dispmode="$1"
sample="$2"
work=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
sample_settings="$sample/data/opdata/setting.vkd"
[ -f "$sample_settings" ] || { echo "FAIL: no sample settings in $sample (ctest's mkdata_generate makes it)"; exit 1; }

. "$(dirname "$0")/../support/e2e_steps.sh"

# A game folder with the sample settings file at $2 (relative), byte 11 = $3.
make_folder() {
  local dir="$work/$1"
  mkdir -p "$(dirname "$dir/$2")"
  cp "$sample_settings" "$dir/$2"
  printf "\\$(printf %03o "$3")" | dd of="$dir/$2" bs=1 seek=11 conv=notrunc status=none
  cp "$dir/$2" "$dir/before"
}

byte11() { od -An -tu1 -j11 -N1 "$1" | tr -d ' '; }

# Starts Dispmode in $work/$1 and focuses its dialog.
start() {
  (cd "$work/$1" && exec "$dispmode") &
  pid=$!
  focus_window "Dispmode v 1.0"
}

# Opens the list with Space, moves $1 rows down and picks the row.
pick_down() {
  press space
  sleep 0.3
  for _ in $(seq 1 "$1"); do press Down; done
  press Return
}

# Presses $1 to end the dialog; Dispmode must end with 0.
finish() {
  press "$1"
  wait_exit $pid
  [ "$code" = "0" ] || fail "$1 ended Dispmode with $code"
}
# True when the file in $work/$1 is as it was made.
unchanged() { cmp -s "$work/$1/before" "$work/$1/$2"; }

# 1. A row two below 1920x1080, then Save & Exit (the default button).
make_folder one data/opdata/setting.vkd 15
start one
pick_down 2
finish Return
# cmp counts bytes from 1 and shows them in octal: 15 was, 17 is.
diff=$(cmp -l "$work/one/before" "$work/one/data/opdata/setting.vkd")
[ "$(echo $diff)" = "12 17 21" ] || fail "byte 11 not alone written as 17: $diff"
echo "ok: 2560x1440 chosen and saved writes 17 at byte 11 and nothing else"

# 2. Automatic stays automatic when the list is not touched; the desktop
# size is replaced by a row the player picks.
make_folder two data/opdata/setting.vkd 255
start two
finish Return
unchanged two data/opdata/setting.vkd || fail "an untouched save changed the file"
make_folder three data/opdata/setting.vkd 254
start three
pick_down 1
finish Return
[ "$(byte11 "$work/three/data/opdata/setting.vkd")" = "1" ] || fail "a picked row did not replace 254"
make_folder three_b data/opdata/setting.vkd 255
start three_b
pick_down 0
finish Return
[ "$(byte11 "$work/three_b/data/opdata/setting.vkd")" = "0" ] || fail "picking the 800x600 shown did not replace 255"
echo "ok: an untouched save keeps 255; a picked row replaces 254, the row already shown replaces 255"

# 3. Escape after picking a row writes nothing.
make_folder four data/opdata/setting.vkd 15
start four
pick_down 1
finish Escape
unchanged four data/opdata/setting.vkd || fail "Escape wrote the file"
echo "ok: Escape writes nothing"

# 4. The sibling game: from 1920x1200 (16) five rows down stops at 2560x1600.
make_folder five data/rooms/setting.rzd 16
start five
pick_down 5
finish Return
[ "$(byte11 "$work/five/data/rooms/setting.rzd")" = "18" ] || fail "the sibling's list does not end at row 18"
echo "ok: the sibling game's list ends at 2560x1600"

# 5. The About box from its button, closed with Enter; the dialog stays.
make_folder six data/opdata/setting.vkd 15
start six
eval "$(xdotool getwindowgeometry --shell "$win")"
click $(( X + 280 )) $(( Y + 114 ))
focus_window "About Dispmode"
press Return
wait_until 10 gone "About Dispmode" || fail "the About box stays open"
kill -0 $pid 2>/dev/null || fail "closing the About box ended Dispmode"
focus_window "Dispmode v 1.0"
finish Escape
unchanged six data/opdata/setting.vkd || fail "the About box wrote the file"
echo "ok: the About box opens and closes"

# 6. No settings file: the error box; Enter ends the program, nothing made.
mkdir -p "$work/none"
(cd "$work/none" && exec "$dispmode") &
pid=$!
focus_window "Dispmode"
finish Return
[ -z "$(find "$work/none" -mindepth 1)" ] || fail "files were made: $(find "$work/none" -mindepth 1)"
echo "ok: no settings file shows the error box and makes nothing"
echo "e2e: all Dispmode cases passed"
