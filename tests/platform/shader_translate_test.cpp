// The pixel-shader reader and translator without GL: the token encoding, the
// constant table, and bytecode it must refuse without crashing.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/shader_translate.h"
#include "tools/psasm/psasm.h"

namespace {

// Assembles psasm text into tokens. A failed assembly is recorded as a non-fatal failure that
// carries the assembler's error, and the tokens are still returned, so the calling test keeps
// running.
std::vector<uint32_t> assemble(const std::string& text)
{
    const psasm::assembly a = psasm::assemble(text);
    EXPECT_TRUE(a.ok) << a.error;
    return a.tokens;
}

// The length passed is the vector's size in 32-bit words, not bytes.
gfx::shader_translation translate(const std::vector<uint32_t>& t)
{
    return gfx::translate_pixel_shader(t.data(), t.size());
}

// The instruction tokens after the version token and the constant-table comment.
std::vector<uint32_t> code_of(const std::vector<uint32_t>& t)
{
    // Word 1 is the comment token that follows the version token, and bits 16 to 30 hold the
    // comment's length in words. With a 12-word comment, the instructions start at index 2 + 12 =
    // 14.
    const size_t comment = (t[1] >> 16) & 0x7FFF;
    // Drops the final end token so only instruction tokens are compared. The stream must have a
    // comment that fits, as every assembled stream here does.
    return {t.begin() + 2 + static_cast<long>(comment), t.end() - 1};
}

TEST(ShaderBytecode, AssemblerWritesTheDocumentedTokens)
{
    // Values worked out by hand from the token layout.
    struct {
        const char* text;
        std::vector<uint32_t> tokens;
    } cases[] = {
        {"mov oC0, v0", {0x02000001, 0x800F0800, 0x90E40000}},
        {"texld r0, t0, s0", {0x03000042, 0x800F0000, 0xB0E40000, 0xA0E40800}},
        {"texldp r1, t0, s1", {0x03010042, 0x800F0001, 0xB0E40000, 0xA0E40801}},
        {"def c3, 1.0, 0, -2, 0.5", {0x05000051, 0xA00F0003, 0x3F800000, 0, 0xC0000000, 0x3F000000}},
        {"mov_sat r0.xy, -c1.x", {0x02000001, 0x80130000, 0xA1000001}},
        {"add r2.w, r1_abs.wzyx, 1-t1", {0x03000002, 0x80080002, 0x8B1B0001, 0xB6E40001}},
        {"dcl_2d s1", {0x0200001F, 0x90000000, 0xA00F0801}},
        {"dcl_centroid t0.xy", {0x0200001F, 0x80000000, 0xB0430000}},
        {"sincos r0.xy, r1.x, c0, c1", {0x04000025, 0x80030000, 0x80000001, 0xA0E40000, 0xA0E40001}},
        {"texkill r3", {0x01000041, 0x800F0003}},
        {"mov oDepth, r0.z", {0x02000001, 0x900F0800, 0x80AA0000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each body gets a ps_2_0 line first, because the assembler refuses any other first
        // statement.
        const std::vector<uint32_t> t = assemble(std::string("ps_2_0\n") + c.text);
        // Whatever the body, the version token comes first and the end token last. Both are
        // checked apart from the instruction slice.
        EXPECT_EQ(t.front(), 0xFFFF0200u);
        EXPECT_EQ(t.back(), 0x0000FFFFu);
        EXPECT_EQ(code_of(t), c.tokens);
    }
}

TEST(ShaderBytecode, HandWrittenStreamTranslates)
{
    // ps_2_0, a non-CTAB comment, mov oC0, v0, end: written without the assembler.
    const uint32_t tokens[] = {0xFFFF0200, 0x0001FFFE, 0x12345678, 0x02000001, 0x800F0800, 0x90E40000, 0x0000FFFF};
    // std::size counts the array in words. By the rule in code_of, the second word declares a
    // 1-word comment, so the translator must skip 0x12345678 without treating it as a constant
    // table.
    const gfx::shader_translation t = gfx::translate_pixel_shader(tokens, std::size(tokens));
    ASSERT_TRUE(t.ok) << t.error;
    // The output must assign v0 to oC0 inside ps_main, and v0 must be loaded from the v_colour
    // input.
    EXPECT_NE(t.glsl.find("vec4 ps_main()"), std::string::npos);
    EXPECT_NE(t.glsl.find("oC0 = v0;"), std::string::npos);
    EXPECT_NE(t.glsl.find("v0 = v_colour;"), std::string::npos);
    // The comment was not a constant table, so no constants are reported.
    EXPECT_TRUE(t.constants.empty());
}

TEST(ShaderBytecode, ConstantTableNamesRegisters)
{
    // The four const statements name c1, c2, the four registers from c10 and the sampler s1. The
    // expected sets separate c registers (2) from the sampler (3).
    const gfx::shader_translation t = translate(assemble(
        "ps_2_0\nconst light_intensity c1\nconst addR c2\nconst table c10 4\nconst picture s1\nmov oC0, c1\n"));
    ASSERT_TRUE(t.ok) << t.error;
    // This is an ASSERT, so the indexed loop below never reads past a short vector.
    ASSERT_EQ(t.constants.size(), 4u);
    const struct {
        const char* name;
        int set, index, count;
    } want[] = {{"light_intensity", 2, 1, 1}, {"addR", 2, 2, 1}, {"table", 2, 10, 4}, {"picture", 3, 1, 1}};
    // Entries come back in the order the const statements were written.
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(t.constants[i].name, want[i].name);
        EXPECT_EQ(t.constants[i].register_set, want[i].set);
        EXPECT_EQ(t.constants[i].register_index, want[i].index);
        EXPECT_EQ(t.constants[i].register_count, want[i].count);
    }
    // A constant nobody defines locally is read from outside; a defined one is not.
    EXPECT_NE(t.glsl.find("u_c[1]"), std::string::npos);
    // With a def for c1, the translator emits a GLSL constant and no read of the u_c uniform
    // array. Without one, as above, c1 comes from u_c[1].
    const gfx::shader_translation d = translate(assemble("ps_2_0\ndef c1, 1, 2, 3, 4\nmov oC0, c1\n"));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.glsl.find("u_c[1]"), std::string::npos);
    EXPECT_NE(d.glsl.find("const vec4 c1 = vec4(1.0, 2.0, 3.0, 4.0);"), std::string::npos);
}

// A valid shader, then the ways a stream goes wrong: each is refused with a reason.
TEST(ShaderBytecode, BadBytecodeIsRefused)
{
    // The valid stream has a constant table, a bound sampler and a texture read, so table, sampler
    // and operand checks all have something to damage.
    const std::vector<uint32_t> good = assemble("ps_2_0\nconst light c1\ndcl_2d s0\ntexld r0, t0, s0\nmul oC0, r0, c1\n");
    ASSERT_TRUE(translate(good).ok);
    const size_t ctab = 3;  // the first word of the table, after version, comment token and tag
    // Copies the valid stream and replaces one word, so each case differs from an accepted stream
    // in exactly that word.
    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint32_t> t = good;
        t[at] = value;
        return t;
    };
    // Builds shaders the assembler accepts but the translator must refuse.
    auto asm_ = [](const char* body) { return assemble(std::string("ps_2_0\n") + body); };
    // Wraps raw instruction tokens in the version and end tokens with no comment. This reaches
    // encodings the assembler never writes.
    auto program = [](std::vector<uint32_t> code) {
        code.insert(code.begin(), 0xFFFF0200);
        code.push_back(0x0000FFFF);
        return code;
    };
    struct {
        const char* what;
        std::vector<uint32_t> tokens;
        // A substring the error must contain, not the whole message.
        const char* reason;
    } cases[] = {
        {"empty", {}, "empty"},
        {"vertex shader version", with(0, 0xFFFE0200), "not ps_2_0"},
        {"ps_3_0", with(0, 0xFFFF0300), "not ps_2_0"},
        {"ps_1_4", with(0, 0xFFFF0104), "not ps_2_0"},
        {"no end token", std::vector<uint32_t>(good.begin(), good.end() - 1), "without an end token"},
        {"cut inside an instruction", std::vector<uint32_t>(good.begin(), good.end() - 2), "runs past the end"},
        {"comment longer than the stream", with(1, 0x7FFFFFFE), "runs past the end"},
        {"unknown opcode (loop)", program({0x0200001B, 0xF0E40000, 0xE0E40000}), "unknown opcode 27"},
        {"unknown opcode 999", program({0x000003E7}), "unknown opcode 999"},
        {"wrong operand count", program({0x03000001, 0x800F0800, 0x90E40000, 0x90E40000}), "operand count"},
        {"predicated", program({0x12000001, 0x800F0800, 0x90E40000}), "not an instruction"},
        {"parameter where an instruction belongs", program({0x800F0800}), "not an instruction"},
        {"constant 40", asm_("mov oC0, c40"), "c40 is out of range"},
        {"temporary 12", asm_("mov r12, c0"), "r12 is out of range"},
        {"texture coordinate 8", asm_("mov oC0, t8"), "t8 is out of range"},
        {"colour input 2", asm_("mov oC0, v2"), "v2 is out of range"},
        {"colour output 4", asm_("mov oC4, v0"), "oC4 is out of range"},
        {"matrix rows past c31", asm_("m4x4 oC0, c0, c30"), "c32 is out of range"},
        {"register type 4", program({0x02000001, 0x800F0800, 0xC0E40000}), "not a ps_2_0 one"},
        {"unknown source modifier", program({0x02000001, 0x800F0800, 0x9DE40000}), "unknown modifier"},
        {"relative addressing", program({0x02000001, 0x800F0800, 0xA0E42000}), "bits"},
        {"destination shift", program({0x02000001, 0x810F0800, 0x90E40000}), "bits"},
        {"unknown result modifier", program({0x02000001, 0x808F0800, 0x90E40000}), "result modifier"},
        {"empty write mask", program({0x02000001, 0x80000800, 0x90E40000}), "no component"},
        {"write to a constant", asm_("mov c0, v0"), "c0 cannot be written"},
        {"read of an output", asm_("mov r0, oC0"), "oC0 cannot be read"},
        {"sampler as a plain source", asm_("mov oC0, s0"), "s0 cannot be read"},
        {"texld from a texture coordinate", asm_("texld r0, t0, t1"), "must be a sampler"},
        {"unbound sampler", asm_("texld r0, t0, s2"), "s2 is not bound"},
        {"texld variant 3", program({0x03030042, 0x800F0000, 0xB0E40000, 0xA0E40800}), "unknown variant"},
        {"cube sampler", asm_("dcl_cube s0"), "not a 2-D one"},
        {"dcl of a temporary", asm_("dcl r0"), "cannot be declared"},
        {"def of a temporary", asm_("def r0, 1, 1, 1, 1"), "not a constant"},
        {"rcp without a replicate swizzle", asm_("rcp r0, c0"), "single-component"},
        {"texkill of a constant", asm_("texkill c0"), "cannot be tested"},
        {"control bits on mov", program({0x02010001, 0x800F0800, 0x90E40000}), "control"},
        {"constant table too short", with(ctab, 4), "header too short"},
        {"constant entries past the table", with(ctab + 3, 1000), "run past the table"},
        {"constant name outside the table", with(ctab + 7, 0x10000), "outside the table"},
        {"constant register set 4", with(ctab + 8, 0x00010004), "register set"},
        {"constant beyond c31", with(ctab + 8, 0x00200002), "beyond 31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const gfx::shader_translation t = translate(c.tokens);
        // Besides ok being false, a refusal must leave glsl and constants empty, so no partial
        // translation reaches a caller.
        EXPECT_FALSE(t.ok);
        EXPECT_NE(t.error.find(c.reason), std::string::npos) << t.error;
        EXPECT_TRUE(t.glsl.empty());
        EXPECT_TRUE(t.constants.empty());
    }
    // A null pointer with a nonzero count must give ok false.
    EXPECT_FALSE(gfx::translate_pixel_shader(nullptr, 5).ok);
}

TEST(ShaderBytecode, UnterminatedConstantNameIsRefused)
{
    std::vector<uint32_t> t = assemble("ps_2_0\nconst light c1\nmov oC0, c1\n");
    // Fill the table's bytes from the name to its end with letters: no NUL left.
    const size_t words = ((t[1] >> 16) & 0x7FFF) - 1;
    auto* table = reinterpret_cast<unsigned char*>(&t[3]);
    uint32_t name_at;
    // Reads the 32-bit word at byte 28 of the table, which the next line uses as the name's byte
    // offset from the table start. memcpy avoids an unaligned read.
    std::memcpy(&name_at, table + 28, 4);
    // Overwrites every byte from the name to the table's end, so a scan for the name's terminator
    // must stop at the table boundary.
    std::memset(table + name_at, 'a', words * 4 - name_at);
    const gfx::shader_translation r = translate(t);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("unterminated"), std::string::npos) << r.error;
}

