#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/system/system.h"

namespace {

int run_probe(const std::string& name, const std::string& scope)
{
    std::string cmd = std::string(PROBE_PATH) + " '" + name + "' '" + scope + "'";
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

}  // namespace
