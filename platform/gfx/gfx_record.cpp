// The recording graphics back end: draws nothing, keeps textures' pixels in
// memory (so locks and read-backs work) and logs every call.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/gfx/font_faces.h"
#include "platform/gfx/gfx_record.h"
#include "platform/gfx/picture_decode.h"
#include "platform/gfx/shader_translate.h"
#include "platform/record/record_log.h"
#include "platform/system/system.h"

namespace gfx {

struct texture {
    int id;
    int width, height;
    bool render_target;
    std::vector<uint8_t> pixels;
    struct surface* level0;
};

struct surface {
    int id;
    int width, height;
    texture* owner;               // a texture's level 0, or null
    std::vector<uint8_t> pixels;  // system-memory and back-buffer surfaces
};

struct sprite {
    int id;
    bool begun;
    matrix2d transform;
};

struct line {
    int id;
    bool antialias;
    float width;
};

struct font {
    int id;
    std::string face;
    int height, width;
    font_faces::atlas* atlas;  // measuring with the font files' faces, else null
};

struct pixel_shader {
    int id;
    std::vector<shader_constant> constants;
};

namespace {

bool created = false;
int cooperative = ok;
// Ids come from one counter shared by every kind of object, so each number in the log names one
// object. reset leaves this counter running, so ids keep rising across resets.
int next_id = 1;
// These lists own the objects. Handles given to the game are raw pointers into them and stay valid
// until the matching release or reset.
std::vector<std::unique_ptr<texture>> textures;
std::vector<std::unique_ptr<surface>> surfaces;
std::vector<std::unique_ptr<sprite>> sprites;
std::vector<std::unique_ptr<line>> lines;
std::vector<std::unique_ptr<font>> fonts;
std::vector<std::unique_ptr<pixel_shader>> shaders;
// The back buffer has id 0, the same number surface_id gives for null. It is 1920×1080 until a
// device is created or reset.
surface back_buffer{0, 1920, 1080, nullptr, {}};
// Null stands both for the back buffer and for no target, because set_render_target stores the
// back buffer as null.
surface* render_target = nullptr;
// While set, adapter_mode_count and adapter_mode answer from injected_modes instead of the screen.
bool injected = false;
std::vector<display_mode> injected_modes;
bool desktop_injected = false;
display_mode injected_desktop{};
// Device creates and resets fail while their counter is positive, using one per call. The sprite
// and target counters count down to the nth call and fail only when they reach zero.
int failing_creates = 0, failing_resets = 0, failing_sprite = 0;
bool failing_line = false;
int failing_target = 0;
bool measuring_with_faces = false;
// Only fonts with a face atlas add entries here.
std::vector<record_gfx::text_drawn> texts;

// A texture of cleared pixels, or of the decoded picture's pixels.
texture* new_texture(int w, int h, bool target, std::vector<uint8_t>* pixels = nullptr)
{
    // Each texture gets a fresh id. Its pixels are B, G, R, A rows of width × 4 bytes.
    textures.push_back(std::make_unique<texture>());
    texture* t = textures.back().get();
    t->id = next_id++;
    t->width = w;
    t->height = h;
    t->render_target = target;
    // The decoded buffer is moved in rather than copied.
    if (pixels)
        t->pixels = std::move(*pixels);
    else
        t->pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    t->level0 = nullptr;
    return t;
}

std::string utf8(const char16_t* text, int length)
{
    std::string out;
    // A negative length reads up to the NUL. Otherwise reading stops at length or at an earlier
    // NUL.
    for (int i = 0; (length < 0 || i < length) && text[i] != 0; i++) {
        char32_t c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Null and the back buffer both give 0.
int surface_id(const surface* s) { return s ? s->id : 0; }

}  // namespace

namespace record_gfx {

void reset()
{
    created = false;
    cooperative = ok;
    textures.clear();
    surfaces.clear();
    sprites.clear();
    lines.clear();
    fonts.clear();
    shaders.clear();
    // Only faces mode calls into font_faces, so shutdown is needed only when that mode was on.
    if (measuring_with_faces) font_faces::shutdown();
    measuring_with_faces = false;
    texts.clear();
    // This restores 1920×1080 and drops any back-buffer pixels a lock had allocated.
    back_buffer = surface{0, 1920, 1080, nullptr, {}};
    render_target = nullptr;
    injected = false;
    injected_modes.clear();
    desktop_injected = false;
    failing_creates = failing_resets = failing_sprite = 0;
    failing_line = false;
    failing_target = 0;
}

void fail_target_create(int nth) { failing_target = nth; }

void measure_with_font_files(bool on) { measuring_with_faces = on; }

const std::vector<text_drawn>& texts_drawn() { return texts; }

void clear_texts_drawn() { texts.clear(); }

// A linear search over live textures, so a released id finds nothing.
const texture* texture_by_id(int id)
{
    for (const auto& t : textures)
        if (t->id == id) return t.get();
    return nullptr;
}

int texture_id(const texture* t) { return t ? t->id : 0; }

// Points into the live vector, so it is void after texture_release or reset.
const std::vector<uint8_t>* texture_pixels(const texture* t) { return t ? &t->pixels : nullptr; }

int sprite_id(const sprite* s) { return s ? s->id : 0; }

int surface_number(const surface* s) { return surface_id(s); }

void fail_device_creates(int count) { failing_creates = count; }
void fail_device_resets(int count) { failing_resets = count; }
void fail_sprite_create(int nth) { failing_sprite = nth; }
void fail_line_create() { failing_line = true; }

}  // namespace record_gfx

// --- adapter -----------------------------------------------------------------

int adapter_mode_count() { return injected ? static_cast<int>(injected_modes.size()) : 1; }

bool adapter_mode(int index, display_mode* out)
{
    // Without injection there is exactly one mode, index 0, and it is the current desktop mode.
    if (!injected) {
        if (index != 0) return false;
        return adapter_current_mode(out);
    }
    if (index < 0 || index >= static_cast<int>(injected_modes.size())) return false;
    *out = injected_modes[static_cast<size_t>(index)];
    return true;
}

bool adapter_current_mode(display_mode* out)
{
    // An injected desktop wins. Otherwise the system's screen size is used with a refresh of 60.
    if (desktop_injected) {
        *out = injected_desktop;
        return true;
    }
    int w = 0, h = 0;
    sys::screen_size(&w, &h);
    *out = {w, h, 60};
    return true;
}

void inject_adapter_modes(const display_mode* modes, int count)
{
    // Any count of 0 or more turns injection on, so 0 means an adapter with no modes. A negative
    // count turns it off and empties the list.
    injected = count >= 0;
    injected_modes.assign(modes, modes + (count > 0 ? count : 0));
}

void inject_desktop_mode(const display_mode* mode)
{
    desktop_injected = mode != nullptr;
    if (mode) injected_desktop = *mode;
}

// --- device ------------------------------------------------------------------

int device_create(void*, const device_params& p)
{
    // With fail_device_creates(2), the first two calls log a failure and return err_not_available,
    // and the third succeeds.
    if (failing_creates > 0) {
        failing_creates--;
        record::addf("gfx.device_create failed width=%d height=%d refresh=%d", p.width, p.height, p.refresh_rate);
        return err_not_available;
    }
    record::addf("gfx.device_create width=%d height=%d refresh=%d", p.width, p.height, p.refresh_rate);
    created = true;
    // The back buffer takes the requested size, and the system is told the same size.
    back_buffer.width = p.width;
    back_buffer.height = p.height;
    sys::set_back_buffer_size(p.width, p.height);
    return ok;
}

void device_release()
{
    record::add("gfx.device_release");
    created = false;
}

bool device_exists() { return created; }

// Returns ok unless force_cooperative_level set another code.
int test_cooperative_level() { return cooperative; }

void force_cooperative_level(int code) { cooperative = code; }

int device_reset(const device_params& p)
{
    if (failing_resets > 0) {
        failing_resets--;
        record::addf("gfx.device_reset failed width=%d height=%d refresh=%d", p.width, p.height, p.refresh_rate);
        return err_device_lost;
    }
    record::addf("gfx.device_reset width=%d height=%d refresh=%d", p.width, p.height, p.refresh_rate);
    back_buffer.width = p.width;
    back_buffer.height = p.height;
    sys::set_back_buffer_size(p.width, p.height);
    // A successful reset ends any forced lost state.
    cooperative = ok;
    return ok;
}

// Logs target=0 while drawing goes to the back buffer.
void clear(uint32_t argb) { record::addf("gfx.clear colour=%08X target=%d", argb, surface_id(render_target)); }
void begin_scene() { record::add("gfx.begin_scene"); }
void end_scene() { record::add("gfx.end_scene"); }
void present() { record::add("gfx.present"); }

void set_render_state(render_state state, uint32_t value) { record::addf("gfx.render_state %u=%u", state, value); }

// --- textures ----------------------------------------------------------------

texture* texture_from_memory(const void* data, size_t size)
{
    picture pic;
    // On a decode failure only the failure is logged, and no id is used.
    if (!decode_picture(data, size, &pic)) {
        record::addf("gfx.texture_from_memory failed size=%zu", size);
        return nullptr;
    }
    texture* t = new_texture(pic.width, pic.height, false, &pic.bgra);
    record::addf("gfx.texture_from_memory tex=%d size=%dx%d", t->id, t->width, t->height);
    return t;
}

texture* texture_from_file(const char* path)
{
    picture pic;
    if (!decode_picture_file(path, &pic)) {
        record::addf("gfx.texture_from_file failed path=%s", path);
        return nullptr;
    }
    texture* t = new_texture(pic.width, pic.height, false, &pic.bgra);
    record::addf("gfx.texture_from_file tex=%d path=%s size=%dx%d", t->id, path, t->width, t->height);
    return t;
}

texture* texture_create(int width, int height, bool target)
{
    // Out-of-range sizes return null with no log entry and do not use up a failing_target count.
    if (width <= 0 || height <= 0 || width > max_picture_side || height > max_picture_side) return nullptr;
    // Only render targets count here. With fail_target_create(2), the first target create
    // decrements to 1 and succeeds, and the second reaches 0 and fails. Later ones succeed, since
    // the counter stays at 0.
    if (target && failing_target > 0 && --failing_target == 0) {
        record::addf("gfx.texture_create failed size=%dx%d target=1", width, height);
        return nullptr;
    }
    texture* t = new_texture(width, height, target);
    record::addf("gfx.texture_create tex=%d size=%dx%d target=%d", t->id, width, height, target ? 1 : 0);
    return t;
}

void texture_release(texture* t)
{
    if (!t) return;
    record::addf("gfx.texture_release tex=%d", t->id);
    // Erasing the unique_ptr frees the texture, so the caller's pointer must not be used again.
    for (auto it = textures.begin(); it != textures.end(); ++it)
        if (it->get() == t) {
            textures.erase(it);
            break;
        }
}

texture_desc texture_level_desc(const texture* t)
{
    if (!t) return {0, 0, false};
    return {t->width, t->height, t->render_target};
}

bool texture_lock(texture* t, locked_rect* out)
{
    if (!t) return false;
    // Hands out the texture's own buffer, so writes go straight into the recorded pixels. Unlike
    // unlock, a lock is not logged.
    out->pitch = t->width * 4;
    out->bits = t->pixels.data();
    return true;
}

void texture_unlock(texture* t)
{
    if (t) record::addf("gfx.texture_unlock tex=%d", t->id);
}

bool texture_save_to_memory(texture* t, std::vector<uint8_t>* out)
{
    if (!t) return false;
    *out = encode_bmp(t->width, t->height, t->pixels.data(), t->width * 4);
    return true;
}

void set_stage1_texture(texture* t) { record::addf("gfx.stage1 tex=%d", t ? t->id : 0); }

// --- surfaces ----------------------------------------------------------------

surface* texture_surface(texture* t)
{
    if (!t) return nullptr;
    // The surface is made once, then reused, so repeated calls give the same surface and id.
    if (!t->level0) {
        surfaces.push_back(std::make_unique<surface>(surface{next_id++, t->width, t->height, t, {}}));
        t->level0 = surfaces.back().get();
    }
    return t->level0;
}

surface* back_buffer_surface() { return &back_buffer; }

surface* surface_create_system(int width, int height)
{
    if (width <= 0 || height <= 0 || width > max_picture_side || height > max_picture_side) return nullptr;
    surfaces.push_back(std::make_unique<surface>(surface{next_id++, width, height, nullptr, {}}));
    surface* s = surfaces.back().get();
    // System-memory surfaces get cleared pixels at once.
    s->pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    return s;
}

void surface_release(surface* s)
{
    // The back buffer and texture level-0 surfaces are left alone; only surfaces with no owner are
    // erased.
    if (!s || s == &back_buffer || s->owner) return;
    for (auto it = surfaces.begin(); it != surfaces.end(); ++it)
        if (it->get() == s) {
            surfaces.erase(it);
            break;
        }
}

void surface_size(const surface* s, int* width, int* height)
{
    *width = s ? s->width : 0;
    *height = s ? s->height : 0;
}

int surface_copy(surface* from, surface* to)
{
    if (!from || !to) return fail;
    record::addf("gfx.surface_copy from=%d to=%d size=%dx%d", from->id, to->id, to->width, to->height);
    // The pixels too, box-filtered into a smaller destination, so that
    // read-backs (screenshots) can be checked.
    locked_rect src, dst;
    // Locking allocates cleared pixels for a surface that has none, so both sides have buffers
    // before copying.
    surface_lock(from, &src);
    surface_lock(to, &dst);
    // Equal sizes mean equal pitches, so one memcpy of pitch × height covers the whole image.
    if (from->width == to->width && from->height == to->height) {
        std::memcpy(dst.bits, src.bits, static_cast<size_t>(dst.pitch) * to->height);
        return ok;
    }
    for (int y = 0; y < to->height; y++)
        for (int x = 0; x < to->width; x++) {
            // Each destination pixel averages the source block [x0,x1)×[y0,y1). Halving 1920 to
            // 960, x=0 gives x0=0 and x1=2. Enlarging 2 to 3, x=1 gives x0=0 and (x+1)*2/3=1, so
            // x1=max(1,1)=1 and one source pixel is used.
            int x0 = x * from->width / to->width, x1 = std::max(x0 + 1, (x + 1) * from->width / to->width);
            int y0 = y * from->height / to->height, y1 = std::max(y0 + 1, (y + 1) * from->height / to->height);
            // These clamps keep the block inside the source.
            x1 = std::min(x1, from->width);
            y1 = std::min(y1, from->height);
            for (int c = 0; c < 4; c++) {
                int sum = 0, n = 0;
                for (int sy = y0; sy < y1; sy++)
                    for (int sx = x0; sx < x1; sx++, n++) sum += src.bits[sy * src.pitch + sx * 4 + c];
                // The average is rounded to nearest: a sum of 3 over 2 pixels gives (3+1)/2 = 2.
                dst.bits[y * dst.pitch + x * 4 + c] = static_cast<uint8_t>(n ? (sum + n / 2) / n : 0);
            }
        }
    return ok;
}

bool surface_lock(surface* s, locked_rect* out)
{
    if (!s) return false;
    // Texture-level surfaces read and write their owner's pixels, so locking the surface or the
    // texture reaches the same bytes.
    std::vector<uint8_t>& px = s->owner ? s->owner->pixels : s->pixels;
    // Pixels are cleared lazily at the first lock, at the surface's size at that moment.
    if (px.empty()) px.assign(static_cast<size_t>(s->width) * s->height * 4, 0);
    out->pitch = s->width * 4;
    out->bits = px.data();
    return true;
}

// Nothing to undo, since a lock hands out the memory itself.
void surface_unlock(surface*) {}

int surface_save_bmp(surface* s, const char* path)
{
    if (!s) return fail;
    locked_rect r;
    surface_lock(s, &r);
    // The lock's pitch is passed so rows are read as stored.
    std::vector<uint8_t> file = encode_bmp(s->width, s->height, r.bits, r.pitch);
    record::addf("gfx.surface_save_bmp surface=%d path=%s", s->id, path);
    // Returns ok only when the file was written; the log entry is added either way.
    return sys::write_file_atomic(path, file.data(), file.size()) ? ok : fail;
}

surface* get_render_target() { return render_target; }

int set_render_target(surface* s)
{
    record::addf("gfx.set_render_target surface=%d", surface_id(s));
    // Because the back buffer is stored as null, get_render_target returns null for it.
    render_target = s == &back_buffer ? nullptr : s;
    return ok;
}

// --- sprites -----------------------------------------------------------------

sprite* sprite_create()
{
    // Uses the same nth rule as targets: fail_sprite_create(1) makes the next create return null.
    // Neither path is logged.
    if (failing_sprite > 0 && --failing_sprite == 0) return nullptr;
    sprites.push_back(std::make_unique<sprite>(sprite{next_id++, false, matrix_identity()}));
    return sprites.back().get();
}

void sprite_begin(sprite* s, uint32_t flags)
{
    if (!s) return;
    s->begun = true;
    record::addf("gfx.sprite_begin sprite=%d flags=%u", s->id, flags);
}

void sprite_draw(sprite* s, texture* t, const rect* src, float cx, float cy, float x, float y, uint32_t argb)
{
    if (!s) return;
    // Without a source rect, the whole texture is logged as the source. With no texture, the rect
    // is empty.
    rect r = src ? *src : rect{0, 0, t ? t->width : 0, t ? t->height : 0};
    const matrix2d& m = s->transform;
    // The six transform components are logged with each draw, so the placement set by
    // sprite_set_transform can be checked.
    record::addf("gfx.draw sprite=%d tex=%d src=%d,%d,%d,%d centre=%g,%g pos=%g,%g colour=%08X xf=%g,%g,%g,%g,%g,%g",
                 s->id, t ? t->id : 0, r.left, r.top, r.right, r.bottom, cx, cy, x, y, argb, m.m11, m.m12, m.m21,
                 m.m22, m.dx, m.dy);
}

void sprite_set_transform(sprite* s, const matrix2d& m)
{
    if (s) s->transform = m;
}

matrix2d sprite_transform(const sprite* s) { return s ? s->transform : matrix_identity(); }

void sprite_end(sprite* s)
{
    if (!s) return;
    s->begun = false;
    record::addf("gfx.sprite_end sprite=%d", s->id);
}

void sprite_on_lost(sprite* s)
{
    if (s) record::addf("gfx.sprite_on_lost sprite=%d", s->id);
}

void sprite_on_reset(sprite* s)
{
    if (s) record::addf("gfx.sprite_on_reset sprite=%d", s->id);
}

// --- line --------------------------------------------------------------------

line* line_create()
{
    // A one-shot failure: only the next create fails, and the flag clears itself.
    if (failing_line) {
        failing_line = false;
        return nullptr;
    }
    // New lines start without antialiasing and with width 1.
    lines.push_back(std::make_unique<line>(line{next_id++, false, 1.0f}));
    return lines.back().get();
}

void line_set_antialias(line* l, bool on)
{
    if (l) l->antialias = on;
}

void line_set_width(line* l, float width)
{
    if (l) l->width = width;
}

void line_draw(line* l, const point* points, int count, uint32_t argb)
{
    // Fewer than two points draw nothing and log nothing.
    if (!l || count < 2) return;
    std::string pts;
    char buf[64];
    for (int i = 0; i < count; i++) {
        // Points are joined by single spaces, for example "0,0 10,5".
        snprintf(buf, sizeof buf, "%s%g,%g", i ? " " : "", points[i].x, points[i].y);
        pts += buf;
    }
    record::addf("gfx.line colour=%08X points=%s", argb, pts.c_str());
}

void line_on_lost(line* l)
{
    if (l) record::add("gfx.line_on_lost");
}

void line_on_reset(line* l)
{
    if (l) record::add("gfx.line_on_reset");
}

// --- fonts -------------------------------------------------------------------
// Metrics of the recording fonts are simple and exact: every character is
// (width, or height / 2) wide, every line `height` tall. A test may ask for
// the faces of the registered font files instead, as the real back end has.

bool register_font_file(const char* path)
{
    record::addf("gfx.register_font path=%s", path);
    // The call is logged before its outcome. In faces mode, the file's faces are registered.
    // Otherwise success only means the file exists.
    if (measuring_with_faces) return path && font_faces::register_file(path);
    return sys::file_exists(path);
}

font* font_create(const char* face, int height, int width, int weight, font_quality quality)
{
    font_faces::atlas* atlas = nullptr;
    // In faces mode, a face that cannot be acquired gives null, with no log entry and no id used.
    if (measuring_with_faces && !(atlas = font_faces::acquire(face, height, width, weight, quality))) return nullptr;
    fonts.push_back(std::make_unique<font>(font{next_id++, face, height, width, atlas}));
    record::addf("gfx.font_create face=%s height=%d width=%d weight=%d quality=%u", face, height, width, weight,
                 quality);
    return fonts.back().get();
}

void font_release(font* f)
{
    if (!f) return;
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
        if (it->get() == f) {
            // The atlas goes back to font_faces before the font is freed.
            if (f->atlas) font_faces::release(f->atlas);
            fonts.erase(it);
            break;
        }
}

rect font_measure(font* f, const char16_t* text, int length)
{
    if (!f) return {0, 0, 0, 0};
    // Fonts with an atlas are measured by their faces, as on screen.
    if (f->atlas) return font_faces::measure(f->atlas, text, length);
    // For example, height 16 and width 0 give 8 per character. "ab\ncde" then measures
    // {0,0,24,32}: three characters on the longest line, and two lines of 16.
    int char_w = f->width > 0 ? f->width : f->height / 2;
    int longest = 0, current = 0, line_count = 1;
    for (int i = 0; (length < 0 || i < length) && text[i] != 0; i++) {
        if (text[i] == u'\n') {
            line_count++;
            current = 0;
            continue;
        }
        current += char_w;
        if (current > longest) longest = current;
    }
    return {0, 0, longest, line_count * f->height};
}

int font_draw(font* f, sprite* s, const char16_t* text, int length, int x, int y, uint32_t argb)
{
    if (!f) return 0;
    // The text is measured with the same length it is drawn with, so the kept box matches the
    // drawn text.
    rect r = font_measure(f, text, length);
    const std::string shown = utf8(text, length);
    record::addf("gfx.font_draw face=%s height=%d sprite=%d pos=%d,%d colour=%08X text=%s", f->face.c_str(),
                 f->height, s ? s->id : 0, x, y, argb, shown.c_str());
    // The box is the measured rectangle moved by the draw position.
    if (f->atlas) texts.push_back({shown, {x, y, x + r.right, y + r.bottom}, argb});
    // Returns the text's height, for example 32 for two lines at height 16.
    return r.bottom;
}

// --- pixel shaders -----------------------------------------------------------

pixel_shader* pixel_shader_create(const uint32_t* tokens, size_t token_count)
{
    // Null or empty bytecode gives null without a log entry.
    if (!tokens || token_count == 0) return nullptr;
    // The bytecode goes through the same translator as on screen, so a shader
    // the game could not use is refused here too.
    shader_translation t = translate_pixel_shader(tokens, token_count);
    if (!t.ok) {
        record::addf("gfx.pixel_shader_create failed tokens=%zu reason=%s", token_count, t.error.c_str());
        return nullptr;
    }
    shaders.push_back(std::make_unique<pixel_shader>(pixel_shader{next_id++, std::move(t.constants)}));
    record::addf("gfx.pixel_shader_create shader=%d tokens=%zu", shaders.back()->id, token_count);
    return shaders.back().get();
}

// Shaders stay in the list until reset.
void pixel_shader_release(pixel_shader*) {}

namespace record_gfx {
int shader_id(const pixel_shader* p) { return p ? p->id : 0; }
}  // namespace record_gfx

void pixel_shader_set_float(pixel_shader* p, const char* name, float value)
{
    if (!p) return;
    for (const shader_constant& c : p->constants)
        if (c.name == name && c.register_set == 2) {
            record::addf("gfx.shader_float shader=%d %s=%g c%d", p->id, name, value, c.register_index);
            return;
        }
    // Names not in the constant table are ignored, as on screen.
}

// Null logs shader=0.
void set_pixel_shader(pixel_shader* p) { record::addf("gfx.set_pixel_shader shader=%d", p ? p->id : 0); }

}  // namespace gfx
