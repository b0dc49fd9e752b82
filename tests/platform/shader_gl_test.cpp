// Each ps_2_0 instruction and modifier, translated and drawn by GL, against
// the formula its reference page gives; then the sample data's three shaders
// drawn over a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "platform/gfx/shader_translate.h"
#include "tests/platform/shader_gl_harness.h"
#include "tools/psasm/psasm.h"

namespace {

using shader_harness::draw_request;
using shader_harness::picture;

constexpr float inf = std::numeric_limits<float>::infinity();

// One GL context shared by every test in the suite; if it cannot be created, SetUpTestSuite fails
// and the error is reported.
class ShaderGl : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        ASSERT_TRUE(shader_harness::start(error)) << "no headless GL context: " << error;
    }
    static void TearDownTestSuite() { shader_harness::stop(); }

    // c0..c4 as every case sees them, unless it defines its own.
    static draw_request standard_request()
    {
        // c0..c4 as the cases below expect them; for example `add c0, c1` gives (0.75, 0.5, 1.5,
        // 3).
        draw_request r;
        const float c[5][4] = {
            {0.5f, -0.25f, 2.0f, -1.0f}, {0.25f, 0.75f, -0.5f, 4.0f}, {1.0f, 0.0f, 0.5f, 2.0f},
            {0.0f, -2.0f, 8.0f, 0.125f}, {1.0f, 1.0f, 1.0f, 1.0f},
        };
        for (int i = 0; i < 5; i++)
            for (int k = 0; k < 4; k++) r.constants[i][k] = c[i][k];
        // Bases 0 and 10 keep reads from s0 and s1 apart.
        r.s0 = texels(4, 4, 0.0f);
        r.s1 = texels(4, 4, 10.0f);
        // Becomes v0, the constant vertex colour.
        r.colour[0] = 0.2f, r.colour[1] = 0.4f, r.colour[2] = 0.6f, r.colour[3] = 0.8f;
        return r;
    }

    // Distinct values per texel: (x, y, x + y, base) / 8 + base.
    static picture texels(int w, int h, float base)
    {
        // The texel (2, 1) with base 10 holds (10.25, 10.125, 10.375, 10).
        picture p{w, h, {}};
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                p.rgba.insert(p.rgba.end(), {base + x / 8.0f, base + y / 8.0f, base + (x + y) / 8.0f, base});
        return p;
    }

    static gfx::shader_translation translate(const std::string& text)
    {
        // The result comes back whether or not assembly succeeded; the failure is only recorded.
        const psasm::assembly a = psasm::assemble(text);
        EXPECT_TRUE(a.ok) << a.error;
        return gfx::translate_pixel_shader(a.tokens.data(), a.tokens.size());
    }

    static picture run(const std::string& body, draw_request r)
    {
        // Cases give only the body; the ps_2_0 version line is added here.
        const gfx::shader_translation t = translate("ps_2_0\n" + body);
        EXPECT_TRUE(t.ok) << t.error;
        r.glsl = t.glsl;
        picture out;
        std::string error;
        EXPECT_TRUE(shader_harness::draw(r, out, error)) << error;
        return out;
    }

    // An infinite `want` must match exactly, sign included; otherwise the allowed error is 1e-5 of
    // |want|, or 1e-5 absolute when |want| < 1.
    static bool same(float got, float want)
    {
        if (std::isinf(want)) return got == want;
        return std::fabs(got - want) <= 1e-5f * std::max(1.0f, std::fabs(want));
    }
};

// One shader body and its expected colour. Traced: `mad c0, c1, c2` gives (0.5·0.25+1,
// -0.25·0.75+0, 2·-0.5+0.5, -1·4+2) = (1.125, -0.1875, -0.5, -2); `dp3` gives 0.125-0.1875-1 =
// -1.0625, and `dp4` adds -1·4 to reach -5.0625.
struct constant_case {
    const char* body;
    float want[4];
};

