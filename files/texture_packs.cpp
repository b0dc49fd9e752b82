/*
 * Keeps the three texture packs open in a global table and reads pictures out of them, and builds
 * pack and episode picture files in memory. open_texture_packs opens pack1 to pack3 in order and
 * loads each directory through read_pack_directory, which unmasks offset and size. find_pack_entry
 * and pack_entry then search that in-memory directory, and read_pack_entry seeks the pack's fd,
 * reads the blob and unscrambles it by its type. The writers lay out the same formats:
 * make_pack_entry masks an entry as it lies on disk, and toggle_entry_mask serves both directions.
 */
#include "files/texture_packs.h"

#include <cstdio>
#include <cstring>

#include "files/key_stream.h"
#include "platform/system/system.h"

namespace files {

texture_pack texture_packs[pack_count];

namespace {

// Pack numbers count from 1, so pack 2 is texture_packs[1]; 0 or 4 gives null.
texture_pack* pack_of(int pack) { return pack >= 1 && pack <= pack_count ? &texture_packs[pack - 1] : nullptr; }

template <size_t n>
void copy_name(char (&out)[n], const std::string& name)
{
    // The name is zero-filled first, then at most n bytes are copied. A name of 20 characters or
    // more keeps its first 20 and has no NUL, which entry_name_equals allows for.
    std::memset(out, 0, n);
    std::memcpy(out, name.data(), name.size() < n ? name.size() : n);
}

}  // namespace

bool entry_name_equals(const char (&entry_name)[20], const char* name)
{
    // strnlen stops at 20, so a full unterminated name is compared whole. Lengths must match
    // exactly, so "abc" does not match the entry "abcd".
    size_t length = strnlen(entry_name, sizeof entry_name);
    return std::strlen(name) == length && std::memcmp(entry_name, name, length) == 0;
}

void toggle_entry_mask(texture_pack_entry* entry)
{
    // XOR undoes itself: offset 0x100 with mask 0x0F becomes 0x10F, and toggling again gives
    // 0x100.
    entry->offset ^= entry->mask;
    entry->size ^= entry->mask;
}

bool read_pack_directory(texture_pack* p)
{
    // Seeking to the end leaves the position there, so the count has to be read after a fresh
    // seek.
    p->file_size = sys::file_seek(p->fd, 0, sys::seek_end);
    uint16_t count = 0;
    // A file too short for the header, or a failed read, leaves count 0. The pack then opens with
    // an empty directory and the call still returns true.
    if (p->file_size < pack_directory_offset || sys::file_seek(p->fd, pack_magic_size, sys::seek_set) < 0 ||
        sys::file_read(p->fd, &count, sizeof count) != static_cast<int>(sizeof count))
        count = 0;
    // A count larger than the file can hold is cut to the entries present.
    int64_t room = (p->file_size - pack_directory_offset) / static_cast<int64_t>(sizeof(texture_pack_entry));
    // Worked example: a 92-byte file has room for (92 - 12) / 40 = 2 entries, so a stated count of
    // 5 is cut to 2.
    if (room < count) count = static_cast<uint16_t>(room > 0 ? room : 0);
    p->directory.assign(count, texture_pack_entry{});
    uint32_t bytes = count * static_cast<uint32_t>(sizeof(texture_pack_entry));
    // The read continues right after the count, at offset 12. A short read fails the whole pack.
    if (count > 0 && sys::file_read(p->fd, p->directory.data(), bytes) != static_cast<int>(bytes)) return false;
    p->count = count;
    for (texture_pack_entry& e : p->directory) {
        toggle_entry_mask(&e);
        // The check runs on unmasked values. It is written as size > file_size - offset so that
        // offset + size cannot wrap. Entries that fail it get size 0, which read_pack_entry
        // refuses.
        if (static_cast<int64_t>(e.offset) > p->file_size || static_cast<int64_t>(e.size) > p->file_size - e.offset)
            e.offset = e.size = 0;
    }
    return true;
}

void close_texture_packs()
{
    for (texture_pack& p : texture_packs) {
        if (p.fd >= 0) sys::file_close(p.fd);
        // Resetting to defaults sets fd back to -1, so closing twice never closes a handle again.
        p = texture_pack{};
    }
}

bool open_texture_packs()
{
    // Any packs already open are closed first. A failure on pack 2 or 3 also closes the packs
    // opened before it.
    close_texture_packs();
    for (int d = 1; d <= pack_count; d++) {
        char path[64];
        snprintf(path, sizeof path, "data\\graphic\\pack%d.vkd", d);
        texture_pack* p = pack_of(d);
        p->fd = sys::file_open(path, sys::open_read);
        if (p->fd < 0 || !read_pack_directory(p)) {
            close_texture_packs();
            return false;
        }
    }
    return true;
}

int find_pack_entry(int pack, const char* name)
{
    const texture_pack* p = pack_of(pack);
    if (!p) return -1;
    // Linear scan: with duplicate names, the first entry wins.
    for (size_t i = 0; i < p->directory.size(); i++)
        if (entry_name_equals(p->directory[i].name, name)) return static_cast<int>(i);
    return -1;
}

const texture_pack_entry* pack_entry(int pack, int index)
{
    const texture_pack* p = pack_of(pack);
    if (!p || index < 0 || index >= static_cast<int>(p->directory.size())) return nullptr;
    return &p->directory[static_cast<size_t>(index)];
}

bool read_pack_entry(int pack, int index, uint8_t* buffer)
{
    const texture_pack_entry* e = pack_entry(pack, index);
    if (!e || e->size == 0) return false;
    int fd = pack_of(pack)->fd;
    // The caller's buffer must hold e->size bytes. The seek has to land exactly on the offset.
    if (sys::file_seek(fd, e->offset, sys::seek_set) != static_cast<int64_t>(e->offset) ||
        sys::file_read(fd, buffer, e->size) != static_cast<int>(e->size))
        return false;
    // Image types other than 0 and 1 are returned exactly as read.
    if (e->image_type == image_masked_png) return unscramble_png(buffer, e->size);
    if (e->image_type == image_masked_bmp) return unscramble_bmp(buffer, e->size);
    return true;
}

texture_pack_entry make_pack_entry(const pack_picture& picture, uint32_t offset)
{
    texture_pack_entry e{};
    copy_name(e.name, picture.name);
    e.image_type = picture.image_type;
    e.stamp = picture.stamp;
    e.offset = offset;
    e.size = static_cast<uint32_t>(picture.blob.size());
    e.mask = picture.mask;
    toggle_entry_mask(&e);
    return e;
}

std::vector<uint8_t> make_texture_pack(const std::vector<pack_picture>& pictures)
{
    // The vector starts as the header plus the directory, and blobs are appended. Each blob's
    // offset is therefore the size before its insert: with two entries the first blob sits at 12 +
    // 80 = 92, and if it is 100 bytes long the second sits at 192.
    std::vector<uint8_t> out(pack_directory_offset + pictures.size() * sizeof(texture_pack_entry));
    std::memcpy(out.data(), "VK_IMG_PKG", pack_magic_size);
    uint16_t count = static_cast<uint16_t>(pictures.size());
    std::memcpy(out.data() + pack_magic_size, &count, sizeof count);
    for (size_t i = 0; i < pictures.size(); i++) {
        const pack_picture& pic = pictures[i];
        texture_pack_entry e = make_pack_entry(pic, static_cast<uint32_t>(out.size()));
        std::memcpy(out.data() + pack_directory_offset + i * sizeof e, &e, sizeof e);
        out.insert(out.end(), pic.blob.begin(), pic.blob.end());
    }
    return out;
}

std::vector<uint8_t> make_episode_image_file(const std::vector<pack_picture>& pictures)
{
    // The header and all ten entries take 11 + 10 * 32 = 331 bytes, so the first blob starts at
    // 331. Unused entries stay zero.
    constexpr size_t head = episode_image_header_size + episode_image_entry_count * sizeof(episode_image_entry);
    std::vector<uint8_t> out(head, 0);
    // Pictures beyond the tenth are left out.
    for (size_t i = 0; i < pictures.size() && i < episode_image_entry_count; i++) {
        const pack_picture& pic = pictures[i];
        episode_image_entry e{};
        copy_name(e.name, pic.name);
        e.offset = static_cast<uint32_t>(out.size());
        e.size = static_cast<uint32_t>(pic.blob.size());
        e.image_type = pic.image_type;
        std::memcpy(out.data() + episode_image_header_size + i * sizeof e, &e, sizeof e);
        out.insert(out.end(), pic.blob.begin(), pic.blob.end());
    }
    return out;
}

}  // namespace files
