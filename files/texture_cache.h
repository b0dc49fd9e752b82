#pragma once
// Texture slots: one texture cached under the path (or name) it was asked
// for, so that asking again for the same picture costs nothing. Pictures come
// from the packs, from an episode's gdata2.vkd, or from loose files.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/texture_slot.h"
#include "platform/gfx/gfx.h"

namespace files {

// The part of the path after its last backslash (a static buffer).
const char* get_file_basename(const char* path);

// 0 on success, 1 on failure. which < 0 looks in pack 1, which >= 0 in
// pack 3 (the book pictures); a picture missing from its pack is logged and
// loaded from the loose file at path. A picture that cannot be decoded is
// logged by name.
int load_texture(texture_slot* slot, const char* path, int which);
int load_texture_from_memory(texture_slot* slot, const char* name, const uint8_t* bytes, size_t length);
int load_texture_file(texture_slot* slot, const char* path);
// Replaces *texture with one made from the bytes; true on failure, logged
// with the name unless it is null (the caller says it). No cache name is
// kept.
bool create_texture_from_memory(gfx::texture** texture, const char* name, const uint8_t* bytes, size_t length);
void set_slot_name(texture_slot* slot, const char* name);
void release_texture_slot(texture_slot* slot);
// A picture of the episode: from its gdata2.vkd, else from pack 1 or the
// loose file, cached under "data\episodes\ep_NNNN\<name>".
void load_episode_texture(texture_slot* slot, int episode, const char* name);

// Animated-decoration textures: slot i stands for pack 2's entry i and the
// loose file "data\graphic\animx\animx_NNNN.vkg".
struct anim_slot {
    gfx::texture* texture = nullptr;
    uint8_t needed = 0;
    uint8_t loaded = 0;
    uint32_t pack_offset = 0;
    uint32_t pack_size = 0;
};
extern std::vector<anim_slot> animx_slots;
// Loads animation i from its loose file when the slot exists and is empty.
void load_anim_texture(int i);

}  // namespace files
