#!/usr/bin/env bash
# End-to-end, the main road: the real game in a virtual X server on a fresh
# copy of the sample data, driven with xdotool as a player would:
#   1. the main menu comes up; Ctrl+P saves a screenshot of it;
#   2. the login item, a new name typed, Enter, creation confirmed: the
#      account is in the accounts file;
#   3. back in the menu, Play: the book's episode page, left with Enter: the
#      level starts (its launch is in the statistics file);
#   4. Ctrl+P in the level; F5 saves the position at the level's start,
#      steps right and F6 save another, more steps, F9 loads the first, and
#      F7 saves where the character then stands: back at the start, with no
#      steps (the slot file shows it); level 0 walked right to its door: its
#      first completion is in the statistics with the script's steps;
#   5. the results screen, left with Enter: the next level starts (the account
#      moves on to level 2, whose launch is booked);
#   6. Pause: exit code 0, a 37-byte settings file, every music file back in
#      its stored form, no ERROR_LOG.dta, both screenshots decode and are not
#      blank.
# Usage: main_road_e2e.sh PATH_TO_TESSMOR SAMPLE_DATA_FOLDER PATH_TO_E2E_INSPECT
set -u
. "$(dirname "$0")/e2e_lib.sh"
e2e_isolate "$@"
game="$1"
sample="$2"
inspect="$3"
# E2E_KEEP=1 keeps the folder (with the screen grabbed on failure) for a look.
e2e_workspace "$sample"
# The game saves screenshots only into a folder that is there: the sample
# data comes with it, as an installed game does.
[ -d screenshots ] || { echo "FAIL: the sample data has no screenshots folder"; exit 1; }
music_before=$(cd data/sounds && md5sum *.vkm)
started=$(date +%s)


accounts() { "$inspect" accounts "$work"; }
# The twelve statistics fields of account 0, episode 1, level $1.
stats() { "$inspect" stats "$work" 1 0 "$1"; }
account_is() { [ "$(accounts)" = "$1" ]; }
launches_of() { set -- $(stats "$1"); echo "${10:-0}"; }
launched() { [ "$(launches_of "$1")" -ge 1 ] 2>/dev/null; }
first_completion_of() { set -- $(stats "$1"); echo "${5:-0}"; }
completed() { [ "$(first_completion_of 0)" -gt 0 ] 2>/dev/null; }
total_steps_of() { set -- $(stats "$1"); echo "${7:-0}"; }
# Level 0's total steps are above $1.
total_steps_above() { [ "$(total_steps_of 0)" -gt "$1" ] 2>/dev/null; }
# The saved positions of episode 1, level $1: NAME POSITION STEPS X Y a line.
slots() { "$inspect" slot "$work" 1 "$1"; }
# The record of position $1 in level 0's slot file, without its name.
slot_record() { slots 0 | awk -v p="$1" '$1 == "TESTER" && $2 == p { print $3, $4, $5 }'; }
has_slot() { [ -n "$(slot_record "$1")" ]; }

# Pressed every $2 seconds until the condition holds, for at most $1 seconds;
# the condition is checked before each press so no press lands after it.
press_until() {
  local limit=$1 every=$2 key=$3
  shift 3
  local end=$(( $(date +%s) + limit ))
  while [ "$(date +%s)" -lt "$end" ]; do
    "$@" >/dev/null 2>&1 && return 0
    press "$key"
    wait_until "$every" "$@" && return 0
  done
  return 1
}

command -v xdotool >/dev/null || fail "xdotool is not installed"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" "$game" >game.out 2>&1 &
pid=$!
wait_until 120 game_window_shown || fail "no window"

# 1. Screenshots are not taken while the game loads: the first one shows the
# menu. The menu comes up out of black: the picture that counts is the one
# taken once the cover has faded and the screen holds still.
take_screenshot 300 || fail "no screenshot in the menu"
take_settled_screenshot "$inspect" 180 || fail "the menu did not settle"
menu_shot=$shot
stage "main menu, screenshot $menu_shot"

# 2. Items in the 1920x1080 design space, which this screen shows 1:1 (Czech,
# the sample settings' language): "Hráči" is item 2, rows 441..515. The
# login screen is a picture of its own: the name is typed once it shows.
"$inspect" grab menu.png || fail "the screen cannot be read"
for _ in 1 2 3 4 5; do
  click_at 965 478
  wait_until 30 login_shown && break
done
login_shown || fail "the login screen did not open"
for k in t e s t e r; do press "$k"; done
press Return
# The create prompt: A ("ano") in Czech.
sleep 0.5
press a
wait_until 60 account_is "TESTER 1 1" || fail "account not created: $(accounts)"
stage "login: account TESTER created"

