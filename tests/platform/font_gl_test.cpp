// Text drawn by the GL back end, headless (SDL_VIDEODRIVER=offscreen).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gfx/font_faces.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"

namespace fs = std::filesystem;

namespace {

const char czech_1250[] = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";

// Fixture: each test gets a fresh window, a 640 x 360 device, a font file registered from its own
// temp folder, and a 640 x 120 render target with a system-memory surface for reading its pixels
// back.
class FontGl : public ::testing::Test {
protected:
    fs::path folder;
    gfx::texture* target = nullptr;
    gfx::surface* readback = nullptr;
    gfx::sprite* sprite = nullptr;

    void SetUp() override
    {
        // The last argument 0 keeps a video driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_TRUE(sys::create_window("font test", sys::default_window_proc));
        ASSERT_EQ(gfx::device_create(sys::native_window(), {640, 360, 0}), gfx::ok);
        // The process id in the folder name keeps concurrent runs from sharing or removing each
        // other's font copy.
        folder = fs::temp_directory_path() / ("font_gl_" + std::to_string(getpid()));
        fs::create_directories(folder);
        // The copy gets a name without a font extension; the next assertion requires registration
        // to accept it anyway.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder / "pack6.vkd");
        ASSERT_TRUE(gfx::register_font_file((folder / "pack6.vkd").c_str()));
        target = gfx::texture_create(640, 120, true);
        readback = gfx::surface_create_system(640, 120);
        sprite = gfx::sprite_create();
        ASSERT_NE(target, nullptr);
        ASSERT_NE(readback, nullptr);
    }
    void TearDown() override
    {
        gfx::surface_release(readback);
        gfx::texture_release(target);
        gfx::font_faces::shutdown();
        gfx::device_release();
        sys::destroy_window();
        fs::remove_all(folder);
    }

    // Draws the text at (x, y) into the cleared target and reads it back.
    void draw(gfx::font* f, const char16_t* text, int x, int y)
    {
        gfx::surface* previous = gfx::get_render_target();
        gfx::set_render_target(gfx::texture_surface(target));
        // Clearing to transparent black means any bright pixel in the readback comes from this
        // draw alone.
        gfx::clear(0x00000000);
        gfx::begin_scene();
        gfx::sprite_begin(sprite, gfx::sprite_alpha_blend);
        gfx::font_draw(f, sprite, text, -1, x, y, 0xFFFFFFFF);
        gfx::sprite_end(sprite);
        gfx::end_scene();
        // inked reads only this copy, so each draw replaces everything the previous one left
        // there.
        ASSERT_EQ(gfx::surface_copy(gfx::texture_surface(target), readback), gfx::ok);
        gfx::set_render_target(previous);
    }

