#pragma once
// A small data folder that the start-up loading accepts: the key file, the
// three texture packs with every picture it loads (small ones, apart from the
// 1920 x 1080 blank picture), two animations in pack 2 and an empty shader
// file. Written in the current directory; `leave_out` names pictures or
// files not to write.
#include <set>
#include <string>
#include <vector>

#include "files/key_stream.h"
#include "files/shader_file.h"
#include "files/texture_packs.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_folder.h"

namespace test_support {

// A PNG of one colour, masked as the packs store it.
inline std::vector<uint8_t> masked_solid_png(int width, int height, uint32_t argb, uint8_t start)
{
    std::vector<uint8_t> png = make_png(width, height, argb);
    files::scramble_png(png.data(), png.size(), start);
    return png;
}

inline const std::vector<std::string>& startup_pack1_names()
{
    static const std::vector<std::string> names = {
        "loading.vkg", "blank.vkg",  "black.vkg",   "loadingp.vkg", "mainscr_cz.vkg", "cursor.vkg",
        "help.vkg",    "gmenu_en.vkg", "gmenu_cz.vkg", "ginfo_en.vkg", "ginfo_cz.vkg",  "anim.vkg",
        "anim2.vkg",   "anim3.vkg",  "animp_r.vkg", "animp_b.vkg",  "animp_g.vkg",    "animp_s.vkg"};
    return names;
}

// The key file must be there already (write_key_file) and the key stream
// loaded, since the pictures are masked with it.
inline void write_startup_data(const std::set<std::string>& leave_out = {})
{
    std::vector<files::pack_picture> pack1;
    uint8_t start = 1;
    for (const std::string& name : startup_pack1_names()) {
        if (leave_out.count(name)) continue;
        int w = name == "blank.vkg" ? 1920 : name == "loadingp.vkg" ? 1200 : 8;
        int h = name == "blank.vkg" ? 1080 : name == "loadingp.vkg" ? 200 : 8;
        if (name == "blank.vkg") {
            // BMP: quick to make and to read at this size.
            std::vector<uint8_t> bmp = make_bmp(w, h, 0xFF102030);
            files::scramble_bmp(bmp.data(), bmp.size(), start);
            pack1.push_back({name, files::image_masked_bmp, 0, 0x4321u, bmp});
        } else {
            pack1.push_back({name, files::image_masked_png, 0, 0x1234u * start, masked_solid_png(w, h, 0xFF102030, start)});
        }
        start += 7;
    }
    write_file("data/graphic/pack1.vkd", files::make_texture_pack(pack1));
    if (!leave_out.count("pack2.vkd"))
        write_file("data/graphic/pack2.vkd",
                   files::make_texture_pack({{"animx_0000.vkg", 0, 0, 0x77, masked_solid_png(4, 4, 0xFF00FF00, 3)},
                                             {"animx_0001.vkg", 0, 0, 0x99, masked_solid_png(5, 5, 0xFF0000FF, 4)}}));
    write_file("data/graphic/pack3.vkd", files::make_texture_pack({}));
    if (!leave_out.count("sdata.vkd")) write_file("data/opdata/sdata.vkd", files::make_shader_file({}));
}

}  // namespace test_support
