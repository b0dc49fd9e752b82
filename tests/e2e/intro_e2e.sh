#!/usr/bin/env bash
# End-to-end, a fresh installation: the real game in a virtual X server on
# the sample data without its settings file, so the intro plays:
#   1. the intro's frames come on the screen, two different ones;
#   2. Esc fades the intro out into the menu (the video is played ten times
#      over here, so it cannot end by itself while the test waits);
#   3. in the menu Ctrl+P saves a screenshot, which differs from the intro's
#      picture, and the screen no longer shows the intro;
#   4. Pause: exit code 0, the settings file written, every music file back
#      in its stored form, nothing in the error log.
# Usage: intro_e2e.sh PATH_TO_TESSMOR SAMPLE_DATA_FOLDER PATH_TO_E2E_INSPECT
set -u
. "$(dirname "$0")/e2e_lib.sh"
e2e_isolate "$@"
game="$1"
sample="$2"
inspect="$3"
# E2E_KEEP=1 keeps the folder (with the screens read) for a look.
e2e_workspace "$sample"
rm data/opdata/setting.vkd
"$inspect" loop-intro "$work" 10 || { echo "FAIL: loop-intro"; exit 1; }
music_before=$(cd data/sounds && md5sum *.vkm)
started=$(date +%s)

command -v xdotool >/dev/null || fail "xdotool is not installed"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" "$game" >game.out 2>&1 &
pid=$!
wait_until 120 game_window_shown || fail "no window"

# 1. The loading states come first, then the intro.
"$inspect" watch-intro "$work" 90 intro.png || fail "the intro's frames did not appear"
stage "intro playing"

# 2. Esc, held as a player holds it.
press Escape
# 3. Screenshots are taken only once the intro states are left.
take_screenshot 180 || fail "no screenshot after Esc: the menu did not come"
menu_shot=$shot
stage "Esc: the menu, screenshot $menu_shot"
"$inspect" differ intro.png "$menu_shot" >/dev/null || fail "the menu's screenshot looks like the intro"
# The menu comes up out of black; once it is up the screen shows no intro.
no_intro_shown() { "$inspect" grab menu.png && "$inspect" differ intro.png menu.png >/dev/null; }
wait_until 120 no_intro_shown || fail "the screen still shows the intro"
stage "the menu differs from the intro"

# 4. Pause ends the game.
press Pause
wait_exit "$pid" 120
[ "$code" = 0 ] || { cat game.out; fail "exit code $code"; }
[ "$(stat -c %s data/opdata/setting.vkd)" = 37 ] || fail "no settings file written"
[ "$(cd data/sounds && md5sum *.vkm)" = "$music_before" ] || fail "music files changed"
ls data/sounds/*.ogg >/dev/null 2>&1 && fail "music left as .ogg: $(ls data/sounds/*.ogg)"
[ -f ERROR_LOG.dta ] && fail "the game logged errors"
echo "e2e intro: all stages passed in $(( $(date +%s) - started )) s"
