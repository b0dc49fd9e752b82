/*
 * Reads ps_2_0 pixel-shader bytecode, with every index checked against the token count. A caller
 * starts a reader with reader_start, checks the version with read_version, then calls
 * next_instruction until it returns 0 or -1; comments are skipped on the way and the first CTAB
 * comment is remembered. Each operand token is decoded separately with decode_dest or
 * decode_source, and the remembered CTAB words can be handed to parse_constant_table to list named
 * constants. Faults come back as text in an error string.
 */
#include "platform/gfx/shader_bytecode.h"

#include <cstdio>
#include <cstring>

namespace gfx::ps {

namespace {

// The opcodes this reader accepts, with the operand token counts each must carry; find_opcode
// searches it linearly by code or by name, and any code not listed is an unknown opcode to
// next_instruction.
const opcode_info opcodes[] = {
    {op_nop, "nop", 0, -1, false},      {op_mov, "mov", 2, -1, true},
    {op_add, "add", 3, -1, true},       {op_sub, "sub", 3, -1, true},
    {op_mad, "mad", 4, -1, true},       {op_mul, "mul", 3, -1, true},
    {op_rcp, "rcp", 2, -1, true},       {op_rsq, "rsq", 2, -1, true},
    {op_dp3, "dp3", 3, -1, true},       {op_dp4, "dp4", 3, -1, true},
    {op_min, "min", 3, -1, true},       {op_max, "max", 3, -1, true},
    {op_slt, "slt", 3, -1, true},       {op_sge, "sge", 3, -1, true},
    {op_exp, "exp", 2, -1, true},       {op_log, "log", 2, -1, true},
    {op_lit, "lit", 2, -1, true},       {op_dst, "dst", 3, -1, true},
    {op_lrp, "lrp", 4, -1, true},       {op_frc, "frc", 2, -1, true},
    {op_m4x4, "m4x4", 3, -1, true},     {op_m4x3, "m4x3", 3, -1, true},
    {op_m3x4, "m3x4", 3, -1, true},     {op_m3x3, "m3x3", 3, -1, true},
    {op_m3x2, "m3x2", 3, -1, true},     {op_dcl, "dcl", 2, -1, true},
    {op_pow, "pow", 3, -1, true},       {op_crs, "crs", 3, -1, true},
    {op_sgn, "sgn", 2, 4, true},        {op_abs, "abs", 2, -1, true},
    {op_nrm, "nrm", 2, -1, true},       {op_sincos, "sincos", 4, 2, true},
    {op_texkill, "texkill", 1, -1, true}, {op_texld, "texld", 3, -1, true},
    {op_cnd, "cnd", 4, -1, true},       {op_def, "def", 5, -1, true},
    {op_cmp, "cmp", 4, -1, true},       {op_dp2add, "dp2add", 4, -1, true},
};

// snprintf into a fixed 160-byte buffer, so longer messages are cut short; every format here takes
// unsigned long arguments, and an unused b is passed as 0.
std::string format(const char* fmt, unsigned long a, unsigned long b = 0)
{
    char text[160];
    snprintf(text, sizeof text, fmt, a, b);
    return text;
}

// memcpy reads without alignment requirements, in host byte order; callers keep at + 4 inside
// their buffer.
uint32_t read_u32(const unsigned char* bytes, size_t at)
{
    uint32_t v;
    std::memcpy(&v, bytes + at, 4);
    return v;
}

uint16_t read_u16(const unsigned char* bytes, size_t at)
{
    uint16_t v;
    std::memcpy(&v, bytes + at, 2);
    return v;
}

}  // namespace

const opcode_info* find_opcode(uint16_t code)
{
    for (const opcode_info& o : opcodes)
        if (o.code == code) return &o;
    return nullptr;
}

const opcode_info* find_opcode(const std::string& name)
{
    for (const opcode_info& o : opcodes)
        if (name == o.name) return &o;
    return nullptr;
}

// A register number is valid from 0 to the limit minus 1; e.g. temps run r0 to r11.
int register_limit(int type)
{
    switch (type) {
    case reg_temp: return 12;
    case reg_input: return 2;
    case reg_const: return 32;
    case reg_texture: return 8;
    case reg_colour_out: return 4;
    case reg_depth_out: return 1;
    case reg_sampler: return 16;
    default: return 0;
    }
}

// A null tokens pointer becomes an empty stream, so read_version then reports an empty shader;
// clearing ctab lets this stream's first CTAB be captured.
void reader_start(reader& r, const uint32_t* tokens, size_t count)
{
    r.tokens = tokens;
    r.count = tokens ? count : 0;
    r.pos = 0;
    r.error.clear();
    r.ctab = nullptr;
    r.ctab_words = 0;
}

bool read_version(reader& r)
{
    if (r.count == 0) {
        r.error = "empty shader";
        return false;
    }
    // The first token must equal version_2_0 exactly; any other version is refused.
    if (r.tokens[0] != version_2_0) {
        r.error = format("version token 0x%08lX is not ps_2_0", r.tokens[0]);
        return false;
    }
    r.pos = 1;
    return true;
}

int next_instruction(reader& r, instruction& out)
{
    for (;;) {
        if (r.pos >= r.count) {
            r.error = "the stream ends without an end token";
            return -1;
        }
        const size_t at = r.pos;
        const uint32_t t = r.tokens[at];
        // The end token returns 0 without moving pos, so further calls keep returning 0.
        if (t == end_token) return 0;
        if ((t & 0xFFFF) == comment_opcode) {
            // Comment length in words comes from bits 16-30; since at < count, count - at - 1
            // cannot wrap.
            const size_t len = (t >> 16) & 0x7FFF;
            if (len > r.count - at - 1) {
                r.error = format("token %lu: a comment of %lu tokens runs past the end", at, len);
                return -1;
            }
            // Only the first comment that starts with the CTAB tag is kept; ctab points past the
            // tag, so ctab_words is one less than the comment length.
            if (len >= 1 && r.tokens[at + 1] == ctab_tag && !r.ctab) {
                r.ctab = r.tokens + at + 2;
                r.ctab_words = len - 1;
            }
            r.pos = at + 1 + len;
            continue;
        }
        // A set top nibble marks a token that is not an instruction here, such as a parameter
        // token (bit 31) where an instruction should be.
        if (t & 0xF0000000u) {
            r.error = format("token %lu: 0x%08lX is not an instruction this reader knows", at, t);
            return -1;
        }
        const opcode_info* info = find_opcode(static_cast<uint16_t>(t & 0xFFFF));
        if (!info) {
            r.error = format("token %lu: unknown opcode %lu", at, t & 0xFFFF);
            return -1;
        }
        // The operand token count sits in bits 24-27; e.g. 0x03000002 is add with 3 operands, a
        // destination and two sources.
        const int length = static_cast<int>((t >> 24) & 0xF);
        if (length != info->operands && length != info->alt_operands) {
            r.error = format("token %lu: wrong operand count %lu", at, static_cast<unsigned long>(length));
            return -1;
        }
        if (static_cast<size_t>(length) > r.count - at - 1) {
            r.error = format("token %lu: the instruction runs past the end", at);
            return -1;
        }
        out.opcode = info->code;
        out.control = static_cast<int>((t >> 16) & 0xFF);
        // operands points into the caller's token array, so it is valid only while that array
        // lives.
        out.operands = r.tokens + at + 1;
        out.operand_count = length;
        r.pos = at + 1 + static_cast<size_t>(length);
        return 1;
    }
}

bool decode_dest(uint32_t t, dest_param& out, std::string& error)
{
    // Bit 31 must be set; 0x0F00E000 covers bits 13-15 and 24-27, which a destination must leave
    // clear.
    if (!(t & param_bit) || (t & 0x0F00E000u)) {
        error = format("destination token 0x%08lX has bits this reader does not know", t);
        return false;
    }
    out.type = token_register_type(t);
    out.number = token_register_number(t);
    // Write mask in bits 16-19 and result modifiers in bits 20-23; e.g. mask 0xF writes x, y, z
    // and w, and 0x1 writes only x.
    out.mask = static_cast<int>((t >> 16) & 0xF);
    out.modifiers = static_cast<int>((t >> 20) & 0xF);
    if (out.modifiers & ~(result_saturate | result_partial | result_centroid)) {
        error = format("destination token 0x%08lX: unknown result modifier", t);
        return false;
    }
    if (out.mask == 0) {
        error = format("destination token 0x%08lX writes no component", t);
        return false;
    }
    return true;
}

bool decode_source(uint32_t t, source_param& out, std::string& error)
{
    // Bits 13-15 must be clear; unlike a destination, bits 24-27 carry the source modifier.
    if (!(t & param_bit) || (t & 0x0000E000u)) {
        error = format("source token 0x%08lX has bits this reader does not know", t);
        return false;
    }
    out.type = token_register_type(t);
    out.number = token_register_number(t);
    // 0xE4 is the identity: x reads 00 (x), y 01 (y), z 10 (z) and w 11 (w).
    out.swizzle = static_cast<int>((t >> 16) & 0xFF);
    out.modifier = static_cast<int>((t >> 24) & 0xF);
    // The field holds 0-15, but modifiers stop at 12, so 13-15 are refused.
    if (out.modifier > mod_abs_negate) {
        error = format("source token 0x%08lX: unknown modifier %lu", t, static_cast<unsigned long>(out.modifier));
        return false;
    }
    return true;
}

bool parse_constant_table(const uint32_t* words, size_t word_count, std::vector<shader_constant>& out,
                          std::string& error)
{
    // Work in bytes: every offset in the table counts bytes from its start.
    const auto* bytes = reinterpret_cast<const unsigned char*>(words);
    const size_t size = word_count * 4;
    out.clear();
    // The first field must be at least 28, the header bytes this parser reads; the entry count is
    // read at byte 12 and the entry array offset at byte 16.
    if (size < 28 || read_u32(bytes, 0) < 28) {
        error = "constant table: header too short";
        return false;
    }
    const uint64_t count = read_u32(bytes, 12);
    const uint64_t info_at = read_u32(bytes, 16);
    // Dividing instead of multiplying keeps count * 20 from overflowing; e.g. a 100-byte table
    // with entries at 40 allows at most 3 entries.
    if (info_at > size || count > (size - info_at) / 20) {
        error = format("constant table: %lu entries at offset %lu run past the table", count, info_at);
        return false;
    }
    for (uint64_t i = 0; i < count; i++) {
        const size_t at = info_at + i * 20;
        // Each 20-byte entry gives a name offset at byte 0 and the register set, index and count
        // as 16-bit values at bytes 4, 6 and 8; the rest is not read.
        const uint32_t name_at = read_u32(bytes, at);
        shader_constant c;
        c.register_set = read_u16(bytes, at + 4);
        c.register_index = read_u16(bytes, at + 6);
        c.register_count = read_u16(bytes, at + 8);
        if (name_at >= size) {
            error = format("constant table: entry %lu has its name outside the table", i);
            return false;
        }
        // The name must end with a zero byte inside the table; the search is bounded by size -
        // name_at.
        const void* nul = std::memchr(bytes + name_at, 0, size - name_at);
        if (!nul) {
            error = format("constant table: entry %lu has an unterminated name", i);
            return false;
        }
        c.name.assign(reinterpret_cast<const char*>(bytes + name_at),
                      static_cast<const unsigned char*>(nul) - (bytes + name_at));
        static const int limits[] = {16, 16, 32, 16};  // bool, int4, float4, sampler
        if (c.register_set > 3) {
            error = format("constant table: entry %lu has unknown register set %lu", i,
                           static_cast<unsigned long>(c.register_set));
            return false;
        }
        // The uint16 fields are added as ints, so the sum cannot wrap; e.g. a float4 constant at
        // index 30 with count 3 needs 30 to 32 and is refused.
        if (c.register_index + c.register_count > limits[c.register_set]) {
            error = format("constant table: entry %lu uses registers beyond %lu", i,
                           static_cast<unsigned long>(limits[c.register_set] - 1));
            return false;
        }
        out.push_back(std::move(c));
    }
    return true;
}

}  // namespace gfx::ps
