#pragma once
// The ps_2_0 bytecode format: token layout, opcodes, register types, and a
// bounds-checked reader for the instruction stream and the constant table.
// Shared by the translator and by tools/psasm, which writes the same format.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/shader_translate.h"

namespace gfx::ps {

constexpr uint32_t version_2_0 = 0xFFFF0200;
constexpr uint32_t end_token = 0x0000FFFF;
constexpr uint32_t comment_opcode = 0xFFFE;
constexpr uint32_t ctab_tag = 0x42415443;  // "CTAB" read as a little-endian word
constexpr uint32_t param_bit = 0x80000000u;

enum opcode : uint16_t {
    op_nop = 0, op_mov = 1, op_add = 2, op_sub = 3, op_mad = 4, op_mul = 5, op_rcp = 6, op_rsq = 7,
    op_dp3 = 8, op_dp4 = 9, op_min = 10, op_max = 11, op_slt = 12, op_sge = 13, op_exp = 14,
    op_log = 15, op_lit = 16, op_dst = 17, op_lrp = 18, op_frc = 19, op_m4x4 = 20, op_m4x3 = 21,
    op_m3x4 = 22, op_m3x3 = 23, op_m3x2 = 24, op_dcl = 31, op_pow = 32, op_crs = 33, op_sgn = 34,
    op_abs = 35, op_nrm = 36, op_sincos = 37, op_texkill = 65, op_texld = 66, op_cnd = 80,
    op_def = 81, op_cmp = 88, op_dp2add = 90,
};

enum register_type : int {
    reg_temp = 0, reg_input = 1, reg_const = 2, reg_texture = 3, reg_colour_out = 8,
    reg_depth_out = 9, reg_sampler = 10,
};

enum source_modifier : int {
    mod_none = 0, mod_negate = 1, mod_bias = 2, mod_bias_negate = 3, mod_sign = 4,
    mod_sign_negate = 5, mod_complement = 6, mod_x2 = 7, mod_x2_negate = 8, mod_dz = 9,
    mod_dw = 10, mod_abs = 11, mod_abs_negate = 12,
};

constexpr int result_saturate = 1, result_partial = 2, result_centroid = 4;
constexpr int texld_plain = 0, texld_project = 1, texld_bias = 2;
constexpr int texture_2d = 2;
constexpr int swizzle_identity = 0xE4;

// What an opcode looks like in the stream. Operand counts are the tokens that
// follow the instruction token; sincos has a one-source form too.
struct opcode_info {
    uint16_t code;
    const char* name;
    int operands;       // destination + sources (def: 1 + 4 values; dcl: usage + destination)
    int alt_operands;   // another accepted count, or -1
    bool has_dest;
};

const opcode_info* find_opcode(uint16_t code);
const opcode_info* find_opcode(const std::string& name);

// Register ranges of ps_2_0: the highest number + 1, or 0 when the type is not a ps_2_0 one.
int register_limit(int type);

// Token fields.
inline int token_register_type(uint32_t t) { return static_cast<int>(((t >> 28) & 7) | ((t >> 8) & 0x18)); }
inline int token_register_number(uint32_t t) { return static_cast<int>(t & 0x7FF); }
inline uint32_t make_register(int type, int number)
{
    return param_bit | (static_cast<uint32_t>(number) & 0x7FF) | ((static_cast<uint32_t>(type) & 7) << 28) |
           ((static_cast<uint32_t>(type) & 0x18) << 8);
}

struct dest_param {
    int type;
    int number;
    int mask;        // bit 0 x .. bit 3 w
    int modifiers;   // result_saturate | result_partial | result_centroid
};

struct source_param {
    int type;
    int number;
    int swizzle;     // 2 bits per component, x first
    int modifier;
};

struct instruction {
    uint16_t opcode;
    int control;                 // bits 16-23 of the instruction token
    const uint32_t* operands;    // points into the stream
    int operand_count;
};

// Walks the stream. read_version checks the first token; next_instruction
// returns 1 with the next instruction, 0 at the end token, -1 on a fault (see
// error). Comments are skipped, but the first CTAB comment is kept in ctab.
struct reader {
    const uint32_t* tokens;
    size_t count;
    size_t pos;
    std::string error;
    const uint32_t* ctab;   // the words after the CTAB tag
    size_t ctab_words;
};

void reader_start(reader& r, const uint32_t* tokens, size_t count);
bool read_version(reader& r);
int next_instruction(reader& r, instruction& out);

// Decode a parameter token; false (with error) for a token it does not know.
bool decode_dest(uint32_t t, dest_param& out, std::string& error);
bool decode_source(uint32_t t, source_param& out, std::string& error);

// The constant table inside a CTAB comment (the words after the tag).
bool parse_constant_table(const uint32_t* words, size_t word_count, std::vector<shader_constant>& out,
                          std::string& error);

}  // namespace gfx::ps