// Every prefix of a valid stream, and every single-bit change of it, is either
// translated or refused: never read past the end (the sanitizers watch).
TEST(ShaderBytecode, DamagedStreamsNeverCrash)
{
    // The shader mixes a def, declarations, a texture read, arithmetic and sincos, so the damage
    // below reaches many decoding paths.
    const std::vector<uint32_t> good = assemble(
        "ps_2_0\nconst bw c0\nconst light c1\ndef c5, 0.3, 0.6, 0.1, 0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\n"
        "dp3 r1, r0, c5\nlrp r2.rgb, c0.x, r1, r0\nsincos r3.xy, r1.x, c5, c5\nmul_sat oC0, r2, c1.x\n");
    // Every strict prefix, from the empty stream at n = 0 upward, lacks the end token, so none may
    // translate.
    for (size_t n = 0; n < good.size(); n++) {
        const gfx::shader_translation t = gfx::translate_pixel_shader(good.data(), n);
        EXPECT_FALSE(t.ok) << n;
    }
    // Each of the 32 bits of every word is flipped in turn. A flip can still give a valid shader,
    // so the only demand is ok or a nonempty error; reads out of bounds are left to the
    // sanitizers.
    for (size_t i = 0; i < good.size(); i++)
        for (int bit = 0; bit < 32; bit++) {
            std::vector<uint32_t> t = good;
            t[i] ^= 1u << bit;
            const gfx::shader_translation r = translate(t);
            EXPECT_TRUE(r.ok || !r.error.empty()) << i << " " << bit;
        }
}