// Every pixel gets the same result. c5 and above are the cases' own.
const constant_case constant_cases[] = {
    {"mov oC0, c0", {0.5f, -0.25f, 2, -1}},
    {"add oC0, c0, c1", {0.75f, 0.5f, 1.5f, 3}},
    {"sub oC0, c0, c1", {0.25f, -1, 2.5f, -5}},
    {"mul oC0, c0, c1", {0.125f, -0.1875f, -1, -4}},
    {"mad oC0, c0, c1, c2", {1.125f, -0.1875f, -0.5f, -2}},
    {"dp3 oC0, c0, c1", {-1.0625f, -1.0625f, -1.0625f, -1.0625f}},
    {"dp4 oC0, c0, c1", {-5.0625f, -5.0625f, -5.0625f, -5.0625f}},
    {"min oC0, c0, c1", {0.25f, -0.25f, -0.5f, -1}},
    {"max oC0, c0, c1", {0.5f, 0.75f, 2, 4}},
    {"slt oC0, c0, c1", {0, 1, 0, 1}},
    {"sge oC0, c0, c1", {1, 0, 1, 0}},
    {"rcp oC0, c0.z", {0.5f, 0.5f, 0.5f, 0.5f}},
    {"rcp oC0, c2.y", {inf, inf, inf, inf}},
    {"def c5, -0.0, 0, 0, 0\nrcp oC0, c5.x", {inf, inf, inf, inf}},
    {"rsq oC0, c1.w", {0.5f, 0.5f, 0.5f, 0.5f}},
    {"rsq oC0, c0.w", {1, 1, 1, 1}},
    {"rsq oC0, c2.y", {inf, inf, inf, inf}},
    {"exp oC0, c0.w", {0.5f, 0.5f, 0.5f, 0.5f}},
    {"exp oC0, c0.z", {4, 4, 4, 4}},
    {"log oC0, c1.w", {2, 2, 2, 2}},
    {"log oC0, c3.y", {1, 1, 1, 1}},  // of -2: the absolute value counts
    {"log oC0, c2.y", {-inf, -inf, -inf, -inf}},
    {"pow oC0, c3.y, c0.z", {4, 4, 4, 4}},
    {"def c5, 0.5, 0.25, 0, 2\nlit oC0, c5", {1, 0.5f, 0.0625f, 1}},
    {"def c5, -0.5, 0.25, 0, 2\nlit oC0, c5", {1, 0, 0, 1}},
    {"dst oC0, c0, c1", {1, -0.1875f, 2, 4}},
    {"lrp oC0, c2, c0, c1", {0.5f, 0.75f, 0.75f, -6}},
    {"def c5, 1.25, -0.25, 3, -2.75\nfrc oC0, c5", {0.25f, 0.75f, 0, 0.25f}},
    {"m4x4 oC0, c0, c1", {-5.0625f, -0.5f, 16.375f, 1.25f}},
    {"m3x4 oC0, c0, c1", {-1.0625f, 1.5f, 16.5f, 2.25f}},
    {"def c9, 9, 9, 9, 9\nmov r0, c9\nm4x3 r0, c0, c1\nmov oC0, r0", {-5.0625f, -0.5f, 16.375f, 9}},
    {"def c9, 9, 9, 9, 9\nmov r0, c9\nm3x3 r0, c0, c1\nmov oC0, r0", {-1.0625f, 1.5f, 16.5f, 9}},
    {"def c9, 9, 9, 9, 9\nmov r0, c9\nm3x2 r0, c0, c1\nmov oC0, r0", {-1.0625f, 1.5f, 9, 9}},
    {"def c9, 9, 9, 9, 9\nmov r0, c9\ncrs r0, c0, c1\nmov oC0, r0", {-1.375f, 0.75f, 0.4375f, 9}},
    {"sgn oC0, c0", {1, -1, 1, -1}},
    {"abs oC0, c0", {0.5f, 0.25f, 2, 1}},
    {"def c5, 3, 0, 4, 10\nnrm oC0, c5", {0.6f, 0, 0.8f, 2}},
    {"def c9, 9, 9, 9, 9\ndef c5, 0.5, 0, 0, 0\nmov r0, c9\nsincos r0.xy, c5.x, c1, c2\nmov oC0, r0",
     {std::cos(0.5f), std::sin(0.5f), 9, 9}},
    {"def c5, 0.6, 0.5, 0.4, 1\ncnd oC0, c5, c0, c1", {0.5f, 0.75f, -0.5f, -1}},
    {"cmp oC0, c0, c0, c1", {0.5f, 0.75f, 2, 4}},
    {"def c5, 0, -0.0, -1e-7, 1\ndef c9, 9, 9, 9, 9\ncmp oC0, c5, c9, c3", {9, 9, 8, 9}},
    {"dp2add oC0, c0, c1, c2.z", {0.4375f, 0.4375f, 0.4375f, 0.4375f}},
    {"nop\nmov oC0, c1", {0.25f, 0.75f, -0.5f, 4}},
    // A local constant wins over the value set from outside.
    {"def c0, 7, 7, 7, 7\nmov oC0, c0", {7, 7, 7, 7}},
    {"def c5, inf, -inf, 0, 1\nmov oC0, c5", {inf, -inf, 0, 1}},
    // Source modifiers, after the swizzle.
    {"mov oC0, -c0", {-0.5f, 0.25f, -2, 1}},
    {"mov oC0, c0_abs", {0.5f, 0.25f, 2, 1}},
    {"mov oC0, -c0_abs", {-0.5f, -0.25f, -2, -1}},
    {"mov oC0, 1-c0", {0.5f, 1.25f, -1, 2}},
    {"mov oC0, c0_x2", {1, -0.5f, 4, -2}},
    {"mov oC0, -c0_x2", {-1, 0.5f, -4, 2}},
    {"mov oC0, c0_bias", {0, -0.75f, 1.5f, -1.5f}},
    {"mov oC0, -c0_bias", {0, 0.75f, -1.5f, 1.5f}},
    {"mov oC0, c0_bx2", {0, -1.5f, 3, -3}},
    {"mov oC0, -c0_bx2", {0, 1.5f, -3, 3}},
    {"mov oC0, c0_dz", {0.25f, -0.125f, 2, -1}},
    {"mov oC0, c0_dw", {-0.5f, 0.25f, 2, -1}},
    {"def c5, 3, 4, 0, 2\nmov oC0, c5_dz", {1, 1, 0, 2}},
    {"mov oC0, c0.wzyx", {-1, 2, -0.25f, 0.5f}},
    {"mov oC0, c0.y", {-0.25f, -0.25f, -0.25f, -0.25f}},
    {"mov oC0, c0.xy", {0.5f, -0.25f, -0.25f, -0.25f}},
    {"mov oC0, -c0_abs.wzyx", {-1, -2, -0.25f, -0.5f}},
    {"mov oC0, 1-c0.y", {1.25f, 1.25f, 1.25f, 1.25f}},
    // Write masks and saturate.
    {"def c9, 9, 9, 9, 9\nmov r0, c9\nmov r0.xz, c0\nmov oC0, r0", {0.5f, 9, 2, 9}},
    {"def c9, 9, 9, 9, 9\nmov r0, c9\nmov r0.a, c0\nmov oC0, r0", {9, 9, 9, -1}},
    {"mov_sat oC0, c0", {0.5f, 0, 1, 0}},
    {"add_sat oC0, c0, c1", {0.75f, 0.5f, 1, 1}},
    {"def c9, 9, 9, 9, 9\nmov r0, c9\nmov_sat_pp r0.yw, c1\nmov oC0, r0", {9, 0.75f, 9, 1}},
    // Temporaries start at zero; inputs other than t0 and v0 have nothing behind them.
    {"mov oC0, r5", {0, 0, 0, 0}},
    {"mov oC0, t3", {0, 0, 0, 1}},
};

