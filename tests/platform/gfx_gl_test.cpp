// The OpenGL back end on a real context (headless: SDL's offscreen driver on
// Mesa). Small targets are drawn, read back and compared with values worked
// out by hand.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gl_internal.h"
#include "platform/system/system.h"

namespace {

intptr_t no_proc(uint32_t, uintptr_t, intptr_t) { return 0; }

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(sys::create_window("gfx test", no_proc)); }
    static void TearDownTestSuite() { sys::destroy_window(); }
    void SetUp() override
    {
        ASSERT_TRUE(sys::window_exists());
        ASSERT_EQ(gfx::device_create(sys::native_window(), {8, 8, 0}), gfx::ok);
        sprite = gfx::sprite_create();
        ASSERT_NE(sprite, nullptr);
    }
    void TearDown() override
    {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        gfx::device_release();
    }
    gfx::sprite* sprite = nullptr;
};

// A texture with the given pixels, row by row, filled through a lock.
gfx::texture* texture_of(int w, int h, std::initializer_list<uint32_t> argb, bool target = false)
{
    gfx::texture* t = gfx::texture_create(w, h, target);
    if (!t) return nullptr;
    gfx::locked_rect r;
    if (!gfx::texture_lock(t, &r)) return nullptr;
    int i = 0;
    for (uint32_t c : argb) {
        uint8_t* p = r.bits + (i / w) * r.pitch + (i % w) * 4;
        p[0] = c & 0xFF;
        p[1] = (c >> 8) & 0xFF;
        p[2] = (c >> 16) & 0xFF;
        p[3] = c >> 24;
        i++;
    }
    gfx::texture_unlock(t);
    return t;
}

// Pixels of a surface as ARGB, read back through a system-memory surface.
std::vector<uint32_t> pixels_of(gfx::surface* s, int w = 0, int h = 0)
{
    int sw = 0, sh = 0;
    gfx::surface_size(s, &sw, &sh);
    if (w == 0) {
        w = sw;
        h = sh;
    }
    gfx::surface* mem = gfx::surface_create_system(w, h);
    std::vector<uint32_t> out;
    if (gfx::surface_copy(s, mem) != gfx::ok) return out;
    gfx::locked_rect r;
    gfx::surface_lock(mem, &r);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t* p = r.bits + y * r.pitch + x * 4;
            out.push_back(static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]);
        }
    gfx::surface_unlock(mem);
    gfx::surface_release(mem);
    return out;
}

std::vector<uint32_t> pixels_of(gfx::texture* t) { return pixels_of(gfx::texture_surface(t)); }

