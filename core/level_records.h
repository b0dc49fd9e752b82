#pragma once
// The running level: the object table, the three characters and the per-cell
// grids. The mechanics and the drawing read and write these tables directly;
// the object and character records are stored byte for byte in the level
// files and in saved positions, so their layouts below are file formats.
#include <bit>
#include <cstddef>
#include <cstdint>

namespace level {

static_assert(std::endian::native == std::endian::little, "records are read from little-endian files as they are");

constexpr int level_width = 64;   // cells
constexpr int level_height = 36;  // cells
constexpr int cell_px = 30;
constexpr int grid_cells = level_width * level_height;
constexpr int crack_grid_size = 3600;  // the cells use the first 2,304 (row-major)
constexpr int max_objects = 256;
constexpr int character_count = 3;

// terrain_kind
constexpr uint8_t terrain_empty = 0;
constexpr uint8_t terrain_solid = 1;
constexpr uint8_t terrain_crumble_under = 2;
constexpr uint8_t terrain_crumble_over = 3;
constexpr uint8_t terrain_ladder = 4;
constexpr uint8_t terrain_block_barrier = 5;
constexpr uint8_t terrain_rope = 6;
constexpr uint8_t terrain_solid2 = 7;
constexpr uint8_t terrain_water = 8;

// object_kind
constexpr int32_t kind_block = 0x01;
constexpr int32_t kind_lever = 0x18;
constexpr int32_t kind_plate = 0x19;
constexpr int32_t kind_bridge = 0x1a;
constexpr int32_t kind_lift = 0x1b;
constexpr int32_t kind_teleport_a = 0x1c;
constexpr int32_t kind_teleport_b = 0x1d;
constexpr int32_t kind_u_catcher = 0x1e;
constexpr int32_t kind_frame = 0x1f;
constexpr int32_t kind_toggle_wall = 0x20;
constexpr int32_t kind_plant = 0x21;
constexpr int32_t kind_generator = 0x22;
constexpr int32_t kind_help = 0x23;
constexpr int32_t kind_shooter = 0x24;  // the solid one
constexpr int32_t kind_laser = 0x27;
constexpr int32_t kind_fast_shooter = 0x28;
constexpr int32_t kind_crane = 0x29;
constexpr int32_t kind_magnet = 0x2a;
constexpr int32_t kind_collectible = 0x2d;
constexpr int32_t kind_conveyor = 0x2e;
constexpr int32_t kind_one_way_gate = 0x2f;
constexpr int32_t kind_deadly = 0x30;
constexpr int32_t kind_light = 0x31;
constexpr int32_t kind_logic_gate = 0x33;
constexpr int32_t kind_target = 0x34;
constexpr int32_t kind_sound_emitter = 0x35;
constexpr int32_t kind_foreground_marker = 0x36;
constexpr int32_t kind_shooter_open = 0x37;
constexpr int32_t kind_exit = 0xc7;
constexpr int32_t kind_first_decoration = 0xc8;
constexpr int32_t kind_nim_terminal = 0x130;
constexpr int32_t kind_light_linked_decoration = 0x131;

// Block materials (subtype of a block).
constexpr int32_t material_roller_unliftable = 4;
constexpr int32_t material_explosive = 3;
constexpr int32_t material_buoyant = 5;
constexpr int32_t material_buoyant_pusher = 14;
inline bool material_is_buoyant(int32_t m) { return m == 5 || m == 14; }

struct pixel_rect {
    int32_t left, top, right, bottom;
};

// Elements of level_object::anim by their use: the animation the drawing
// advances, and the second counter some kinds keep beside it.
enum anim_element : int {
    anim_tick,
    anim_tick2,
    anim_period,  // ticks per frame
    anim_frame,
    anim_frame2,
    anim_frame_count,
    anim_run,  // 0 still; a signed step for walls, plants, gates, conveyors
    anim_gap,  // pixels between the pictures of a strip
    anim_row_gap,  // between the rows of a decoration's strip
};

struct level_object {
    uint8_t interactive;  // a mechanism, not a decoration
    uint8_t is_static;
    uint8_t reserved_02[2];
    int32_t kind;
    int32_t subtype;
    int32_t effect;
    int32_t reaction_mark;
    int32_t state;
    int32_t prev_state;
    int32_t counter;
    int32_t counter2;
    int32_t toggle_a;
    int32_t toggle_b;
    float timer;
    float timer_reset;
    float motion_a;
    float motion_b;
    int32_t params[4];
    int32_t deco_params[4];  // [2] rotation code, [3] animated-decoration slot
    uint8_t triggered;
    uint8_t reverse;
    uint8_t on;
    uint8_t flag_a;
    uint8_t flag_b;
    uint8_t flag_c;
    uint8_t reserved_62[2];
    uint8_t targets[20];   // [0] teleport partner, [3] carried block
    int32_t target_count;  // also a bridge's mode, a rolling block's direction
    int32_t px_x;
    int32_t px_y;
    int32_t width;
    int32_t height;
    int32_t vx;
    int32_t vy;
    int32_t cell_x;
    int32_t cell_y;
    int32_t cell2_x;
    int32_t cell2_y;
    int32_t sprite_x;
    int32_t sprite_y;
    int32_t anim[9];
    pixel_rect sprite_rect;
    pixel_rect part_rect;
    uint8_t passive;
    uint8_t reserved_f1[3];
};

static_assert(sizeof(level_object) == 244);
static_assert(offsetof(level_object, interactive) == 0x00);
static_assert(offsetof(level_object, is_static) == 0x01);
static_assert(offsetof(level_object, kind) == 0x04);
static_assert(offsetof(level_object, subtype) == 0x08);
static_assert(offsetof(level_object, effect) == 0x0C);
static_assert(offsetof(level_object, reaction_mark) == 0x10);
static_assert(offsetof(level_object, state) == 0x14);
static_assert(offsetof(level_object, prev_state) == 0x18);
static_assert(offsetof(level_object, counter) == 0x1C);
static_assert(offsetof(level_object, counter2) == 0x20);
static_assert(offsetof(level_object, toggle_a) == 0x24);
static_assert(offsetof(level_object, toggle_b) == 0x28);
static_assert(offsetof(level_object, timer) == 0x2C);
static_assert(offsetof(level_object, timer_reset) == 0x30);
static_assert(offsetof(level_object, motion_a) == 0x34);
static_assert(offsetof(level_object, motion_b) == 0x38);
static_assert(offsetof(level_object, params) == 0x3C);
static_assert(offsetof(level_object, deco_params) == 0x4C);
static_assert(offsetof(level_object, triggered) == 0x5C);
static_assert(offsetof(level_object, reverse) == 0x5D);
static_assert(offsetof(level_object, on) == 0x5E);
static_assert(offsetof(level_object, flag_a) == 0x5F);
static_assert(offsetof(level_object, flag_b) == 0x60);
static_assert(offsetof(level_object, flag_c) == 0x61);
static_assert(offsetof(level_object, targets) == 0x64);
static_assert(offsetof(level_object, target_count) == 0x78);
static_assert(offsetof(level_object, px_x) == 0x7C);
static_assert(offsetof(level_object, px_y) == 0x80);
static_assert(offsetof(level_object, width) == 0x84);
static_assert(offsetof(level_object, height) == 0x88);
static_assert(offsetof(level_object, vx) == 0x8C);
static_assert(offsetof(level_object, vy) == 0x90);
static_assert(offsetof(level_object, cell_x) == 0x94);
static_assert(offsetof(level_object, cell_y) == 0x98);
static_assert(offsetof(level_object, cell2_x) == 0x9C);
static_assert(offsetof(level_object, cell2_y) == 0xA0);
static_assert(offsetof(level_object, sprite_x) == 0xA4);
static_assert(offsetof(level_object, sprite_y) == 0xA8);
static_assert(offsetof(level_object, anim) == 0xAC);
static_assert(offsetof(level_object, sprite_rect) == 0xD0);
static_assert(offsetof(level_object, part_rect) == 0xE0);
static_assert(offsetof(level_object, passive) == 0xF0);

constexpr int track_length = 240;

struct character {
    int32_t state;  // character_state
    uint8_t present;
    uint8_t active;
    uint8_t fall_proof;
    uint8_t in_water;
    int32_t frames_left;
    int32_t fall_count;  // 1000: fell out of the bottom of the level
    int32_t post_move_timer;
    int32_t idle_timer;
    int32_t px_x;
    int32_t px_y;
    float fpx_x;
    float fpx_y;
    int32_t track[track_length][2];
    float track_f[track_length][2];
    uint8_t use_float_track;
    uint8_t reserved_f29[3];
    int32_t track_index;
    int32_t anim_strip_x;
    int32_t anim_strip_y;
    int32_t anim_tick;
    int32_t anim_ticks_per_picture;
    int32_t anim_picture;
    int32_t anim_picture_count;
    int32_t anim_on;
    pixel_rect anim_rect;
    int32_t anim_width;
    int32_t anim_height;
    int32_t draw_dx;
    int32_t draw_dy;
    uint8_t anim_once;
    uint8_t reserved_f6d[3];
    int32_t anim_gap;
    int32_t cell_x;  // upper half; it stands on (cell_x, cell_y + 2)
    int32_t cell_y;
    int32_t prev_x;
    int32_t prev_y;
    int32_t hit_x;
    int32_t hit_y;
    uint8_t waiting;  // vanished at a teleport, waits to reappear
    uint8_t reserved_f8d[3];
    int32_t tp_from_x;
    int32_t tp_from_y;
    int32_t tp_to_x;
    int32_t tp_to_y;
    int32_t riding;
    uint8_t dead;
    uint8_t die_on_landing;
    uint8_t asleep;
    uint8_t body_falling;
    int32_t exit_left;
    int32_t tp_alpha;
};

static_assert(sizeof(character) == 4016);
static_assert(offsetof(character, state) == 0x000);
static_assert(offsetof(character, present) == 0x004);
static_assert(offsetof(character, active) == 0x005);
static_assert(offsetof(character, fall_proof) == 0x006);
static_assert(offsetof(character, in_water) == 0x007);
static_assert(offsetof(character, frames_left) == 0x008);
static_assert(offsetof(character, fall_count) == 0x00C);
static_assert(offsetof(character, post_move_timer) == 0x010);
static_assert(offsetof(character, idle_timer) == 0x014);
static_assert(offsetof(character, px_x) == 0x018);
static_assert(offsetof(character, px_y) == 0x01C);
static_assert(offsetof(character, fpx_x) == 0x020);
static_assert(offsetof(character, fpx_y) == 0x024);
static_assert(offsetof(character, track) == 0x028);
static_assert(offsetof(character, track_f) == 0x7A8);
static_assert(offsetof(character, use_float_track) == 0xF28);
static_assert(offsetof(character, track_index) == 0xF2C);
static_assert(offsetof(character, anim_strip_x) == 0xF30);
static_assert(offsetof(character, anim_strip_y) == 0xF34);
static_assert(offsetof(character, anim_tick) == 0xF38);
static_assert(offsetof(character, anim_ticks_per_picture) == 0xF3C);
static_assert(offsetof(character, anim_picture) == 0xF40);
static_assert(offsetof(character, anim_picture_count) == 0xF44);
static_assert(offsetof(character, anim_on) == 0xF48);
static_assert(offsetof(character, anim_rect) == 0xF4C);
static_assert(offsetof(character, anim_width) == 0xF5C);
static_assert(offsetof(character, anim_height) == 0xF60);
static_assert(offsetof(character, draw_dx) == 0xF64);
static_assert(offsetof(character, draw_dy) == 0xF68);
static_assert(offsetof(character, anim_once) == 0xF6C);
static_assert(offsetof(character, anim_gap) == 0xF70);
static_assert(offsetof(character, cell_x) == 0xF74);
static_assert(offsetof(character, cell_y) == 0xF78);
static_assert(offsetof(character, prev_x) == 0xF7C);
static_assert(offsetof(character, prev_y) == 0xF80);
static_assert(offsetof(character, hit_x) == 0xF84);
static_assert(offsetof(character, hit_y) == 0xF88);
static_assert(offsetof(character, waiting) == 0xF8C);
static_assert(offsetof(character, tp_from_x) == 0xF90);
static_assert(offsetof(character, tp_from_y) == 0xF94);
static_assert(offsetof(character, tp_to_x) == 0xF98);
static_assert(offsetof(character, tp_to_y) == 0xF9C);
static_assert(offsetof(character, riding) == 0xFA0);
static_assert(offsetof(character, dead) == 0xFA4);
static_assert(offsetof(character, die_on_landing) == 0xFA5);
static_assert(offsetof(character, asleep) == 0xFA6);
static_assert(offsetof(character, body_falling) == 0xFA7);
static_assert(offsetof(character, exit_left) == 0xFA8);
static_assert(offsetof(character, tp_alpha) == 0xFAC);

// character_state: the moves, right / left where a move has a direction, and
// the deaths from first_death_state on (a dead character keeps its state).
constexpr int32_t state_idle_front = 1;
constexpr int32_t state_walk_right = 2, state_walk_left = 10;
constexpr int32_t state_climb_one_right = 3, state_climb_one_left = 11;
constexpr int32_t state_climb_two_right = 4, state_climb_two_left = 12;
constexpr int32_t state_jump_one_right = 5, state_jump_one_left = 13;
constexpr int32_t state_jump_two_right = 6, state_jump_two_left = 14;
constexpr int32_t state_jump_three_right = 7, state_jump_three_left = 15;
constexpr int32_t state_push_right = 8, state_push_left = 16;
constexpr int32_t state_strain_right = 9, state_strain_left = 17;  // against a block that does not move
constexpr int32_t state_falling = 18;
constexpr int32_t state_teleport_a = 19;  // entry, 140 frames
constexpr int32_t state_teleport_b = 20;  // fading, 200 frames
constexpr int32_t state_rope_up = 21, state_rope_down = 22;
constexpr int32_t state_idle_rope = 23;
constexpr int32_t state_idle_right = 24, state_idle_left = 25;  // last facing right / left
constexpr int32_t state_landing = 26;
constexpr int32_t state_exit = 27;  // the exit animation after completion
constexpr int32_t first_death_state = 101;
constexpr int32_t state_crushed_by_block = 101;
constexpr int32_t state_crushed_on_rope = 103;
constexpr int32_t state_shot = 104;
constexpr int32_t state_deadly_object = 105;
constexpr int32_t state_laser = 106;
constexpr int32_t state_crushed_on_arrival = 107;  // at a teleport B arrival, or by a generated block
constexpr int32_t state_long_fall = 108;

// Presence flags of level_has_kind, in their fixed order.
enum has_kind_index : int {
    has_lever,
    has_plate,
    has_block,
    has_lift,
    has_bridge,
    has_u_catcher,
    has_toggle_wall,
    has_conveyor,
    has_crane,
    has_magnet,
    has_shooter,
    has_teleport_a,
    has_teleport_b,
    has_laser,
    has_one_way_gate,
    has_deadly,
    has_generator,
    has_fast_shooter,
    has_kind_count
};

extern level_object level_objects[max_objects];
extern character characters[character_count];

// Column-major: cell (x, y) is element x * 36 + y.
extern uint8_t terrain[grid_cells];
extern uint32_t object_grid[grid_cells];
extern uint32_t static_object_grid[grid_cells];
extern uint8_t uncovered_cells[grid_cells];
// Row-major: cell (x, y) is element y * 64 + x.
extern uint8_t crack_grid[crack_grid_size];

// Shots in flight along their rows. Stored byte for byte in saved positions.
struct projectile {
    uint8_t active;
    uint8_t reserved_01[3];
    int32_t px_x;
    int32_t px_y;
    int32_t dir;  // -1 or +1
    uint8_t fast;
    uint8_t reserved_11[3];
};
static_assert(sizeof(projectile) == 20);
constexpr int projectile_slots = 20;
extern projectile projectiles[projectile_slots];

// Floor cells that are crumbling away. Stored byte for byte in saved
// positions.
struct crumble_entry {
    uint8_t x;
    uint8_t y;
    uint8_t reserved_02[2];
    int32_t timer;  // the entry is in use while above 0
};
static_assert(sizeof(crumble_entry) == 8);
constexpr int crumble_entries = 40;
extern crumble_entry crumble_list[crumble_entries];

extern int32_t first_machine_object;
extern int32_t first_static_object;
extern int32_t first_decoration_object;
extern int32_t object_count;

extern uint8_t level_has_kind[has_kind_count];
extern uint8_t level_has_help;
extern uint8_t has_logic_gates;
extern uint8_t has_sound_emitters;
extern uint8_t has_foreground_layer;
extern uint8_t buoyant_blocks_left;
extern uint8_t rotating_decorations;
extern uint8_t rotation_class_high;

extern int32_t light_object;
extern uint8_t level_dark;
extern int32_t collectibles_total;
extern int32_t collectibles_taken;
extern uint8_t all_collected;

extern int32_t active_character;
extern int32_t chars_present;
extern int32_t chars_at_exit;
extern uint8_t character_dead;

// True for a cell of the 64 x 36 level; negative coordinates are outside.
inline bool cell_inside(int x, int y)
{
    return static_cast<unsigned>(x) < level_width && static_cast<unsigned>(y) < level_height;
}
inline int grid_index(int x, int y) { return x * level_height + y; }

// Grid access. Cells outside the level read as empty ground (terrain 0, no
// object, uncovered) and writes to them are dropped, so no caller can reach
// past a grid.
uint8_t terrain_at(int x, int y);
void set_terrain(int x, int y, uint8_t value);
bool terrain_is_solid(int x, int y);
uint32_t object_at_cell(int x, int y);
void set_object_at_cell(int x, int y, uint32_t index);
uint32_t static_object_at_cell(int x, int y);
void set_static_object_at_cell(int x, int y, uint32_t index);
bool cells_uncovered(int x, int y);
void set_cell_uncovered(int x, int y, uint8_t value);
uint8_t crack_at(int x, int y);
void set_crack(int x, int y, uint8_t value);

void grid_set_block(int x, int y, uint32_t index);
void grid_clear_block(int x, int y, uint32_t index);
void grid_set_lower_pair(int x, int y, uint32_t index);

// The object an index names, or null for an index outside 1..255.
level_object* object_ref(uint32_t index);

uint8_t get_object_target(int i, uint32_t object);
void set_object_target(int i, uint32_t object, uint8_t value);
void clear_carry_state(uint32_t index);
int32_t find_link_slot(uint32_t index, int32_t value);
void set_rect(pixel_rect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);


}  // namespace level
