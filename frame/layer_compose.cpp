/*
 * Composes level layer pictures on the processor. Both 1920 x 1080 textures are locked, the source
 * is blended pixel by pixel over the destination, and both are unlocked again. lock_layer_picture
 * checks presence, size and a usable lock, and logs a refusal otherwise. Every successful lock
 * must be paired with unlock_layer_picture. compose_layer_a and compose_layer_b both take
 * work_layer_texture as the source; they differ in the destination and in whether transparent
 * destination pixels are zeroed first.
 */
#include "frame/layer_compose.h"

#include <cstdio>
#include <cstring>

#include "core/error_log.h"
#include "core/screen_state.h"
#include "frame/level_pictures.h"
#include "frame/level_textures.h"

namespace frame {

namespace {

// Bytes in one row of four-byte pixels; a lock whose pitch is shorter than this is refused.
constexpr int32_t row_bytes = layer_width * 4;

void log_refused(const char* what, const char* name, const char* why)
{
    char text[400];
    snprintf(text, sizeof text, "Level picture %s \"%s\" refused: %s", what, name, why);
    shell::log_error(1, text);
}

bool compose_over_slot(files::texture_slot* destination, const char* what, bool clear_transparent)
{
    layer_lock d, s;
    // When the second lock fails, the first is released before returning, so no texture stays
    // locked.
    if (!lock_layer_picture(destination, what, &d)) return false;
    if (!lock_layer_picture(&frame::work_layer_texture, "work layer", &s)) {
        unlock_layer_picture(&d);
        return false;
    }
    compose_locked_over(&d, &s, clear_transparent);
    unlock_layer_picture(&d);
    unlock_layer_picture(&s);
    return true;
}

}  // namespace

bool lock_layer_picture(files::texture_slot* slot, const char* what, layer_lock* out)
{
    *out = layer_lock{slot->texture, {0, nullptr}};
    // out is reset before any check, so a refused lock leaves its bits null.
    if (!slot->texture) {
        log_refused(what, slot->name, "no picture");
        return false;
    }
    gfx::texture_desc desc = gfx::texture_level_desc(slot->texture);
    if (desc.width != layer_width || desc.height != layer_height) {
        char why[80];
        snprintf(why, sizeof why, "%d x %d, not 1920 x 1080", desc.width, desc.height);
        log_refused(what, slot->name, why);
        return false;
    }
    if (!gfx::texture_lock(slot->texture, &out->rect) || !out->rect.bits || out->rect.pitch < row_bytes) {
        log_refused(what, slot->name, "cannot be locked");
        // A lock that returned bits but too short a pitch is undone before the refusal.
        if (out->rect.bits) gfx::texture_unlock(slot->texture);
        return false;
    }
    return true;
}

void unlock_layer_picture(layer_lock* lock) { gfx::texture_unlock(lock->texture); }

void compose_pixel_over(uint8_t* d, const uint8_t* s)
{
    uint8_t sa = s[3];
    // Fully transparent and fully opaque sources take shortcuts: the destination is left
    // untouched, or the source is copied straight over it.
    if (sa == 0) return;
    if (sa == 255) {
        std::memcpy(d, s, 4);
        return;
    }
    float as = sa / 255.0f;
    float ad = d[3] / 255.0f;
    // Output alpha is as + (1 - as) * ad. For example, a source of alpha 0.5 over an opaque pixel
    // gives k 0.5 and ao 1, so each channel is the mean of source and destination.
    float k = (1.0f - as) * ad;
    float ao = as + k;
    if (ao == 0.0f) {
        std::memset(d, 0, 4);
        return;
    }
    // The sums in double, so that a source over a transparent pixel keeps
    // its colour exactly.
    for (int c = 0; c < 3; c++) d[c] = static_cast<uint8_t>((s[c] * static_cast<double>(as) + d[c] * static_cast<double>(k)) / ao);
    // Alpha is truncated rather than rounded.
    d[3] = static_cast<uint8_t>(ao * 255.0f);
}

void compose_locked_over(layer_lock* destination, const layer_lock* source, bool clear_transparent)
{
    for (int32_t y = 0; y < layer_height; y++) {
        uint8_t* d = destination->rect.bits + static_cast<ptrdiff_t>(y) * destination->rect.pitch;
        const uint8_t* s = source->rect.bits + static_cast<ptrdiff_t>(y) * source->rect.pitch;
        for (int32_t x = 0; x < layer_width; x++, d += 4, s += 4) {
            // Zeroing first means a transparent pixel that the source skips (alpha 0) ends up as
            // all zeros instead of keeping stale colour.
            if (clear_transparent && d[3] == 0) std::memset(d, 0, 4);
            compose_pixel_over(d, s);
        }
    }
}

void clear_screen_texture(files::texture_slot* slot)
{
    gfx::locked_rect r;
    // A missing texture or a failed lock leaves the slot as it is, with nothing logged.
    if (!slot->texture || !gfx::texture_lock(slot->texture, &r)) return;
    gfx::texture_desc desc = gfx::texture_level_desc(slot->texture);
    // Rows are cleared one at a time because the pitch may exceed width * 4.
    for (int y = 0; y < desc.height; y++) std::memset(r.bits + static_cast<ptrdiff_t>(y) * r.pitch, 0, static_cast<size_t>(desc.width) * 4);
    gfx::texture_unlock(slot->texture);
}

bool compose_layer_a() { return compose_over_slot(&screens::screen_background, "background", false); }

bool compose_layer_b() { return compose_over_slot(&frame::layer1_picture, "layer 1", true); }

}  // namespace frame
