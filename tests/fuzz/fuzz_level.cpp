// Fuzz targets: the level files of an episode, read by the level start as
// the game reads them.
#include <array>
#include <cstring>
#include <filesystem>

#include "audio/sound_bank.h"
#include "core/character_start.h"
#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/level_records.h"
#include "core/program_state.h"
#include "core/weather_state.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/layer_pictures.h"
#include "files/level_files.h"
#include "files/level_state_file.h"
#include "files/saved_positions.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "frame/level_frame.h"
#include "frame/level_start.h"
#include "level/level_setup.h"
#include "platform/system/system.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

namespace {

const char terrain_path[] = "data\\episodes\\ep_0001\\sdata.vkd";
const char objects_path[] = "data\\episodes\\ep_0001\\odata.vkd";
const char starts_path[] = "data\\episodes\\ep_0001\\adata.vkd";
const char record_path[] = "data\\episodes\\ep_0001\\edata.vkd";
const char rects_path[] = "data\\episodes\\ep_0001\\rect4.vkd";
const char layers_path[] = "data\\episodes\\ep_0001\\gdata1.vkd";
const char states_path[] = "data\\episodes\\ep_0001\\wdata.vkd";

// Episode 1 with a floor on row 12 and a character standing on it in every
// level; the objects are the input's.
void write_level_fixture()
{
    // Set on the first call, so the fixture files, the episode record, the drawing objects and the
    // audio are made once per process and later inputs reuse them.
    static bool written = false;
    if (written) return;
    written = true;
    uint8_t cells[level::grid_cells] = {};
    // Every column of row 12 is solid, so the character placed above it has a floor to stand on.
    for (int x = 0; x < level::level_width; ++x) cells[level::grid_index(x, 12)] = level::terrain_solid;
    // Only the first character gets a start, at (300, 300). The other two use absent_start_x, so
    // they stay out of the level.
    const int32_t starts[level::character_count][2] = {{300, 300}, {level::absent_start_x, 0}, {level::absent_start_x, 0}};
    bytes sdata, adata;
    // Each level gets one terrain block and one start block, appended in level order, so block l
    // of each file belongs to level l.
    for (int l = 0; l < files::levels_per_episode_file; ++l) {
        const bytes t = files::make_terrain_block(cells, l);
        const bytes a = files::make_character_start_block(starts);
        sdata.insert(sdata.end(), t.begin(), t.end());
        adata.insert(adata.end(), a.begin(), a.end());
    }
    put_file(terrain_path, sdata);
    put_file(starts_path, adata);
    // The episode must be set before make_episode_file reads episode_env to build the record
    // written next.
    level::set_episode(1);
    put_file(record_path, files::make_episode_file(level::episode_env));
    shell::create_drawing_objects();
    audio::init_audio();
}

}  // namespace

void terrain(const uint8_t* data, size_t size)
{
    put_file(terrain_path, data, size);
    // A level loads exactly when the input holds its whole block. With size equal to 2 *
    // terrain_block_size, levels 0 and 1 load and level 2 onward is refused.
    for (int l = 0; l < files::levels_per_episode_file; ++l)
        check(files::load_level_terrain(1, l) == (size >= static_cast<size_t>(l + 1) * files::terrain_block_size),
              "a terrain block was taken or refused against the file's size");
}

void level_objects(const uint8_t* data, size_t size)
{
    // The fixture comes first: the object file is the only part of the level that changes with
    // each input.
    write_level_fixture();
    put_file(objects_path, data, size);
    // The level start, then a few frames of play with the character walking.
    level::selected_episode = 1;
    // Level 0, with the load pending, makes the first level_frame run the level start and read the
    // input's objects.
    level::level_index = 0;
    level::level_load_pending = 1;
    frame::restart_flag = 0;
    shell::game_state = shell::state_play;
    // Up to six frames run. The loop stops early if a frame leaves the play state, for example
    // when the level start refuses the level.
    for (int f = 0; f < 6 && shell::game_state == shell::state_play; ++f) frame::level_frame();
}

