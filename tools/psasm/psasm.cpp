/*
 * Turns ps_2_0 shader text into a token stream in one pass over its lines. assemble strips
 * comments and checks the version statement. It then sends const lines to statement_const and
 * every other line to statement_instruction, which parses operands with parse_dest and
 * parse_source into the shared state's code vector. Const entries collect in the same state and
 * become a CTAB comment block, built by constant_table, only after every line is read. The first
 * parser that fails stores its message in the state and returns false; assemble adds the line
 * number and stops.
 */
#include "tools/psasm/psasm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/gfx/shader_bytecode.h"

namespace psasm {

namespace {

using namespace gfx::ps;

// One const statement: set holds the register-set number written into the CTAB entry, index the
// register number, and count defaults to 1.
struct constant_entry {
    std::string name;
    int set;  // 2 float4, 3 sampler
    int index;
    int count;
};

// Shared by all statement parsers for one assemble call; error holds only the latest failure,
// which assemble reads right after a false return.
struct state {
    std::vector<uint32_t> code;  // instructions after the version token
    std::vector<constant_entry> constants;
    std::string error;
};

// Strips spaces, tabs and the carriage return of CRLF text from both ends; an all-blank string
// becomes empty.
std::string trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Each piece is trimmed, so "r0, c1" gives "r0" and "c1"; "a,,b" keeps an empty middle piece.
std::vector<std::string> split(const std::string& s, char by)
{
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, by)) out.push_back(trim(part));
    return out;
}

bool fail(state& st, const std::string& message)
{
    st.error = message;
    return false;
}

bool parse_number(const std::string& s, int& out)
{
    // Digits only and at most four of them, so atoi cannot overflow or see a sign; "12" gives 12,
    // while 2048 and above are refused.
    if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::atoi(s.c_str());
    return out < 2048;
}

// "r3", "oC0", "oDepth": type and number.
bool parse_register(state& st, const std::string& s, int& type, int& number)
{
    // Prefixes are tried in order and the first match decides the type; its number must then
    // parse, with no fallback to a later prefix. Only oDepth may stand without a number, and then
    // means register 0.
    static const struct {
        const char* prefix;
        int type;
    } kinds[] = {{"oDepth", reg_depth_out}, {"oC", reg_colour_out}, {"r", reg_temp}, {"v", reg_input},
                 {"c", reg_const},         {"t", reg_texture},     {"s", reg_sampler}};
    for (const auto& k : kinds) {
        const size_t n = std::strlen(k.prefix);
        if (s.compare(0, n, k.prefix) != 0) continue;
        type = k.type;
        if (type == reg_depth_out && s.size() == n) {
            number = 0;
            return true;
        }
        if (parse_number(s.substr(n), number)) return true;
        break;
    }
    return fail(st, "unknown register '" + s + "'");
}

int component(char c)
{
    // strchr finds the terminating NUL when c is 0, so c is tested too; xyzw and rgba both map to
    // 0..3, anything else to -1.
    const char* xyzw = std::strchr("xyzw", c);
    if (c && xyzw) return static_cast<int>(xyzw - "xyzw");
    const char* rgba = std::strchr("rgba", c);
    if (c && rgba) return static_cast<int>(rgba - "rgba");
    return -1;
}

bool parse_dest(state& st, const std::string& text, int modifiers, uint32_t& out)
{
    const size_t dot = text.find('.');
    int type = 0, number = 0, mask = 0xF;
    if (!parse_register(st, text.substr(0, dot), type, number)) return false;
    if (dot != std::string::npos) {
        mask = 0;
        // Components must rise strictly: last starts at -1, so an unknown letter (-1), a repeat or
        // an out-of-order letter fails; "xz" gives mask 0b0101 = 5.
        int last = -1;
        for (char c : text.substr(dot + 1)) {
            const int i = component(c);
            if (i <= last) return fail(st, "bad write mask in '" + text + "'");
            mask |= 1 << i;
            last = i;
        }
        if (mask == 0) return fail(st, "empty write mask in '" + text + "'");
    }
    // Register bits, then the write mask from bit 16 and the result modifiers from bit 20.
    out = make_register(type, number) | (static_cast<uint32_t>(mask) << 16) | (static_cast<uint32_t>(modifiers) << 20);
    return true;
}