TEST_F(ShaderGl, EachInstructionMatchesItsFormula)
{
    for (const constant_case& c : constant_cases) {
        SCOPED_TRACE(c.body);
        const picture out = run(c.body, standard_request());
        // A 4 x 4 target, 16 pixels, each of which must equal `want`; only the first pixel that
        // differs is reported.
        for (int p = 0; p < 16; p++) {
            bool ok = true;
            for (int k = 0; k < 4; k++) ok = ok && same(out.rgba[p * 4 + k], c.want[k]);
            if (ok) continue;
            ADD_FAILURE() << "pixel " << p << ": " << out.rgba[p * 4] << " " << out.rgba[p * 4 + 1] << " "
                          << out.rgba[p * 4 + 2] << " " << out.rgba[p * 4 + 3];
            break;
        }
    }
}

TEST_F(ShaderGl, InputsAndTextureReads)
{
    const draw_request r = standard_request();
    struct {
        const char* body;
        // The inputs case checks against the request's colour, which the shader reads as v0.
        const picture* source;  // the texel each pixel should read, or null for the inputs
    } cases[] = {
        {"dcl_2d s0\ndcl t0.xy\ntexld r0, t0, s0\nmov oC0, r0", &r.s0},
        {"dcl_2d s1\ntexld r0, t0, s1\nmov oC0, r0", &r.s1},
        // Projective: t0 x 2 with w = 2 lands on the same texel.
        {"def c5, 2, 2, 1, 2\nmul r1, t0, c5\ntexldp r0, r1, s0\nmov oC0, r0", &r.s0},
        // Bias: a single level, so the same texel.
        {"texldb r0, t0, s0\nmov oC0, r0", &r.s0},
        {"dcl v0\nmov oC0, v0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const picture out = run(c.body, r);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 4; x++) {
                // Nearest filtering with texture coordinates at the pixel centres means pixel (x,
                // y) reads exactly texel (x, y).
                const float* want = c.source ? c.source->at(x, y) : r.colour;
                for (int k = 0; k < 4; k++) ASSERT_TRUE(same(out.at(x, y)[k], want[k])) << x << "," << y << " " << k;
            }
    }
    // t0 is the texture coordinate at the pixel's centre, with z 0 and w 1.
    const picture out = run("mov oC0, t0", r);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) {
            // Pixel x = 1 gives (1 + 0.5) / 4 = 0.375.
            const float want[4] = {(x + 0.5f) / 4, (y + 0.5f) / 4, 0, 1};
            for (int k = 0; k < 4; k++) EXPECT_TRUE(same(out.at(x, y)[k], want[k])) << x << "," << y << " " << k;
        }
}

