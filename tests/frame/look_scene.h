/*
 * Adds the level's look to the object scene. SetUp builds the base scene first and then puts look
 * resources on top of it: a post sprite, two full-size render textures, a small texture in every
 * look slot, and a table of three assembled pixel shaders. It then resets the day and level look
 * state, writes empty sample files and starts audio. TearDown undoes this before the base
 * TearDown. story and story_runs turn the record log into named steps, naming slots through pairs
 * such as look_names.
 */
#pragma once
// The object scene with what the level's look needs besides: the post and
// render-target sprites, the four render targets, the sky and weather
// pictures, three small shaders that name the game's constants, and a sample
// bank of empty files, so that passes can be run and their draws, shader
// constants and sounds read back from the log.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "audio/loop_sounds.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/environment.h"
#include "core/episode_env.h"
#include "core/shader_table.h"
#include "core/weather_state.h"
#include "files/settings.h"
#include "frame/level_textures.h"
#include "frame/render_targets.h"
#include "tests/frame/object_scene.h"
#include "tests/support/temp_folder.h"
#include "tools/psasm/psasm.h"
#include "tests/support/sample_files.h"

namespace test_support {

class LookScene : public ObjectScene {
protected:
    void SetUp() override
    {
        // The base scene must exist first, because the look's globals sit beside the objects it
        // places.
        ObjectScene::SetUp();
        shell::post_sprite = gfx::sprite_create();
        frame::offscreen_scene = gfx::texture_create(1920, 1080, true);
        frame::sampler_target = gfx::texture_create(1920, 1080, true);
        // Each slot gets its own texture, so draws from different slots carry different texture
        // ids in the log, and story can tell them apart.
        for (files::texture_slot* s : look_slots()) s->texture = gfx::texture_create(64, 64, false);
        // Each body only copies v0 to the output, so the shaders differ only in the constants they
        // declare. The array order becomes the table index that shader_id(i) and story's "shader
        // i" use.
        static const char* const shaders[3] = {
            "ps_2_0\nconst bw_intensity c0\nconst light_intensity c1\nconst addR c2\nconst addG c3\n"
            "const addB c4\ndcl v0\nmov oC0, v0\n",
            "ps_2_0\nconst bw_intensity c0\nconst light_intensity c1\nconst addR c2\nconst addG c3\n"
            "const addB c4\ndcl v0\nmov oC0, v0\n",
            "ps_2_0\nconst time c0\nconst cb_intensity c1\ndcl v0\nmov oC0, v0\n",
        };
        // Cleared first, so the table holds exactly these three, at indices 0 to 2.
        shell::shader_table.clear();
        for (const char* text : shaders) {
            const psasm::assembly a = psasm::assemble(text);
            shell::shader_table.push_back({gfx::pixel_shader_create(a.tokens.data(), a.tokens.size())});
        }
        // The count is kept by hand, apart from the table, and must match its size.
        shell::shader_count = 3;
        // Reset so that no test inherits the look state or the day cycle of an earlier one.
        frame::level_state = {};
        frame::day_phase = 0;
        frame::day_rate = 0;
        // Each number becomes a one-byte file, with the number padded to three digits: 18 gives
        // data/sounds/w018.wav.
        for (int n : sounds()) {
            char path[64];
            snprintf(path, sizeof path, "data/sounds/w%03d.wav", n);
            write_file(path, {0});
        }
        // The volume is set before init_audio, and the loop sounds are reset after it.
        files::sound_volume = 200;
        audio::init_audio();
        audio::reset_loop_sounds();
        // Cleared last, so the texture and shader creation above never shows up in a test's log.
        record::clear();
    }
    void TearDown() override
    {
        audio::shutdown_audio();
        // audio_ok is zeroed by hand after shutdown_audio.
        audio::audio_ok = 0;
        for (files::texture_slot* s : look_slots()) s->texture = nullptr;
        shell::shader_table.clear();
        shell::shader_count = 0;
        // Every global that SetUp filled is nulled again before the base TearDown.
        frame::offscreen_scene = frame::sampler_target = nullptr;
        // These two surfaces are nulled as well, although SetUp never sets them.
        frame::scene_surface = frame::back_buffer_surface = nullptr;
        shell::post_sprite = nullptr;
        ObjectScene::TearDown();
    }
    // Fifteen slots. SetUp gives each one a texture, and TearDown empties each one.
    static std::vector<files::texture_slot*> look_slots()
    {
        return {&screens::screen_background, &screens::cover_picture, &screens::blank_picture,
                &frame::sky_picture,         &frame::sky_back_picture, &frame::night_sky_picture,
                &frame::backdrop_animation_picture, &frame::layer1_picture, &frame::layer3_picture,
                &frame::layer5_picture,      &frame::foreground_picture, &frame::mask_picture,
                &frame::rain_picture,        &frame::rainbow_picture, &frame::dusk_overlay};
    }
    // The bank samples the look's passes play.
    static std::vector<int> sounds()
    {
        return {18, 42, 79, 91, 99, 100, 102, 107, 108, 109, 110, 111, 112, 127, 126, 128, 177};
    }
    // Maps a table index to the shader id the log records. story makes the reverse lookup.
    static int shader_id(int i) { return gfx::record_gfx::shader_id(shell::shader_table[i].shader); }
    static int sprite_of(gfx::sprite* s) { return gfx::record_gfx::sprite_id(s); }

