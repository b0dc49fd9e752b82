#pragma once
// Common set-up of the game's tests: a temporary folder of the test's own to
// run in (the game writes its error log and user files into the current
// folder), the recording back ends reset, a fake clock that moves a little on
// every reading (so busy-waits end), and a single-instance name of this
// process's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/gfx/gfx_record.h"
#include "platform/record/record_log.h"
#include "platform/sound/sound_record.h"
#include "platform/system/system.h"
#include "platform/system/system_record.h"
#include "shell/startup_loading.h"
#include "tests/support/temp_folder.h"

namespace test_support {

// Every counter reading moves the fake clock by 50 microseconds.
inline void creep_clock() { sys::advance_fake_clock_ns(50000); }

// The recording back ends fresh, the fake clock on with the hook, and a
// single-instance name of this process's own.
inline void fresh_recorded_game(void (*clock_hook)())
{
    record::clear();
    sys::record_window::reset();
    gfx::record_gfx::reset();
    snd::record_sound::reset();
    shell::init_startup_loading();  // pictures and targets of the device just dropped
    sys::use_fake_clock(true);
    sys::set_fake_clock_hook(clock_hook);
    std::string scope = "test-" + std::to_string(getpid());
    sys::set_single_instance_scope(scope.c_str());
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_recorded_game(creep_clock);
        sys::set_write_budget(-1);
    }
    void TearDown() override
    {
        sys::set_fake_local_time(nullptr);
        sys::use_fake_clock(false);
    }

private:
    temp_folder work_folder_;
};

}  // namespace test_support
