/*
 * The shader table that start-up fills and the level's looks index into.
 */
#include "core/shader_table.h"

namespace shell {

uint16_t shader_count;
std::vector<shader_entry> shader_table;

}  // namespace shell
