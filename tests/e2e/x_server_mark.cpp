// Leaves a mark on the root window of $DISPLAY, or looks for it. An X server
// that resets when its last client leaves forgets the mark with everything
// else, so the mark tells whether the server reset between two clients.
//   x_server_mark set | x_server_mark check
// 0: set, or found; 1: not found; 2: no display can be reached.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* mark_name = "TESSMOR_E2E_MARK";
constexpr unsigned char mark_text[] = "left by the previous client";

bool mark_found(Display* display)
{
    // A reset frees every atom a client made: no atom, no mark.
    Atom mark = XInternAtom(display, mark_name, True);
    if (mark == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), mark, 0, 64, False, XA_STRING,
                                    &type, &format, &count, &after, &value) == Success &&
                 value && count == sizeof mark_text - 1 && memcmp(value, mark_text, count) == 0;
    if (value) XFree(value);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    bool set = argc == 2 && strcmp(argv[1], "set") == 0;
    if (!set && !(argc == 2 && strcmp(argv[1], "check") == 0)) {
        fprintf(stderr, "usage: x_server_mark set | check\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "x_server_mark: no display can be reached\n");
        return 2;
    }
    int result = 0;
    if (set) {
        XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, mark_name, False), XA_STRING, 8,
                        PropModeReplace, mark_text, sizeof mark_text - 1);
        // The property is on the server before this client leaves.
        XSync(display, False);
    } else {
        result = mark_found(display) ? 0 : 1;
    }
    XCloseDisplay(display);
    return result;
}
