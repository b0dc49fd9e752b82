#pragma once
// The sounds the character pass plays by the picture a character shows.
#include "core/level_records.h"

namespace frame {

// The active character's steps, by its move and picture.
void play_step_sounds(const level::character& ch);
// A shot or fallen character's death, for every character.
void play_death_sounds(const level::character& ch);

}  // namespace frame
