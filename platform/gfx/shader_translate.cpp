/*
 * Translates a ps_2_0 token stream into GLSL text for one function, ps_main, or refuses it with an
 * error message. translate_pixel_shader reads the version and then every instruction, recording
 * each def into the shared translator as it goes. It then parses the constant table, if there is
 * one, and translates each kept instruction into statements appended to the translator's body. As
 * the body names registers they are recorded, and declarations later turns that record into local
 * variables. Defs must all be collected before any translation, because register_name spells a
 * constant as cN or u_c[N] depending on whether it was defined.
 */
#include "platform/gfx/shader_translate.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "platform/gfx/shader_bytecode.h"

namespace gfx {

namespace {

using namespace ps;

// Edge cases follow the instruction pages: rcp/rsq of 0 give +infinity, log of
// 0 gives -infinity, log/rsq/pow work on the absolute value.
const char* const helpers =
    "float ps_inf() { return uintBitsToFloat(0x7F800000u); }\n"
    "float ps_rcp(float x) { return x == 0.0 ? ps_inf() : 1.0 / x; }\n"
    "float ps_rsq(float x) { x = abs(x); return x == 0.0 ? ps_inf() : inversesqrt(x); }\n"
    "float ps_log(float x) { x = abs(x); return x == 0.0 ? -ps_inf() : log2(x); }\n"
    "float ps_pow(float x, float y) { return y == 0.0 ? 1.0 : exp2(y * ps_log(x)); }\n"
    "vec4 ps_nrm(vec4 v) { float d = dot(v.xyz, v.xyz); return v * (d == 0.0 ? ps_inf() : inversesqrt(d)); }\n"
    "vec4 ps_lit(vec4 s) {\n"
    "    vec4 d = vec4(1.0, 0.0, 0.0, 1.0);\n"
    "    float p = clamp(s.w, -127.9961, 127.9961);\n"
    "    if (s.x > 0.0) { d.y = s.x; if (s.y > 0.0) d.z = exp2(p * log2(s.y)); }\n"
    "    return d;\n"
    "}\n"
    "vec4 ps_div(vec4 v, float q) { return vec4(q == 0.0 ? vec2(1.0) : v.xy / q, v.zw); }\n";

// State shared by one translation: each translate_* step appends to body, records registers in
// used and reports through error.
struct translator {
    // Set by fail or by the decode functions; translate_pixel_shader puts a token position in
    // front of it.
    std::string error;
    std::string body;
    std::set<std::pair<int, int>> used;  // (type, number) of registers the body names
    // Indexed by constant number, set by collect_def only after check_range has passed.
    bool defined[32] = {};
    // Raw 32-bit patterns of each def's four components, turned into literals by float_text only
    // when declarations writes them.
    uint32_t def_values[32][4] = {};
};

// Formats into a 200-byte buffer, so longer messages are cut short, and returns false so a caller
// can write `return fail(...)`.
__attribute__((format(printf, 2, 3))) bool fail(translator& x, const char* fmt, ...)
{
    char text[200];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    x.error = text;
    return false;
}

// Gives a register's GLSL name and records it for declarations; for example, c3 becomes "c3" when
// a def set it and "u_c[3]" otherwise.
std::string register_name(translator& x, int type, int number)
{
    char text[32];
    switch (type) {
    case reg_temp: snprintf(text, sizeof text, "r%d", number); break;
    case reg_input: snprintf(text, sizeof text, "v%d", number); break;
    case reg_texture: snprintf(text, sizeof text, "t%d", number); break;
    case reg_colour_out: snprintf(text, sizeof text, "oC%d", number); break;
    case reg_depth_out: snprintf(text, sizeof text, "oDepth"); break;
    case reg_const:
        if (x.defined[number]) snprintf(text, sizeof text, "c%d", number);
        else snprintf(text, sizeof text, "u_c[%d]", number);
        // Constants return before the insert, so they never reach used: defined ones are declared
        // from defined[], and the others index the uniform.
        return text;
    default: snprintf(text, sizeof text, "?"); break;
    }
    // An unknown type is recorded too, but declarations skips any type it has no case for.
    x.used.insert({type, number});
    return text;
}

// Prefix letters used only in error messages.
const char* type_name(int type)
{
    switch (type) {
    case reg_temp: return "r";
    case reg_input: return "v";
    case reg_const: return "c";
    case reg_texture: return "t";
    case reg_colour_out: return "oC";
    case reg_depth_out: return "oDepth";
    case reg_sampler: return "s";
    default: return "?";
    }
}

// A limit of 0 marks a type that ps_2_0 does not allow; otherwise the number must be below the
// limit.
bool check_range(translator& x, int type, int number)
{
    const int limit = register_limit(type);
    if (limit == 0) return fail(x, "register type %d is not a ps_2_0 one", type);
    if (number >= limit) return fail(x, "register %s%d is out of range", type_name(type), number);
    return true;
}

// Two bits per component, with component i in bits 2i and 2i+1 and values 0 to 3 picking x to w;
// for example, 0x55 gives ".yyyy". The identity swizzle gives no suffix.
std::string swizzle_text(int swizzle)
{
    if (swizzle == swizzle_identity) return "";
    std::string s = ".";
    for (int i = 0; i < 4; i++) s += "xyzw"[(swizzle >> (2 * i)) & 3];
    return s;
}

// Bit 0 is x and bit 3 is w, so 0x5 gives ".xz"; write_dest never calls this with an empty mask.
std::string mask_text(int mask)
{
    std::string s = ".";
    for (int i = 0; i < 4; i++)
        if (mask & (1 << i)) s += "xyzw"[i];
    return s;
}

// A source as a vec4 expression: swizzle first, then the modifier. `offset`
// names a following register (the rows of the matrix instructions).
bool source_expr(translator& x, uint32_t token, std::string& out, int offset = 0)
{
    source_param s;
    if (!decode_source(token, s, x.error)) return false;
    // Samplers are read only through texld's own decoding, and output registers can only be
    // written.
    if (s.type == reg_sampler || s.type == reg_colour_out || s.type == reg_depth_out)
        return fail(x, "register %s%d cannot be read here", type_name(s.type), s.number);
    // The range is checked on number plus offset, so a matrix row that falls past the type's limit
    // is refused.
    if (!check_range(x, s.type, s.number + offset)) return false;
    // The swizzle is applied before the modifier, so the modifier acts on the swizzled vec4.
    const std::string r = register_name(x, s.type, s.number + offset) + swizzle_text(s.swizzle);
    switch (s.modifier) {
    case mod_none: out = r; break;
    case mod_negate: out = "(-" + r + ")"; break;
    case mod_bias: out = "(" + r + " - 0.5)"; break;
    case mod_bias_negate: out = "(0.5 - " + r + ")"; break;
    case mod_sign: out = "(2.0 * " + r + " - 1.0)"; break;
    case mod_sign_negate: out = "(1.0 - 2.0 * " + r + ")"; break;
    case mod_complement: out = "(1.0 - " + r + ")"; break;
    case mod_x2: out = "(2.0 * " + r + ")"; break;
    case mod_x2_negate: out = "(-2.0 * " + r + ")"; break;
    // The swizzled register text appears twice: ps_div divides its xy by its own z (or w), gives
    // 1.0 for xy when that divisor is 0, and keeps zw.
    case mod_dz: out = "ps_div(" + r + ", (" + r + ").z)"; break;
    case mod_dw: out = "ps_div(" + r + ", (" + r + ").w)"; break;
    case mod_abs: out = "abs(" + r + ")"; break;
    case mod_abs_negate: out = "(-abs(" + r + "))"; break;
    default: return fail(x, "unknown source modifier %d", s.modifier);
    }
    return true;
}

// A scalar source: the instruction pages ask for a replicate swizzle.
bool scalar_expr(translator& x, uint32_t token, const char* op, std::string& out)
{
    // Reads the swizzle byte, bits 16 to 23, straight from the token before any decoding; all four
    // 2-bit selectors must match, as in .zzzz.
    const int swz = static_cast<int>((token >> 16) & 0xFF);
    const int c = swz & 3;
    if (((swz >> 2) & 3) != c || ((swz >> 4) & 3) != c || ((swz >> 6) & 3) != c)
        return fail(x, "%s needs a single-component source swizzle", op);
    if (!source_expr(x, token, out)) return false;
    // Every component holds the same value, so .x picks it after the modifier has been applied.
    out = "(" + out + ").x";
    return true;
}

// allowed_mask limits which components an instruction produces, for example xyz for crs, xy for
// sincos and one bit per row for the matrix instructions.
bool write_dest(translator& x, uint32_t token, const std::string& value, int allowed_mask = 0xF)
{
    dest_param d;
    if (!decode_dest(token, d, x.error)) return false;
    if (d.type != reg_temp && d.type != reg_colour_out && d.type != reg_depth_out)
        return fail(x, "register %s%d cannot be written", type_name(d.type), d.number);
    if (!check_range(x, d.type, d.number)) return false;
    const int mask = d.mask & allowed_mask;
    // A write mask that nothing is left of emits no statement but still succeeds.
    if (mask == 0) return true;
    std::string v = value;
    // Saturation clamps the whole vec4 before the mask is applied.
    if (d.modifiers & result_saturate) v = "clamp(" + v + ", 0.0, 1.0)";
    const std::string name = register_name(x, d.type, d.number);
    if (mask == 0xF) x.body += "    " + name + " = " + v + ";\n";
    else x.body += "    " + name + mask_text(mask) + " = (" + v + ")" + mask_text(mask) + ";\n";
    return true;
}

std::string float_text(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    char text[48];
    // An exponent of all ones means infinity or NaN, which have no GLSL literal, so the bit
    // pattern is written instead.
    if ((bits & 0x7F800000u) == 0x7F800000u) {
        snprintf(text, sizeof text, "uintBitsToFloat(0x%08Xu)", bits);
        return text;
    }
    // Nine significant digits are enough to bring the same float back when the text is read.
    snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
    std::string s = text;
    // Output such as "2" gains ".0" so GLSL reads it as a float; "1e+10" already contains an e and
    // is kept as it is.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// Only checks the declaration and emits no GLSL: operand 0 is the usage token and operand 1 the
// register. Variables come from the registers the body names.
bool translate_dcl(translator& x, const instruction& in)
{
    const uint32_t usage = in.operands[0];
    dest_param d;
    if (!(usage & param_bit)) return fail(x, "bad usage token");
    if (!decode_dest(in.operands[1], d, x.error)) return false;
    if (d.type == reg_sampler) {
        if (!check_range(x, d.type, d.number)) return false;
        // Bits 27 to 30 of the usage token give the sampler's texture kind, and only 2-D samplers
        // are accepted.
        const int kind = static_cast<int>((usage >> 27) & 0xF);
        if (kind != texture_2d) return fail(x, "sampler s%d is not a 2-D one", d.number);
        return true;
    }
    if (d.type != reg_input && d.type != reg_texture)
        return fail(x, "register %s%d cannot be declared", type_name(d.type), d.number);
    return check_range(x, d.type, d.number);
}

bool translate_texld(translator& x, const instruction& in)
{
    std::string coord;
    if (!source_expr(x, in.operands[1], coord)) return false;
    source_param s;
    if (!decode_source(in.operands[2], s, x.error)) return false;
    if (s.type != reg_sampler || s.modifier != mod_none) return fail(x, "the second source must be a sampler");
    // Only the u_s0 and u_s1 uniforms exist in the GLSL that is written.
    if (s.number > 1) return fail(x, "sampler s%d is not bound (only s0 and s1 are)", s.number);
    const std::string sampler = s.number == 0 ? "u_s0" : "u_s1";
    std::string v;
    // The projected variant divides xy by w; the bias variant passes w as texture's bias argument.
    switch (in.control) {
    case texld_plain: v = "texture(" + sampler + ", (" + coord + ").xy)"; break;
    case texld_project: v = "texture(" + sampler + ", (" + coord + ").xy / (" + coord + ").w)"; break;
    case texld_bias: v = "texture(" + sampler + ", (" + coord + ").xy, (" + coord + ").w)"; break;
    default: return fail(x, "unknown variant %d", in.control);
    }
    return write_dest(x, in.operands[0], v);
}

// The matrix instructions: one dot product per row, rows from consecutive registers.
bool translate_matrix(translator& x, const instruction& in, int columns, int rows)
{
    // Operand 1 is the vector; operand 2 names the first row register, and row i is read from that
    // register number plus i.
    std::string a;
    if (!source_expr(x, in.operands[1], a)) return false;
    std::string v = "vec4(";
    for (int i = 0; i < 4; i++) {
        if (i) v += ", ";
        // Components past the last row are 0.0 and are masked out; m3x2 gives vec4(dot, dot, 0.0,
        // 0.0) with mask 0x3.
        if (i >= rows) {
            v += "0.0";
            continue;
        }
        std::string b;
        if (!source_expr(x, in.operands[2], b, i)) return false;
        // Four columns use the full dot product, while three columns take only xyz from both
        // sides.
        if (columns == 4) v += "dot(" + a + ", " + b + ")";
        else v += "dot((" + a + ").xyz, (" + b + ").xyz)";
    }
    v += ")";
    return write_dest(x, in.operands[0], v, (1 << rows) - 1);
}

bool translate_texkill(translator& x, const instruction& in)
{
    dest_param d;
    // The tested register arrives as a destination token even though it is only read, and it may
    // be a temp or a texture register.
    if (!decode_dest(in.operands[0], d, x.error)) return false;
    if (d.type != reg_temp && d.type != reg_texture) return fail(x, "register %s%d cannot be tested", type_name(d.type), d.number);
    if (!check_range(x, d.type, d.number)) return false;
    // The instruction page counts the first three components.
    x.body += "    if (any(lessThan(" + register_name(x, d.type, d.number) + ".xyz, vec3(0.0)))) discard;\n";
    return true;
}

bool translate_instruction(translator& x, const instruction& in)
{
    // Only texld has variants, so a nonzero control field on any other opcode is refused.
    if (in.opcode != op_texld && in.control != 0) return fail(x, "unknown instruction control %d", in.control);
    const uint32_t* o = in.operands;
    std::string a, b, c;
    // Decodes sources o[1] to o[n] into a, b and c in order; && stops at the first failure, which
    // leaves the error set.
    auto sources = [&](int n) {
        return source_expr(x, o[1], a) && (n < 2 || source_expr(x, o[2], b)) && (n < 3 || source_expr(x, o[3], c));
    };
    switch (in.opcode) {
    case op_nop:
    // Defs were already handled by collect_def before translation, and nop emits nothing.
    case op_def: return true;
    case op_dcl: return translate_dcl(x, in);
    case op_texld: return translate_texld(x, in);
    case op_texkill: return translate_texkill(x, in);
    case op_mov: return sources(1) && write_dest(x, o[0], a);
    case op_add: return sources(2) && write_dest(x, o[0], a + " + " + b);
    case op_sub: return sources(2) && write_dest(x, o[0], a + " - " + b);
    case op_mul: return sources(2) && write_dest(x, o[0], a + " * " + b);
    case op_mad: return sources(3) && write_dest(x, o[0], a + " * " + b + " + " + c);
    case op_dp3: return sources(2) && write_dest(x, o[0], "vec4(dot((" + a + ").xyz, (" + b + ").xyz))");
    case op_dp4: return sources(2) && write_dest(x, o[0], "vec4(dot(" + a + ", " + b + "))");
    case op_min: return sources(2) && write_dest(x, o[0], "min(" + a + ", " + b + ")");
    case op_max: return sources(2) && write_dest(x, o[0], "max(" + a + ", " + b + ")");
    // lessThan yields a bvec4, which vec4 turns into 1.0 or 0.0 for each component.
    case op_slt: return sources(2) && write_dest(x, o[0], "vec4(lessThan(" + a + ", " + b + "))");
    case op_sge: return sources(2) && write_dest(x, o[0], "vec4(greaterThanEqual(" + a + ", " + b + "))");
    case op_lit: return sources(1) && write_dest(x, o[0], "ps_lit(" + a + ")");
    case op_dst:
        return sources(2) &&
               write_dest(x, o[0], "vec4(1.0, (" + a + ").y * (" + b + ").y, (" + a + ").z, (" + b + ").w)");
    // Interpolates between c and b by a: a*(b - c) + c, so a = 0 gives c and a = 1 gives b.
    case op_lrp: return sources(3) && write_dest(x, o[0], a + " * (" + b + " - " + c + ") + " + c);
    case op_frc: return sources(1) && write_dest(x, o[0], "fract(" + a + ")");
    case op_abs: return sources(1) && write_dest(x, o[0], "abs(" + a + ")");
    case op_sgn: return sources(1) && write_dest(x, o[0], "sign(" + a + ")");
    case op_nrm: return sources(1) && write_dest(x, o[0], "ps_nrm(" + a + ")");
    case op_crs:
        // Mask 0x7 leaves the destination's w untouched.
        return sources(2) && write_dest(x, o[0], "vec4(cross((" + a + ").xyz, (" + b + ").xyz), 0.0)", 0x7);
    case op_cnd:
        // mix with a bvec4 takes b in each component where a > 0.5, and c elsewhere.
        return sources(3) && write_dest(x, o[0], "mix(" + c + ", " + b + ", greaterThan(" + a + ", vec4(0.5)))");
    case op_cmp:
        return sources(3) &&
               write_dest(x, o[0], "mix(" + c + ", " + b + ", greaterThanEqual(" + a + ", vec4(0.0)))");
    case op_m4x4: return translate_matrix(x, in, 4, 4);
    case op_m4x3: return translate_matrix(x, in, 4, 3);
    case op_m3x4: return translate_matrix(x, in, 3, 4);
    case op_m3x3: return translate_matrix(x, in, 3, 3);
    case op_m3x2: return translate_matrix(x, in, 3, 2);
    case op_rcp: return scalar_expr(x, o[1], "rcp", a) && write_dest(x, o[0], "vec4(ps_rcp(" + a + "))");
    case op_rsq: return scalar_expr(x, o[1], "rsq", a) && write_dest(x, o[0], "vec4(ps_rsq(" + a + "))");
    case op_exp: return scalar_expr(x, o[1], "exp", a) && write_dest(x, o[0], "vec4(exp2(" + a + "))");
    case op_log: return scalar_expr(x, o[1], "log", a) && write_dest(x, o[0], "vec4(ps_log(" + a + "))");
    case op_pow:
        return scalar_expr(x, o[1], "pow", a) && scalar_expr(x, o[2], "pow", b) &&
               write_dest(x, o[0], "vec4(ps_pow(" + a + ", " + b + "))");
    case op_sincos:
        // ps_2_0 passes two constants for its own approximation; GLSL has sin and cos.
        return scalar_expr(x, o[1], "sincos", a) &&
               write_dest(x, o[0], "vec4(cos(" + a + "), sin(" + a + "), 0.0, 0.0)", 0x3);
    case op_dp2add:
        // The third source must use a replicate swizzle; it is added to the two-component dot
        // product, and the sum fills all four components.
        return sources(2) && scalar_expr(x, o[3], "dp2add", c) &&
               write_dest(x, o[0], "vec4(dot((" + a + ").xy, (" + b + ").xy) + " + c + ")");
    default: return fail(x, "opcode %d has no translation", in.opcode);
    }
}

// The def instructions: collected before the body, since they hold for the whole shader.
bool collect_def(translator& x, const instruction& in)
{
    dest_param d;
    if (!decode_dest(in.operands[0], d, x.error)) return false;
    if (d.type != reg_const) return fail(x, "register %s%d is not a constant", type_name(d.type), d.number);
    if (!check_range(x, d.type, d.number)) return false;
    // A later def of the same register overwrites the earlier values.
    x.defined[d.number] = true;
    // Operands 1 to 4 hold the raw component bits.
    for (int i = 0; i < 4; i++) x.def_values[d.number][i] = in.operands[1 + i];
    return true;
}

std::string declarations(const translator& x)
{
    std::string s;
    // Constants come first; the loop bound matches the size of defined and def_values.
    for (int n = 0; n < 32; n++) {
        if (!x.defined[n]) continue;
        s += "    const vec4 c" + std::to_string(n) + " = vec4(";
        for (int i = 0; i < 4; i++) s += (i ? ", " : "") + float_text(x.def_values[n][i]);
        s += ");\n";
    }
    // The set is ordered by (type, number), so the same shader always yields the same
    // declarations.
    for (const auto& [type, number] : x.used) {
        const std::string n = std::to_string(number);
        switch (type) {
        case reg_temp: s += "    vec4 r" + n + " = vec4(0.0);\n"; break;
        // v0 is the sprite's vertex colour; any other input reads as zero.
        case reg_input: s += number == 0 ? "    vec4 v0 = v_colour;\n" : "    vec4 v" + n + " = vec4(0.0);\n"; break;
        case reg_texture:
            // The sprite has one texture coordinate set; the others read as (0, 0, 0, 1).
            s += number == 0 ? "    vec4 t0 = vec4(v_texcoord, 0.0, 1.0);\n"
                             : "    vec4 t" + n + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
            break;
        case reg_colour_out:
            // oC0 is already declared in ps_main's opening and is what ps_main returns, so only
            // the other colour outputs are declared here.
            if (number != 0) s += "    vec4 oC" + n + " = vec4(0.0);\n";
            break;
        case reg_depth_out: s += "    vec4 oDepth = vec4(0.0);\n"; break;
        default: break;
        }
    }
    return s;
}

}  // namespace

shader_translation translate_pixel_shader(const uint32_t* tokens, size_t token_count)
{
    // ok stays false until the very end, so every early return reports failure.
    shader_translation result{false, {}, {}, {}};
    reader r;
    reader_start(r, tokens, token_count);
    if (!read_version(r)) {
        result.error = r.error;
        return result;
    }
    translator x;
    std::vector<instruction> program;
    // The position given is the offset of in.operands from tokens minus one, which is the token
    // just before the operands. Constants are cleared so a refused shader reports none.
    auto refuse = [&](const instruction& in) {
        char where[64];
        snprintf(where, sizeof where, "token %zu (%s): ", static_cast<size_t>(in.operands - tokens - 1),
                 find_opcode(in.opcode)->name);
        result.error = where + x.error;
        result.constants.clear();
        return result;
    };
    for (;;) {
        instruction in;
        // A negative result is a read error, 0 is the end of the program, and anything else is one
        // instruction.
        const int got = next_instruction(r, in);
        if (got < 0) {
            result.error = r.error;
            return result;
        }
        if (got == 0) break;
        // Defs are recorded in this first pass, so a def that comes after a use still turns that
        // constant into cN everywhere.
        if (in.opcode == op_def && !collect_def(x, in)) return refuse(in);
        program.push_back(in);
    }
    // The constant table is parsed only when the reader found one; on failure no constants are
    // reported.
    if (r.ctab && !parse_constant_table(r.ctab, r.ctab_words, result.constants, result.error)) {
        result.constants.clear();
        return result;
    }
    // Second pass: each kept instruction becomes body statements, and the first failure refuses
    // the whole shader.
    for (const instruction& in : program)
        if (!translate_instruction(x, in)) return refuse(in);
    result.glsl = helpers;
    // oC0 starts at zero, so a shader that never writes it returns transparent black.
    result.glsl += "vec4 ps_main()\n{\n    vec4 oC0 = vec4(0.0);\n";
    result.glsl += declarations(x);
    result.glsl += x.body;
    result.glsl += "    return oC0;\n}\n";
    result.ok = true;
    return result;
}

}  // namespace gfx
