#pragma once
// A level scene with its pictures for the drawing tests: every atlas and
// character picture is a texture of the recording back end, the sprites
// exist, the letterbox is 60 and the scene half faded.
#include <string>
#include <vector>

#include "core/drawing_objects.h"
#include "core/level_phase.h"
#include "core/screen_state.h"
#include "core/sprite_scale.h"
#include "files/statistics.h"
#include "files/texture_cache.h"
#include "frame/level_frame.h"
#include "frame/level_pictures.h"
#include "frame/render_targets.h"
#include "level/sound_events.h"
#include "platform/gfx/gfx_record.h"
#include "platform/record/record_log.h"
#include "shell/device.h"
#include "tests/level/level_scene.h"

namespace test_support {

class ObjectScene : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        shell::main_sprite = gfx::sprite_create();
        shell::rotor_sprite = gfx::sprite_create();
        shell::render_target_sprite = gfx::sprite_create();
        frame::character_target = gfx::texture_create(46, 60, true);
        frame::tile_target = gfx::texture_create(30, 30, true);
        shell::letterbox_offset = 60;
        shell::display_scale = 1.0f;
        shell::sprite_scale = {1.0f, 1.0f};
        frame::scene_alpha = 128;
        frame::switch_blink_value = 200;
        std::fill(std::begin(level::loop_loudness), std::end(level::loop_loudness), 0);
        for (files::texture_slot* s : slots()) s->texture = gfx::texture_create(64, 64, false);
        files::animx_slots.assign(2, files::anim_slot{});
        files::animx_slots[1].texture = gfx::texture_create(32, 32, false);
        for (int c = 0; c < level::character_count; ++c) level::characters[c] = level::character{};
        level::active_character = 0;
        record::clear();
    }
    void TearDown() override
    {
        for (files::texture_slot* s : slots()) s->texture = nullptr;
        files::animx_slots.clear();
        shell::main_sprite = shell::rotor_sprite = shell::render_target_sprite = nullptr;
        frame::character_target = frame::tile_target = nullptr;
        shell::letterbox_offset = 60;
        LevelTest::TearDown();
    }
    static std::vector<files::texture_slot*> slots()
    {
        return {&screens::anim_atlas,           &frame::anim2_atlas,           &frame::anim3_atlas,
                &frame::character_pictures[0], &frame::character_pictures[1], &frame::character_pictures[2],
                &frame::special_character_picture, &frame::wall_layer_picture};
    }
    static int tex(const files::texture_slot& s) { return gfx::record_gfx::texture_id(s.texture); }

    // The "gfx.draw" lines of main_sprite cut after the colour (the
    // transform left out); the off-screen passes draw with sprites of their own.
    static std::vector<std::string> draws()
    {
        std::vector<std::string> out;
        const std::string main = "gfx.draw sprite=" + std::to_string(main_id()) + " ";
        for (const std::string& l : record::lines()) {
            if (l.rfind(main, 0) != 0) continue;
            out.push_back(l.substr(0, l.find(" xf=")));
        }
        return out;
    }
    static int target_id(gfx::texture* t) { return gfx::record_gfx::texture_id(t); }
    // The character's silhouette with layer 3 over it, drawn after its picture.
    static std::string occlusion(int x, int y, const char* colour)
    {
        char line[200];
        snprintf(line, sizeof line, "gfx.draw sprite=%d tex=%d src=0,0,46,60 centre=0,0 pos=%d,%d colour=%s", main_id(),
                 target_id(frame::character_target), x, y, colour);
        return line;
    }
    static std::string draw(int sprite, const files::texture_slot& t, level::pixel_rect r, int x, int y,
                            const char* colour)
    {
        char line[200];
        snprintf(line, sizeof line, "gfx.draw sprite=%d tex=%d src=%d,%d,%d,%d centre=0,0 pos=%d,%d colour=%s", sprite,
                 tex(t), r.left, r.top, r.right, r.bottom, x, y, colour);
        return line;
    }
    static int main_id() { return gfx::record_gfx::sprite_id(shell::main_sprite); }

    // An object with its picture: a 1-frame strip at (sx, sy) of w x h.
    level::level_object& with_picture(uint32_t i, int sx, int sy, int w, int h)
    {
        level::level_object& o = level::level_objects[i];
        o.sprite_x = sx;
        o.sprite_y = sy;
        o.width = w;
        o.height = h;
        o.sprite_rect = {sx, sy, sx + w, sy + h};
        return o;
    }
    // A character at rest showing its front picture.
    level::character& stand(int c, int x, int y)
    {
        level::character& ch = place_character(c, x, y);
        ch.anim_strip_x = 1830;
        ch.anim_width = 30;
        ch.anim_height = 60;
        ch.anim_rect = {1830, 0, 1860, 60};
        ch.anim_once = 1;
        return ch;
    }
};

}  // namespace test_support
