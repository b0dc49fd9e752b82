#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system/system.h"

namespace {

// `prefix` goes before the probe's path: environment settings, or a command
// that runs it as another user.
int run_probe(const std::string& name, const std::string& scope, const std::string& prefix = "")
{
    std::string cmd = prefix + std::string(PROBE_PATH) + " '" + name + "' '" + scope + "'";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, SecondProcessAsksTheFirstToRaiseAndLeaves)
{
    std::string scope = "si-" + std::to_string(getpid());
    sys::set_single_instance_scope(scope.c_str());
    ASSERT_TRUE(sys::single_instance_acquire("Tessmor Lumarindale"));
    EXPECT_FALSE(sys::single_instance_poll_raise());

    EXPECT_EQ(run_probe("Tessmor Lumarindale", scope), 0);
    bool raised = false;
    for (int i = 0; i < 100 && !raised; i++) {
        raised = sys::single_instance_poll_raise();
        if (!raised) usleep(10000);
    }
    EXPECT_TRUE(raised);
    EXPECT_FALSE(sys::single_instance_poll_raise()) << "one raise per request";

    // Once released, the next process gets the name.
    sys::single_instance_release();
    EXPECT_EQ(run_probe("Tessmor Lumarindale", scope), 3);
}

// The name belongs to one player on one display: a second user of the
// machine, or the same user on another X display, starts a game of their own.
TEST(SingleInstance, NameIsScopedByUserAndDisplay)
{
    std::string scope = "si-user-" + std::to_string(getpid());
    sys::set_single_instance_scope(scope.c_str());
    std::string old_display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    bool had_display = getenv("DISPLAY") != nullptr;
    setenv("DISPLAY", ":41", 1);
    unsetenv("WAYLAND_DISPLAY");
    ASSERT_TRUE(sys::single_instance_acquire("Tessmor Lumarindale"));

    struct row {
        const char* what;
        std::string prefix;
    };
    std::vector<row> others = {
        {"same user, another display", "DISPLAY=:42 "},
        {"same user, no X display", "env -u DISPLAY "},
    };
    // Another user needs the rights to become one.
    if (geteuid() == 0)
        others.push_back({"another user, same display", "DISPLAY=:41 setpriv --reuid=65534 --regid=65534 --clear-groups "});
    for (const row& r : others) EXPECT_EQ(run_probe("Tessmor Lumarindale", scope, r.prefix), 3) << r.what;
    usleep(50000);
    EXPECT_FALSE(sys::single_instance_poll_raise()) << "another player's start leaves this window alone";

    EXPECT_EQ(run_probe("Tessmor Lumarindale", scope, "DISPLAY=:41 "), 0) << "the same player's second start";
    bool raised = false;
    for (int i = 0; i < 100 && !raised; i++) {
        raised = sys::single_instance_poll_raise();
        if (!raised) usleep(10000);
    }
    EXPECT_TRUE(raised);

    sys::single_instance_release();
    if (had_display)
        setenv("DISPLAY", old_display.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace
