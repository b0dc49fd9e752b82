/*
 * Loads textures into named slots that each act as a one-entry cache. A slot remembers the name it
 * was loaded under: a load under the same name returns at once, and a load under another name
 * releases the old texture first. Pictures come from memory, from loose files, from the book or
 * general texture pack with the loose file as fallback, and from an episode's gdata2.vkd with the
 * packs as fallback. Animation textures are kept apart in animx_slots, indexed by number.
 */
#include "files/texture_cache.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/error_log.h"
#include "files/key_stream.h"
#include "files/texture_packs.h"
#include "platform/system/system.h"

namespace files {

std::vector<anim_slot> animx_slots;

namespace {

bool holds(const texture_slot* slot, const char* name) { return slot->loaded && std::strcmp(slot->name, name) == 0; }

// Releases a slot loaded under another name; true when it already holds name.
bool check_cache(texture_slot* slot, const char* name)
{
    if (holds(slot, name)) return true;
    release_texture_slot(slot);
    return false;
}

// The blob of an episode picture from gdata2.vkd, unmasked; false when the
// file has no usable entry of that name.
bool read_episode_image(int fd, const char* name, std::vector<uint8_t>* blob)
{
    // The end offset bounds every entry below. Up to episode_image_entry_count entries are read
    // after the header, and a shorter read just yields fewer.
    int64_t file_size = sys::file_seek(fd, 0, sys::seek_end);
    episode_image_entry entries[episode_image_entry_count];
    if (sys::file_seek(fd, episode_image_header_size, sys::seek_set) != episode_image_header_size) return false;
    int got = sys::file_read(fd, entries, sizeof entries);
    int count = got > 0 ? got / static_cast<int>(sizeof(episode_image_entry)) : 0;
    for (int i = 0; i < count; i++) {
        const episode_image_entry& e = entries[i];
        if (!entry_name_equals(e.name, name)) continue;
        // The first entry with the name decides, and a bad one fails without searching further.
        // Size is compared with what remains after offset, so offset and size are never added.
        if (e.size == 0 || static_cast<int64_t>(e.offset) > file_size ||
            static_cast<int64_t>(e.size) > file_size - e.offset)
            return false;
        blob->resize(e.size);
        if (sys::file_seek(fd, e.offset, sys::seek_set) != static_cast<int64_t>(e.offset) ||
            sys::file_read(fd, blob->data(), e.size) != static_cast<int>(e.size))
            return false;
        return e.image_type == image_masked_bmp ? unscramble_bmp(blob->data(), blob->size())
                                                : unscramble_png(blob->data(), blob->size());
    }
    return false;
}

}  // namespace

const char* get_file_basename(const char* path)
{
    // One static buffer, so each call overwrites the name the previous call returned.
    // data\graphic\a.png gives a.png; a path without a backslash is copied whole, cut to 255
    // characters.
    static char basename[256];
    const char* slash = std::strrchr(path, '\\');
    snprintf(basename, sizeof basename, "%s", slash ? slash + 1 : path);
    return basename;
}

void set_slot_name(texture_slot* slot, const char* name)
{
    snprintf(slot->name, sizeof slot->name, "%s", name);
    slot->loaded = 1;
}

void release_texture_slot(texture_slot* slot)
{
    // Only a slot marked loaded is released; for one that is not, the loaders below release
    // slot->texture themselves.
    if (!slot->loaded) return;
    slot->name[0] = 0;
    slot->loaded = 0;
    gfx::texture_release(slot->texture);
    slot->texture = nullptr;
}

bool create_texture_from_memory(gfx::texture** texture, const char* name, const uint8_t* bytes, size_t length)
{
    gfx::texture_release(*texture);
    *texture = gfx::texture_from_memory(bytes, length);
    if (!*texture && name) shell::log_undecodable_picture(name);
    // Returns true when decoding failed. The int loaders below instead return 1 on failure and 0
    // on success or a cache hit.
    return *texture == nullptr;
}

int load_texture_from_memory(texture_slot* slot, const char* name, const uint8_t* bytes, size_t length)
{
    if (check_cache(slot, name)) return 0;
    gfx::texture_release(slot->texture);
    slot->texture = gfx::texture_from_memory(bytes, length);
    if (!slot->texture) {
        shell::log_undecodable_picture(name);
        return 1;
    }
    set_slot_name(slot, name);
    return 0;
}

int load_texture_file(texture_slot* slot, const char* path)
{
    if (check_cache(slot, path)) return 0;
    gfx::texture_release(slot->texture);
    slot->texture = gfx::texture_from_file(path);
    if (!slot->texture) {
        // A missing file was logged as missing already.
        if (sys::file_exists(path)) shell::log_undecodable_picture(path);
        return 1;
    }
    set_slot_name(slot, path);
    return 0;
}

int load_texture(texture_slot* slot, const char* path, int which)
{
    if (check_cache(slot, path)) return 0;
    // A non-negative which selects the book pack and anything else the general pack. Entries are
    // looked up by basename but cached under the full path.
    int pack = which >= 0 ? pack_book : pack_general;
    int index = find_pack_entry(pack, get_file_basename(path));
    if (index >= 0) {
        std::vector<uint8_t> blob(pack_entry(pack, index)->size);
        if (read_pack_entry(pack, index, blob.data())) return load_texture_from_memory(slot, path, blob.data(), blob.size());
    }
    // Also reached when the pack holds the entry but reading it fails; the loose file is then the
    // last source.
    shell::log_missing_texture(path);
    return load_texture_file(slot, path);
}

void load_episode_texture(texture_slot* slot, int episode, const char* name)
{
    char key[256];
    // %.4d pads the episode to four digits: episode 3 gives data\episodes\ep_0003\name, the key
    // the slot is cached under.
    snprintf(key, sizeof key, "data\\episodes\\ep_%.4d\\%s", episode, name);
    if (holds(slot, key)) return;

    char file[64];
    snprintf(file, sizeof file, "data\\episodes\\ep_%.4d\\gdata2.vkd", episode);
    int fd = sys::file_open(file, sys::open_read);
    if (fd >= 0) {
        std::vector<uint8_t> blob;
        bool found = read_episode_image(fd, name, &blob);
        sys::file_close(fd);
        if (found) {
            load_texture_from_memory(slot, key, blob.data(), blob.size());
            return;
        }
        // The archive opened but had no usable entry; an archive that fails to open goes to the
        // packs without this log.
        shell::log_missing_texture(key);
    }
    load_texture(slot, key, -1);
}

void load_anim_texture(int i)
{
    if (i < 0 || i >= static_cast<int>(animx_slots.size())) return;
    anim_slot& slot = animx_slots[static_cast<size_t>(i)];
    if (slot.loaded) return;
    char path[64];
    snprintf(path, sizeof path, "data\\graphic\\animx\\animx_%.4d.vkg", i);
    gfx::texture_release(slot.texture);
    slot.texture = gfx::texture_from_file(path);
    // A failed load stays unmarked, so the next call tries the file again.
    slot.loaded = slot.texture ? 1 : 0;
}

}  // namespace files
