// The sample update pair (mkdata --update-pair): update_data1.vku gives the
// first level of episode 1 a new layer 1 and resets its results;
// update_data2.vku brings a newer loading picture and a new picture to pack 1.
#include <cstdio>

#include "files/key_stream.h"
#include "files/update_files.h"
#include "tools/mkdata/game_files.h"
#include "tools/mkdata/generate.h"
#include "tools/mkdata/level_compiler.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/text.h"

namespace mkdata {

namespace {

// Encodes the canvas to PNG and masks it in place from the given stream start. False when the
// encoding comes back empty or the masking fails.
bool masked_png(const canvas& c, uint8_t start, std::vector<uint8_t>* out)
{
    *out = encode_png(c);
    return !out->empty() && files::scramble_png(out->data(), out->size(), start);
}

canvas updated_loading_picture()
{
    canvas c = picture_loading(0);
    // A dark translucent band across the loading picture, with the bilingual caption centred
    // inside it.
    rect band{0, 360, 1920, 450};
    fill_rect(c, band, rgb(30, 60, 110, 210));
    draw_text_in(c, band, "Updated data · Aktualizovaná data", face::sans_bold, 56, rgb(255, 230, 150));
    return c;
}

canvas update_note_picture()
{
    // A 400 x 120 rounded label holding the update's name, up to 40 pixels high.
    canvas c = make_canvas(400, 120);
    fill_round_rect(c, {0, 0, 400, 120}, 16, rgb(30, 60, 110));
    draw_text_in(c, {10, 10, 390, 110}, "Sample update 1", face::sans_bold, 40, rgb(255, 255, 255));
    return c;
}

}  // namespace

bool write_sample_update(const std::string& out_dir)
{
    key_file();  // the key stream the pictures are masked with
    if (!text_init()) return false;
    const source_file* level0 = nullptr;
    // The matching source is found by name; if there is none, the function reports it and stops.
    for (const source_file& f : episode_text_files())
        if (f.name == "ep_0001/level_00.txt") level0 = &f;
    level_source level;
    std::string error;
    bool direct = false;
    // The layer needs the parsed level and the episode's layer setting. If either step fails,
    // nothing is written.
    if (!level0 || !parse_level_text(*level0, &level, &error) || !episode_shows_layer1("ep_0001", &direct)) {
        std::fprintf(stderr, "mkdata: %s\n", level0 ? error.c_str() : "no ep_0001/level_00.txt");
        return false;
    }
    files::level_update first_level{0, sample_data_version, sample_data_version, {}};
    // layers[0] carries the level's new layer 1.
    first_level.layers[0] = updated_layer1_png(level, direct);
    std::vector<uint8_t> loading, note;
    // The three pictures are masked from stream starts 77, 91 and 103. Any empty or failed picture
    // stops the function before any file is written.
    if (first_level.layers[0].empty() ||
        !files::scramble_png(first_level.layers[0].data(), first_level.layers[0].size(), 77) ||
        !masked_png(updated_loading_picture(), 91, &loading) || !masked_png(update_note_picture(), 103, &note)) {
        std::fprintf(stderr, "mkdata: the update's pictures cannot be made\n");
        return false;
    }

    // The generated pictures have stamp 1: the newer loading picture has 2.
    std::vector<files::pack_picture> packs[files::pack_count] = {
        {{"loading.vkg", files::image_masked_png, 2, 0x5A5A1234u, loading},
         {"update.vkg", files::image_masked_png, 1, 0x13572468u, note}},
        {},
        {}};
    // The pack update is written only after the level update succeeds.
    return write_file(data_file(out_dir, files::level_update_path),
                       files::make_level_update(sample_data_version, {first_level})) &&
           write_file(data_file(out_dir, files::pack_update_path), files::make_pack_update(sample_data_version, packs));
}

}  // namespace mkdata
