#pragma once
// Small hand-drawn levels for the level tests: terrain from a few lines of
// ASCII art, and objects and characters placed by cell.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "core/level_records.h"
#include "files/settings.h"
#include "level/level_census.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace test_support {

// '.' empty, '#' solid, '2' crumbling under, '3' crumbling over, 'H' ladder,
// 'B' block barrier, '|' rope, '7' second-layer solid, '~' water. The first
// line is row y0, each line starts at column x0.
inline void draw_terrain(std::initializer_list<const char*> lines, int x0 = 0, int y0 = 0)
{
    int y = y0;
    for (const char* line : lines) {
        for (int i = 0; line[i]; ++i) {
            uint8_t t = level::terrain_empty;
            switch (line[i]) {
            case '#': t = level::terrain_solid; break;
            case '2': t = level::terrain_crumble_under; break;
            case '3': t = level::terrain_crumble_over; break;
            case 'H': t = level::terrain_ladder; break;
            case 'B': t = level::terrain_block_barrier; break;
            case '|': t = level::terrain_rope; break;
            case '7': t = level::terrain_solid2; break;
            case '~': t = level::terrain_water; break;
            default: break;
            }
            level::set_terrain(x0 + i, y, t);
        }
        ++y;
    }
}

// Audio on the recording back end in the test's own folder, with an empty
// sample file for each bank slot given; stop_test_audio ends it.
inline void start_test_audio(std::initializer_list<int> slots)
{
    for (int n : slots) {
        char path[64];
        snprintf(path, sizeof path, "data/sounds/w%03d.wav", n);
        write_file(path, {0});
    }
    audio::init_audio();
    files::sound_volume = 200;
}

inline void stop_test_audio()
{
    audio::shutdown_audio();
    audio::audio_ok = 0;
}

class LevelTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        level::clear_level_tables();
        level::set_episode(2);  // closed edges, not under water
        next_object = 1;
    }

    // Adds a record at the next index; the census is left to the test.
    uint32_t add_object(int32_t kind, int x, int y, int32_t subtype = 0)
    {
        uint32_t i = next_object++;
        level::level_object& o = level::level_objects[i];
        std::memset(&o, 0, sizeof o);
        o.kind = kind;
        o.subtype = subtype;
        o.interactive = 1;
        o.cell_x = o.cell2_x = x;
        o.cell_y = o.cell2_y = y;
        o.px_x = x * 30;
        o.px_y = y * 30;
        return i;
    }
    // A resting block of the given material registered on its 2 x 2 cells.
    uint32_t add_block(int x, int y, int32_t material = 0)
    {
        uint32_t i = add_object(level::kind_block, x, y, material);
        level::level_objects[i].state = 1;
        level::grid_set_block(x, y, i);
        return i;
    }
    // A static object registered at its cell.
    uint32_t add_static(int32_t kind, int x, int y, int32_t subtype = 0)
    {
        uint32_t i = add_object(kind, x, y, subtype);
        level::level_objects[i].is_static = 1;
        level::set_static_object_at_cell(x, y, i);
        return i;
    }
    void census()
    {
        level::scan_level_objects();
        level::scan_level_features();
    }
    // A present character at rest with its upper half at (x, y).
    level::character& place_character(int c, int x, int y, int32_t state = 1)
    {
        level::character& ch = level::characters[c];
        ch.present = 1;
        ch.state = state;
        ch.cell_x = ch.prev_x = ch.hit_x = x;
        ch.cell_y = ch.prev_y = ch.hit_y = y;
        ch.px_x = x * 30;
        ch.px_y = y * 30;
        return ch;
    }
    uint32_t next_object = 1;
};

}  // namespace test_support
