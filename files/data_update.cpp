#include "files/data_update.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/key_stream.h"
#include "files/layer_pictures.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "files/texture_packs.h"
#include "files/update_files.h"
#include "files/version_file.h"
#include "platform/system/system.h"
#include "core/error_log.h"

namespace files {

namespace {

constexpr size_t max_rebuild_levels = 999;
constexpr int32_t max_episodes = 9999;  // the folder names have four digits
const char pack_temp_path[] = "data\\graphic\\pack.tmp";
// The level update while its results are being reset: it is moved here once
// its episodes are rebuilt and removed once the resets are made, so that
// what comes after (the packs) can be tried again without resetting again.
const char level_update_applying_path[] = "data\\opdata\\update_data1.run";

// The installed packs, reopened, with their unmasked directories.
texture_pack update_pack_table[pack_count];
// The entries of update_data2.vku, per pack, unmasked.
std::vector<texture_pack_entry> pack_update_entries[pack_count];
// The merged directory of each pack; empty when the pack does not change.
// source_flag says where each blob is: 0 the old pack, 1 the update file.
std::vector<texture_pack_entry> merged_pack_entries[pack_count];
// The new layers of the episode being rebuilt, per level: the offset in
// update_data1.vku (0: none) and the layer sizes (0: keep the installed one).
layer_directory_entry episode_update_rows[layer_levels];

update_display display{};
int32_t steps_done = 0;
bool step_drawn = false;

void log_update(const char* path, const char* what)
{
    char text[256];
    snprintf(text, sizeof text, "Data update \"%s\" %s", path, what);
    shell::log_error(1, text);
}

void log_refused(const char* path, const char* why)
{
    char what[200];
    snprintf(what, sizeof what, "refused: %s; left for a later start", why);
    log_update(path, what);
}

void prepare_display()
{
    if (display.prepare) display.prepare();
}

void draw_step(int32_t total)
{
    step_drawn = true;
    if (display.draw_progress) display.draw_progress(steps_done, total);
}

bool names_equal(const char (&a)[20], const char (&b)[20]) { return std::strncmp(a, b, sizeof a) == 0; }

// Copies size bytes at offset of one file to the current end of another.
bool copy_bytes(int from, uint64_t offset, uint64_t size, int to)
{
    static uint8_t buffer[1 << 16];
    if (sys::file_seek(from, static_cast<int64_t>(offset), sys::seek_set) != static_cast<int64_t>(offset))
        return false;
    while (size > 0) {
        uint32_t n = size < sizeof buffer ? static_cast<uint32_t>(size) : static_cast<uint32_t>(sizeof buffer);
        if (sys::file_read(from, buffer, n) != static_cast<int>(n) || sys::file_write(to, buffer, n) != static_cast<int>(n))
            return false;
        size -= n;
    }
    return true;
}

bool write_at(int fd, int64_t offset, const void* data, uint32_t size)
{
    return sys::file_seek(fd, offset, sys::seek_set) == offset && sys::file_write(fd, data, size) == static_cast<int>(size);
}

// Flushes and closes the temporary file and renames it over the target; on
// any failure the temporary goes and the target stays as it was.
bool install_temporary(int fd, const char* temp, const char* target)
{
    bool ok = sys::file_sync(fd);
    ok = sys::file_close(fd) == 0 && ok;
    if (ok && sys::replace_file(temp, target)) return true;
    sys::remove_file(temp);
    return false;
}

// ---------------------------------------------------------------------------
// Episode layers.

struct layer_copy {
    bool from_update;
    uint64_t offset, size;
};

// What a rebuilt gdata1.vkd is made of, level by level, and its directory.
struct episode_layout {
    std::vector<layer_copy> copies[layer_levels];
    layer_directory_entry directory[layer_levels];
    uint64_t size = 0;
};

// A level without new layers is copied whole; otherwise each layer comes
// from the update file or, where its new size is 0, from its installed place.
void plan_episode_layout(const layer_directory_entry (&installed)[layer_levels],
                         const layer_directory_entry (&rows)[layer_levels], episode_layout* out)
{
    uint64_t at = layer_data_offset;
    for (int l = 0; l < layer_levels; ++l) {
        const layer_directory_entry& old = installed[l];
        const layer_directory_entry& row = rows[l];
        layer_directory_entry& dir = out->directory[l];
        std::vector<layer_copy>& copies = out->copies[l];
        dir.offset = static_cast<uint32_t>(at);
        if (row.offset == 0) {
            uint64_t block = 0;
            for (uint32_t size : old.layer_size) block += size;
            copies.push_back({false, old.offset, block});
            std::memcpy(dir.layer_size, old.layer_size, sizeof dir.layer_size);
            at += block;
            continue;
        }
        uint64_t installed_at = old.offset, update_at = row.offset;
        for (int k = 0; k < layers_per_level; ++k) {
            if (row.layer_size[k] == 0) {
                copies.push_back({false, installed_at, old.layer_size[k]});
                dir.layer_size[k] = old.layer_size[k];
            } else {
                copies.push_back({true, update_at, row.layer_size[k]});
                update_at += row.layer_size[k];
                dir.layer_size[k] = row.layer_size[k];
            }
            installed_at += old.layer_size[k];
            at += dir.layer_size[k];
        }
    }
    out->size = at;
}

// The installed layers the rebuild copies lie inside the installed file, and
// the new file's offsets fit their 32 bits.
bool layout_fits(const episode_layout& layout, int64_t installed_size)
{
    if (installed_size < 0 || layout.size > UINT32_MAX) return false;
    for (const auto& copies : layout.copies)
        for (const layer_copy& c : copies)
            if (!c.from_update && c.size > 0 &&
                (c.offset > static_cast<uint64_t>(installed_size) ||
                 c.size > static_cast<uint64_t>(installed_size) - c.offset))
                return false;
    return true;
}

void layer_file_paths(int32_t episode, char (&path)[80], char (&temp)[80])
{
    episode_file_path(episode, "gdata1.vkd", path, sizeof path);
    episode_file_path(episode, "gdata1.tmp", temp, sizeof temp);
}

// The rows of the episode's levels in the rebuild list; of two records for
// one level the later one counts.
void fill_episode_rows(int32_t episode, const std::vector<update_level_record>& rebuild_list)
{
    std::memset(episode_update_rows, 0, sizeof episode_update_rows);
    for (const update_level_record& r : rebuild_list) {
        if (r.level / 10 + 1 != episode) continue;
        layer_directory_entry& row = episode_update_rows[r.level % 10];
        row.offset = r.data_offset;
        std::memcpy(row.layer_size, r.layer_size, sizeof row.layer_size);
    }
}

// ---------------------------------------------------------------------------
// Packs.

void merge_pack(int p)
{
    const std::vector<texture_pack_entry>& installed = update_pack_table[p].directory;
    const std::vector<texture_pack_entry>& updates = pack_update_entries[p];
    std::vector<texture_pack_entry>& merged = merged_pack_entries[p];
    merged.clear();
    bool changed = false;
    for (const texture_pack_entry& e : installed) {
        texture_pack_entry m = e;
        m.source_flag = 0;
        for (const texture_pack_entry& u : updates) {
            if (!names_equal(u.name, e.name)) continue;
            if (u.stamp > e.stamp) {
                std::memcpy(m.name, u.name, sizeof m.name);
                m.image_type = u.image_type;
                m.stamp = u.stamp;
                m.offset = u.offset;
                m.size = u.size;
                m.source_flag = 1;
                changed = true;
            }
            break;
        }
        merged.push_back(m);
    }
    for (const texture_pack_entry& u : updates) {
        bool known = std::any_of(installed.begin(), installed.end(),
                                 [&](const texture_pack_entry& e) { return names_equal(u.name, e.name); });
        if (known) continue;
        texture_pack_entry m = u;
        m.source_flag = 1;
        merged.push_back(m);
        changed = true;
    }
    if (!changed) merged.clear();
}

void pack_path(int pack, char (&path)[32]) { snprintf(path, sizeof path, "data\\graphic\\pack%d.vkd", pack); }

void close_update_packs()
{
    for (texture_pack& p : update_pack_table) {
        if (p.fd >= 0) sys::file_close(p.fd);
        p = texture_pack{};
    }
}

bool write_pack(int p, int update_file, int32_t total)
{
    std::vector<texture_pack_entry>& merged = merged_pack_entries[p];
    int out = sys::file_open(pack_temp_path, sys::open_write | sys::open_create | sys::open_truncate);
    if (out < 0) return false;
    uint16_t count = static_cast<uint16_t>(merged.size());
    uint32_t directory_bytes = count * static_cast<uint32_t>(sizeof(texture_pack_entry));
    std::vector<uint8_t> head(pack_directory_offset + directory_bytes, 0);
    std::memcpy(head.data(), "VK_IMG_PKG", pack_magic_size);
    std::memcpy(head.data() + pack_magic_size, &count, sizeof count);
    bool ok = sys::file_write(out, head.data(), static_cast<uint32_t>(head.size())) == static_cast<int>(head.size());
    uint64_t at = head.size();
    for (texture_pack_entry& e : merged) {
        if (!ok) break;
        int from = e.source_flag ? update_file : update_pack_table[p].fd;
        ok = copy_bytes(from, e.offset, e.size, out);
        e.offset = static_cast<uint32_t>(at);
        at += e.size;
        e.mask = static_cast<uint32_t>(sys::crt_rand()) * static_cast<uint32_t>(sys::crt_rand());
        toggle_entry_mask(&e);
        ++steps_done;
        draw_step(total);
    }
    ok = ok && write_at(out, pack_directory_offset, merged.data(), directory_bytes);
    sys::file_close(update_pack_table[p].fd);
    update_pack_table[p].fd = -1;
    char path[32];
    pack_path(p + 1, path);
    if (!ok) {
        sys::file_close(out);
        sys::remove_file(pack_temp_path);
        return false;
    }
    return install_temporary(out, pack_temp_path, path);
}

// ---------------------------------------------------------------------------
// The update, checked first and applied after.

struct update_run {
    uint32_t installed_version = 0;
    int pack_file = -1, level_file = -1;
    int32_t pack_steps = 0;
    std::vector<update_level_record> resets, rebuild_list;
    std::vector<int32_t> episodes;  // to rebuild, ascending
};

void close_run(update_run* run)
{
    if (run->pack_file >= 0) sys::file_close(run->pack_file);
    if (run->level_file >= 0) sys::file_close(run->level_file);
    run->pack_file = run->level_file = -1;
    close_update_packs();
    for (int p = 0; p < pack_count; ++p) {
        pack_update_entries[p].clear();
        merged_pack_entries[p].clear();
    }
}

// True when the file was made for this program. A file of another version
// is deleted unread; one too short to say is left for a later start.
bool version_fits(const char* path, uint32_t program_version)
{
    uint32_t version = 0;
    if (!read_update_version(path, &version)) {
        log_update(path, "refused: shorter than its header; left for a later start");
        return false;
    }
    if (version == program_version) return true;
    sys::remove_file(path);
    char what[96];
    snprintf(what, sizeof what, "of data version %u deleted: this program reads version %u", version,
             program_version);
    log_update(path, what);
    return false;
}

bool plan_pack_merge(update_run* run)
{
    const char* why = "cannot be opened";
    run->pack_file = sys::file_open(pack_update_path, sys::open_read);
    pack_update_file update;
    if (run->pack_file < 0 || !read_pack_update(run->pack_file, &update, &why)) {
        log_refused(pack_update_path, why);
        return false;
    }
    for (int p = 0; p < pack_count; ++p) {
        char path[32];
        pack_path(p + 1, path);
        texture_pack& pack = update_pack_table[p];
        pack.fd = sys::file_open(path, sys::open_read);
        if (pack.fd < 0 || !read_pack_directory(&pack)) {
            log_refused(pack_update_path, "an installed texture pack cannot be read");
            return false;
        }
        pack_update_entries[p] = std::move(update.entries[p]);
        merge_pack(p);
        const std::vector<texture_pack_entry>& merged = merged_pack_entries[p];
        uint64_t size = pack_directory_offset + merged.size() * sizeof(texture_pack_entry);
        for (const texture_pack_entry& e : merged) size += e.size;
        if (merged.size() > UINT16_MAX || size > UINT32_MAX) {
            log_refused(pack_update_path, "a merged pack would be too large");
            return false;
        }
        if (merged.empty()) {
            sys::file_close(pack.fd);
            pack.fd = -1;
        }
        run->pack_steps += static_cast<int32_t>(merged.size());
    }
    return true;
}

bool plan_level_updates(update_run* run)
{
    const char* why = "cannot be opened";
    run->level_file = sys::file_open(level_update_path, sys::open_read);
    int32_t episodes = 0;
    while (episodes < max_episodes && episode_exists(episodes + 1)) ++episodes;
    level_update_file update;
    if (run->level_file < 0 || !read_level_update(run->level_file, episodes, &update, &why)) {
        log_refused(level_update_path, why);
        return false;
    }
    if (update.skipped > 0) {
        char what[160];
        snprintf(what, sizeof what, "skips the records of episodes that are not installed: %d",
                 static_cast<int>(update.skipped));
        log_update(level_update_path, what);
    }
    for (const update_level_record& r : update.records) {
        if (run->installed_version < r.reset_version) run->resets.push_back(r);
        if (run->installed_version < r.graphics_version) run->rebuild_list.push_back(r);
    }
    if (run->rebuild_list.size() > max_rebuild_levels) {
        log_refused(level_update_path, "more levels to rebuild than one update holds");
        return false;
    }
    std::stable_sort(run->rebuild_list.begin(), run->rebuild_list.end(),
                     [](const update_level_record& a, const update_level_record& b) { return a.level < b.level; });
    for (const update_level_record& r : run->rebuild_list) {
        int32_t episode = r.level / 10 + 1;
        if (run->episodes.empty() || run->episodes.back() != episode) run->episodes.push_back(episode);
    }
    for (int32_t episode : run->episodes) {
        char path[80], temp[80];
        layer_file_paths(episode, path, temp);
        fill_episode_rows(episode, run->rebuild_list);
        episode_layout layout;
        bool ok = load_layer_directory(episode);
        if (ok) plan_episode_layout(layer_directory, episode_update_rows, &layout);
        if (!ok || !layout_fits(layout, sys::file_size(path))) {
            char why[96];
            snprintf(why, sizeof why, "the installed layers of episode %d cannot be rebuilt", static_cast<int>(episode));
            log_refused(level_update_path, why);
            return false;
        }
    }
    return true;
}

// The level's results go for every account, and its saved positions with
// them.
void reset_level(const update_level_record& r, bool* listed)
{
    if (!*listed) list_accounts();
    *listed = true;
    int32_t episode = r.level / 10 + 1, level = r.level % 10;
    reset_level_first_completion(episode, level);
    char name[32], path[80];
    snprintf(name, sizeof name, "saves\\slot%.3d.vks", static_cast<int>(level + 1));
    episode_file_path(episode, name, path, sizeof path);
    int fd = sys::file_open(path, sys::open_write | sys::open_truncate);
    if (fd >= 0) sys::file_close(fd);
}

// With its episodes in place the level update resets the levels' results,
// once: it moves aside first, so an installation that cannot record that it
// is done resets nothing, and it goes for good once the resets are made.
bool finish_level_update(const update_run& run)
{
    if (!sys::replace_file(level_update_path, level_update_applying_path)) {
        log_update(level_update_path, "stopped: it cannot be marked as applied; tried again at the next start");
        return false;
    }
    bool listed = false;
    for (const update_level_record& r : run.resets) reset_level(r, &listed);
    // The cached level picture may show layers that have changed.
    cached_level_key = -1;
    save_settings();
    if (!sys::remove_file_durably(level_update_applying_path))
        log_update(level_update_applying_path, "could not be removed; the level resets are made again at the next start");
    return true;
}

// A start that stopped among the resets left the level update aside: it is
// applied again whole. One that a newer update has come over is dropped.
void recover_level_update()
{
    if (!sys::file_exists(level_update_applying_path)) return;
    if (sys::file_exists(level_update_path))
        sys::remove_file(level_update_applying_path);
    else
        sys::replace_file(level_update_applying_path, level_update_path);
}

// The temporary files of a rebuild that was stopped on its way; a rebuild
// truncates them anyway, but an update that is not run again would leave
// them for good.
void remove_stale_temporaries()
{
    if (sys::file_exists(pack_temp_path)) sys::remove_file(pack_temp_path);
    for (int32_t episode = 1; episode <= max_episodes && episode_exists(episode); ++episode) {
        char path[80], temp[80];
        layer_file_paths(episode, path, temp);
        if (sys::file_exists(temp)) sys::remove_file(temp);
    }
}

void apply_checked_update(update_run* run, uint32_t program_version)
{
    int32_t total = run->pack_steps + 10 * static_cast<int32_t>(run->episodes.size());
    for (int32_t episode : run->episodes) {
        fill_episode_rows(episode, run->rebuild_list);
        if (!rebuild_episode_graphics(episode, run->level_file, total)) {
            char what[160];
            snprintf(what, sizeof what, "stopped: the layers of episode %d could not be rewritten; tried again at the next start",
                     static_cast<int>(episode));
            log_update(level_update_path, what);
            return;
        }
    }
    if (run->level_file >= 0 && !finish_level_update(*run)) return;
    if (run->pack_steps > 0 && !rebuild_texture_packs(run->pack_file, 10 * static_cast<int32_t>(run->episodes.size()), total)) {
        log_update(pack_update_path, "stopped: a texture pack could not be rewritten; tried again at the next start");
        return;
    }
    bool packs = run->pack_file >= 0;
    close_run(run);
    // Only now that every rebuilt pack is in place does the pack update go.
    if (packs) sys::remove_file(pack_update_path);
    write_data_version(program_version);
}

}  // namespace

bool rebuild_episode_graphics(int32_t episode, int update_file, int32_t total_steps)
{
    prepare_display();
    char path[80], temp[80];
    layer_file_paths(episode, path, temp);
    episode_layout layout;
    if (!load_layer_directory(episode)) return false;
    plan_episode_layout(layer_directory, episode_update_rows, &layout);
    // The directory held in memory no longer describes the file after this.
    layer_directory_episode = 0;
    if (!layout_fits(layout, sys::file_size(path))) return false;

    int in = sys::file_open(path, sys::open_read);
    if (in < 0) return false;
    int out = sys::file_open(temp, sys::open_write | sys::open_create | sys::open_truncate);
    if (out < 0) {
        sys::file_close(in);
        return false;
    }
    // The header and the key start are copied; the directory follows last.
    uint8_t head[layer_data_offset] = {};
    bool ok = sys::file_read(in, head, layer_directory_offset) == layer_directory_offset &&
              sys::file_write(out, head, sizeof head) == static_cast<int>(sizeof head);
    if (!step_drawn) draw_step(total_steps);
    for (const auto& copies : layout.copies) {
        for (const layer_copy& c : copies)
            if (ok) ok = copy_bytes(c.from_update ? update_file : in, c.offset, c.size, out);
        ++steps_done;
        draw_step(total_steps);
    }
    sys::file_close(in);
    uint32_t values[layer_directory_count];
    std::memcpy(values, layout.directory, sizeof values);
    mask_layer_directory(values, head[layer_key_start_offset]);
    ok = ok && write_at(out, layer_directory_offset, values, sizeof values);
    if (!ok) {
        sys::file_close(out);
        sys::remove_file(temp);
        return false;
    }
    if (!install_temporary(out, temp, path)) return false;
    sys::sleep_ms(100);
    return true;
}

bool rebuild_texture_packs(int update_file, int32_t first_step, int32_t total_steps)
{
    prepare_display();
    steps_done = first_step;
    if (steps_done == 0) draw_step(total_steps);
    for (int p = 0; p < pack_count; ++p) {
        if (merged_pack_entries[p].empty()) continue;
        if (!write_pack(p, update_file, total_steps)) return false;
    }
    sys::sleep_ms(100);
    return true;
}

void apply_data_update(uint32_t program_version, const update_display& hooks)
{
    display = hooks;
    steps_done = 0;
    step_drawn = false;
    remove_stale_temporaries();
    recover_level_update();
    update_run run;
    run.installed_version = read_data_version();
    bool levels = sys::file_exists(level_update_path), packs = sys::file_exists(pack_update_path);
    if (!levels && !packs) {
        if (run.installed_version != program_version) write_data_version(program_version);
        return;
    }
    // A file of another version ends the whole update.
    if (packs && !version_fits(pack_update_path, program_version)) return;
    if (levels && !version_fits(level_update_path, program_version)) return;
    if ((!packs || plan_pack_merge(&run)) && (!levels || plan_level_updates(&run)))
        apply_checked_update(&run, program_version);
    close_run(&run);
}

}  // namespace files