    // Scans the half-open box [x0, x1) x [y0, y1) of the last readback for a pixel whose second
    // byte is above 128, stopping at the first hit; white text brightens every channel, so one
    // byte is enough, and a failed lock answers false.
    bool inked(int x0, int x1, int y0, int y1)
    {
        gfx::locked_rect r;
        if (!gfx::surface_lock(readback, &r)) return false;
        bool any = false;
        for (int y = y0; y < y1 && !any; y++)
            for (int x = x0; x < x1 && !any; x++) any = r.bits[y * r.pitch + x * 4 + 1] > 128;
        gfx::surface_unlock(readback);
        return any;
    }
};

TEST_F(FontGl, CzechTextIsDrawnWithEveryGlyphInItsCell)
{
    char16_t text[64];
    sys::to_wide_text(czech_1250, text, 64);
    gfx::font* f = gfx::font_create("DejaVu Sans", 40, 0, 400, gfx::font_default);
    ASSERT_NE(f, nullptr);
    // Taken after the font is created, so only glyphs missed while drawing this text can change
    // it.
    int missing = gfx::font_faces::missing_glyph_count();
    draw(f, text, 10, 20);
    EXPECT_EQ(gfx::font_faces::missing_glyph_count(), missing);
    // Each letter inks its own advance; nothing outside the measured box.
    gfx::rect box = gfx::font_measure(f, text, -1);
    // The pen starts at the draw x of 10 and moves by each character's own measured width: letter
    // i is checked in [pen, pen + advance) over rows 20 to 60.
    int pen = 10;
    for (int i = 0; text[i]; i++) {
        int advance = gfx::font_measure(f, text + i, 1).right;
        // A space still advances the pen but is expected to leave no ink.
        if (text[i] != u' ') {
            EXPECT_TRUE(inked(pen, pen + advance, 20, 60)) << "letter " << i;
        }
        pen += advance;
    }
    // Above the draw origin, below 20 + box.bottom and right of the box plus 2 px of slack,
    // nothing may be inked.
    EXPECT_FALSE(inked(0, 640, 0, 20));
    EXPECT_FALSE(inked(0, 640, 20 + box.bottom, 120));
    EXPECT_FALSE(inked(10 + box.right + 2, 640, 0, 120));
    gfx::font_release(f);
}

TEST_F(FontGl, GlyphsAddedLaterLeaveTheEarlierOnesOnThePage)
{
    gfx::font* f = gfx::font_create("DejaVu Sans", 40, 0, 400, gfx::font_default);
    ASSERT_NE(f, nullptr);
    draw(f, u"AB", 0, 0);
    ASSERT_TRUE(inked(0, 60, 0, 40));
    // New glyphs go up in their own rows; the first ones are drawn from the
    // same page and must still be there.
    draw(f, u"xyz", 0, 0);
    ASSERT_TRUE(inked(0, 60, 0, 40));
    // Drawn again after xyz: A and B must each ink their own measured span, not just the first 60
    // columns.
    draw(f, u"AB", 0, 0);
    int a = gfx::font_measure(f, u"A", -1).right;
    EXPECT_TRUE(inked(0, a, 0, 40));
    EXPECT_TRUE(inked(a, a + gfx::font_measure(f, u"B", -1).right, 0, 40));
    gfx::font_release(f);
}

TEST_F(FontGl, UnknownFaceStillDraws)
{
    // The name is not a registered face; creation must still give a font that inks its box.
    gfx::font* f = gfx::font_create("ZELFONT_09", 30, 0, 400, gfx::font_antialiased);
    ASSERT_NE(f, nullptr);
    draw(f, u"Kůň", 0, 0);
    EXPECT_TRUE(inked(0, 100, 0, 30));
    gfx::font_release(f);
}

TEST_F(FontGl, TheSpriteTransformScalesTheText)
{
    gfx::font* f = gfx::font_create("DejaVu Sans", 40, 0, 400, gfx::font_default);
    // Half scale: four Ms of measured width w must end near w / 2 and stay within 20 rows.
    gfx::sprite_set_transform(sprite, gfx::matrix_scaling(0.5f, 0.5f));
    draw(f, u"MMMM", 0, 0);
    int w = gfx::font_measure(f, u"MMMM", -1).right;
    EXPECT_TRUE(inked(0, w / 2, 0, 20));
    EXPECT_FALSE(inked(w / 2 + 2, 640, 0, 120));
    gfx::font_release(f);
}

TEST_F(FontGl, RemakingAFontEveryFrameKeepsTheAtlasesBounded)
{
    // Sizes cycle 20 to 119, so many distinct fonts are made and released; the atlas cache must
    // stay at 10 or fewer after every frame.
    for (int frame = 0; frame < 1000; frame++) {
        gfx::font* f = gfx::font_create("DejaVu Sans", 20 + frame % 100, 0, 400, gfx::font_antialiased);
        ASSERT_NE(f, nullptr);
        draw(f, u"Příliš", 0, 0);
        gfx::font_release(f);
        ASSERT_LE(gfx::font_faces::cached_atlas_count(), 10);
    }
}

}  // namespace
