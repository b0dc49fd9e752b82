/*
 * Turns the DejaVu TrueType files into the game's font packs by editing their bytes directly.
 * with_average_width patches one field of the OS/2 table and leaves the checksums stale.
 * rename_font then splits the file into its tables, drops the signature and rebuilds the name
 * table. It lays the tables out again in tag order on four-byte boundaries and recomputes every
 * table checksum and the whole-file adjustment in head. Callers therefore run with_average_width
 * first and rename_font last, as write_fonts does; all values are big-endian and pass through the
 * small helpers.
 */
#include "tools/mkdata/fonts.h"

#include <algorithm>
#include <cstring>

namespace mkdata {

// DejaVu Sans Bold is wider for its average than the main font the game's
// screens were laid out for: at the fixed widths the game asks for, its
// longest line (the story's Czech hint) would reach the screen's edge.
const font_pack font_packs[4] = {
    {"pack6.vkd", "ZELFONT_01", face::sans_bold, 105},  // main font: menus, HUD, headings
    {"pack7.vkd", "ZELFONT_02", face::serif, 100},      // book pages
    {"pack8.vkd", "ZELFONT_03", face::sans, 100},       // help panel
    {"pack9.vkd", "ZELFONT_04", face::mono, 100},       // small text in tables and pop-ups
};

namespace {

uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Sums the data as big-endian 32-bit words and pads a tail shorter than four bytes with zeros: a
// 6-byte table adds bytes 0–3 as one word and bytes 4, 5, 0, 0 as a second. Unsigned overflow
// wraps, as the format's checksums expect.
uint32_t table_checksum(const uint8_t* data, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint8_t word[4] = {};
        std::memcpy(word, data + i, std::min<size_t>(4, length - i));
        sum += be32(word);
    }
    return sum;
}

struct table {
    uint32_t tag;
    std::vector<uint8_t> data;
};

bool renamed_id(uint16_t id) { return id == 1 || id == 3 || id == 4 || id == 6 || id == 16; }

// Rebuilds a format 0 name table with the chosen names replaced.
bool rewrite_names(const std::vector<uint8_t>& in, const std::string& name, std::vector<uint8_t>* out)
{
    // Only format 0 is handled: a header of format, record count and string storage offset,
    // followed by 12-byte records.
    if (in.size() < 6 || be16(in.data()) != 0) return false;
    size_t count = be16(&in[2]), storage = be16(&in[4]);
    if (6 + 12 * count > in.size() || storage > in.size()) return false;
    std::vector<uint8_t> strings;
    std::vector<uint8_t> head(6 + 12 * count);
    std::copy(in.begin(), in.begin() + static_cast<long>(head.size()), head.begin());
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = &in[6 + 12 * i];
        uint16_t platform = be16(r), id = be16(r + 6), length = be16(r + 8), offset = be16(r + 10);
        std::vector<uint8_t> text;
        if (renamed_id(id)) {
            for (char ch : name) {
                if (platform != 1) text.push_back(0);  // UTF-16BE except the Macintosh records
                text.push_back(static_cast<uint8_t>(ch));
            }
        } else {
            // Records left alone keep their bytes, copied out of the old storage after a bounds
            // check, so the new storage holds exactly the strings in record order with no sharing
            // or gaps.
            if (storage + offset + static_cast<size_t>(length) > in.size()) return false;
            text.assign(in.begin() + static_cast<long>(storage + offset), in.begin() + static_cast<long>(storage + offset + length));
        }
        // Record lengths and offsets are 16-bit, so all strings together must fit in 0xFFFF bytes.
        if (strings.size() + text.size() > 0xFFFF) return false;
        put16(head, 6 + 12 * i + 8, static_cast<uint16_t>(text.size()));
        put16(head, 6 + 12 * i + 10, static_cast<uint16_t>(strings.size()));
        strings.insert(strings.end(), text.begin(), text.end());
    }
    // The storage now starts right after the records: with 20 records, at 6 + 12 × 20 = 246.
    put16(head, 4, static_cast<uint16_t>(head.size()));
    *out = head;
    out->insert(out->end(), strings.begin(), strings.end());
    return true;
}

}  // namespace

