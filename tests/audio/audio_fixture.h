#pragma once
// The audio tests run in a temporary folder of their own, with an empty file
// for every bank sample, on the recording sound back end.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "files/settings.h"
#include "frame/level_frame.h"
#include "shell/frame_dispatch.h"
#include "tests/support/game_fixture.h"

namespace test_support {

inline void write_bytes(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

class AudioTest : public GameTest {
protected:
    std::string dir;
    char old_cwd[4096] = {};

    void SetUp() override
    {
        GameTest::SetUp();
        char templ[] = "/tmp/tessmor-audio-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
        ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        mkdir("data", 0755);
        mkdir("data/sounds", 0755);
        mkdir("data/episodes", 0755);
        for (int i = 0; i < 177; i++) {
            char name[64];
            snprintf(name, sizeof name, "data/sounds/w%03d.wav", i);
            write_bytes(name, "RIFF");
        }
        files::sound_volume = 255;
        files::music_slider = 0;
        files::sound_slider = 0;
        files::music_fade_ceiling = 252;
        shell::game_state = shell::state_main_menu;
        frame::scene_alpha = 255;
        level::episode_env = {};
        audio::init_audio();
        record::clear();
    }
    void TearDown() override
    {
        // Leave the audio silent for the tests that follow.
        snd::record_sound::set_init_fails(true);
        audio::init_audio();
        snd::record_sound::reset();
        ASSERT_EQ(chdir(old_cwd), 0);
        std::system(("rm -rf " + dir).c_str());
        GameTest::TearDown();
    }
    // The channel that the last "snd.play" started: the bank handle's path.
    static std::string played_path()
    {
        std::string line;
        for (const std::string& l : record::lines())
            if (l.rfind("snd.play ", 0) == 0) line = l;
        size_t p = line.find("path=");
        return p == std::string::npos ? "" : line.substr(p + 5, line.find(' ', p) - p - 5);
    }
};

}  // namespace test_support