TEST_F(ShaderGl, TexkillDiscardsWhereXyzIsNegative)
{
    const draw_request r = standard_request();
    // Left half: t0.x - 0.5 < 0, so those pixels keep the clear value.
    picture out = run("def c5, -0.5, 0, 0, 0\nadd r0, t0, c5\ntexkill r0\nmov oC0, c4", r);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) EXPECT_EQ(out.at(x, y)[0], x < 2 ? -7.0f : 1.0f) << x << "," << y;
    // Only x, y and z count: a negative w kills nothing.
    out = run("def c5, 1, 1, 1, -1\nmov r0, c5\ntexkill r0\nmov oC0, c4", r);
    for (int p = 0; p < 16; p++) EXPECT_EQ(out.rgba[p * 4], 1.0f);
}

// ---- The sample data's shaders ----

std::string read_text(const char* name)
{
    // SHADER_DIR comes from the build; a file that cannot be opened yields an empty string, which
    // fails to assemble.
    std::ifstream f(std::string(SHADER_DIR) + "/" + name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class SampleShaders : public ShaderGl {
protected:
    // A picture with every kind of colour: red, green and blue ramps.
    static picture colourful(int w, int h)
    {
        // The pixel (0, 0) of a 4 x 4 picture is (0.25, 0.25, 0, 1); blue cycles through 0, 0.5
        // and 1 as (x + y) % 3 changes.
        picture p{w, h, {}};
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                p.rgba.insert(p.rgba.end(), {(x + 1.0f) / w, (y + 1.0f) / h, ((x + y) % 3) / 2.0f, 1.0f});
        return p;
    }

    // Finds each named constant in the translation's table, only those in register set 2, and
    // writes the value to x of every match; a name with no match fails the test.
    picture draw_named(const char* file, const std::vector<std::pair<const char*, float>>& values, draw_request r)
    {
        const gfx::shader_translation t = translate(read_text(file));
        EXPECT_TRUE(t.ok) << t.error;
        for (const auto& [name, value] : values) {
            bool found = false;
            for (const gfx::shader_constant& c : t.constants)
                if (c.name == name && c.register_set == 2) {
                    r.constants[c.register_index][0] = value;  // setting a float writes register.x
                    found = true;
                }
            EXPECT_TRUE(found) << name;
        }
        r.glsl = t.glsl;
        picture out;
        std::string error;
        EXPECT_TRUE(shader_harness::draw(r, out, error)) << error;
        return out;
    }

    static draw_request scene()
    {
        draw_request r;
        r.s0 = colourful(4, 4);
        // All zeros, alpha included.
        r.s1 = picture{4, 4, std::vector<float>(64, 0.0f)};  // transparent: no lights
        return r;
    }

    struct measure {
        double spread = 0, brightness = 0, redness = 0;
    };
    // Averages per pixel, alpha ignored: the spread between the largest and smallest channel, the
    // sum of the three channels, and red minus the mean of green and blue.
    static measure measure_of(const picture& p)
    {
        measure m;
        const size_t n = p.rgba.size() / 4;
        for (size_t i = 0; i < n; i++) {
            const float* c = &p.rgba[i * 4];
            m.spread += std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
            m.brightness += c[0] + c[1] + c[2];
            m.redness += c[0] - (c[1] + c[2]) / 2;
        }
        m.spread /= n, m.brightness /= n, m.redness /= n;
        return m;
    }

    using values = std::vector<std::pair<const char*, float>>;
    static values day(float bw, float light, float r)
    {
        return {{"bw_intensity", bw}, {"light_intensity", light}, {"addR", r}, {"addG", 0}, {"addB", 0}};
    }
};

TEST_F(SampleShaders, DayAndNightFollowTheirConstants)
{
    for (const char* file : {"shader0_day_night.txt", "shader1_day_night_lights.txt"}) {
        SCOPED_TRACE(file);
        const draw_request r = scene();
        // Neutral constants leave the picture as it is.
        const picture plain = draw_named(file, day(0, 1, 0), r);
        for (size_t i = 0; i < plain.rgba.size(); i++) ASSERT_TRUE(same(plain.rgba[i], r.s0.rgba[i])) << i;

        const measure base = measure_of(plain);
        const measure grey = measure_of(draw_named(file, day(0.8f, 1, 0), r));
        const measure dark = measure_of(draw_named(file, day(0, 0.4f, 0), r));
        const measure red = measure_of(draw_named(file, day(0, 0.6f, 0.5f), r));
        const measure unred = measure_of(draw_named(file, day(0, 0.6f, 0), r));
        // Desaturating at 0.8 must cut the spread below 30% of the original, and light 0.4 must
        // leave under half the brightness.
        EXPECT_LT(grey.spread, base.spread * 0.3);
        EXPECT_LT(dark.brightness, base.brightness * 0.5);
        EXPECT_GT(red.redness, unred.redness + 0.1);

        // The sprite's colour (the scene's fade) scales the result; alpha passes through.
        draw_request faded = r;
        faded.colour[0] = faded.colour[1] = faded.colour[2] = 0.5f;
        faded.colour[3] = 0.25f;
        const picture half = draw_named(file, day(0, 1, 0), faded);
        // Pixel 0's red is halved by the colour, while alpha takes the colour's 0.25 and not s0's
        // 1.
        EXPECT_TRUE(same(half.rgba[0], r.s0.rgba[0] * 0.5f));
        EXPECT_TRUE(same(half.rgba[3], 0.25f));
    }
}

TEST_F(SampleShaders, SceneShaderKeepsItsOwnColoursWhereTheStage1PictureIsOpaque)
{
    draw_request r = scene();
    // Odd pixels of s1 become opaque, even ones stay transparent.
    for (int p = 0; p < 16; p++) r.s1.rgba[p * 4 + 3] = p % 2 ? 1.0f : 0.0f;
    const picture night = draw_named("shader1_day_night_lights.txt", day(0.8f, 0.3f, 0.2f), r);
    const picture backdrop = draw_named("shader0_day_night.txt", day(0.8f, 0.3f, 0.2f), r);
    for (int p = 0; p < 16; p++)
        for (int k = 0; k < 4; k++) {
            // Where s1 is opaque the scene shader must return s0 unchanged; elsewhere it must
            // match the backdrop shader's result.
            const float want = p % 2 ? r.s0.rgba[p * 4 + k] : backdrop.rgba[p * 4 + k];
            ASSERT_TRUE(same(night.rgba[p * 4 + k], want)) << p << " " << k;
        }
}

TEST_F(SampleShaders, WavesMoveThePictureSidewaysByTheirIntensity)
{
    // One texel per pixel column, so a sideways move shows in the red channel.
    draw_request r;
    // 256 x 32 with red equal to the column index, so the shift of a pixel is its red minus x.
    r.width = 256, r.height = 32;
    r.s0 = picture{256, 32, {}};
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 256; x++) r.s0.rgba.insert(r.s0.rgba.end(), {static_cast<float>(x), 0, 0, 1});

    const picture still = draw_named("shader2_waves.txt", {{"time", 1.0f}, {"cb_intensity", 0}}, r);
    // Exact equality: zero intensity must not move or alter any texel.
    EXPECT_EQ(still.rgba, r.s0.rgba);

    // Skips 8 columns at each side, where the wave samples near the edges.
    auto largest_move = [](const picture& p) {
        float most = 0;
        for (int y = 0; y < p.height; y++)
            for (int x = 8; x < p.width - 8; x++) most = std::max(most, std::fabs(p.at(x, y)[0] - x));
        return most;
    };
    const picture a = draw_named("shader2_waves.txt", {{"time", 1.0f}, {"cb_intensity", 1}}, r);
    const picture b = draw_named("shader2_waves.txt", {{"time", 2.5f}, {"cb_intensity", 1}}, r);
    EXPECT_GE(largest_move(a), 1.0f);
    // Between 1 and 2 texels over 256 columns.
    EXPECT_LE(largest_move(a), 2.0f);  // a gentle wave: about a thousandth of the width
    EXPECT_NE(a.rgba, b.rgba);         // and it moves with time
}

}  // namespace