bool parse_source(state& st, const std::string& text, uint32_t& out)
{
    std::string s = text;
    bool negate = false, complement = false;
    // 1- is checked first so it is not read as a plain minus; only one of the two prefixes is
    // taken.
    if (s.compare(0, 2, "1-") == 0) {
        complement = true;
        s = trim(s.substr(2));
    } else if (!s.empty() && s[0] == '-') {
        negate = true;
        s = trim(s.substr(1));
    }
    std::string swizzle;
    // The swizzle is cut off before the suffix is looked for, so the form is REG_suffix.swizzle.
    const size_t dot = s.find('.');
    if (dot != std::string::npos) {
        swizzle = s.substr(dot + 1);
        s = s.substr(0, dot);
    }
    std::string suffix;
    const size_t bar = s.find('_');
    if (bar != std::string::npos) {
        suffix = s.substr(bar + 1);
        s = s.substr(0, bar);
    }
    int modifier = mod_none;
    // Negation folds into the modifier code; _dz and _dw have no negated form, so a minus with
    // them fails.
    if (suffix == "") modifier = negate ? mod_negate : mod_none;
    else if (suffix == "bias") modifier = negate ? mod_bias_negate : mod_bias;
    else if (suffix == "bx2") modifier = negate ? mod_sign_negate : mod_sign;
    else if (suffix == "x2") modifier = negate ? mod_x2_negate : mod_x2;
    else if (suffix == "abs") modifier = negate ? mod_abs_negate : mod_abs;
    else if (suffix == "dz" && !negate) modifier = mod_dz;
    else if (suffix == "dw" && !negate) modifier = mod_dw;
    else return fail(st, "unknown source modifier in '" + text + "'");
    // Complement replaces the modifier, so any suffix alongside it is refused.
    if (complement) {
        if (modifier != mod_none) return fail(st, "complement takes no other modifier: '" + text + "'");
        modifier = mod_complement;
    }
    int type = 0, number = 0;
    if (!parse_register(st, s, type, number)) return false;
    // A short swizzle repeats its last letter: "xy" reads as x, y, y, y, giving 0 | 1<<2 | 1<<4 |
    // 1<<6 = 0x54, two bits per component.
    int swz = swizzle_identity;
    if (dot != std::string::npos) {
        if (swizzle.empty() || swizzle.size() > 4) return fail(st, "bad swizzle in '" + text + "'");
        swz = 0;
        for (size_t i = 0; i < 4; i++) {
            const int c = component(swizzle[i < swizzle.size() ? i : swizzle.size() - 1]);
            if (c < 0) return fail(st, "bad swizzle in '" + text + "'");
            swz |= c << (2 * i);
        }
    }
    out = make_register(type, number) | (static_cast<uint32_t>(swz) << 16) | (static_cast<uint32_t>(modifier) << 24);
    return true;
}

// Opcode in the low 16 bits, control from bit 16, and the count of operand tokens that follow from
// bit 24.
uint32_t instruction_token(int opcode, int control, size_t operands)
{
    return static_cast<uint32_t>(opcode) | (static_cast<uint32_t>(control) << 16) |
           (static_cast<uint32_t>(operands) << 24);
}

bool statement_const(state& st, const std::vector<std::string>& words)
{
    // words[0] is "const" itself, so three or four words mean name, register and an optional
    // count.
    if (words.size() < 3 || words.size() > 4) return fail(st, "const takes a name, a register and a count");
    constant_entry c{words[1], 0, 0, 1};
    int type = 0;
    if (!parse_register(st, words[2], type, c.index)) return false;
    if (type != reg_const && type != reg_sampler) return fail(st, "const takes a c or s register");
    c.set = type == reg_const ? 2 : 3;
    if (words.size() == 4 && (!parse_number(words[3], c.count) || c.count == 0)) return fail(st, "bad count");
    st.constants.push_back(c);
    return true;
}

