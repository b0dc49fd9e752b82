// The generated sample data as the game draws it on a real GL context
// (headless): every level's first frame shows its walls, ladders, ropes and
// exit door, and the story's hint stays inside the screen. The game runs on a
// copy of the folder the mkdata_generate fixture made. The levels are checked
// one test per episode, so the episodes run side by side and a failure names
// its episode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/current_level.h"
#include "core/episode_env.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "frame/level_frame.h"
#include "frame/level_pictures.h"
#include "frame/level_start.h"
#include "platform/gfx/gfx.h"
#include "tests/support/gl_game.h"
#include "tools/mkdata/decoration_looks.h"
#include "tools/mkdata/level_compiler.h"

namespace {

namespace fs = std::filesystem;

constexpr int screen_w = 1920, screen_h = 1080;

// The back buffer, read back whole: four bytes a pixel, blue first.
using frame_pixels = std::vector<uint8_t>;

frame_pixels read_back()
{
    frame_pixels out;
    gfx::surface* mem = gfx::surface_create_system(screen_w, screen_h);
    gfx::locked_rect r;
    if (gfx::surface_copy(gfx::back_buffer_surface(), mem) == gfx::ok && gfx::surface_lock(mem, &r)) {
        out.resize(static_cast<size_t>(screen_w) * screen_h * 4);
        for (int y = 0; y < screen_h; ++y)
            std::memcpy(out.data() + static_cast<size_t>(y) * screen_w * 4, r.bits + y * r.pitch, screen_w * 4);
        gfx::surface_unlock(mem);
    }
    gfx::surface_release(mem);
    return out;
}

// The level passes by name, drawn into the back buffer and read back.
frame_pixels draw_passes(bool (*wanted)(const char*))
{
    gfx::clear(0x00000000);
    gfx::begin_scene();
    for (int i = 0; i < frame::level_pass_count; ++i)
        if (wanted(frame::level_passes[i].name)) frame::level_passes[i].draw();
    gfx::sprite_end(shell::main_sprite);
    gfx::end_scene();
    return read_back();
}

// The level as it shows, but for the darkness a dark level starts under (its
// walls are meant to be hard to see until the light comes on).
bool level_pass(const char* name) { return std::string(name) != "darkness"; }
// The sky and the backdrop alone, and what turns them into the screen.
bool backdrop_pass(const char* name)
{
    for (const char* n : {"environment", "level batch", "backdrop", "scene", "dusk"})
        if (std::string(name) == n) return true;
    return false;
}

// The decorations alone, with and without the turning ones (clock hands,
// pendulums) over them.
bool fixed_decorations_pass(const char* name)
{
    for (const char* n : {"environment", "level batch", "backdrop", "decorations", "scene"})
        if (std::string(name) == n) return true;
    return false;
}
bool all_decorations_pass(const char* name)
{
    return fixed_decorations_pass(name) || std::string(name) == "rotating decorations";
}

// The share of the pixels of the rectangle where the two frames differ
// plainly.
double changed_share(const frame_pixels& a, const frame_pixels& b, int left, int top, int right, int bottom)
{
    int changed = 0, all = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, screen_h); ++y)
        for (int x = std::max(left, 0); x < std::min(right, screen_w); ++x) {
            const size_t i = (static_cast<size_t>(y) * screen_w + x) * 4;
            changed += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24;
            ++all;
        }
    return all ? static_cast<double>(changed) / all : 0;
}

// The sample episodes' numbers, from the names of their episode.txt files
// (ep_0001/episode.txt ...).
std::vector<int> episode_numbers()
{
    std::vector<int> numbers;
    for (const mkdata::source_file& f : mkdata::episode_text_files()) {
        int number = 0;
        char rest[16] = {};
        if (std::sscanf(f.name.c_str(), "ep_%d/%15s", &number, rest) == 2 && std::string(rest) == "episode.txt")
            numbers.push_back(number);
    }
    return numbers;
}

fs::path episode_folder(int episode)
{
    char name[32];
    std::snprintf(name, sizeof name, "data/episodes/ep_%.4d", episode);
    return name;
}

bool must_show(uint8_t terrain)
{
    switch (terrain) {
    case level::terrain_solid:
    case level::terrain_crumble_under:
    case level::terrain_crumble_over:
    case level::terrain_solid2:
    case level::terrain_ladder:
    case level::terrain_rope: return true;
    default: return false;
    }
}

