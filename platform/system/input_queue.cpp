#include "platform/system/input_queue.h"

#include <bitset>
#include <deque>

namespace sys::input_queue {

namespace {
std::deque<message> queue;
std::bitset<key_slots> pressed;  // went down since the last frame
std::bitset<key_slots> tapped;   // ... and up again
unsigned buttons_changed = 0;    // bit 0 left, bit 1 right: changed since the last frame
bool frame_may_have_run = false;

// The button a message presses or releases: 1 left, 2 right, 0 none.
unsigned button_bit(uint32_t id)
{
    switch (id) {
    case msg_lbuttondown:
    case msg_lbuttonup: return 1;
    case msg_rbuttondown:
    case msg_rbuttonup: return 2;
    default: return 0;
    }
}

bool valid(int key) { return key >= 0 && key < key_slots; }
}  // namespace

void reset()
{
    queue.clear();
    pressed.reset();
    tapped.reset();
    buttons_changed = 0;
    frame_may_have_run = false;
}

void begin_pump()
{
    if (!frame_may_have_run) return;
    pressed.reset();
    tapped.reset();
    buttons_changed = 0;
    frame_may_have_run = false;
}

void post(const message& m) { queue.push_back(m); }

void key_event(int key, bool down)
{
    if (!valid(key)) return;
    if (down)
        pressed.set(static_cast<size_t>(key));
    else if (pressed.test(static_cast<size_t>(key)))
        tapped.set(static_cast<size_t>(key));
}

bool key_tapped(int key) { return valid(key) && tapped.test(static_cast<size_t>(key)); }

bool take(message* out)
{
    unsigned button = queue.empty() ? 0 : button_bit(queue.front().id);
    if (queue.empty() || (button & buttons_changed) != 0) {
        frame_may_have_run = true;
        return false;
    }
    buttons_changed |= button;
    *out = queue.front();
    queue.pop_front();
    return true;
}

}  // namespace sys::input_queue