bool statement_def(state& st, const std::vector<std::string>& operands)
{
    // The operand count of 5 covers the destination token and four raw float bit patterns.
    if (operands.size() != 5) return fail(st, "def takes a register and four numbers");
    uint32_t dest = 0;
    if (!parse_dest(st, operands[0], 0, dest)) return false;
    st.code.push_back(instruction_token(op_def, 0, 5));
    st.code.push_back(dest);
    for (size_t i = 1; i < 5; i++) {
        char* end = nullptr;
        const float f = std::strtof(operands[i].c_str(), &end);
        // strtof must consume the whole operand, so "1.0x" or an empty piece fails; the float's
        // bits go into the token unchanged.
        if (operands[i].empty() || *end) return fail(st, "bad number '" + operands[i] + "'");
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        st.code.push_back(bits);
    }
    return true;
}

bool statement_instruction(state& st, const std::string& mnemonic, const std::vector<std::string>& operands)
{
    // Suffixes are split off at underscores, so "mul_sat_pp" gives base "mul" and two modifier
    // parts.
    std::vector<std::string> parts = split(mnemonic, '_');
    std::string base = parts[0];
    int control = 0, modifiers = 0, texture = 0;
    // texldp and texldb become texld, with the difference carried as the control value in the
    // instruction token.
    if (base == "texldp") control = texld_project, base = "texld";
    if (base == "texldb") control = texld_bias, base = "texld";
    for (size_t i = 1; i < parts.size(); i++) {
        if (parts[i] == "sat") modifiers |= result_saturate;
        else if (parts[i] == "pp") modifiers |= result_partial;
        else if (parts[i] == "centroid") modifiers |= result_centroid;
        else if (base == "dcl" && parts[i] == "2d") texture = 2;
        else if (base == "dcl" && parts[i] == "cube") texture = 3;
        else if (base == "dcl" && parts[i] == "volume") texture = 4;
        else return fail(st, "unknown suffix in '" + mnemonic + "'");
    }
    if (base == "def") return statement_def(st, operands);
    const opcode_info* info = find_opcode(base);
    if (!info) return fail(st, "unknown instruction '" + base + "'");
    // dcl writes two operand tokens: one with param_bit and the texture kind at bit 27 (0 without
    // a kind suffix), then the declared register with its mask and modifiers.
    if (base == "dcl") {
        uint32_t dest = 0;
        if (operands.size() != 1) return fail(st, "dcl takes one register");
        if (!parse_dest(st, operands[0], modifiers, dest)) return false;
        st.code.push_back(instruction_token(op_dcl, 0, 2));
        st.code.push_back(param_bit | (static_cast<uint32_t>(texture) << 27));
        st.code.push_back(dest);
        return true;
    }
    const size_t n = operands.size();
    // An instruction may take either of the two operand counts in its table entry.
    if (static_cast<int>(n) != info->operands && static_cast<int>(n) != info->alt_operands)
        return fail(st, "wrong number of operands for '" + base + "'");
    st.code.push_back(instruction_token(info->code, control, n));
    for (size_t i = 0; i < n; i++) {
        uint32_t t = 0;
        // Only the first operand of an instruction that has a destination is parsed as one; all
        // the others are sources.
        const bool ok = i == 0 && info->has_dest ? parse_dest(st, operands[i], modifiers, t)
                                                 : parse_source(st, operands[i], t);
        if (!ok) return false;
        st.code.push_back(t);
    }
    return true;
}

