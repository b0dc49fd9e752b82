#pragma once
// The system seam: the window and its messages, key and mouse state, message
// boxes, the single-instance guard, clocks, files and the C-runtime random
// generator. The game calls only these functions; it never sees SDL.
//
// Two back ends implement the window half (window.h's functions below):
// platform_system_sdl for the game and platform_system_record for tests.
// Clocks, files, random numbers and the single-instance guard are the same
// in both (platform_common).
#include <cstddef>
#include <cstdint>

namespace sys {

// ---------------------------------------------------------------------------
// Messages. The numbers are the classic window-message numbers, so the
// game's window procedure reads like the table it was written from.
constexpr uint32_t msg_destroy = 0x0002;
constexpr uint32_t msg_activate = 0x0006;
constexpr uint32_t msg_close = 0x0010;
constexpr uint32_t msg_quit = 0x0012;
constexpr uint32_t msg_activateapp = 0x001C;
constexpr uint32_t msg_setcursor = 0x0020;
constexpr uint32_t msg_keydown = 0x0100;
constexpr uint32_t msg_syskeydown = 0x0104;
constexpr uint32_t msg_mousemove = 0x0200;
constexpr uint32_t msg_lbuttondown = 0x0201;
constexpr uint32_t msg_lbuttonup = 0x0202;
constexpr uint32_t msg_rbuttondown = 0x0204;
constexpr uint32_t msg_rbuttonup = 0x0205;

struct message {
    uint32_t id;
    uintptr_t wparam;
    intptr_t lparam;  // mouse messages: x in the low word, y in the high word
};

using window_proc_fn = intptr_t (*)(uint32_t id, uintptr_t wparam, intptr_t lparam);

inline intptr_t make_mouse_lparam(int x, int y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

// ---------------------------------------------------------------------------
// Virtual keys, classic numbering. Letters are 'A'..'Z', digits '0'..'9'.
constexpr int vk_lbutton = 0x01;
constexpr int vk_rbutton = 0x02;
constexpr int vk_back = 0x08;
constexpr int vk_tab = 0x09;
constexpr int vk_return = 0x0D;
constexpr int vk_shift = 0x10;
constexpr int vk_control = 0x11;
constexpr int vk_menu = 0x12;  // Alt
constexpr int vk_pause = 0x13;
constexpr int vk_escape = 0x1B;
constexpr int vk_space = 0x20;
constexpr int vk_prior = 0x21;
constexpr int vk_next = 0x22;
constexpr int vk_end = 0x23;
constexpr int vk_home = 0x24;
constexpr int vk_left = 0x25;
constexpr int vk_up = 0x26;
constexpr int vk_right = 0x27;
constexpr int vk_down = 0x28;
constexpr int vk_insert = 0x2D;
constexpr int vk_delete = 0x2E;
constexpr int vk_numpad0 = 0x60;  // .. vk_numpad0 + 9
constexpr int vk_multiply = 0x6A;
constexpr int vk_add = 0x6B;
constexpr int vk_subtract = 0x6D;
constexpr int vk_decimal = 0x6E;
constexpr int vk_divide = 0x6F;
constexpr int vk_f1 = 0x70;  // .. vk_f1 + 11 for F12
constexpr int vk_lshift = 0xA0;
constexpr int vk_rshift = 0xA1;
constexpr int vk_lcontrol = 0xA2;
constexpr int vk_rcontrol = 0xA3;
constexpr int vk_oem_plus = 0xBB;
constexpr int vk_oem_minus = 0xBD;

// ---------------------------------------------------------------------------
// The window (back-end specific).

// Opens the one full-screen window on the desktop, ready for an OpenGL
// context, with the cursor hidden. Messages taken by peek_message are handed
// to `proc` by dispatch_message. Returns false when no window can be made.
bool create_window(const char* title, window_proc_fn proc);
void destroy_window();
bool window_exists();
// The window's icon: width x height pixels, 4 bytes each (R, G, B, A), rows
// from the top.
void set_window_icon(const uint8_t* rgba, int width, int height);
// Restore from minimised and bring to the front with the keyboard focus.
void restore_and_raise_window();
// The desktop size in pixels (the screen the window covers).
void screen_size(int* width, int* height);
// The window's drawable size in pixels.
void drawable_size(int* width, int* height);
// The native window handle for the graphics seam (an SDL_Window*), or null.
void* native_window();

// Takes one waiting message, if any (pumping the system's queue and the
// single-instance socket first). Returns false when none waits.
bool peek_message(message* out);
// Calls the window procedure with the message.
intptr_t dispatch_message(const message& m);
// Queues a quit message; peek_message returns it after those already queued.
void post_quit(int code);
// What the system does with a message the game does not handle.
intptr_t default_window_proc(uint32_t id, uintptr_t wparam, intptr_t lparam);
void show_cursor(bool visible);

// Key state after the last pump: true while the key is held.
bool key_down(int vk);

// A blocking message box with an error icon and an OK button.
void message_box(const char* caption, const char* text);

// ---------------------------------------------------------------------------
// Clocks (common). A monotonic counter in nanoseconds and a wrapping
// millisecond tick. For tests the clock can be replaced by a fake one that
// moves only when advanced or slept on.
uint64_t counter();
uint64_t counter_frequency();  // 1,000,000,000
uint32_t tick_ms();
void sleep_ms(uint32_t ms);

void use_fake_clock(bool fake);
void advance_fake_clock_ns(uint64_t ns);
// Called on every reading of the fake counter and every sleep on it, so a
// test can make a busy-wait see time pass or act between frames. Null for none.
void set_fake_clock_hook(void (*hook)());

// Wall clock: seconds since the epoch, and the local time broken down.
struct local_time_fields {
    int year, month, day;  // month 1..12
    int hour, minute, second;
};
int64_t wall_time();
local_time_fields local_time_now();
// Tests pin the local time (and with it the wall time, so that the random
// numbers seeded from it repeat); null returns to the real clock.
void set_fake_local_time(const local_time_fields* fields);

// ---------------------------------------------------------------------------
// The C-runtime random generator the game's arithmetic assumes: 15 bits,
// state * 214013 + 2531011.
void crt_srand(uint32_t seed);
int crt_rand();

// ---------------------------------------------------------------------------
// Single instance (common): an abstract Unix socket named after the title,
// the user id and the display, so each player on each display has one game.
// acquire returns true for the first process. A later process connects,
// sends "raise" and gets false. The first process's peek_message polls the
// socket and restores and raises its window when asked.
bool single_instance_acquire(const char* name);
// Tests give each process a name of its own, so parallel test processes and a
// running game never see one another. Empty by default.
void set_single_instance_scope(const char* scope);
// True once per "raise" received since the last call.
bool single_instance_poll_raise();
void single_instance_release();

// ---------------------------------------------------------------------------
// Files (common). Game paths keep their backslashes ("data\\opdata\\x.vkd");
// they become slashes at this boundary. Descriptor calls with the classic
// semantics: -1 on failure.
constexpr int open_read = 0x0000;
constexpr int open_write = 0x0001;
constexpr int open_read_write = 0x0002;
constexpr int open_create = 0x0100;
constexpr int open_truncate = 0x0200;
constexpr int open_exclusive = 0x0400;
constexpr int open_append = 0x0008;

constexpr int seek_set = 0;
constexpr int seek_cur = 1;
constexpr int seek_end = 2;

// Game path to the path used with the OS.
void native_path(const char* game_path, char* out, size_t out_size);

int file_open(const char* path, int flags);
int file_read(int fd, void* buffer, uint32_t size);
int file_write(int fd, const void* buffer, uint32_t size);
int64_t file_seek(int fd, int64_t offset, int whence);
int file_close(int fd);
// Size in bytes, or -1 when the file cannot be examined.
int64_t file_size(const char* path);
bool file_exists(const char* path);
bool directory_exists(const char* path);
bool make_directory(const char* path);
bool remove_file(const char* path);
// Removes the file and flushes its folder, so that the removal survives a
// crash.
bool remove_file_durably(const char* path);
// Refuses to replace an existing target (returns false).
bool rename_file(const char* from, const char* to);
// Writes the whole file through a temporary file in the same folder and an
// atomic rename, so a failure halfway leaves the old content in place. The
// temporary files of earlier writes of the same file that were stopped on
// their way (the process killed) are removed first.
bool write_file_atomic(const char* path, const void* data, size_t size);
// Flushes what was written to the file down to the disk.
bool file_sync(int fd);
// Renames over the target in one step, so the target is at every moment
// either the old file or the new one, then flushes the folder so that the
// new name survives a crash. The source must be closed and flushed.
bool replace_file(const char* from, const char* to);
// Tests: the nth replace_file from now (1: the next one) fails and changes
// nothing, as if the program stopped just before it; 0 clears.
void fail_file_replace(int nth);
// Sets the access and modification times (seconds since the epoch).
bool set_file_time(const char* path, int64_t seconds);
// The times of an open file, to the nanosecond. A creation time cannot be set
// on Linux, so only access and modification times travel.
struct file_times {
    int64_t access_sec, access_nsec;
    int64_t write_sec, write_nsec;
};
bool file_get_times(int fd, file_times* out);
bool file_set_times(int fd, const file_times& times);

// Tests: faults of the file system, for the files whose game path starts
// with `scope` (for example "data\\"). On a full disk nothing can be added:
// a write may overwrite the bytes a file already has and fails past them
// (having written what fits), and no file can be made. In a read-only folder
// nothing opens for writing and nothing is made, renamed or removed. Both
// fail with the system's error numbers; file_fault::none ends the fault.
enum class file_fault { none, disk_full, read_only };
void set_file_fault(file_fault fault, const char* scope = "data\\");
// Tests: called before every call that changes a file (a write, an open
// that may write or create, a rename, a removal, each step of an atomic
// write), so a test can end the process at any of them; null clears.
void set_file_change_hook(void (*hook)());
// Tests: a disk that fills up. After `bytes` more bytes, file_write and
// write_file_atomic fail as on a full disk (what fitted is written); -1
// (the default) is no limit.
void set_write_budget(int64_t bytes);

// ---------------------------------------------------------------------------
// Text (common): the game's code page 1250 to UTF-16.
char16_t cp1250_to_unicode(uint8_t byte);
// Converts up to the terminator or out_units - 1 characters, whichever comes
// first, and terminates the result. Returns the units written before it.
size_t to_wide_text(const char* text, char16_t* out, size_t out_units);

}  // namespace sys

namespace sys {
// The size of the back buffer the graphics seam presents; mouse positions in
// messages are given in its pixels.
void set_back_buffer_size(int width, int height);
}  // namespace sys
