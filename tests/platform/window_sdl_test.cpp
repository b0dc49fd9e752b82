// The SDL window back end, headless (SDL's offscreen driver): events as the
// system delivers them reach the game by the same rules as on the recording
// window; and where no display can be reached.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/system.h"

namespace {

bool left_down = false;

intptr_t note_buttons(uint32_t id, uintptr_t, intptr_t)
{
    if (id == sys::msg_lbuttondown) left_down = true;
    if (id == sys::msg_lbuttonup) left_down = false;
    return 0;
}

void push_key(SDL_Scancode code, SDL_Keycode sym, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void push_left_button(bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 10;
    e.button.y = 10;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// One turn of the message loop, then what a frame would read.
void next_frame(bool* left, bool* space)
{
    sys::message m;
    while (sys::peek_message(&m)) sys::dispatch_message(m);
    *left = left_down;
    *space = sys::key_down(sys::vk_space);
}

TEST(WindowSdl, ClickAndKeyTapBetweenTwoFramesAreSeenByTheNextFrame)
{
    ASSERT_TRUE(sys::create_window("window test", note_buttons));
    bool left = false, space = false;
    next_frame(&left, &space);
    push_left_button(true);
    push_left_button(false);
    push_key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    push_key(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
    next_frame(&left, &space);
    EXPECT_TRUE(left);
    EXPECT_TRUE(space);
    next_frame(&left, &space);
    EXPECT_FALSE(left);
    EXPECT_FALSE(space);
    sys::destroy_window();
}

intptr_t ignore(uint32_t, uintptr_t, intptr_t) { return 0; }

// SDL falls back to its offscreen driver when no display answers: the game
// would run unseen. That is no window, unless that driver was asked for.
TEST(WindowSdl, NoDisplayIsNoWindowUnlessAnInvisibleDriverWasAskedFor)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(sys::create_window("test", ignore));
    EXPECT_FALSE(sys::window_exists());

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_TRUE(sys::create_window("test", ignore));
    EXPECT_TRUE(sys::window_exists());
    sys::destroy_window();
}

}  // namespace
