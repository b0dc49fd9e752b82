// The SDL window back end: one full-screen-desktop window, its events turned
// into the game's messages, key state through the keyboard layout.
#include <SDL.h>

#include <cstdio>

#include "platform/system/fit.h"
#include "platform/system/input_queue.h"
#include "platform/system/system.h"

namespace sys {

namespace {
SDL_Window* window = nullptr;
// Set only by create_window; until then dispatch_message returns 0 for every message.
window_proc_fn proc = nullptr;
// The size of the game's back buffer, which mouse positions are mapped into; it stays 1920 x 1080
// until set_back_buffer_size is called.
int back_w = 1920, back_h = 1080;
// Becomes true once start_video succeeds, whether it was called from create_window or from
// screen_size; peek_message and key_down leave SDL alone until then.
bool video_started = false;

struct key_map {
    int vk;
    // SDL_SCANCODE_UNKNOWN in b means the key has only one scancode.
    SDL_Scancode a, b;  // either scancode counts as the key
};

// Keys that are matched by scancode and not through the layout, searched linearly in both
// directions. LSHIFT appears under both vk_shift and vk_lshift; vk_from_keycode returns the first
// match, so a left Shift press becomes vk_shift, while key_down answers true for either code.
const key_map fixed_keys[] = {
    {vk_back, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UNKNOWN},
    {vk_tab, SDL_SCANCODE_TAB, SDL_SCANCODE_UNKNOWN},
    {vk_return, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
    {vk_shift, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    {vk_control, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {vk_menu, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
    {vk_pause, SDL_SCANCODE_PAUSE, SDL_SCANCODE_UNKNOWN},
    {vk_escape, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN},
    {vk_space, SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN},
    {vk_prior, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_UNKNOWN},
    {vk_next, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_UNKNOWN},
    {vk_end, SDL_SCANCODE_END, SDL_SCANCODE_UNKNOWN},
    {vk_home, SDL_SCANCODE_HOME, SDL_SCANCODE_UNKNOWN},
    {vk_left, SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN},
    {vk_up, SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN},
    {vk_right, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN},
    {vk_down, SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN},
    {vk_insert, SDL_SCANCODE_INSERT, SDL_SCANCODE_UNKNOWN},
    {vk_delete, SDL_SCANCODE_DELETE, SDL_SCANCODE_UNKNOWN},
    {vk_numpad0, SDL_SCANCODE_KP_0, SDL_SCANCODE_UNKNOWN},
    {vk_numpad0 + 1, SDL_SCANCODE_KP_1, SDL_SCANCODE_UNKNOWN},
    {vk_numpad0 + 2, SDL_SCANCODE_KP_2, SDL_SCANCODE_UNKNOWN},
    {vk_numpad0 + 3, SDL_SCANCODE_KP_3, SDL_SCANCODE_UNKNOWN},
    {vk_numpad0 + 4, SDL_SCANCODE_KP_4, SDL_SCANCODE_UNKNOWN},
    {vk_numpad0 + 5, SDL_SCANCODE_KP_5, SDL_SCANCODE_UNKNOWN},
    {vk_numpad0 + 6, SDL_SCANCODE_KP_6, SDL_SCANCODE_UNKNOWN},
    {vk_numpad0 + 7, SDL_SCANCODE_KP_7, SDL_SCANCODE_UNKNOWN},
    {vk_numpad0 + 8, SDL_SCANCODE_KP_8, SDL_SCANCODE_UNKNOWN},
    {vk_numpad0 + 9, SDL_SCANCODE_KP_9, SDL_SCANCODE_UNKNOWN},
    {vk_multiply, SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_UNKNOWN},
    {vk_add, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_UNKNOWN},
    {vk_subtract, SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_UNKNOWN},
    {vk_decimal, SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_UNKNOWN},
    {vk_divide, SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_UNKNOWN},
    {vk_f1, SDL_SCANCODE_F1, SDL_SCANCODE_UNKNOWN},
    {vk_f1 + 1, SDL_SCANCODE_F2, SDL_SCANCODE_UNKNOWN},
    {vk_f1 + 2, SDL_SCANCODE_F3, SDL_SCANCODE_UNKNOWN},
    {vk_f1 + 3, SDL_SCANCODE_F4, SDL_SCANCODE_UNKNOWN},
    {vk_f1 + 4, SDL_SCANCODE_F5, SDL_SCANCODE_UNKNOWN},
    {vk_f1 + 5, SDL_SCANCODE_F6, SDL_SCANCODE_UNKNOWN},
    {vk_f1 + 6, SDL_SCANCODE_F7, SDL_SCANCODE_UNKNOWN},
    {vk_f1 + 7, SDL_SCANCODE_F8, SDL_SCANCODE_UNKNOWN},
    {vk_f1 + 8, SDL_SCANCODE_F9, SDL_SCANCODE_UNKNOWN},
    {vk_f1 + 9, SDL_SCANCODE_F10, SDL_SCANCODE_UNKNOWN},
    {vk_f1 + 10, SDL_SCANCODE_F11, SDL_SCANCODE_UNKNOWN},
    {vk_f1 + 11, SDL_SCANCODE_F12, SDL_SCANCODE_UNKNOWN},
    {vk_lshift, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_UNKNOWN},
    {vk_rshift, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_UNKNOWN},
    {vk_lcontrol, SDL_SCANCODE_LCTRL, SDL_SCANCODE_UNKNOWN},
    {vk_rcontrol, SDL_SCANCODE_RCTRL, SDL_SCANCODE_UNKNOWN},
    {vk_oem_plus, SDL_SCANCODE_EQUALS, SDL_SCANCODE_UNKNOWN},
    {vk_oem_minus, SDL_SCANCODE_MINUS, SDL_SCANCODE_UNKNOWN},
};

// Letters and digits go through the layout, so Y and Z are where the
// player's keyboard has them.
SDL_Scancode layout_scancode(int vk)
{
    // SDL keycodes for letters and digits are their ASCII characters, so an offset works. For vk
    // 'Z' this asks for the key that types z, which on a German layout is the physical Y key.
    if (vk >= 'A' && vk <= 'Z') return SDL_GetScancodeFromKey(SDLK_a + (vk - 'A'));
    if (vk >= '0' && vk <= '9') return SDL_GetScancodeFromKey(SDLK_0 + (vk - '0'));
    return SDL_SCANCODE_UNKNOWN;
}

// Letters and digits come from the layout-mapped keycode, everything else from the scancode via
// fixed_keys; 0 means unmapped, and translate then posts nothing.
int vk_from_keycode(SDL_Keycode key, SDL_Scancode scancode)
{
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<int>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<int>(key - SDLK_0);
    for (const key_map& k : fixed_keys)
        if (k.a == scancode || k.b == scancode) return k.vk;
    return 0;
}

// Every translated event goes into input_queue; peek_message later takes it out one message at a
// time.
void push(uint32_t id, uintptr_t wparam, intptr_t lparam) { input_queue::post({id, wparam, lparam}); }

// Maps window coordinates to drawable pixels, then into back-buffer coordinates. With a 1280 x 720
// window and a 2560 x 1440 drawable, x 640 becomes 1280; if fit_back_buffer returns the whole
// drawable and the back buffer is 1920 wide, 1280 then becomes 960.
intptr_t mouse_lparam(int x, int y)
{
    // Zeroed so that a failed query skips the scaling instead of dividing by a garbage value.
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
        // The product is taken in 64 bits so that it cannot overflow an int.
        x = static_cast<int>(static_cast<long long>(x) * dw / ww);
        y = static_cast<int>(static_cast<long long>(y) * dh / wh);
    }
    fit_rect r = fit_back_buffer(dw, dh, back_w, back_h);
    if (r.width > 0 && r.height > 0) {
        x = static_cast<int>(static_cast<long long>(x - r.x) * back_w / r.width);
        y = static_cast<int>(static_cast<long long>(y - r.y) * back_h / r.height);
    }
    // The result is clamped to 0..back_w-1 and 0..back_h-1, so a pointer outside the fitted
    // rectangle lands on its nearest edge.
    x = x < 0 ? 0 : x > back_w - 1 ? back_w - 1 : x;
    y = y < 0 ? 0 : y > back_h - 1 ? back_h - 1 : y;
    return make_mouse_lparam(x, y);
}

void translate(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT: push(msg_close, 0, 0); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        // A restored window counts as activated and a minimized one as deactivated, alongside the
        // focus changes.
        case SDL_WINDOWEVENT_RESTORED: push(msg_activate, 1, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: push(msg_activate, 0, 0); break;
        case SDL_WINDOWEVENT_CLOSE: push(msg_close, 0, 0); break;
        default: break;
        }
        break;
    // Raw key state goes to input_queue by scancode for every key, mapped or not; key repeats are
    // left out of it but still post a keydown message.
    case SDL_KEYUP: input_queue::key_event(e.key.keysym.scancode, false); break;
    case SDL_KEYDOWN: {
        if (!e.key.repeat) input_queue::key_event(e.key.keysym.scancode, true);
        int vk = vk_from_keycode(e.key.keysym.sym, e.key.keysym.scancode);
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        // Alt+F4 posts a close request and no syskeydown.
        if (alt && e.key.keysym.sym == SDLK_F4) {
            push(msg_close, 0, 0);  // the desktop's close shortcut
        } else if (vk != 0) {
            push(alt ? msg_syskeydown : msg_keydown, static_cast<uintptr_t>(vk), 0);
        }
        break;
    }
    case SDL_MOUSEMOTION: push(msg_mousemove, 0, mouse_lparam(e.motion.x, e.motion.y)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        intptr_t lp = mouse_lparam(e.button.x, e.button.y);
        // Only the left and right buttons produce messages; other buttons are dropped.
        if (e.button.button == SDL_BUTTON_LEFT) push(down ? msg_lbuttondown : msg_lbuttonup, 0, lp);
        if (e.button.button == SDL_BUTTON_RIGHT) push(down ? msg_rbuttondown : msg_rbuttonup, 0, lp);
        break;
    }
    default: break;
    }
}

// Safe to call repeatedly: after the first success it returns true at once.
bool start_video()
{
    if (video_started) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return false;
    }
    // With no display reachable SDL falls back to a driver that shows
    // nothing; unless one was asked for by name (tests, headless runs),
    // that is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    // A video driver named through the hint, even one that shows nothing, is accepted.
    if (invisible && (!asked || !*asked)) {
        fprintf(stderr, "SDL video: no display can be reached (only the %s driver)\n", driver);
        // Shut down again so that video_started stays false and a later call makes a fresh
        // attempt.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    video_started = true;
    return true;
}
}  // namespace

// Order matters here: video must be up, and the GL attributes set, before SDL_CreateWindow; these
// ask for a double-buffered OpenGL 3.3 core context.
bool create_window(const char* title, window_proc_fn window_proc)
{
    if (!start_video()) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Made at the desktop's size and place: without a window manager nobody
    // else resizes a full-screen window, and it would stay 1 x 1.
    int w = 0, h = 0;
    screen_size(&w, &h);
    // Falls back to 1920 x 1080 when the desktop mode cannot be read.
    if (w <= 0 || h <= 0) w = 1920, h = 1080;
    window = SDL_CreateWindow(title, 0, 0, w, h,
                              SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        return false;
    }
    proc = window_proc;
    // The cursor starts hidden; show_cursor can bring it back.
    SDL_ShowCursor(SDL_DISABLE);
    // A new top-level window is activated when it is shown; a bare X server
    // without a window manager never sends focus, so say it here.
    push(msg_activate, 1, 0);
    return true;
}

void destroy_window()
{
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

bool window_exists() { return window != nullptr; }

// The surface wraps the caller's tightly packed pixels (pitch width * 4) and is freed once it has
// been handed to the window.
void set_window_icon(const uint8_t* rgba, int width, int height)
{
    if (!window || !rgba || width <= 0 || height <= 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

void restore_and_raise_window()
{
    if (!window) return;
    SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

// Both outputs stay 0 when video cannot start or when display 0 reports no mode; this may start
// video as a side effect.
void screen_size(int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (!start_video()) return;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    }
}

void drawable_size(int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (window) SDL_GL_GetDrawableSize(window, width, height);
}

void* native_window() { return window; }

// Each call first checks the single-instance raise request, then begins a pump, drains every
// pending SDL event into the queue, and only then takes one message; it returns false when the
// queue is empty.
bool peek_message(message* out)
{
    if (single_instance_poll_raise()) restore_and_raise_window();
    input_queue::begin_pump();
    if (video_started) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) translate(e);
    }
    return input_queue::take(out);
}

intptr_t dispatch_message(const message& m) { return proc ? proc(m.id, m.wparam, m.lparam) : 0; }

// The quit message goes through the same queue as window events, so it is delivered in order with
// them.
void post_quit(int code) { push(msg_quit, static_cast<uintptr_t>(code), 0); }

intptr_t default_window_proc(uint32_t, uintptr_t, intptr_t) { return 0; }

void show_cursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool key_down(int vk)
{
    if (!video_started) return false;
    int count = 0;
    // count bounds the state array; a scancode beyond it is treated as not held.
    const Uint8* state = SDL_GetKeyboardState(&count);
    // SDL's state is the key now; a tap since the last frame still counts.
    auto held = [&](SDL_Scancode s) {
        return s != SDL_SCANCODE_UNKNOWN && ((s < count && state[s] != 0) || input_queue::key_tapped(s));
    };
    SDL_Scancode layout = layout_scancode(vk);
    // A letter or digit that no key on the layout produces falls through to fixed_keys, which
    // contains no letters, so the result is false.
    if (layout != SDL_SCANCODE_UNKNOWN) return held(layout);
    for (const key_map& k : fixed_keys)
        if (k.vk == vk) return held(k.a) || held(k.b);
    return false;
}

void message_box(const char* caption, const char* text)
{
    fprintf(stderr, "%s: %s\n", caption, text);
    // The text also goes to stderr, so it is kept even when no box can be shown; the box has no
    // parent window.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

void set_back_buffer_size(int width, int height)
{
    // Nothing is recomputed here; the new size takes effect with the next mouse event.
    back_w = width;
    back_h = height;
}

}  // namespace sys