class SampleDataGl : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = fs::current_path();
        const fs::path generated = MKDATA_GENERATED;
        if (!fs::exists(generated / "data")) {
            started = "run through ctest: needs the generated folder";
            return;
        }
        folder = fs::temp_directory_path() / ("tessmor-sample-gl-" + std::to_string(getpid()));
        fs::create_directories(folder);
        fs::copy(generated / "data", folder / "data", fs::copy_options::recursive);
        started = test_support::gl_game::start_in(folder);
    }
    static void TearDownTestSuite()
    {
        files::release_texture_slot(&backdrop);
        backdrop_episode = 0;
        if (started.empty()) test_support::gl_game::stop();
        fs::current_path(home);
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
    void SetUp() override { ASSERT_EQ(started, ""); }

    // Starts the level as the level frame's load gate does.
    static bool start_level(int episode, int number)
    {
        level::selected_episode = episode;
        level::level_index = number;
        frame::restart_flag = 0;
        return frame::load_level() == 0;
    }

    // What the level shows where it holds nothing: the episode's background,
    // or for an episode that shows its layer 1 itself, layer 1 of a level
    // without walls. Made once an episode.
    static void make_empty_backdrop(int episode)
    {
        if (episode == backdrop_episode) return;
        files::release_texture_slot(&backdrop);
        backdrop_episode = episode;
        if (!level::episode_env.layer_pictures_direct) {
            files::load_episode_texture(&backdrop, episode, "bkg.vkg");
            return;
        }
        if (direct_layer1.empty()) {
            auto empty = std::make_unique<mkdata::level_source>();
            direct_layer1 = mkdata::level_layer_pngs(*empty, true).at(0);
        }
        files::create_texture_from_memory(&backdrop.texture, "empty layer 1", direct_layer1.data(),
                                          direct_layer1.size());
        backdrop.loaded = backdrop.texture ? 1 : 0;
    }

    // The level's backdrop passes over the empty backdrop.
    static frame_pixels draw_empty_backdrop(int episode)
    {
        make_empty_backdrop(episode);
        const files::texture_slot background = screens::screen_background, layer1 = frame::layer1_picture;
        screens::screen_background = backdrop;
        frame::layer1_picture = screens::blank_picture;
        const frame_pixels out = draw_passes(backdrop_pass);
        screens::screen_background = background;
        frame::layer1_picture = layer1;
        return out;
    }

    static inline fs::path home, folder;
    static inline std::string started;
    static inline std::vector<uint8_t> direct_layer1;
    static inline files::texture_slot backdrop{};
    static inline int backdrop_episode = 0;
};

class SampleLevelsGl : public SampleDataGl, public ::testing::WithParamInterface<int> {};

