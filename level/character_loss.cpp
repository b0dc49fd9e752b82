/*
 * Marks a character dead once per attempt, counting it in per-level statistics for the first ten
 * levels and setting character_dead.
 */
#include "level/character_loss.h"

#include "core/current_level.h"
#include "core/level_records.h"
#include "files/statistics.h"

namespace level {

void count_character_loss(int c)
{
    if (c < 0 || c >= character_count) return;
    character& ch = characters[c];
    if (ch.dead) return;
    if (level_index >= 0 && level_index < 10) files::deaths_per_level[level_index] += 1;
    ch.dead = 1;
    character_dead = 1;
}

}  // namespace level
