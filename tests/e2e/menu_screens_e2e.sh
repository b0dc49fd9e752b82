#!/usr/bin/env bash
# End-to-end, the screens of the main menu: the real game in a virtual X
# server on a fresh copy of the sample data, driven with xdotool:
#   1. the main menu comes up; an account is made, so that the episode
#      selection is offered;
#   2. "Výběr epizody": the episode selection with its locked levels shows;
#      Ctrl+P saves it; Esc returns to the menu;
#   3. "Nejlepší výsledky": the account's best results show; Ctrl+P; Esc;
#   4. "Nastavení": the settings with the current mode lit show; Ctrl+P; the
#      intro switch clicked twice changes the settings file at once and back;
#      Esc;
#   5. Pause: exit code 0, nothing in the error log, every screenshot decodes
#      at 1920 x 1080.
# Each screen is recognised on its own screenshot by colours only it has
# there, so the script waits for what it must see, not for fixed times.
# Usage: menu_screens_e2e.sh PATH_TO_TESSMOR SAMPLE_DATA_FOLDER PATH_TO_E2E_INSPECT
set -u
. "$(dirname "$0")/e2e_lib.sh"
e2e_isolate "$@"
game="$1"
sample="$2"
inspect="$3"
probe="$(dirname "$inspect")/screen_probe"
[ -x "$probe" ] || { echo "FAIL: no screen_probe beside e2e_inspect"; exit 1; }
# E2E_KEEP=1 keeps the folder (with the screenshots) for a look.
e2e_workspace "$sample"
started=$(date +%s)
accounts() { "$inspect" accounts "$work"; }
account_made() { [ -n "$(accounts 2>/dev/null)" ]; }

# What each screen shows at a place of the 1920 x 1080 design space, which
# the sample settings' mode shows 1:1. "mean" gives the R G B mean there.
mean() { "$probe" "$@"; }
# The menu: the open sky above the title.
is_menu() { set -- $(mean "$1" 500 0 1420 70) && [ "$3" -ge $(( $1 + 80 )) ]; }
# The episode selection: the golden lock of episode 1's second level.
is_episode_select() {
  is_menu "$1" && return 1
  set -- $(mean "$1" 296 208 328 230) && [ "$1" -ge $(( $3 + 10 )) ] && [ "$2" -ge $(( $3 + 10 )) ]
}
# The best results: the green title, and no sky in the top left corner.
is_best_results() {
  local shot=$1
  set -- $(mean "$shot" 544 16 1376 60) && [ "$2" -ge $(( $1 + 30 )) ] && [ "$2" -ge $(( $3 + 20 )) ] || return 1
  set -- $(mean "$shot" 0 10 340 40) && [ "$3" -lt $(( $1 + 30 )) ]
}
# The settings: the row of the current mode, 1920 x 1080, lit in blue.
is_settings() { set -- $(mean "$1" 800 720 1125 760) && [ "$3" -ge 150 ] && [ "$3" -ge $(( $1 + 80 )) ]; }

latest_shot() { ls screenshots/scr_*.jpg 2>/dev/null | sort | tail -1; }
# Ctrl+P until a screenshot shows what the check ($2) sees, for at most $1
# seconds; the screenshot's name goes to $shot.
shoot_until() {
  local limit=$1 check=$2
  local end=$(( $(date +%s) + limit ))
  while [ "$(date +%s)" -lt "$end" ]; do
    local before
    before=$(shots_taken)
    screenshot
    if wait_until 5 more_shots_than "$before"; then
      shot=$(latest_shot)
      # The file is written whole by a rename: it is complete once seen.
      "$check" "$shot" && return 0
    fi
    sleep 0.5
  done
  return 1
}
# Does the action ($2...) until a screenshot shows what the check ($1) sees:
# each try gets 10 s, as a slow machine may need, and a tap that fell between
# two frames is tried again.
act_until() {
  local check=$1
  shift
  for _ in 1 2 3; do
    "$@"
    shoot_until 10 "$check" && return 0
  done
  return 1
}

command -v xdotool >/dev/null || fail "xdotool is not installed"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" "$game" >game.out 2>&1 &
pid=$!
wait_until 120 game_window_shown || fail "no window"

# 1. Screenshots are not taken while the game loads; the menu comes up out of
# black.
shoot_until 90 is_menu || fail "the menu did not come up"
take_settled_screenshot "$inspect" 180 || fail "the menu did not settle"
stage "main menu, $shot"
# Items in Czech, the sample settings' language, rows 291 + 75 i to 365 + 75 i:
# "Hráči" is item 2; the click is given again until the login screen shows.
# The create prompt takes A ("ano").
"$inspect" grab menu.png || fail "the screen cannot be read"
for _ in 1 2 3 4 5; do
  click_at 965 478
  wait_until 30 login_shown && break
done
login_shown || fail "the login screen did not open"
# Any name will do: the keys are held long, for a slow machine.
for k in t e s t e r; do press "$k" 0.3; done
press Return 0.3
sleep 0.5
press a 0.3
wait_until 60 account_made || fail "no account created"
# The success message shows for 75 frames, then the menu.
shoot_until 30 is_menu || fail "the menu did not come back after the login"
stage "login: account $(accounts) created"

# 2. "Výběr epizody", item 1. A second click, should the first one have
# landed in the episode selection, falls on episode 2's row, which is locked.
act_until is_episode_select click_at 965 403 || fail "the episode selection did not show (last: $shot)"
episode_shot=$shot
stage "episode selection, $episode_shot"
act_until is_menu press Escape || fail "Esc did not leave the episode selection"
stage "Esc: back in the menu"

# 3. "Nejlepší výsledky", item 4.
act_until is_best_results click_at 965 628 || fail "the best results did not show (last: $shot)"
results_shot=$shot
stage "best results, $results_shot"
act_until is_menu press Escape || fail "Esc did not leave the best results"
stage "Esc: back in the menu"

# 4. "Nastavení", item 6, clicked right of the list of modes (800 to 1125),
# where a second click does nothing in the settings.
act_until is_settings click_at 1160 778 || fail "the settings did not show (last: $shot)"
settings_shot=$shot
stage "settings, $settings_shot"
# The intro switch is saved at once, and the second click puts it back.
settings_sum() { md5sum < data/opdata/setting.vkd; }
settings_changed() { [ "$(settings_sum)" != "$settings_before" ]; }
settings_back() { ! settings_changed; }
settings_before=$(settings_sum)
click_at 127 952
wait_until 10 settings_changed || fail "the intro switch was not saved"
click_at 127 952
wait_until 10 settings_back || fail "the intro switch did not go back"
stage "settings: the intro switch saved at once, both ways"
act_until is_menu press Escape || fail "Esc did not leave the settings"
stage "Esc: back in the menu"

# 5. Pause ends the game.
xdotool key Pause
wait_until 30 test ! -d "/proc/$pid" || fail "the game did not end on Pause"
wait "$pid"
code=$?
[ "$code" = 0 ] || { cat game.out; fail "exit code $code"; }
[ -f ERROR_LOG.dta ] && fail "the game logged errors"
for s in "$episode_shot" "$results_shot" "$settings_shot"; do
  set -- $("$inspect" picture "$s") || fail "$s does not decode"
  [ "$1 $2" = "1920 1080" ] || fail "$s is $1x$2"
done
stage "Pause: exit code 0, the screenshots decode"
echo "e2e menu screens: all stages passed in $(( $(date +%s) - started )) s"