void character_starts(const uint8_t* data, size_t size)
{
    put_file(starts_path, data, size);
    for (int l = 0; l < files::levels_per_episode_file; ++l) {
        // A level whose start block is refused is skipped. Only accepted starts have promises to
        // check.
        if (!files::load_character_starts(1, l)) continue;
        int active = 0;
        for (const level::character& c : level::characters) {
            // The active flags are summed so that more than one active character in a level is
            // caught.
            active += c.active;
            if (c.present)
                check(level::cell_inside(c.cell_x, c.cell_y) && level::cell_inside(c.cell_x, c.cell_y + 1),
                      "a present character off the grid");
        }
        check(active <= 1, "more than one active character");
    }
}

void episode_record(const uint8_t* data, size_t size)
{
    write_level_fixture();
    put_file(record_path, data, size);
    level::episode_env.current_episode = 0;  // read it again
    frame::load_episode_samples(1);
    const level::episode_record& e = level::episode_env;
    // Both counts are bounds for arrays sized by max_episode_samples and creature_slots, so any
    // value read beyond them is a finding.
    check(e.episode_sample_count >= 0 && e.episode_sample_count <= level::max_episode_samples &&
              e.creature_count >= 0 && e.creature_count <= level::creature_slots,
          "a count of the episode record out of range");
    // These two run over the record just read, so later code that uses its counts also meets the
    // input's values.
    level::reset_episode_running_state();
    level::randomise_animation_phases();
}

void foreground_rects(const uint8_t* data, size_t size)
{
    put_file(rects_path, data, size);
    for (int l = 0; l < files::levels_per_episode_file; ++l) {
        // load_layer4_rects takes only the episode, so the level to read is chosen through
        // level_index.
        level::level_index = l;
        if (level::load_layer4_rects(1))
            check(level::layer4_rect.num_of_rects >= 0 && level::layer4_rect.num_of_rects <= level::max_foreground_rects,
                  "a rectangle count out of range");
    }
}

void layer_directory(const uint8_t* data, size_t size)
{
    put_file(layers_path, data, size);
    files::layer_directory_episode = 0;
    files::texture_slot slot;
    // Layers are numbered from 1 here. Each picture's slot is released before the next load reuses
    // it.
    for (int l = 0; l < files::layer_levels; ++l)
        for (int k = 1; k <= files::layers_per_level; ++k) {
            files::load_layer_picture(&slot, 1, l, k);
            files::release_texture_slot(&slot);
        }
}

seed_list layer_directory_seeds()
{
    seed_list seeds;
    const bytes whole = sample_file("data/episodes/ep_0001/gdata1.vkd");
    // When the sample file is long enough, its bytes up to layer_data_offset become a seed: a
    // directory with no picture data behind it.
    if (whole.size() >= files::layer_data_offset)
        seeds.emplace_back(whole.begin(), whole.begin() + files::layer_data_offset);
    // Small pictures in two levels.
    const bytes picture = masked_png(17);
    // Level 0 gets a picture in every layer and level 1 only in its first. All other levels stay
    // empty.
    std::array<files::level_layer_blobs, files::layer_levels> levels;
    for (int k = 0; k < files::layers_per_level; ++k) levels[0][k] = picture;
    levels[1][0] = picture;
    // The header is "LAYERS" followed by zero bytes up to layer_file_header_size.
    const uint8_t header[files::layer_file_header_size] = {'L', 'A', 'Y', 'E', 'R', 'S'};
    seeds.push_back(files::make_layer_file(header, 17, levels));
    return seeds;
}

