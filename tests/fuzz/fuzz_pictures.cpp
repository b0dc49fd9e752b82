// Fuzz targets: the texture packs, their pictures and an episode's picture
// file, read and decoded as the texture cache does.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>
#include <string>

#include "files/key_stream.h"
#include "files/texture_cache.h"
#include "files/texture_packs.h"
#include "platform/gfx/picture_decode.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

namespace {

const char gdata2_path[] = "data\\episodes\\ep_0001\\gdata2.vkd";

// Packs 2 and 3 empty; pack 1 is the input.
void write_other_packs()
{
    // The empty packs are written once per process. Only pack 1 changes with each input.
    static bool written = false;
    if (written) return;
    written = true;
    const bytes empty = files::make_texture_pack({});
    put_file("data\\graphic\\pack2.vkd", empty);
    put_file("data\\graphic\\pack3.vkd", empty);
}

// Decodes the picture as the game makes a texture of it.
void decode(const uint8_t* blob, size_t size)
{
    // Each decode gets its own slot, released at once, so no texture outlives its input.
    files::texture_slot slot;
    files::load_texture_from_memory(&slot, "data\\graphic\\fuzz.vkg", blob, size);
    files::release_texture_slot(&slot);
}

// The names of the sample's episode pictures: the level start asks for them.
const char* const episode_picture_names[] = {"bkg.vkg", "sky.vkg", "skb.vkg", "skn.vkg", "bka.vkg",
                                             "ovr.vkg", "epp.vkg", "bks.vkg", "bkb_en.vkg", "bkb_cz.vkg"};

// Small pictures made here, masked as the packs store them: decoding a
// large one would take most of each run.
bytes masked_bmp(uint8_t start)
{
    // A 4x3 image with 4 bytes per pixel, every byte 0x80. The 16 passed to encode_bmp is the row
    // length, 4 * 4.
    std::vector<uint8_t> px(4 * 3 * 4, 0x80);
    bytes bmp = gfx::encode_bmp(4, 3, px.data(), 16);
    // start sets where the masking begins, so different starts give different stored bytes for the
    // same picture.
    files::scramble_bmp(bmp.data(), bmp.size(), start);
    return bmp;
}

void append_bytes(void* context, void* data, int size)
{
    auto* out = static_cast<bytes*>(context);
    // stb calls this once per piece of PNG output, and each piece is appended to the bytes passed
    // as context.
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

}  // namespace

bytes masked_png(uint8_t start)
{
    uint8_t rgba[6 * 5 * 4];
    // i * 37 is cut to 8 bits, which gives the 6x5 RGBA image varied pixel values.
    for (size_t i = 0; i < sizeof rgba; ++i) rgba[i] = static_cast<uint8_t>(i * 37);
    bytes png;
    // Rows are 6 * 4 = 24 bytes, one RGBA pixel of 4 bytes for each of 6 columns.
    stbi_write_png_to_func(append_bytes, &png, 6, 5, 4, rgba, 6 * 4);
    files::scramble_png(png.data(), png.size(), start);
    return png;
}

namespace {

}  // namespace

bytes sample_pack_blob(const char* name)
{
    const bytes pack = sample_file("data/graphic/pack1.vkd");
    // A pack too short to reach its directory gives no blob.
    if (pack.size() < files::pack_directory_offset) return {};
    uint16_t count;
    // The entry count follows the magic and is copied in host byte order.
    std::memcpy(&count, pack.data() + files::pack_magic_size, sizeof count);
    for (size_t i = 0; i < count; ++i) {
        files::texture_pack_entry e;
        const size_t at = files::pack_directory_offset + i * sizeof e;
        // The scan stops at the first entry that would run past the end of the file.
        if (at + sizeof e > pack.size()) break;
        std::memcpy(&e, pack.data() + at, sizeof e);
        // Entries are stored masked. Name, offset and size are only readable after toggling.
        files::toggle_entry_mask(&e);
        // offset is compared with the pack size first, so the subtraction in the size test cannot
        // wrap.
        if (!files::entry_name_equals(e.name, name) || e.offset > pack.size() || e.size > pack.size() - e.offset)
            continue;
        return bytes(pack.begin() + e.offset, pack.begin() + e.offset + e.size);
    }
    return {};
}

void texture_pack(const uint8_t* data, size_t size)
{
    write_other_packs();
    put_file("data\\graphic\\pack1.vkd", data, size);
    // A pack the game refuses to open has no directory to check.
    if (!files::open_texture_packs()) return;
    const files::texture_pack& p = files::texture_packs[0];
    check(p.count == p.directory.size() && p.directory.size() <= (size - files::pack_directory_offset) / 40,
          "a directory larger than its file");
    // At most the first eight entries are read and decoded, which keeps each run short.
    for (int i = 0; i < p.count && i < 8; ++i) {
        const files::texture_pack_entry& e = p.directory[static_cast<size_t>(i)];
        check(e.size == 0 || (e.offset <= size && e.size <= size - e.offset), "an entry past the end of its pack");
        // The name field holds 20 bytes, and the 21st stays zero to end the string for
        // find_pack_entry.
        char name[21] = {};
        std::memcpy(name, e.name, 20);
        // Only entries the name lookup finds are read, as the game reaches pictures by name.
        if (files::find_pack_entry(files::pack_general, name) < 0) continue;
        std::vector<uint8_t> blob(e.size);
        if (files::read_pack_entry(files::pack_general, i, blob.data())) decode(blob.data(), blob.size());
    }
    files::close_texture_packs();
}

seed_list texture_pack_seeds()
{
    std::vector<files::pack_picture> pictures;
    pictures.push_back({"small.vkg", files::image_masked_png, 1, 0x5A5A1234u, masked_png(3)});
    pictures.push_back({"other.vkg", files::image_masked_png, 2, 0x1234u, masked_png(250)});
    pictures.push_back({"smallb.vkg", files::image_masked_bmp, 1, 0x0F0F0F0Fu, masked_bmp(40)});
    // A pack built by the game's writer, plus the sample's third pack.
    return {files::make_texture_pack(pictures), sample_file("data/graphic/pack3.vkd")};
}

void pack_picture(const uint8_t* data, size_t size)
{
    // Byte 0 is the entry's image type, the rest its stored blob.
    if (size < 1) return;
    bytes blob(data + 1, data + size);
    // A type byte that is neither masked kind leaves the blob as it is and decodes it directly. A
    // failed unmasking skips the decode.
    bool unmasked = true;
    if (data[0] == files::image_masked_png) unmasked = files::unscramble_png(blob.data(), blob.size());
    if (data[0] == files::image_masked_bmp) unmasked = files::unscramble_bmp(blob.data(), blob.size());
    if (unmasked) decode(blob.data(), blob.size());
}

seed_list pack_picture_seeds()
{
    seed_list seeds;
    // The sample's cursor blob is empty when the sample has no such entry, and it still becomes a
    // seed holding only the type byte.
    for (const bytes& blob : {sample_pack_blob("cursor.vkg"), masked_png(77)}) {
        bytes seed{files::image_masked_png};
        seed.insert(seed.end(), blob.begin(), blob.end());
        seeds.push_back(seed);
    }
    bytes bmp{files::image_masked_bmp};
    const bytes blob = masked_bmp(200);
    bmp.insert(bmp.end(), blob.begin(), blob.end());
    seeds.push_back(bmp);
    return seeds;
}

void episode_pictures(const uint8_t* data, size_t size)
{
    put_file(gdata2_path, data, size);
    // Every name is asked for, including names the input's file does not hold, as the level start
    // does.
    for (const char* name : episode_picture_names) {
        files::texture_slot slot;
        files::load_episode_texture(&slot, 1, name);
        files::release_texture_slot(&slot);
    }
}

seed_list episode_pictures_seeds()
{
    std::vector<files::pack_picture> pictures;
    pictures.push_back({"ovr.vkg", files::image_masked_png, 0, 0, masked_png(5)});
    pictures.push_back({"bkg.vkg", files::image_masked_bmp, 0, 0, masked_bmp(9)});
    pictures.push_back({"sky.vkg", files::image_masked_png, 0, 0, masked_png(255)});
    // Only three of the ten names get pictures, so lookups of missing names are covered too.
    return {files::make_episode_image_file(pictures)};
}

}  // namespace fuzz
