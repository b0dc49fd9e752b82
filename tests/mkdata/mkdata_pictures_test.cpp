// Every picture of pack 1: made at its listed size with every addressed
// rectangle inside it, transparent where the game needs it so, and readable
// through the game's own picture decoder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/picture_decode.h"
#include "tools/mkdata/decoration_looks.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/text.h"

namespace {

class MkdataPicture : public ::testing::TestWithParam<std::string> {};

TEST_P(MkdataPicture, DecodesAtItsSizeWithItsAreas)
{
    ASSERT_TRUE(mkdata::text_init());
    const mkdata::picture_spec* spec = mkdata::find_picture(GetParam());
    ASSERT_NE(spec, nullptr);
    mkdata::canvas c;
    std::string error;
    ASSERT_TRUE(mkdata::make_checked_picture(*spec, &c, &error)) << error;
    std::vector<uint8_t> png = mkdata::encode_png(c);
    gfx::picture decoded;
    ASSERT_TRUE(gfx::decode_picture(png.data(), png.size(), &decoded));
    EXPECT_EQ(decoded.width, spec->width);
    EXPECT_EQ(decoded.height, spec->height);
    EXPECT_EQ(decoded.bgra, c.bgra);
    // Every area the game draws from shows something, unless it must be empty.
    for (const mkdata::area& a : spec->areas) {
        bool any = false;
        for (int y = a.r.top; y < a.r.bottom && !any; ++y)
            for (int x = a.r.left; x < a.r.right && !any; ++x) any = mkdata::get_pixel(c, x, y).a != 0;
        EXPECT_EQ(any, !a.transparent) << spec->name << ": " << a.what << " (" << a.r.left << ", " << a.r.top << ")";
    }
}

std::vector<std::string> picture_names()
{
    std::vector<std::string> names;
    for (const mkdata::picture_spec& p : mkdata::pack1_pictures()) names.push_back(p.name);
    for (const mkdata::picture_spec& p : mkdata::pack3_pictures()) names.push_back(p.name);
    for (const mkdata::picture_spec& p : mkdata::pack2_pictures()) names.push_back(p.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Pack1, MkdataPicture, ::testing::ValuesIn(picture_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param.substr(0, info.param.find('.'));
                             return n;
                         });

// Whether nothing of the picture crosses the band the game writes a line of
// text into: down every few columns, no row differs from the one above by
// more than a gradient's step.
bool plain_band(const mkdata::canvas& c, mkdata::rect band)
{
    for (int x = band.left; x < band.right; x += 5)
        for (int y = band.top + 1; y < band.bottom; ++y) {
            const mkdata::colour a = mkdata::get_pixel(c, x, y - 1), b = mkdata::get_pixel(c, x, y);
            if (std::abs(a.r - b.r) > 4 || std::abs(a.g - b.g) > 4 || std::abs(a.b - b.b) > 4 ||
                std::abs(a.a - b.a) > 4)
                return false;
        }
    return true;
}

mkdata::canvas made(const char* name)
{
    mkdata::canvas c;
    std::string error;
    const mkdata::picture_spec* spec = mkdata::find_picture(name);
    if (spec) mkdata::make_checked_picture(*spec, &c, &error);
    return c;
}

// The best results write each column's episode headers and twenty levels in
// rows 30 high, the totals in rows 34 high below, and a pop-up's twelve lines
// 20 high into the detail frame: no panel edge or line of the pictures runs
// through a row.
TEST(MkdataPictureRows, TextRowsOfTheBestResultsLieOnPlainPanels)
{
    ASSERT_TRUE(mkdata::text_init());
    const mkdata::canvas best = made("best.vkg");
    ASSERT_EQ(best.width, 1920);
    for (int column = 0; column < 5; ++column) {
        const int left = 380 * column + 20, right = 380 * column + 360;
        for (int r : {0, 10})
            EXPECT_TRUE(plain_band(best, {left, 85 + 35 * r + 40 * (r / 10), right, 115 + 35 * r + 40 * (r / 10)}))
                << "header of row " << r << " in column " << column;
        for (int r = 0; r < 20; ++r)
            EXPECT_TRUE(plain_band(best, {left, 120 + 35 * r + 40 * (r / 10), right, 150 + 35 * r + 40 * (r / 10)}))
                << "row " << r << " in column " << column;
    }
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(plain_band(best, {20, 870 + 34 * k, 1900, 904 + 34 * k})) << "total " << k;

    const mkdata::canvas frame = made("dframe.vkg");
    ASSERT_EQ(frame.width, 510);
    for (int y : {43, 65, 85, 105, 125, 145, 165, 185, 205, 225, 245, 265})
        EXPECT_TRUE(plain_band(frame, {45, y, 480, y + 20})) << "pop-up line at " << y;
}

TEST(MkdataPictureList, HoldsEveryPictureTheStartUpAndMainMenuLoad)
{
    for (const char* name : {"loading.vkg", "blank.vkg", "loadingp.vkg", "black.vkg", "mainscr_cz.vkg", "mainscr_en.vkg",
                             "cursor.vkg", "help.vkg", "gmenu_en.vkg", "gmenu_cz.vkg", "ginfo_en.vkg", "ginfo_cz.vkg", "anim.vkg",
                             "anim2.vkg", "anim3.vkg", "animp_r.vkg", "animp_b.vkg", "animp_g.vkg", "animp_s.vkg", "menup_en.vkg",
                             "menup_cz.vkg", "sky.vkg", "river.vkg", "mscre.vkg", "book.vkg", "book2.vkg", "bkb_en.vkg",
                             "bkb_cz.vkg", "bks.vkg", "001.vkg", "epps.vkg", "best.vkg", "dframe.vkg", "myscr.vkg", "mh_en.vkg", "mh_cz.vkg", "testscrn.vkg", "resscr.vkg", "resmenu.vkg"})
        EXPECT_NE(mkdata::find_picture(name), nullptr) << name;
}

TEST(MkdataPictureList, CheckRefusesAPictureThatBreaksItsRow)
{
    ASSERT_TRUE(mkdata::text_init());
    mkdata::picture_spec spec = *mkdata::find_picture("cursor.vkg");
    mkdata::canvas c;
    std::string error;
    spec.areas.push_back({{700, 0, 720, 10}, "beyond the edge"});
    EXPECT_FALSE(mkdata::make_checked_picture(spec, &c, &error));
    EXPECT_NE(error.find("outside"), std::string::npos);
    spec.areas.back() = {{0, 0, 50, 70}, "pointer", true};
    EXPECT_FALSE(mkdata::make_checked_picture(spec, &c, &error));
    EXPECT_NE(error.find("not transparent"), std::string::npos);
}

}  // namespace
