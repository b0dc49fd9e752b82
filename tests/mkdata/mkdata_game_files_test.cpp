// The generated data folder opened with the game's own readers: whatever the
// generator writes, the game must take as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/episode_env.h"
#include "files/episode_scan.h"
#include "files/intro_video_file.h"
#include "files/key_stream.h"
#include "files/level_files.h"
#include "files/masked_text.h"
#include "files/settings.h"
#include "files/texture_packs.h"
#include "platform/gfx/picture_decode.h"
#include "platform/record/record_log.h"
#include "screens/episode_select.h"
#include "shell/pixel_shaders.h"
#include "tests/support/game_fixture.h"
#include "tests/support/level_fixtures.h"
#include "tools/mkdata/book_texts.h"
#include "tools/mkdata/decoration_looks.h"
#include "tools/mkdata/generate.h"
#include "tools/mkdata/decoration_looks.h"
#include "tools/mkdata/pictures.h"

namespace fs = std::filesystem;

namespace {

class MkdataGameFiles : public test_support::GameTest {
protected:
    // ctest generates the folder once for all these tests; run by hand, the
    // suite makes it when it is not there.
    static void SetUpTestSuite()
    {
        out = MKDATA_GENERATED;
        std::string cmd = std::string(MKDATA_PATH) + " " + out.string() + " 2>/dev/null";
        generated = fs::exists(out / "data") || std::system(cmd.c_str()) == 0;
    }
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_TRUE(generated);
        old = fs::current_path();
        fs::current_path(out);
        ASSERT_TRUE(files::load_key_stream());
    }
    void TearDown() override
    {
        files::close_texture_packs();
        fs::current_path(old);
        GameTest::TearDown();
    }
    static inline fs::path out;
    static inline bool generated = false;
    fs::path old;
};

// What the run wrote, as the fixture listed it right after the run (tests
// that read the folder may have added their error logs since).
TEST_F(MkdataGameFiles, TheRunWritesEveryFileOfTheDataFolder)
{
    std::ifstream listing(out.string() + ".sha256");
    if (!listing) GTEST_SKIP() << "run through ctest: the fixture lists what mkdata wrote";
    std::set<std::string> written;
    // "<64 hex digits>  <path>"
    for (std::string line; std::getline(listing, line);)
        if (line.size() > 66) written.insert(line.substr(66));
    // 177 samples, 5 music tracks, 4 font packs, 3 texture packs, the intro
    // video, the key, settings and shader files, the 2 book and 2 scrolling
    // texts, the 9 files of each of episodes 1 to 8, and the ambient samples
    // of episode 1 (7) and episode 6 (1).
    EXPECT_EQ(written.size(), 277u);
    for (const char* name : {"data/sounds/w176.wav", "data/sounds/q04.vkm", "data/graphic/pack9.vkd",
                             "data/graphic/pack5.vkd", "data/episodes/ep_0001/gdata1.vkd",
                             "data/episodes/ep_0002/gdata1.vkd", "data/episodes/ep_0005/gdata1.vkd",
                             "data/episodes/ep_0001/aw6.wav", "data/episodes/ep_0006/aw0.wav"})
        EXPECT_EQ(written.count(name), 1u) << name;
}

TEST_F(MkdataGameFiles, SettingsAreTheDefaultsWithSoundAndNoIntro)
{
    EXPECT_EQ(fs::file_size("data/opdata/setting.vkd"), sizeof(files::settings_record));
    files::reset_settings();
    files::sound_volume = 255;
    files::skip_intro = 1;
    const files::settings_record want = files::settings_to_record();
    files::sound_volume = 0;
    files::load_settings();
    const files::settings_record got = files::settings_to_record();
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);
    EXPECT_EQ(files::sound_volume, 255);
    EXPECT_EQ(files::skip_intro, 1);
}

TEST_F(MkdataGameFiles, EveryPackPictureDecodesAtItsListedSize)
{
    ASSERT_TRUE(files::open_texture_packs());
    for (int pack : {files::pack_general, files::pack_animation, files::pack_book}) {
        const std::vector<mkdata::picture_spec>& list = pack == files::pack_general     ? mkdata::pack1_pictures()
                                                        : pack == files::pack_animation ? mkdata::pack2_pictures()
                                                                                        : mkdata::pack3_pictures();
        ASSERT_EQ(files::texture_packs[pack - 1].count, list.size());
        for (const mkdata::picture_spec& spec : list) {
            SCOPED_TRACE(spec.name);
            int index = files::find_pack_entry(pack, spec.name.c_str());
            ASSERT_GE(index, 0);
            const files::texture_pack_entry* e = files::pack_entry(pack, index);
            std::vector<uint8_t> blob(e->size);
            ASSERT_TRUE(files::read_pack_entry(pack, index, blob.data()));
            gfx::picture p;
            ASSERT_TRUE(gfx::decode_picture(blob.data(), blob.size(), &p));
            EXPECT_EQ(p.width, spec.width);
            EXPECT_EQ(p.height, spec.height);
        }
    }
}