void level_state(const uint8_t* data, size_t size)
{
    log_in_first_account();
    level::set_episode(1);
    // A copy of the input is kept so the file after saving can be compared with it.
    const bytes before(data, data + size);
    put_file(states_path, before);
    for (int l : {0, 1}) {
        if (files::load_level_state(1, l))
            check(frame::level_state.raindrop_slots >= 0 && frame::level_state.raindrop_slots <= frame::raindrop_count,
                  "a level state with too many raindrops");
    }
    // Levels 1 and 2 written back; nothing else of the file changes.
    check(files::save_level_state(1, 1, true), "the level state could not be saved");
    const bytes after = get_file(states_path);
    const size_t record = sizeof(files::level_state_record);
    // The file never shrinks, and it holds at least three whole records. An empty input must come
    // back at least 3 * record bytes long.
    check(after.size() >= std::max(before.size(), 3 * record), "the file shrank or the records are not whole");
    // Record 0 must keep its bytes, compared only over as much of it as the input held. Every byte
    // from the fourth record on must also be unchanged. With a five-record input, records 0, 3 and
    // 4 must match and only 1 and 2 may differ.
    check((before.empty() || std::memcmp(after.data(), before.data(), std::min(before.size(), record)) == 0) &&
              (before.size() <= 3 * record ||
               std::memcmp(after.data() + 3 * record, before.data() + 3 * record, before.size() - 3 * record) == 0),
          "saving a level state changed another record");
}

seed_list level_state_seeds()
{
    log_in_first_account();
    level::set_episode(1);
    sys::remove_file(states_path);
    // A fresh file is made so that the blank states come from the game's own writer.
    int fd = sys::file_open(states_path, sys::open_read_write | sys::open_create);
    files::write_blank_level_states(fd, 0);
    sys::file_close(fd);
    const bytes whole = get_file(states_path);
    const size_t record = sizeof(files::level_state_record);
    if (whole.size() < 2 * record) return {};
    // The first seed is two whole records. The second is one record plus 100 bytes, so it ends
    // inside a record.
    return {bytes(whole.begin(), whole.begin() + 2 * record), bytes(whole.begin(), whole.begin() + record + 100)};
}

// A slot file of saved positions, episode 1 level 0, for the first account.
namespace {

const char* slot_path_made()
{
    const char* path = files::save_slot_path(1, 0);
    // native_path writes the host form of the game's path into this buffer.
    char native[512];
    sys::native_path(path, native, sizeof native);
    std::error_code ignored;
    // Errors are ignored, so a folder that already exists is no obstacle.
    std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ignored);
    return path;
}

}  // namespace

void saved_positions(const uint8_t* data, size_t size)
{
    log_in_first_account();
    level::set_episode(1);
    const char* path = slot_path_made();
    put_file(path, data, size);
    // A single instance is shared by every call and every position.
    static files::save_image image;
    const int64_t record = files::save_record_size;
    for (uint32_t position = 0; position < static_cast<uint32_t>(files::save_positions_per_user); ++position) {
        // A negative offset means no record for this position, so there is nothing to check.
        const int64_t at = files::find_slot_record(1, 0, files::login_name, position);
        if (at < 0) continue;
        // A found record must begin on a record boundary and end within the input. With a
        // 1.5-record file, only the record at 0 qualifies.
        check(at % record == 0 && at + record <= static_cast<int64_t>(size), "a record found that the file does not hold whole");
        // Only a record that was actually taken is checked again by save_image_fault, which must
        // find no fault.
        if (files::read_slot_record(1, 0, at, files::install_stamp, &image) == files::slot_read::taken)
            check(files::save_image_fault(image, 1, 0) == nullptr, "a record taken that its own checks refuse");
    }
}

seed_list saved_positions_seeds()
{
    log_in_first_account();
    level::set_episode(1);
    const char* path = slot_path_made();
    sys::remove_file(path);
    static files::save_image image;
    // The image is all zero except the install stamp, which matches the one the reader is given.
    std::memset(&image, 0, sizeof image);
    image.globals.install_stamp = files::install_stamp;
    if (!files::write_slot_record(1, 0, files::login_name, 0, image)) return {};
    const bytes one = get_file(path);
    bytes torn = one;
    // Half of the file is appended again, so the torn seed ends with an incomplete record after
    // one whole one.
    torn.insert(torn.end(), one.begin(), one.begin() + static_cast<long>(one.size() / 2));
    return {one, torn};
}

}  // namespace fuzz