TEST(Psasm, ReportsTheLineOfAFault)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"mov r0, c0", "line 1: the first statement must be ps_2_0"},
        {"ps_2_0\n\n; note\nfoo r0, c0", "line 4: unknown instruction 'foo'"},
        {"ps_2_0\nmov r0, q0", "line 2: unknown register 'q0'"},
        {"ps_2_0\nmov r0, c0.xq", "line 2: bad swizzle"},
        {"ps_2_0\nmov r0.yx, c0", "line 2: bad write mask"},
        {"ps_2_0\nadd r0, c0", "line 2: wrong number of operands"},
        {"ps_2_0\nmov_foo r0, c0", "line 2: unknown suffix"},
        {"ps_2_0\ndef c0, 1, 2, x, 4", "line 2: bad number 'x'"},
        {"ps_2_0\nconst name r0", "line 2: const takes a c or s register"},
        {"ps_2_0\nmov r0, c0_foo", "line 2: unknown source modifier"},
        {"", "line 1: the first statement must be ps_2_0"},
    };
    for (const auto& c : cases) {
        const psasm::assembly a = psasm::assemble(c.text);
        EXPECT_FALSE(a.ok) << c.text;
        // compare over the expected text's length checks only that the error begins with it, so
        // the message may add detail after.
        EXPECT_EQ(a.error.compare(0, std::strlen(c.error), c.error), 0) << a.error;
    }
}

TEST(Psasm, SampleShadersTranslate)
{
    for (const char* name : {"shader0_day_night.txt", "shader1_day_night_lights.txt", "shader2_waves.txt"}) {
        SCOPED_TRACE(name);
        FILE* f = fopen((std::string(SHADER_DIR) + "/" + name).c_str(), "rb");
        // The ASSERT ends this iteration's test before fread could use a null FILE pointer.
        ASSERT_TRUE(f);
        std::string text(8192, '\0');
        // The buffer is cut to the count fread returned, so the text holds only the file's bytes,
        // at most 8192.
        text.resize(fread(text.data(), 1, text.size(), f));
        fclose(f);
        // Assembly and translation run in sequence. A failure in either is reported under the
        // file's name by the trace above.
        const gfx::shader_translation t = translate(assemble(text));
        EXPECT_TRUE(t.ok) << t.error;
    }
}

}  // namespace
