#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system/system.h"

namespace sys {

namespace {
int listen_fd = -1;
char scope_text[64] = "";

// An abstract socket: the name lives in the kernel, not on disk, and goes away
// with the process, so a crashed game never leaves a stale lock behind.
// Abstract names are shared by every user of the machine, so the name holds
// the user id and the display: one game per player and desktop.
socklen_t make_address(const char* name, sockaddr_un* addr)
{
    memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    const char* display = getenv("DISPLAY");
    if (!display || !*display) display = getenv("WAYLAND_DISPLAY");
    char player[96];
    snprintf(player, sizeof player, "uid=%u display=%s:", static_cast<unsigned>(getuid()), display ? display : "");
    const char* parts[] = {"single-instance:", player, scope_text, name};
    size_t room = sizeof addr->sun_path - 1;
    size_t len = 0;
    for (const char* part : parts)
        for (size_t i = 0; part[i] != 0 && len < room; i++) addr->sun_path[1 + len++] = part[i];
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + len);
}
}  // namespace

void set_single_instance_scope(const char* scope) { snprintf(scope_text, sizeof scope_text, "%s", scope); }

bool single_instance_acquire(const char* name)
{
    sockaddr_un addr;
    socklen_t len = make_address(name, &addr);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;  // no guard possible: run anyway
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 && listen(fd, 4) == 0) {
        listen_fd = fd;
        return true;
    }
    close(fd);

    // Someone holds the name: ask it to come to the front.
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
        const char word[] = "raise";
        ssize_t n = write(fd, word, sizeof word - 1);
        (void)n;
    }
    close(fd);
    return false;
}

bool single_instance_poll_raise()
{
    if (listen_fd < 0) return false;
    bool raise = false;
    for (;;) {
        int peer = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) break;
        // The sender writes five bytes and closes; a short wait is enough.
        timeval tv{0, 200000};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buffer[16] = {};
        ssize_t n = read(peer, buffer, sizeof buffer - 1);
        if (n == 5 && memcmp(buffer, "raise", 5) == 0) raise = true;
        close(peer);
    }
    return raise;
}

void single_instance_release()
{
    if (listen_fd >= 0) close(listen_fd);
    listen_fd = -1;
}

}  // namespace sys
