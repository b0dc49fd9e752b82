// The recording window back end: no window, no events of its own. Tests post
// messages and hold keys; every request of the game is logged.
#include <deque>
#include <utility>

#include "platform/record/record_log.h"
#include "platform/system/input_queue.h"
#include "platform/system/system_record.h"

namespace sys {

namespace {
bool window_open = false;
window_proc_fn proc = nullptr;
bool keys[256] = {};
// Key events posted by the test: the next pump applies them.
std::deque<std::pair<int, bool>> key_events;
int screen_w = 1920, screen_h = 1080;
int back_w = 1920, back_h = 1080;
}  // namespace

namespace record_window {

void reset()
{
    window_open = false;
    proc = nullptr;
    input_queue::reset();
    key_events.clear();
    for (bool& k : keys) k = false;
    screen_w = 1920;
    screen_h = 1080;
    back_w = 1920;
    back_h = 1080;
}

void post_message(uint32_t id, uintptr_t wparam, intptr_t lparam) { input_queue::post({id, wparam, lparam}); }

void post_key(int vk, bool down) { key_events.emplace_back(vk & 0xFF, down); }

void set_key(int vk, bool down)
{
    ::record::addf("sys.key vk=0x%02X down=%d", vk & 0xFF, down ? 1 : 0);
    keys[vk & 0xFF] = down;
}

void set_screen_size(int width, int height)
{
    screen_w = width;
    screen_h = height;
}

window_proc_fn window_proc() { return proc; }

}  // namespace record_window

bool create_window(const char* title, window_proc_fn window_proc)
{
    ::record::addf("sys.create_window title=%s", title);
    window_open = true;
    proc = window_proc;
    input_queue::post({msg_activate, 1, 0});  // as the real window: active when shown
    return true;
}

void destroy_window()
{
    ::record::add("sys.destroy_window");
    window_open = false;
}

bool window_exists() { return window_open; }

void set_window_icon(const uint8_t* rgba, int width, int height)
{
    // The size and how many pixels are opaque: enough to tell a picture
    // from an empty one.
    int opaque = 0;
    for (int i = 0; rgba && i < width * height; i++) opaque += rgba[i * 4 + 3] != 0;
    ::record::addf("sys.set_window_icon %dx%d opaque=%d", width, height, opaque);
}

void restore_and_raise_window() { ::record::add("sys.restore_window"); }

void screen_size(int* width, int* height)
{
    *width = screen_w;
    *height = screen_h;
}

void drawable_size(int* width, int* height)
{
    *width = screen_w;
    *height = screen_h;
}

void* native_window() { return nullptr; }

bool peek_message(message* out)
{
    if (single_instance_poll_raise()) restore_and_raise_window();
    input_queue::begin_pump();
    for (auto [vk, down] : key_events) {
        keys[vk] = down;
        input_queue::key_event(vk, down);
    }
    key_events.clear();
    return input_queue::take(out);
}

intptr_t dispatch_message(const message& m) { return proc ? proc(m.id, m.wparam, m.lparam) : 0; }

void post_quit(int code)
{
    ::record::addf("sys.post_quit code=%d", code);
    input_queue::post({msg_quit, static_cast<uintptr_t>(code), 0});
}

intptr_t default_window_proc(uint32_t id, uintptr_t, intptr_t)
{
    ::record::addf("sys.default_window_proc msg=0x%04X", id);
    return 0;
}

void show_cursor(bool visible) { ::record::addf("sys.show_cursor visible=%d", visible ? 1 : 0); }

bool key_down(int vk) { return vk >= 0 && vk < 256 && (keys[vk] || input_queue::key_tapped(vk)); }

void message_box(const char* caption, const char* text)
{
    ::record::addf("sys.message_box caption=%s text=%s", caption, text);
}

void set_back_buffer_size(int width, int height)
{
    back_w = width;
    back_h = height;
}

}  // namespace sys