// Both write into space already sized in b, at byte offset at.
void put_u32(std::vector<unsigned char>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void put_u16(std::vector<unsigned char>& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

// Appends s with a NUL terminator and returns its start offset, counted from the start of the
// table as the CTAB offsets are.
size_t put_string(std::vector<unsigned char>& b, const std::string& s)
{
    const size_t at = b.size();
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    return at;
}

// The CTAB comment: header, one 20-byte entry per constant, then type records and strings.
std::vector<uint32_t> constant_table(const std::vector<constant_entry>& constants)
{
    // Header and entries are sized up front, and type records and strings are appended behind
    // them; offsets are kept instead of pointers because resizing moves the data.
    std::vector<unsigned char> b(28 + 20 * constants.size(), 0);
    // Header: its own size at 0, creator string offset at 4, version at 8, entry count at 12,
    // entry offset at 16, zero flags at 20, target string offset at 24.
    put_u32(b, 0, 28);
    put_u32(b, 8, version_2_0);
    put_u32(b, 12, static_cast<uint32_t>(constants.size()));
    put_u32(b, 16, 28);
    for (size_t i = 0; i < constants.size(); i++) {
        const constant_entry& c = constants[i];
        const size_t at = 28 + 20 * i;
        const size_t type_at = b.size();
        b.resize(type_at + 16, 0);
        const bool sampler = c.set == 3;
        put_u16(b, type_at + 0, sampler ? 4 : 0);   // class: object or scalar
        put_u16(b, type_at + 2, sampler ? 12 : 3);  // type: sampler2D or float
        put_u16(b, type_at + 4, 1);
        put_u16(b, type_at + 6, 1);
        put_u16(b, type_at + 8, 1);
        // Entry: name offset, register set, index, count, and the type record offset at 12; the
        // remaining bytes stay zero.
        put_u32(b, at + 0, static_cast<uint32_t>(put_string(b, c.name)));
        put_u16(b, at + 4, static_cast<uint16_t>(c.set));
        put_u16(b, at + 6, static_cast<uint16_t>(c.index));
        put_u16(b, at + 8, static_cast<uint16_t>(c.count));
        put_u32(b, at + 12, static_cast<uint32_t>(type_at));
    }
    put_u32(b, 4, static_cast<uint32_t>(put_string(b, "psasm")));
    put_u32(b, 24, static_cast<uint32_t>(put_string(b, "ps_2_0")));
    // Padding to whole words; one constant "k" gives 28 + 20 + 16 + 2 + 6 + 7 = 79 bytes, padded
    // to 80, so 20 words plus the comment token and tag.
    b.resize((b.size() + 3) / 4 * 4, 0);
    std::vector<uint32_t> words(b.size() / 4 + 2);
    // The length counts every word after the comment token, the tag included: 21 in the example
    // above.
    words[0] = comment_opcode | (static_cast<uint32_t>(words.size() - 1) << 16);
    words[1] = ctab_tag;
    std::memcpy(words.data() + 2, b.data(), b.size());
    return words;
}

}  // namespace

assembly assemble(const std::string& text)
{
    assembly result{false, {}, {}};
    state st;
    std::stringstream in(text);
    std::string line;
    int line_number = 0;
    bool have_version = false;
    while (std::getline(in, line)) {
        line_number++;
        // Text from the first ; or // is dropped; min works because a missing marker is npos, the
        // largest value.
        line = line.substr(0, std::min(line.find(';'), line.find("//")));
        line = trim(line);
        if (line.empty()) continue;
        const size_t space = line.find_first_of(" \t");
        const std::string mnemonic = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : trim(line.substr(space));
        bool ok = true;
        // The first nonblank line must be exactly ps_2_0; the version token itself is written at
        // the end.
        if (!have_version) {
            ok = mnemonic == "ps_2_0" && rest.empty();
            if (!ok) st.error = "the first statement must be ps_2_0";
            have_version = true;
        } else if (mnemonic == "const") {
            // const operands are separated by whitespace, not commas.
            std::vector<std::string> words{"const"};
            std::stringstream ws(rest);
            std::string w;
            while (ws >> w) words.push_back(w);
            ok = statement_const(st, words);
        } else {
            ok = statement_instruction(st, mnemonic, rest.empty() ? std::vector<std::string>{} : split(rest, ','));
        }
        if (!ok) {
            result.error = "line " + std::to_string(line_number) + ": " + st.error;
            return result;
        }
    }
    if (!have_version) {
        result.error = "line 1: the first statement must be ps_2_0";
        return result;
    }
    const std::vector<uint32_t> table = constant_table(st.constants);
    // The comment token keeps its length from bit 16, limited here to 0x7FFF words.
    if (table.size() - 1 > 0x7FFF) {
        result.error = "the constant table is too large";
        return result;
    }
    // Output order: version token, CTAB comment, instructions in source order, end token.
    result.tokens.push_back(version_2_0);
    result.tokens.insert(result.tokens.end(), table.begin(), table.end());
    result.tokens.insert(result.tokens.end(), st.code.begin(), st.code.end());
    result.tokens.push_back(end_token);
    result.ok = true;
    return result;
}

}  // namespace psasm
