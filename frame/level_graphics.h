#pragma once
// The pictures a level needs: the level picture composed from its layer
// pictures (kept in memory so that the same level starts again without
// composing), the animated decorations it uses, the episode's sky and the
// in-level pictures by language; and the common in-game pictures loaded once
// at start-up.
#include <cstdint>

namespace frame {

// No level picture was made in this run yet: the first start builds it even
// when cached_level_key names that level.
extern uint8_t background_cache_empty;
// The language of the loaded in-level menu and message pictures (99: none).
extern uint8_t menu_language;

// A fresh start: no level picture made, no in-level pictures loaded.
void init_level_graphics();
// Sky (when the episode changed), level picture, in-level pictures. 0 when
// the level picture was refused (a layer picture missing or of another
// size): the refusal is logged and the cache is left as it was.
uint8_t load_level_graphics(int32_t episode);
// The level picture of level_index, from the cache or built. 1 done, 0 refused.
uint8_t build_level_background(int32_t episode);
// The episode's bkg.vkg with layer 1 over it, in the screens' background slot.
uint8_t compose_background_layer1(int32_t episode);
// Loads the decoration textures the level's objects use, releases the others.
void load_animx_textures();
// The in-level menu and message pictures in the current language. The
// number of the two that failed.
int load_menu_pictures();

}  // namespace frame
