#pragma once
// The level's environment: the day-and-night cycle and the special looks with
// their shader constants, the backdrop behind the level picture, the darkness
// around the light, the scene shader pass and the dusk overlay. The level
// frame runs the passes in this order: draw_environment, then (main_sprite
// begun) draw_backdrop, the level drawing passes, draw_darkness,
// resolve_scene and draw_dusk_overlay.
#include <cstdint>

namespace frame {

// Shader constants: shaders 0 and 1 take the first five, shader 2 the last two.
extern float bw_intensity;
extern float light_intensity;
extern float addR;
extern float addG;
extern float addB;
extern float time;  // the waves' phase, 0..2 pi
extern float cb_intensity;

// day_phase clamped to 0..2, and that less 1.
extern float day_clamped;
extern float night_depth;

// The letterbox put aside while the level is drawn into offscreen_scene.
extern float saved_letterbox_offset;
// Alpha of the sky pictures this frame, and of the dusk overlay.
extern int32_t sky_draw_alpha;
extern int32_t dusk_alpha;

// One step of the day-and-night cycle: the phase, the sky and star alphas,
// the shader constants, then the weather (a rain starting, its shade).
void day_night_step();
// The constants of the waves, the blue monochrome and the black and white
// at the end of a level.
void episode_look_step();
// Writes the constants of a shader and makes it the device's pixel shader;
// nothing for a negative index or one the table does not hold.
void set_shader_constants(int32_t shader, bool scene_pass);

// Step 4: the cycle or the look, the night sky, and the switch of the
// drawing target to offscreen_scene. main_sprite is not begun before or after.
void draw_environment();
// Begins main_sprite for the level's passes (alpha blending, and the alpha
// maximum of the day-and-night episodes).
void begin_level_batch();
// Step 5, inside main_sprite's batch: skies, creatures behind the
// background, the animated backdrop, bolt and rainbow, the level background
// and the backdrop shader pass.
void draw_backdrop();
// Step 17: the darkness around the first character, and the light switched
// by its signal.
void draw_darkness();
// Step 18: the offscreen scene back onto the back buffer through the scene
// shader; main_sprite is begun again afterwards.
void resolve_scene();
// Step 19: the dusk overlay of episodes 1 and 6.
void draw_dusk_overlay();

}  // namespace frame