// The intro's frames: whole full-screen JPEG files, each one new.
TEST_F(MkdataGameFiles, IntroVideoFramesAreFullScreenPicturesThatMove)
{
    int fd = sys::file_open(files::intro_video_path, sys::open_read);
    ASSERT_GE(fd, 0);
    files::intro_video_header header;
    const char* why = "";
    ASSERT_TRUE(files::read_intro_video_header(fd, &header, &why)) << why;
    EXPECT_EQ(header.frame_count, static_cast<uint32_t>(mkdata::intro_frame_count));
    int64_t at = header.first_frame;
    std::vector<uint8_t> previous;
    for (uint32_t size : header.frame_sizes) {
        ASSERT_LE(size, header.max_frame_size);
        std::vector<uint8_t> jpeg(size);
        ASSERT_EQ(sys::file_read(fd, jpeg.data(), size), static_cast<int>(size));
        at += size;
        gfx::picture pic;
        ASSERT_TRUE(gfx::decode_picture(jpeg.data(), jpeg.size(), &pic));
        EXPECT_EQ(pic.width, 1920);
        EXPECT_EQ(pic.height, 1080);
        EXPECT_NE(pic.bgra, previous);
        previous = std::move(pic.bgra);
    }
    EXPECT_EQ(at, header.file_size);
    sys::file_close(fd);
}

TEST_F(MkdataGameFiles, BookTextsUnmaskToTheirPlainText)
{
    for (const mkdata::text_file& t : mkdata::text_files()) {
        if (t.make == mkdata::help_text) continue;  // help files: the level compiler's tests
        SCOPED_TRACE(t.path);
        const std::string plain = t.make(t.language);
        std::vector<uint8_t> got;
        ASSERT_TRUE(files::read_masked_text(t.path, plain[0], &got));
        EXPECT_EQ(std::string(got.begin(), got.end()), plain);
    }
}

TEST_F(MkdataGameFiles, ThreeShadersLoadWithTheirConstants)
{
    ASSERT_EQ(shell::load_pixel_shaders(), 1);
    ASSERT_EQ(shell::shader_count, 3);
    EXPECT_EQ(record::count("gfx.pixel_shader_create shader="), 3);
    gfx::pixel_shader_set_float(shell::shader_table[0].shader, "light_intensity", 0.25f);
    EXPECT_NE(record::find("gfx.shader_float").find("light_intensity=0.25 c1"), std::string::npos);
}

TEST_F(MkdataGameFiles, EpisodeOneRecordReadsBackUnchanged)
{
    level::set_episode(1);
    const level::episode_record built = level::episode_env;
    level::set_episode(0);
    fs::remove("ERROR_LOG.dta");  // the folder is shared with earlier runs
    ASSERT_TRUE(files::load_episode_env(1, 3));
    // The episode's pictures are not generated yet, so the log may name them.
    EXPECT_EQ(test_support::error_log_text().find("out of range"), std::string::npos);
    EXPECT_EQ(level::episode_env.backdrop_shader, built.backdrop_shader);
    EXPECT_EQ(level::episode_env.scene_shader, built.scene_shader);
    EXPECT_EQ(level::episode_env.day_night_on, built.day_night_on);
    EXPECT_STREQ(level::episode_env.episode_name_en, built.episode_name_en);
    EXPECT_EQ(files::make_episode_file(level::episode_env), files::make_episode_file(built));
}

// The episode selection names each sample episode by its own record: no two
// names are alike, in either language.
TEST_F(MkdataGameFiles, EveryEpisodeCaptionIsItsOwn)
{
    const int32_t count = files::episode_count;
    const uint8_t language = files::language;
    files::episode_count = 0;
    while (files::episode_exists(files::episode_count + 1)) ++files::episode_count;
    EXPECT_GE(files::episode_count, 8);
    screens::init_episode_select();
    for (uint8_t lang : {0, 1}) {
        files::language = lang;
        std::set<std::string> names;
        for (int32_t first = 1; first <= files::episode_count; first += 4) {
            screens::load_episode_page(first);
            for (int k = 0; k < 4 && first + k <= files::episode_count; ++k) {
                // "Episode 5 - name": the number alone does not tell them apart.
                const std::string caption = screens::episode_captions[k];
                const size_t dash = caption.find(" - ");
                ASSERT_NE(dash, std::string::npos) << caption;
                const std::string name = caption.substr(dash + 3);
                EXPECT_FALSE(name.empty()) << caption;
                EXPECT_TRUE(names.insert(name).second) << "language " << int(lang) << ": " << caption;
            }
        }
    }
    screens::free_episode_pictures();
    files::language = language;
    files::episode_count = count;
}

}  // namespace
