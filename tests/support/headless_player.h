#pragma once
// A headless player: the game's own dispatcher on the recording back ends
// with a fake clock, keys injected frame by frame, and small episodes written
// through the level file writers. The game's state is read directly.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/character_start.h"
#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/screen_state.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/key_stream.h"
#include "files/level_files.h"
#include "files/level_state_file.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "frame/level_frame.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "platform/system/system_record.h"
#include "shell/frame_dispatch.h"
#include "shell/frame_timer.h"
#include "tests/support/temp_folder.h"
#include "tools/levelplay/headless_game.h"

namespace test_support {

// One level of a hand-made episode: terrain drawn as in draw_terrain, the
// object table in census order (blocks, then the other machines, statics,
// decorations) and the characters' upper cells.
struct level_plan {
    std::vector<std::string> rows;  // row y = 0 first
    std::vector<level::level_object> objects;  // become indices 1, 2, ...
    int starts[level::character_count][2] = {{-1, -1}, {-1, -1}, {-1, -1}};

    void character(int c, int x, int y)
    {
        starts[c][0] = x;
        starts[c][1] = y;
    }
    level::level_object& object(int32_t kind, int x, int y, int32_t subtype = 0)
    {
        level::level_object o{};
        o.kind = kind;
        o.subtype = subtype;
        o.interactive = 1;
        o.cell_x = o.cell2_x = x;
        o.cell_y = o.cell2_y = y;
        o.px_x = x * level::cell_px;
        o.px_y = y * level::cell_px;
        objects.push_back(o);
        return objects.back();
    }
    level::level_object& static_object(int32_t kind, int x, int y, int32_t subtype = 0)
    {
        level::level_object& o = object(kind, x, y, subtype);
        o.is_static = 1;
        return o;
    }
    level::level_object& block(int x, int y, int32_t material = 0)
    {
        level::level_object& o = object(level::kind_block, x, y, material);
        o.state = 1;
        return o;
    }
};

// A flat level: the floor on row 12, so characters stand with their upper
// halves on row 10.
inline level_plan flat_level()
{
    level_plan p;
    p.rows.assign(13, std::string(64, '.'));
    p.rows[12] = std::string(64, '#');
    return p;
}

inline uint8_t terrain_of(char c)
{
    switch (c) {
    case '#': return level::terrain_solid;
    case '2': return level::terrain_crumble_under;
    case '3': return level::terrain_crumble_over;
    case 'H': return level::terrain_ladder;
    case 'B': return level::terrain_block_barrier;
    case '|': return level::terrain_rope;
    case '7': return level::terrain_solid2;
    case '~': return level::terrain_water;
    default: return level::terrain_empty;
    }
}

inline std::string episode_dir(int episode)
{
    char dir[64];
    snprintf(dir, sizeof dir, "data/episodes/ep_%.4d/", episode);
    return dir;
}

// Writes the ten levels of an episode (missing ones are empty, without
// characters) and its record, the built-in environment of `look` changed by
// `tweak`.
inline void write_episode(int episode, const std::vector<level_plan>& levels, int look = 2,
                          void (*tweak)(level::episode_record&) = nullptr)
{
    // The terrain is masked with the key stream.
    write_key_file();
    files::load_key_stream();
    std::vector<uint8_t> sdata, odata, adata;
    for (int l = 0; l < files::levels_per_episode_file; ++l) {
        static uint8_t cells[level::grid_cells];
        static level::level_object objects[level::max_objects];
        std::memset(cells, 0, sizeof cells);
        std::memset(objects, 0, sizeof objects);
        int32_t starts[level::character_count][2];
        for (auto& s : starts) s[0] = s[1] = level::absent_start_x;
        if (l < static_cast<int>(levels.size())) {
            const level_plan& p = levels[l];
            for (size_t y = 0; y < p.rows.size(); ++y)
                for (size_t x = 0; x < p.rows[y].size(); ++x)
                    if (level::cell_inside(static_cast<int>(x), static_cast<int>(y)))
                        cells[level::grid_index(static_cast<int>(x), static_cast<int>(y))] = terrain_of(p.rows[y][x]);
            for (size_t i = 0; i < p.objects.size() && i + 1 < level::max_objects; ++i) objects[i + 1] = p.objects[i];
            for (int c = 0; c < level::character_count; ++c)
                if (p.starts[c][0] >= 0) {
                    starts[c][0] = p.starts[c][0] * level::cell_px;
                    starts[c][1] = p.starts[c][1] * level::cell_px;
                }
        }
        auto t = files::make_terrain_block(cells, l);
        auto o = files::make_object_block(objects);
        auto a = files::make_character_start_block(starts);
        sdata.insert(sdata.end(), t.begin(), t.end());
        odata.insert(odata.end(), o.begin(), o.end());
        adata.insert(adata.end(), a.begin(), a.end());
    }
    const level::episode_record saved = level::episode_env;
    level::set_episode(look);
    level::episode_env.current_episode = episode;
    if (tweak) tweak(level::episode_env);
    const std::vector<uint8_t> edata = files::make_episode_file(level::episode_env);
    level::episode_env = saved;
    const std::string dir = episode_dir(episode);
    write_file(dir + "sdata.vkd", sdata);
    write_file(dir + "odata.vkd", odata);
    write_file(dir + "adata.vkd", adata);
    write_file(dir + "edata.vkd", edata);
}

// Keys held for a number of frames.
struct key_hold {
    std::vector<int> keys;
    int frames;
};

// Runs in the current folder (a temp_folder of the test), after
// GameTest::SetUp. Write the episodes first, then call start().
class headless_player {
public:
    // The game as the loading states leave it (the test key unless a key
    // file was written before), logged in as `user` unless it is null.
    void start(const char* user = "PLAYER1")
    {
        if (!std::filesystem::exists("data/opdata/source.vkd")) write_key_file();
        levelplay::start_headless_game(user);
        frames = 0;
    }
    ~headless_player() { levelplay::stop_headless_game(); }

    // What a menu does to start a level.
    void enter_level(int episode, int level) { levelplay::enter_level(episode, level); }

    // One frame with exactly these keys held.
    void frame(std::initializer_list<int> keys = {}) { frame_with(std::vector<int>(keys)); }
    void frame_with(const std::vector<int>& keys)
    {
        levelplay::run_frame(keys);
        ++frames;
    }
    void hold(std::initializer_list<int> keys, int count)
    {
        for (int i = 0; i < count; ++i) frame_with(std::vector<int>(keys));
    }
    void play(const std::vector<key_hold>& script)
    {
        for (const key_hold& k : script)
            for (int i = 0; i < k.frames; ++i) frame_with(k.keys);
    }
    // Frames without keys until the phase is reached; false when it is not
    // within max_frames.
    bool idle_until_phase(int32_t phase, int max_frames)
    {
        for (int i = 0; i < max_frames; ++i) {
            if (frame::level_phase == phase) return true;
            frame();
        }
        return frame::level_phase == phase;
    }
    void release_keys() { levelplay::release_keys(); }

    int frames = 0;
};

}  // namespace test_support