// Takes the file by value and returns the patched copy. Only the first OS/2 table found is
// changed, and a file without one gives an empty result.
std::vector<uint8_t> with_average_width(std::vector<uint8_t> ttf, int percent)
{
    if (ttf.size() < 12) return {};
    const size_t num = be16(&ttf[4]);
    if (12 + 16 * num > ttf.size()) return {};
    for (size_t i = 0; i < num; ++i) {
        const uint8_t* rec = &ttf[12 + 16 * i];
        const uint32_t offset = be32(rec + 8), length = be32(rec + 12);
        if (be32(rec) != 0x4F532F32) continue;  // 'OS/2'
        if (length < 4 || offset > ttf.size() - 4) return {};
        // The average width is a signed 16-bit field two bytes into the table; an average of 1000
        // at 105 percent becomes 1050.
        const int average = static_cast<int16_t>(be16(&ttf[offset + 2]));
        put16(ttf, offset + 2, static_cast<uint16_t>(average * percent / 100));
        return ttf;
    }
    return {};
}

std::vector<uint8_t> rename_font(const std::vector<uint8_t>& ttf, const std::string& new_name)
{
    if (ttf.size() < 12) return {};
    size_t num = be16(&ttf[4]);
    if (12 + 16 * num > ttf.size()) return {};
    std::vector<table> tables;
    for (size_t i = 0; i < num; ++i) {
        const uint8_t* rec = &ttf[12 + 16 * i];
        uint32_t tag = be32(rec), offset = be32(rec + 8), length = be32(rec + 12);
        // Bounds are checked before any copy, so a record pointing outside the file makes the
        // whole result empty.
        if (offset > ttf.size() || length > ttf.size() - offset) return {};
        // A digital signature would no longer match the changed file.
        if (tag == 0x44534947) continue;  // 'DSIG'
        tables.push_back({tag, {ttf.begin() + offset, ttf.begin() + offset + length}});
    }
    // Sorting by tag gives the directory the ascending order the format asks for.
    std::sort(tables.begin(), tables.end(), [](const table& a, const table& b) { return a.tag < b.tag; });
    table* head = nullptr;
    bool renamed = false;
    for (table& t : tables) {
        if (t.tag == 0x6E616D65) {  // 'name'
            std::vector<uint8_t> names;
            if (!rewrite_names(t.data, new_name, &names)) return {};
            t.data = names;
            renamed = true;
        } else if (t.tag == 0x68656164) {  // 'head'
            if (t.data.size() < 54) return {};
            head = &t;
            put32(t.data, 8, 0);  // checkSumAdjustment is summed as 0
        }
    }
    // Both tables are required: head holds the whole-file adjustment, and without name nothing was
    // renamed.
    if (!head || !renamed) return {};

    uint16_t n = static_cast<uint16_t>(tables.size());
    uint16_t entry_selector = 0;
    while ((2u << entry_selector) <= n) ++entry_selector;
    uint16_t search_range = static_cast<uint16_t>(16u << entry_selector);
    std::vector<uint8_t> out(12 + 16 * tables.size());
    std::copy(ttf.begin(), ttf.begin() + 4, out.begin());
    put16(out, 4, n);
    put16(out, 6, search_range);
    put16(out, 8, entry_selector);
    put16(out, 10, static_cast<uint16_t>(n * 16 - search_range));
    size_t head_offset = 0;
    for (size_t i = 0; i < tables.size(); ++i) {
        const table& t = tables[i];
        size_t offset = out.size();
        if (&t == head) head_offset = offset;
        put32(out, 12 + 16 * i, t.tag);
        put32(out, 12 + 16 * i + 4, table_checksum(t.data.data(), t.data.size()));
        put32(out, 12 + 16 * i + 8, static_cast<uint32_t>(offset));
        put32(out, 12 + 16 * i + 12, static_cast<uint32_t>(t.data.size()));
        out.insert(out.end(), t.data.begin(), t.data.end());
        // Pads with zeros to a four-byte boundary, for example 53 bytes to 56, so every table
        // starts aligned.
        out.resize((out.size() + 3) & ~static_cast<size_t>(3), 0);
    }
    // The head adjustment is still zero, so the whole file is summed and the field is set to the
    // constant minus that sum. The finished file then sums to the constant the TrueType format
    // requires. head_offset points into out, so the value lands in the written bytes.
    put32(out, head_offset + 8, 0xB1B0AFBAu - table_checksum(out.data(), out.size()));
    return out;
}

}  // namespace mkdata