# 3. The success message shows for 75 frames, then the menu; "Pokračovat ve
# hře" (item 0, rows 291..365) closes it and opens the book.
# The book fades in, Enter cuts its episode page short, Enter again leaves.
# A slow machine runs fewer frames a second, so each step is tried again
# until the level's launch is booked: a click at x 960 does nothing in the
# book, and Enter does nothing in the menu.
end=$(( $(date +%s) + 240 ))
until launched 0 >/dev/null 2>&1; do
  [ "$(date +%s)" -lt "$end" ] || fail "level 1 did not start (stats: $(stats 0))"
  click_at 960 328
  sleep 1
  press Return
  wait_until 2 launched 0 && break
done
stage "book page left, level 1 started"

# 4. The level fades in.
take_settled_screenshot "$inspect" 180 || fail "the level did not settle"
level_shot=$shot

# Saved positions: F5 saves slot 1 where the character starts. A shown
# message keeps the function keys quiet until it fades, so the later ones
# are pressed until what they do can be seen in the files.
press_until 120 2 F5 has_slot 0 || fail "F5 saved nothing: $(slots 0)"
set -- $(slot_record 0)
[ "$1" = 0 ] || fail "the position saved at the start has $1 steps"
start_cell="$2 $3"
press Right
press_until 120 2 F6 has_slot 1 || fail "F6 saved nothing: $(slots 0)"
set -- $(slot_record 1)
booked=$1
[ "$booked" -ge 1 ] && [ "$(total_steps_of 0)" = "$booked" ] || fail "F6 booked $(total_steps_of 0) of $booked steps"
press Right
# The load books the steps since F6.
press_until 120 2 F9 total_steps_above "$booked" || fail "F9 loaded nothing (stats: $(stats 0))"
walked=$(total_steps_of 0)
press_until 120 2 F7 has_slot 2 || fail "F7 saved nothing: $(slots 0)"
[ "$(slot_record 2)" = "0 $start_cell" ] || fail "after F9 the character is not where it was saved: $(slots 0)"
stage "F5 saved, F9 loaded: the character is back at $start_cell after $walked steps"

# Right walks to the door and its held repeat keeps walking.
xdotool keydown Right
wait_until 180 completed
done_walking=$?
xdotool keyup Right
[ $done_walking = 0 ] || fail "level 1 not completed (stats: $(stats 0))"
stage "level 1 completed"

# 5. The results screen; Enter goes on to level 2 of the episode.
press_until 120 2 Return launched 1 || fail "level 2 did not start (stats: $(stats 1))"
account_is "TESTER 2 2" || fail "account after level 1: $(accounts)"
stage "results left, level 2 started"

# 6. Pause ends the game.
press Pause
wait_exit "$pid" 120
[ "$code" = 0 ] || { cat game.out; fail "exit code $code"; }
stage "Pause: exit code 0"

# The game's files.
set -- $(stats 0)
[ $# = 12 ] || fail "statistics of level 1: $*"
# Fields: best steps, best time, steps to first completion, its time, first
# completion steps, its time, total steps, total time, launches to first
# completion, launches, deaths, high parts. The key script walks 18 steps,
# from where the loaded position put the character back; the steps walked
# before the load count in the totals.
[ "$1" = 18 ] && [ "$5" = 18 ] || fail "steps of level 1: $*"
[ "$3" = $(( walked + 18 )) ] && [ "$7" = $(( walked + 18 )) ] || fail "total steps of level 1: $*"
[ "$9" = 1 ] && [ "${10}" = 1 ] && [ "${11}" = 0 ] || fail "launches of level 1: $*"
[ "$2" -gt 0 ] && [ "$2" = "$6" ] || fail "times of level 1: $*"
[ "$(stat -c %s data/opdata/setting.vkd)" = 37 ] || fail "settings file is $(stat -c %s data/opdata/setting.vkd) bytes"
[ "$(cd data/sounds && md5sum *.vkm)" = "$music_before" ] || fail "music files changed"
ls data/sounds/*.ogg >/dev/null 2>&1 && fail "music left as .ogg: $(ls data/sounds/*.ogg)"
[ -f ERROR_LOG.dta ] && fail "the game logged errors"
for shot in "$menu_shot" "$level_shot"; do
  set -- $("$inspect" picture "$shot") || fail "$shot does not decode"
  [ "$1 $2" = "1920 1080" ] || fail "$shot is $1x$2"
  # A flat or nearly flat picture holds a handful of colours.
  [ "$3" -ge 64 ] || fail "$shot is blank ($3 colours)"
done
stage "files: account, statistics, settings, music, screenshots"
echo "e2e main road: all stages passed in $(( $(date +%s) - started )) s"