    static std::vector<std::pair<std::string, int>> played() { return test_support::samples_played(); }
    // The log lines that start with one of the prefixes, in order, each cut
    // before its transform.
    static std::vector<std::string> lines_of(std::initializer_list<const char*> prefixes)
    {
        // A line is matched with rfind(p, 0) == 0, which is a prefix test. The break takes each
        // line at most once, even when several prefixes match. A line without " xf=" gets npos
        // from find, so substr keeps it whole.
        std::vector<std::string> out;
        for (const std::string& l : record::lines())
            for (const char* p : prefixes)
                if (l.rfind(p, 0) == 0) {
                    out.push_back(l.substr(0, l.find(" xf=")));
                    break;
                }
        return out;
    }
};

// The log of some passes told in names: textures by their slots, render
// targets, sprites and shaders.
inline std::vector<std::string> story(const std::vector<std::pair<const files::texture_slot*, const char*>>& names)
{
    // Reads the whole log once. Render-target, sprite begin and end, shader and draw lines each
    // become one step, and every other line is dropped.
    std::vector<std::string> out;
    auto sprite_name = [](int id) -> std::string {
        if (id == gfx::record_gfx::sprite_id(shell::main_sprite)) return "main";
        if (id == gfx::record_gfx::sprite_id(shell::post_sprite)) return "post";
        if (id == gfx::record_gfx::sprite_id(shell::rotor_sprite)) return "rotor";
        if (id == gfx::record_gfx::sprite_id(shell::render_target_sprite)) return "target";
        // A sprite that is none of the four named ones keeps its number, as in "sprite 7".
        return "sprite " + std::to_string(id);
    };
    for (const std::string& l : record::lines()) {
        int a = 0, b = 0;
        if (sscanf(l.c_str(), "gfx.set_render_target surface=%d", &a) == 1) {
            // Surface 0 is the back buffer. A surface matching scene_surface is the scene, and any
            // other surface counts as a small target.
            out.push_back(a == 0                                                          ? "to back buffer"
                          : a == gfx::record_gfx::surface_number(frame::scene_surface) ? "to scene"
                                                                                        : "to a small target");
        } else if (sscanf(l.c_str(), "gfx.sprite_begin sprite=%d flags=%d", &a, &b) == 2) {
            // Any nonzero flags value reads as blended, and zero reads as copying.
            out.push_back("begin " + sprite_name(a) + (b ? " blended" : " copying"));
        } else if (sscanf(l.c_str(), "gfx.sprite_end sprite=%d", &a) == 1) {
            out.push_back("end " + sprite_name(a));
        } else if (sscanf(l.c_str(), "gfx.set_pixel_shader shader=%d", &a) == 1) {
            std::string n = "no shader";
            // Id 0 always reads as "no shader". The a != 0 test keeps a table entry whose id is 0
            // from matching it.
            for (size_t i = 0; i < shell::shader_table.size(); ++i)
                if (a != 0 && a == gfx::record_gfx::shader_id(shell::shader_table[i].shader)) n = "shader " + std::to_string(i);
            out.push_back(n);
        } else if (sscanf(l.c_str(), "gfx.draw sprite=%d tex=%d", &a, &b) == 2) {
            // The names are tried in order and a later match overwrites an earlier one. A pair
            // from names therefore wins over "deco", which wins over the render-target names.
            std::string n = "tex " + std::to_string(b);
            if (b == gfx::record_gfx::texture_id(frame::offscreen_scene)) n = "offscreen scene";
            if (b == gfx::record_gfx::texture_id(frame::tile_target)) n = "tile target";
            if (b == gfx::record_gfx::texture_id(frame::character_target)) n = "character target";
            // The size check guards the [1] index when fewer than two animx slots exist.
            if (files::animx_slots.size() > 1 && b == gfx::record_gfx::texture_id(files::animx_slots[1].texture))
                n = "deco";
            for (const auto& [slot, name] : names)
                if (b == gfx::record_gfx::texture_id(slot->texture)) n = name;
            // Draws on the main sprite carry no suffix. Draws on any other sprite end in " on
            // post", " on rotor" and so on.
            if (a != gfx::record_gfx::sprite_id(shell::main_sprite)) n += " on " + sprite_name(a);
            out.push_back("draw " + n);
        }
    }
    return out;
}

// The same with runs of one line told once, with their length.
inline std::vector<std::string> story_runs(const std::vector<std::pair<const files::texture_slot*, const char*>>& names)
{
    std::vector<std::string> out;
    // Starting with run at 0 keeps the first flush from emitting the empty last. For example,
    // "draw sky", "draw sky", "draw rain" become "draw sky x2" and "draw rain".
    std::string last;
    int run = 0;
    auto flush = [&] {
        if (run) out.push_back(run > 1 ? last + " x" + std::to_string(run) : last);
    };
    for (const std::string& l : story(names)) {
        if (l == last) {
            ++run;
            continue;
        }
        flush();
        last = l;
        run = 1;
    }
    // The final flush emits the last run, which the loop never reaches.
    flush();
    return out;
}

// The default naming for story. If two slots shared a texture id, the later pair here would name
// it.
inline const std::vector<std::pair<const files::texture_slot*, const char*>> look_names = {
    {&frame::night_sky_picture, "night sky"},
    {&screens::anim_atlas, "atlas"},
    {&screens::blank_picture, "blank"},
    {&frame::sky_picture, "sky"},
    {&frame::sky_back_picture, "evening sky"},
    {&frame::backdrop_animation_picture, "waterfall"},
    {&screens::screen_background, "background"},
    {&frame::layer1_picture, "layer 1"},
    {&frame::dusk_overlay, "dusk"},
    {&frame::rain_picture, "rain"},
    {&frame::wall_layer_picture, "wall layer"},
    {&frame::layer3_picture, "layer 3"},
    {&frame::foreground_picture, "foreground"},
    {&frame::character_pictures[0], "red"},
    {&screens::cover_picture, "cover"},
};

}  // namespace test_support