// Every solid, crumbling, ladder and rope cell and every exit door of every
// level of the episode, in its first frame, shows plainly other than the
// empty backdrop at its place.
TEST_P(SampleLevelsGl, EveryLevelShowsItsWallsLaddersAndDoor)
{
    const int episode = GetParam();
    ASSERT_TRUE(fs::exists(episode_folder(episode))) << episode_folder(episode);
    for (int number = 0; number < 10; ++number) {
        SCOPED_TRACE("episode " + std::to_string(episode) + " level " + std::to_string(number));
        ASSERT_TRUE(start_level(episode, number));
        frame::scene_alpha = 255;  // as it shows once faded in
        const frame_pixels shown = draw_passes(level_pass);
        const frame_pixels backdrop = draw_empty_backdrop(episode);
        ASSERT_EQ(shown.size(), backdrop.size());
        ASSERT_FALSE(shown.empty());

        std::string hidden;
        int hidden_cells = 0;
        for (int y = 0; y < level::level_height; ++y)
            for (int x = 0; x < level::level_width; ++x) {
                if (!must_show(level::terrain_at(x, y))) continue;
                const int c = level::cell_px;
                if (changed_share(shown, backdrop, c * x, c * y, c * x + c, c * y + c) >= 0.1) continue;
                if (++hidden_cells <= 8)
                    hidden += " (" + std::to_string(x) + ", " + std::to_string(y) + ") terrain " +
                              std::to_string(level::terrain_at(x, y));
            }
        EXPECT_EQ(hidden_cells, 0) << "cells like the backdrop:" << hidden;
        for (int i = 1; i < level::object_count; ++i) {
            const level::level_object& o = level::level_objects[i];
            if (o.kind != level::kind_exit) continue;
            EXPECT_GE(changed_share(shown, backdrop, o.px_x, o.px_y, o.px_x + o.width, o.px_y + o.height), 0.5)
                << "the exit door at (" << o.cell_x << ", " << o.cell_y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Episodes, SampleLevelsGl, ::testing::ValuesIn(episode_numbers()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "ep_%.4d", info.param);
                             return std::string(name);
                         });

// Every episode of the generated data has its levels checked above.
TEST(SampleDataEpisodes, EveryEpisodeOfTheDataIsChecked)
{
    const fs::path generated = MKDATA_GENERATED;
    ASSERT_TRUE(fs::exists(generated / "data")) << "run through ctest: needs the generated folder";
    const std::vector<int> checked = episode_numbers();
    int episodes = 0;
    for (int episode = 1; fs::exists(generated / episode_folder(episode)); ++episode) {
        ++episodes;
        EXPECT_NE(std::find(checked.begin(), checked.end(), episode), checked.end()) << "episode " << episode;
    }
    EXPECT_GE(episodes, 8);
}

// A wall clock is only a face: its hands are decorations of their own. Every
// wall clock of the sample levels shows hands turning from its centre.
TEST_F(SampleDataGl, EveryWallClockShowsItsHands)
{
    const int face = mkdata::decoration_look_index("wall_clock");
    ASSERT_GE(face, 0);
    int clocks = 0;
    for (int episode : episode_numbers()) {
        char folder[16];
        std::snprintf(folder, sizeof folder, "ep_%.4d", episode);
        mkdata::episode_source source;
        std::vector<mkdata::level_source> levels;
        std::string texts, error;
        ASSERT_TRUE(mkdata::read_episode_text(mkdata::episode_text_files(), folder, &source, &levels, &texts, &error))
            << error;
        for (int number = 0; number < static_cast<int>(levels.size()); ++number) {
            const mkdata::level_source& level = levels[static_cast<size_t>(number)];
            std::vector<int> faces;
            for (int i = 1; i <= level.object_count; ++i)
                if (level.objects[i].kind >= level::kind_first_decoration && level.objects[i].deco_params[3] == face)
                    faces.push_back(i);
            if (faces.empty()) continue;
            SCOPED_TRACE("episode " + std::to_string(episode) + " level " + std::to_string(number));
            ASSERT_TRUE(start_level(episode, number));
            frame::scene_alpha = 255;
            const frame_pixels still = draw_passes(fixed_decorations_pass);
            const frame_pixels turning = draw_passes(all_decorations_pass);
            for (int i : faces) {
                ++clocks;
                const level::level_object& o = level::level_objects[i];
                const int left = o.px_x + o.vx, top = o.px_y + o.vy;
                const int cx = left + o.width / 2, cy = top + o.height / 2;
                EXPECT_GE(changed_share(still, turning, left, top, left + o.width, top + o.height), 0.01)
                    << "the clock at (" << o.cell_x << ", " << o.cell_y << ") has hands";
                EXPECT_GE(changed_share(still, turning, cx - 3, cy - 3, cx + 3, cy + 3), 0.5)
                    << "the hands of the clock at (" << o.cell_x << ", " << o.cell_y << ") meet at its centre";
            }
        }
    }
    EXPECT_GE(clocks, 2);
}

// The story's hint, in both languages, ends inside the screen with room to
// spare (the main font is set at a fixed width there).
TEST_F(SampleDataGl, TheStoryHintEndsInsideTheScreen)
{
    const uint8_t language = files::language;
    for (uint8_t lang : {0, 1}) {
        files::language = lang;
        shell::change_state(shell::state_text_scroll);
        test_support::gl_game::draw_frame();
        const frame_pixels px = read_back();
        ASSERT_FALSE(px.empty());
        int rightmost = -1;
        for (int y = 1040; y < screen_h; ++y)
            for (int x = 1000; x < screen_w; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * screen_w + x) * 4];
                if (p[2] > 150 && p[2] - p[1] > 80 && p[2] - p[0] > 80 && x > rightmost) rightmost = x;
            }
        EXPECT_GT(rightmost, 1700) << "language " << int(lang) << ": the hint is drawn";
        EXPECT_LE(rightmost, 1900) << "language " << int(lang);
    }
    files::language = language;
    shell::change_state(shell::state_main_menu);
}

}  // namespace
