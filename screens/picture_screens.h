#pragma once
// Two screens that show one picture: the picture help (main menu) and the
// display test (settings), each left with Esc or the right button.
namespace screens {

// The handler of the picture help state: mh_en.vkg or mh_cz.vkg.
void picture_help_screen();
// The handler of the display test state: testscrn.vkg and the advice on the
// aspect ratio; it returns to the settings.
void display_test_screen();

}  // namespace screens