::testing::AssertionResult near(uint32_t got, uint32_t want, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
        if (std::abs(g - w) > tolerance) {
            char text[64];
            snprintf(text, sizeof text, "got %08X, want %08X", got, want);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

gfx::matrix2d translation(float x, float y) { return gfx::matrix_transformation_2d(0, 0, 1, 1, 0, 0, 0, x, y); }

// The blends the game uses, set after an alpha-blending begin, over a
// destination with alpha. src 0xC0FF8000: alpha 0.753; dest 0x804080C0:
// alpha 0.502.
TEST_F(GlTest, BlendRecipes)
{
    using namespace gfx;
    struct state {
        render_state rs;
        uint32_t value;
    };
    struct row {
        const char* name;
        std::vector<state> states;
        bool back_buffer;  // a target without alpha: its alpha reads as 1
        uint32_t expected;
    };
    const row rows[] = {
        {"sprite's own SRC_ALPHA/INV_SRC_ALPHA", {}, false, 0xB0D0802F},
        {"alpha MAX ONE/ONE, colour untouched",
         {{rs_src_blend, blend_zero},
          {rs_dest_blend, blend_one},
          {rs_separate_alpha_blend_enable, 1},
          {rs_src_blend_alpha, blend_one},
          {rs_dest_blend_alpha, blend_one},
          {rs_blend_op_alpha, blend_op_max}},
         false, 0xC04080C0},
        {"colour ZERO/ONE, alpha ZERO/SRC_ALPHA",
         {{rs_src_blend, blend_zero},
          {rs_dest_blend, blend_one},
          {rs_separate_alpha_blend_enable, 1},
          {rs_src_blend_alpha, blend_zero},
          {rs_dest_blend_alpha, blend_src_alpha}},
         false, 0x604080C0},
        {"SRC_ALPHA/ZERO", {{rs_dest_blend, blend_zero}}, false, 0x91C06000},
        {"DEST_ALPHA/INV_SRC_ALPHA", {{rs_src_blend, blend_dest_alpha}}, false, 0x8090602F},
        {"DEST_ALPHA/INV_SRC_ALPHA on the back buffer", {{rs_src_blend, blend_dest_alpha}}, true, 0xFFFFA02F},
        {"ZERO/INV_SRC_ALPHA erases", {{rs_src_blend, blend_zero}}, false, 0x2010202F},
    };
    texture* src = texture_of(1, 1, {0xC0FF8000});
    texture* target = texture_create(1, 1, true);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(device_reset({1, 1, 0}), ok);
    for (const row& r : rows) {
        ASSERT_EQ(set_render_target(r.back_buffer ? back_buffer_surface() : texture_surface(target)), ok);
        clear(0x804080C0);
        sprite_begin(sprite, sprite_alpha_blend);
        for (const state& s : r.states) set_render_state(s.rs, s.value);
        sprite_draw(sprite, src, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
        sprite_end(sprite);
        surface* read = r.back_buffer ? back_buffer_surface() : texture_surface(target);
        EXPECT_TRUE(near(pixels_of(read)[0], r.expected, 1)) << r.name;
    }
}

TEST_F(GlTest, BeginWithoutFlagsCopiesAlpha)
{
    gfx::texture* src = texture_of(2, 1, {0x40112233, 0x00445566});
    gfx::texture* target = gfx::texture_create(2, 1, true);
    gfx::set_render_target(gfx::texture_surface(target));
    gfx::clear(0xFF00FF00);
    gfx::sprite_begin(sprite, 0);
    gfx::sprite_draw(sprite, src, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    gfx::sprite_end(sprite);
    EXPECT_EQ(pixels_of(target), (std::vector<uint32_t>{0x40112233, 0x00445566}));
}

// Even a blend that would copy it, an alpha-0 texel is not drawn.
TEST_F(GlTest, AlphaBlendBeginDiscardsAlphaZero)
{
    gfx::texture* src = texture_of(2, 1, {0x80FF0000, 0x0000FF00});
    gfx::texture* target = gfx::texture_create(2, 1, true);
    gfx::set_render_target(gfx::texture_surface(target));
    gfx::clear(0xFF0000FF);
    gfx::sprite_begin(sprite, gfx::sprite_alpha_blend);
    gfx::set_render_state(gfx::rs_src_blend, gfx::blend_one);
    gfx::set_render_state(gfx::rs_dest_blend, gfx::blend_zero);
    gfx::sprite_draw(sprite, src, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    gfx::sprite_end(sprite);
    EXPECT_EQ(pixels_of(target), (std::vector<uint32_t>{0x80FF0000, 0xFF0000FF}));
}

// An opaque picture at full colour alpha is copied rather than blended; the
// result must be the blend's, also under the alpha maximum of the level
// batch. A translucent texel or colour alpha keeps the blend.
TEST_F(GlTest, OpaquePicturesDrawAsTheBlendWould)
{
    struct row {
        const char* name;
        uint32_t texel, colour;
        bool alpha_max;
        uint32_t expected;  // over 0x804080C0
    };
    const row rows[] = {
        {"opaque", 0xFF204060, 0xFFFFFFFF, false, 0xFF204060},
        {"opaque, tinted", 0xFF204060, 0xFF808080, false, 0xFF102030},
        {"opaque, alpha max", 0xFF204060, 0xFFFFFFFF, true, 0xFF204060},
        {"opaque, colour alpha half", 0xFF204060, 0x80FFFFFF, false, 0x80306090},
        {"translucent texel", 0x80204060, 0xFFFFFFFF, false, 0x80306090},
    };
    gfx::texture* target = gfx::texture_create(1, 1, true);
    gfx::set_render_target(gfx::texture_surface(target));
    for (const row& r : rows) {
        gfx::texture* src = texture_of(1, 1, {r.texel});
        gfx::clear(0x804080C0);
        gfx::sprite_begin(sprite, gfx::sprite_alpha_blend);
        if (r.alpha_max) {
            gfx::set_render_state(gfx::rs_separate_alpha_blend_enable, 1);
            gfx::set_render_state(gfx::rs_src_blend_alpha, gfx::blend_one);
            gfx::set_render_state(gfx::rs_dest_blend_alpha, gfx::blend_one);
            gfx::set_render_state(gfx::rs_blend_op_alpha, gfx::blend_op_max);
        }
        gfx::sprite_draw(sprite, src, nullptr, 0, 0, 0, 0, r.colour);
        gfx::sprite_end(sprite);
        EXPECT_TRUE(near(pixels_of(target)[0], r.expected, 2)) << r.name;
        gfx::texture_release(src);
    }
    // A quad at colour alpha 0 leaves the target as it was.
    gfx::texture* src = texture_of(1, 1, {0xFF204060});
    gfx::clear(0x804080C0);
    gfx::sprite_begin(sprite, gfx::sprite_alpha_blend);
    gfx::sprite_draw(sprite, src, nullptr, 0, 0, 0, 0, 0x00FFFFFF);
    gfx::sprite_end(sprite);
    EXPECT_EQ(pixels_of(target)[0], 0x804080C0u);
}

// A blank picture copied over the whole target clears it (the level's
// scene starts so); over part of it, only that part.
TEST_F(GlTest, BlankPictureCopiedOverTheTargetLeavesItTransparentBlack)
{
    gfx::texture* blank = texture_of(2, 2, {0, 0, 0, 0});
    gfx::texture* target = gfx::texture_create(2, 2, true);
    gfx::set_render_target(gfx::texture_surface(target));
    gfx::clear(0xFF112233);
    gfx::sprite_begin(sprite, 0);
    gfx::sprite_draw(sprite, blank, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    gfx::sprite_end(sprite);
    EXPECT_EQ(pixels_of(target), (std::vector<uint32_t>{0, 0, 0, 0}));

    const gfx::rect one{0, 0, 1, 1};
    gfx::clear(0xFF112233);
    gfx::sprite_begin(sprite, 0);
    gfx::sprite_draw(sprite, blank, &one, 0, 0, 1, 1, 0xFFFFFFFF);
    gfx::sprite_end(sprite);
    EXPECT_EQ(pixels_of(target), (std::vector<uint32_t>{0xFF112233, 0xFF112233, 0xFF112233, 0}));
}

// Alpha MAX set in the first batch holds for both its draws; the end puts
// back the alpha factors, so the second batch's alpha is ONE/ZERO again.
TEST_F(GlTest, RenderStateHoldsForTheBatchAndEndRestoresIt)
{
    gfx::texture* src = texture_of(1, 1, {0x40FFFFFF});
    gfx::texture* target = gfx::texture_create(3, 1, true);
    gfx::set_render_target(gfx::texture_surface(target));
    gfx::clear(0x80000000);
    gfx::sprite_begin(sprite, gfx::sprite_alpha_blend);
    gfx::set_render_state(gfx::rs_separate_alpha_blend_enable, 1);
    gfx::set_render_state(gfx::rs_src_blend_alpha, gfx::blend_one);
    gfx::set_render_state(gfx::rs_dest_blend_alpha, gfx::blend_one);
    gfx::set_render_state(gfx::rs_blend_op_alpha, gfx::blend_op_max);
    gfx::sprite_draw(sprite, src, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    gfx::sprite_draw(sprite, src, nullptr, 0, 0, 1, 0, 0xFFFFFFFF);
    gfx::sprite_end(sprite);
    gfx::sprite_begin(sprite, gfx::sprite_alpha_blend);
    gfx::set_render_state(gfx::rs_separate_alpha_blend_enable, 1);
    gfx::sprite_draw(sprite, src, nullptr, 0, 0, 2, 0, 0xFFFFFFFF);
    gfx::sprite_end(sprite);
    std::vector<uint32_t> got = pixels_of(target);
    EXPECT_TRUE(near(got[0], 0x80404040, 1));
    EXPECT_TRUE(near(got[1], 0x80404040, 1));
    EXPECT_TRUE(near(got[2], 0x40404040, 1));
}

// Each draw goes through the transform current when it is made; the corner
// is (corner - centre + position) x transform.
TEST_F(GlTest, TransformAppliesPerDraw)
{
    gfx::texture* white = texture_of(1, 1, {0xFFFFFFFF});
    gfx::texture* target = gfx::texture_create(8, 2, true);
    gfx::set_render_target(gfx::texture_surface(target));
    gfx::clear(0);
    gfx::sprite_begin(sprite, 0);
    gfx::sprite_draw(sprite, white, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    gfx::sprite_set_transform(sprite, translation(3, 0));
    gfx::sprite_draw(sprite, white, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    gfx::sprite_set_transform(sprite, gfx::matrix_scaling(2, 2));
    gfx::sprite_draw(sprite, white, nullptr, 0, 0, 3, 0, 0xFFFFFFFF);
    gfx::sprite_set_transform(sprite, gfx::matrix_identity());
    gfx::sprite_draw(sprite, white, nullptr, 1, 1, 2, 2, 0xFFFFFFFF);  // centre (1, 1) at (2, 2): pixel (1, 1)
    gfx::sprite_end(sprite);
    const uint32_t W = 0xFFFFFFFF;
    EXPECT_EQ(pixels_of(target), (std::vector<uint32_t>{W, 0, 0, W, 0, 0, W, W, 0, W, 0, 0, 0, 0, W, W}));
}

TEST_F(GlTest, ColourModulatesTheTexelAndSourceRectanglesPickTexels)
{
    gfx::texture* src = texture_of(2, 2, {0xFFC86432, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF});
    gfx::texture* target = gfx::texture_create(2, 1, true);
    gfx::set_render_target(gfx::texture_surface(target));
    gfx::clear(0);
    gfx::rect first{0, 0, 1, 1}, last{1, 1, 2, 2};
    gfx::sprite_begin(sprite, 0);
    gfx::sprite_draw(sprite, src, &first, 0, 0, 0, 0, 0x80FF8040);
    gfx::sprite_draw(sprite, src, &last, 0, 0, 1, 0, 0xFF20FF80);
    gfx::sprite_end(sprite);
    std::vector<uint32_t> got = pixels_of(target);
    EXPECT_TRUE(near(got[0], 0x80C8320D, 1));
    EXPECT_TRUE(near(got[1], 0x8020FF80, 1));
}

// Drawn into a target, then the target drawn onto the back buffer: the top
// row stays on top both ways.
TEST_F(GlTest, RenderTargetAndBack)
{
    gfx::texture* pattern = texture_of(2, 2, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    gfx::texture* target = gfx::texture_create(2, 2, true);
    gfx::surface* level = gfx::texture_surface(target);
    ASSERT_EQ(gfx::set_render_target(level), gfx::ok);
    EXPECT_EQ(gfx::get_render_target(), level);
    gfx::sprite_begin(sprite, 0);
    gfx::sprite_draw(sprite, pattern, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    gfx::sprite_end(sprite);

    ASSERT_EQ(gfx::set_render_target(nullptr), gfx::ok);
    EXPECT_EQ(gfx::get_render_target(), nullptr);
    gfx::clear(0xFF000000);
    gfx::sprite_begin(sprite, 0);
    gfx::sprite_draw(sprite, target, nullptr, 0, 0, 5, 3, 0xFFFFFFFF);
    gfx::sprite_end(sprite);
    std::vector<uint32_t> got = pixels_of(gfx::back_buffer_surface());
    ASSERT_EQ(got.size(), 64u);
    EXPECT_EQ(got[3 * 8 + 5], 0xFF102030u);
    EXPECT_EQ(got[3 * 8 + 6], 0xFF405060u);
    EXPECT_EQ(got[4 * 8 + 5], 0xFF708090u);
    EXPECT_EQ(got[4 * 8 + 6], 0xFFA0B0C0u);
    EXPECT_EQ(got[2 * 8 + 5], 0xFF000000u);

    // A texture that is not a target, or a system surface, cannot be one.
    gfx::surface* mem = gfx::surface_create_system(2, 2);
    EXPECT_EQ(gfx::set_render_target(gfx::texture_surface(pattern)), gfx::err_invalid_call);
    EXPECT_EQ(gfx::set_render_target(mem), gfx::err_invalid_call);
    gfx::surface_release(mem);
}

// A smaller copy averages the boxes; a half-size copy of 1366 x 768 is
// 683 x 384.
TEST_F(GlTest, HalfSizeReadBack)
{
    ASSERT_EQ(gfx::device_reset({4, 2, 0}), gfx::ok);
    gfx::texture* pattern =
        texture_of(4, 2, {0xFF000000, 0xFF0A0A0A, 0xFF646464, 0xFFFFFFFF, 0xFF141414, 0xFF1E1E1E, 0xFF000000, 0xFF010101});
    gfx::sprite_begin(sprite, 0);
    gfx::sprite_draw(sprite, pattern, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    gfx::sprite_end(sprite);
    EXPECT_EQ(pixels_of(gfx::back_buffer_surface(), 2, 1), (std::vector<uint32_t>{0xFF0F0F0F, 0xFF595959}));
}


TEST_F(GlTest, HalfSizeOfAWideBackBuffer)
{
    ASSERT_EQ(gfx::device_reset({1366, 768, 0}), gfx::ok);
    gfx::surface* half = gfx::surface_create_system(683, 384);
    EXPECT_EQ(gfx::surface_copy(gfx::back_buffer_surface(), half), gfx::ok);
    // A bigger destination is refused.
    gfx::surface* big = gfx::surface_create_system(1367, 768);
    EXPECT_EQ(gfx::surface_copy(gfx::back_buffer_surface(), big), gfx::err_invalid_call);
    gfx::surface_release(half);
    gfx::surface_release(big);
}

std::string temp_path(const char* name) { return "/tmp/gfx_gl_test_" + std::to_string(getpid()) + "_" + name; }

TEST_F(GlTest, SavedPicturesReadBack)
{
    const std::vector<uint32_t> pattern = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0, 0x01020304, 0xFEFDFCFB};
    gfx::texture* t = texture_of(3, 2, {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0, 0x01020304, 0xFEFDFCFB});
    gfx::texture* target = gfx::texture_create(3, 2, true);
    gfx::set_render_target(gfx::texture_surface(target));
    gfx::sprite_begin(sprite, 0);
    gfx::sprite_draw(sprite, t, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    gfx::sprite_end(sprite);

    std::string path = temp_path("target.bmp");
    ASSERT_EQ(gfx::surface_save_bmp(gfx::texture_surface(target), path.c_str()), gfx::ok);
    gfx::texture* from_file = gfx::texture_from_file(path.c_str());
    ASSERT_NE(from_file, nullptr);
    EXPECT_EQ(gfx::texture_level_desc(from_file).width, 3);
    EXPECT_EQ(pixels_of(from_file), pattern);
    unlink(path.c_str());

    std::vector<uint8_t> file;
    ASSERT_TRUE(gfx::texture_save_to_memory(t, &file));
    gfx::texture* from_memory = gfx::texture_from_memory(file.data(), file.size());
    ASSERT_NE(from_memory, nullptr);
    EXPECT_EQ(pixels_of(from_memory), pattern);

    // The back buffer has no alpha: its picture is opaque.
    gfx::set_render_target(nullptr);
    gfx::clear(0x00123456);
    ASSERT_EQ(gfx::surface_save_bmp(gfx::back_buffer_surface(), path.c_str()), gfx::ok);
    gfx::texture* screen = gfx::texture_from_file(path.c_str());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(pixels_of(screen)[0], 0xFF123456u);
    unlink(path.c_str());
}

TEST_F(GlTest, BadPicturesMakeNoTexture)
{
    const uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(gfx::texture_from_memory(garbage, sizeof garbage), nullptr);
    EXPECT_EQ(gfx::texture_from_memory(nullptr, 0), nullptr);
    EXPECT_EQ(gfx::texture_from_file("/nonexistent/picture.png"), nullptr);
    EXPECT_EQ(gfx::texture_create(0, 4, false), nullptr);
    EXPECT_EQ(gfx::texture_create(100000, 4, true), nullptr);
}

// A line drawn while a batch is open lands over what was queued before it.
TEST_F(GlTest, LineDrawsOverTheQueuedSprites)
{
    gfx::texture* white = texture_of(1, 1, {0xFFFFFFFF});
    gfx::texture* target = gfx::texture_create(8, 4, true);
    gfx::set_render_target(gfx::texture_surface(target));
    gfx::clear(0xFF000000);
    gfx::line* l = gfx::line_create();
    ASSERT_NE(l, nullptr);
    gfx::line_set_antialias(l, true);
    gfx::line_set_width(l, 1.0f);
    gfx::sprite_begin(sprite, gfx::sprite_alpha_blend);
    gfx::sprite_set_transform(sprite, gfx::matrix_scaling(8, 4));
    gfx::sprite_draw(sprite, white, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    const gfx::point red[] = {{0, 1}, {8, 1}};
    gfx::line_draw(l, red, 2, 0xFFFF0000);
    const gfx::point half_green[] = {{1, 3}, {4, 3}, {4, 0}};
    gfx::line_draw(l, half_green, 3, 0x8000FF00);
    gfx::sprite_end(sprite);
    std::vector<uint32_t> got = pixels_of(target);
    EXPECT_EQ(got[0 * 8 + 1], 0xFFFFFFFFu);
    EXPECT_EQ(got[1 * 8 + 1], 0xFFFF0000u);
    EXPECT_EQ(got[1 * 8 + 6], 0xFFFF0000u);
    EXPECT_TRUE(near(got[3 * 8 + 2], 0xBF7FFF7F, 1));  // white under half green (alpha blended too)
    EXPECT_TRUE(near(got[2 * 8 + 4], 0xBF7FFF7F, 1));
    EXPECT_EQ(got[2 * 8 + 2], 0xFFFFFFFFu);
}

// A shader body as the translator writes it: the constant reaches it by
// name, the alpha discard applies after it, and the end of the batch puts
// back the shader that was set at its begin (none).
TEST_F(GlTest, PixelShaderInTheSpritePipeline)
{
    const char* body = "vec4 ps_main() { vec4 t = texture(u_s0, v_texcoord);\n"
                       "  return vec4(t.rgb * u_c[2].x, t.a * u_c[2].y + u_c[3].x); }\n";
    gfx::pixel_shader* p = gfx::pixel_shader_create_from_glsl(body, {{"brightness", 2, 2, 1}, {"lift", 2, 3, 1}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(gfx::pixel_shader_create_from_glsl("vec4 ps_main() { return nonsense; }", {}), nullptr);
    gfx::texture* src = texture_of(1, 1, {0xFFC86432});
    gfx::texture* target = gfx::texture_create(3, 1, true);
    gfx::set_render_target(gfx::texture_surface(target));
    gfx::clear(0xFF0000FF);
    gfx::sprite_begin(sprite, gfx::sprite_alpha_blend);
    gfx::set_pixel_shader(p);
    gfx::pixel_shader_set_float(p, "brightness", 0.5f);  // .y stays 0: alpha 0 unless lifted
    gfx::pixel_shader_set_float(p, "unknown", 9.0f);
    gfx::sprite_draw(sprite, src, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);  // alpha 0: discarded
    gfx::pixel_shader_set_float(p, "lift", 1.0f);
    gfx::sprite_draw(sprite, src, nullptr, 0, 0, 1, 0, 0xFFFFFFFF);
    gfx::sprite_end(sprite);
    gfx::sprite_begin(sprite, 0);
    gfx::sprite_draw(sprite, src, nullptr, 0, 0, 2, 0, 0xFFFFFFFF);
    gfx::sprite_end(sprite);
    std::vector<uint32_t> got = pixels_of(target);
    EXPECT_EQ(got[0], 0xFF0000FFu);
    EXPECT_TRUE(near(got[1], 0xFF643219, 1));
    EXPECT_EQ(got[2], 0xFFC86432u);
    gfx::pixel_shader_release(p);
}

// Stage 1 samples by point and wraps: shifted by a whole texture, the
// sprite's coordinates find the same texels.
TEST_F(GlTest, Stage1TextureWrapsWithPointSampling)
{
    gfx::pixel_shader* p = gfx::pixel_shader_create_from_glsl(
        "vec4 ps_main() { return texture(u_s1, v_texcoord + vec2(1.0, -1.0)); }\n", {});
    ASSERT_NE(p, nullptr);
    gfx::texture* pattern = texture_of(2, 2, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    gfx::texture* blank = texture_of(2, 2, {0, 0, 0, 0});
    gfx::texture* target = gfx::texture_create(2, 2, true);
    gfx::set_render_target(gfx::texture_surface(target));
    gfx::set_stage1_texture(pattern);
    gfx::set_pixel_shader(p);
    gfx::sprite_begin(sprite, 0);
    gfx::sprite_draw(sprite, blank, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    gfx::sprite_end(sprite);
    gfx::set_pixel_shader(nullptr);
    gfx::set_stage1_texture(nullptr);
    EXPECT_EQ(pixels_of(target), (std::vector<uint32_t>{0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}));
}

// The device is never lost by itself; a forced answer lets the reset path
// run. A reset resizes the back buffer and keeps the textures.
TEST_F(GlTest, CooperativeLevelAndReset)
{
    EXPECT_EQ(gfx::test_cooperative_level(), gfx::ok);
    gfx::force_cooperative_level(gfx::err_device_not_reset);
    EXPECT_EQ(gfx::test_cooperative_level(), gfx::err_device_not_reset);
    gfx::texture* t = texture_of(1, 1, {0xFF336699});
    ASSERT_EQ(gfx::device_reset({16, 4, 0}), gfx::ok);
    EXPECT_EQ(gfx::test_cooperative_level(), gfx::ok);
    int w = 0, h = 0;
    gfx::surface_size(gfx::back_buffer_surface(), &w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(pixels_of(t)[0], 0xFF336699u);
    gfx::begin_scene();
    gfx::clear(0xFF000000);
    gfx::end_scene();
    gfx::present();
    EXPECT_EQ(gfx::device_reset({0, 4, 0}), gfx::err_invalid_call);
}

TEST_F(GlTest, AdapterModesAreInjectable)
{
    EXPECT_GE(gfx::adapter_mode_count(), 1);
    gfx::display_mode desk;
    EXPECT_TRUE(gfx::adapter_current_mode(&desk));
    const gfx::display_mode modes[] = {{800, 600, 60}, {1920, 1200, 59}};
    gfx::inject_adapter_modes(modes, 2);
    gfx::display_mode m;
    ASSERT_EQ(gfx::adapter_mode_count(), 2);
    ASSERT_TRUE(gfx::adapter_mode(1, &m));
    EXPECT_EQ(m.width, 1920);
    EXPECT_EQ(m.refresh_rate, 59);
    EXPECT_FALSE(gfx::adapter_mode(2, &m));
    gfx::inject_adapter_modes(nullptr, -1);
    EXPECT_GE(gfx::adapter_mode_count(), 1);
}

// Present waits for the vertical blank only on a 60 Hz desktop; at any other
// rate the frame pacing alone keeps 60 frames a second. The rate is read
// again when the device is reset.
TEST_F(GlTest, SwapIntervalFollowsTheDesktopRefreshRate)
{
    struct row {
        int hz;
        int interval;
    };
    const row rows[] = {{60, 1}, {50, 0}, {75, 0}, {144, 0}, {0, 0}};
    for (const row& r : rows) {
        const gfx::display_mode desktop{8, 8, r.hz};
        gfx::inject_desktop_mode(&desktop);
        gfx::device_release();
        ASSERT_EQ(gfx::device_create(sys::native_window(), {8, 8, 0}), gfx::ok);
        EXPECT_EQ(SDL_GL_GetSwapInterval(), r.interval) << r.hz << " Hz";
    }
    const gfx::display_mode desktop{8, 8, 60};
    gfx::inject_desktop_mode(&desktop);
    ASSERT_EQ(gfx::device_reset({8, 8, 0}), gfx::ok);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    gfx::inject_desktop_mode(nullptr);
}

}  // namespace
