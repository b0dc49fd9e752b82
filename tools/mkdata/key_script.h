#pragma once
// The key scripts that solve the sample levels: a line of moves, each held
// for exactly the frames the move takes, steps back to back.
//
//   R  L          walk right / left                     Right / Left, 30 frames
//   R^ L^         climb one cell up                     Right / Left, 58
//   R^^ L^^       climb two cells up                    Right+Up / Left+Up, 100
//   Rv Rvv Rvvv   jump down one, two, three cells       Right, 40 / 69 / 90 (Lv.. to the left)
//   U  D          one cell up / down a rope             Up 40 / Down 50
//   U>  U<        off the top of a rope, right / left   Up, 100 (right is tried first)
//   TA  TB        teleport A / B                        Enter, 140 / 200
//   TAB           next character                        Tab, 1
//   C1 C2 C3      choose a character                    1 / 2 / 3, 1
//   fallN         a fall of N cells and the landing     nothing, 6 N + 47
//   KEYS:N        any keys for N frames, KEYS = names joined by '+' (R L U D
//                 Enter Space Tab 1 2 3) or '-' for none, e.g. R+U:100, -:20
//   TOKEN*N       the token N times
//
// Tokens are separated by blanks or commas. A key held through the whole of
// a move is seen again on the frame the move ends, so a held direction
// repeats the move without a pause and the next step's keys start the next
// move on that frame.
#include <string>
#include <vector>

namespace mkdata {

struct key_step {
    std::vector<int> keys;  // virtual keys held (sys::vk_* or an upper-case letter or digit)
    int frames = 0;
};

// The steps of a script; empty with a message in *error when a token is not
// understood.
std::vector<key_step> parse_key_script(const std::string& text, std::string* error = nullptr);

// Frames the whole script takes.
int key_script_frames(const std::vector<key_step>& steps);

}  // namespace mkdata