namespace {

// Whatever the translator accepts, GL must compile: changes to the opcode,
// modifier and register-type bits of a small shader are translated, and each
// accepted one is drawn.
TEST_F(ShaderGl, EveryAcceptedVariantCompiles)
{
    const psasm::assembly a = psasm::assemble(
        "ps_2_0\ntexld r0, t0, s0\ndp3 r1, r0_bx2, -c5\nlrp_sat r2.rgb, c0.x, r1, 1-r0\n"
        "cmp r3, -r2_abs, r0, r1\nmov oC0, r3\n");
    ASSERT_TRUE(a.ok) << a.error;
    // Skips tokens[0] and tokens[1], plus as many further tokens as bits 16–30 of tokens[1] count.
    const size_t code = 2 + ((a.tokens[1] >> 16) & 0x7FFF);
    std::set<std::string> seen;
    // Bit 31, which tells parameter tokens from the others, is never flipped.
    for (size_t i = code; i < a.tokens.size(); i++)
        for (int bit = 0; bit < 31; bit++) {
            // Opcodes of instructions; modifiers and register types of parameters.
            const bool parameter = a.tokens[i] & 0x80000000u;
            // Parameter tokens flip only bits 24–30; other tokens flip bits 0–7 and 24–30.
            if (parameter ? bit < 24 : (bit >= 8 && bit < 24)) continue;
            std::vector<uint32_t> t = a.tokens;
            t[i] ^= 1u << bit;
            const gfx::shader_translation tr = gfx::translate_pixel_shader(t.data(), t.size());
            // Refused variants and GLSL already drawn are skipped, so each distinct output is
            // compiled once.
            if (!tr.ok || !seen.insert(tr.glsl).second) continue;
            draw_request r = standard_request();
            r.glsl = tr.glsl;
            // A 1 x 1 target is enough, since the check here is that compiling and linking succeed
            // with no GL error.
            r.width = r.height = 1;
            picture out;
            std::string error;
            ASSERT_TRUE(shader_harness::draw(r, out, error)) << "token " << i << " bit " << bit << ": " << error;
        }
    // At least 21 distinct accepted outputs must have been drawn.
    EXPECT_GT(seen.size(), 20u);
}

}  // namespace
