// The five layer pictures of a level, drawn from its terrain: 1 behind the
// walls, 2 the walls with ladders, ropes, water, crumbling cells, doors and
// teleport pads, 3 what stands in front of the characters, 4 the foreground,
// 5 the shader's second sampler (opaque where light stays on at night).
// Where the game shows layers 1 and 2 as they are, without composing them,
// it draws layer 2 only at the cells that change in play and through the
// bridges' windows; everything else of the scene goes into layer 1 there.
#include <cmath>

#include "tools/mkdata/art.h"
#include "tools/mkdata/level_compiler.h"
#include "tools/mkdata/text.h"

namespace mkdata {

namespace {

constexpr int width = 1920, height = 1080, cell = level::cell_px;

struct terrain_view {
    const level_source& level;
    // Outside the grid counts as empty.
    uint8_t at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= level::level_width || y >= level::level_height) return level::terrain_empty;
        return level.terrain[x * level::level_height + y];
    }
    bool solid(int x, int y) const
    {
        uint8_t t = at(x, y);
        return t == level::terrain_solid || t == level::terrain_crumble_under || t == level::terrain_crumble_over ||
               t == level::terrain_solid2;
    }
};

rect cell_rect(int x, int y) { return {x * cell, y * cell, x * cell + cell, y * cell + cell}; }

// A small fixed hash for the texture of stones, so that every run draws the same.
float noise(int x, int y, int k)
{
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ static_cast<uint32_t>(k) * 83492791u;
    return static_cast<float>(h & 1023) / 1023.0f;
}

void draw_bricks(canvas& c, rect r, colour base, int x, int y)
{
    fill_rect(c, r, shade(base, 0.9f + 0.2f * noise(x, y, 1)));
    colour mortar = shade(base, 0.6f);
    int offset = (y % 2) ? 15 : 0;
    fill_rect(c, {r.left, r.top + 14, r.right, r.top + 16}, mortar);
    fill_rect(c, {r.left, r.bottom - 1, r.right, r.bottom}, mortar);
    fill_rect(c, {r.left + offset, r.top, r.left + offset + 2, r.top + 14}, mortar);
    fill_rect(c, {r.left + (offset + 15) % 30, r.top + 16, r.left + (offset + 15) % 30 + 2, r.bottom}, mortar);
}

void draw_solid(canvas& c, const terrain_view& t, int x, int y)
{
    rect r = cell_rect(x, y);
    draw_bricks(c, r, rgb(125, 110, 95), x, y);
    if (!t.solid(x, y - 1) && t.at(x, y - 1) != level::terrain_water) {
        fill_rect(c, {r.left, r.top, r.right, r.top + 6}, rgb(70, 150, 50));
        fill_rect(c, {r.left, r.top + 6, r.right, r.top + 8}, rgb(50, 110, 40));
    }
}

void draw_crumbling(canvas& c, int x, int y, bool under)
{
    rect r = cell_rect(x, y);
    draw_bricks(c, r, under ? rgb(190, 160, 110) : rgb(175, 140, 120), x, y);
    colour crack = rgb(60, 45, 30);
    float cx = r.left + 8 + 14 * noise(x, y, 2), cy = static_cast<float>(r.top + 4);
    line(c, {cx, cy}, {cx + 5, cy + 10}, 1.5f, crack);
    line(c, {cx + 5, cy + 10}, {cx - 2, cy + 20}, 1.5f, crack);
    line(c, {cx + 5, cy + 10}, {cx + 12, cy + 16}, 1.2f, crack);
}

void draw_metal(canvas& c, int x, int y)
{
    rect r = cell_rect(x, y);
    fill_rect(c, r, rgb(105, 115, 135));
    outline_rect(c, r, rgb(60, 65, 80), 2);
    for (float dx : {6.0f, 24.0f})
        for (float dy : {6.0f, 24.0f}) fill_ellipse(c, {r.left + dx, r.top + dy}, 2, 2, rgb(170, 180, 200));
}

// A rope, dark edged so that it reads on a backdrop of its own brown.
void draw_rope(canvas& c, const terrain_view& t, int x, int y)
{
    rect r = cell_rect(x, y);
    float cx = r.left + 15.0f;
    float top = t.at(x, y - 1) == level::terrain_rope ? r.top : r.top + 2.0f;
    line(c, {cx, top}, {cx, static_cast<float>(r.bottom)}, 7, rgb(45, 30, 15));
    line(c, {cx, top}, {cx, static_cast<float>(r.bottom)}, 4, rgb(150, 110, 60));
    for (int k = 0; k < 3; ++k) fill_ellipse(c, {cx, r.top + 5.0f + 10 * k}, 3, 2, rgb(110, 80, 40));
    if (t.at(x, y - 1) != level::terrain_rope) fill_rect(c, {r.left + 6, r.top, r.right - 6, r.top + 4}, rgb(90, 90, 100));
}

void draw_water(canvas& c, const terrain_view& t, int x, int y, uint8_t alpha)
{
    rect r = cell_rect(x, y);
    bool surface = t.at(x, y - 1) != level::terrain_water;
    fill_rect(c, {r.left, r.top + (surface ? 6 : 0), r.right, r.bottom}, rgb(40, 110, 200, alpha));
    if (surface)
        for (int k = 0; k < 30; k += 2) {
            float wave = 4 + 2 * std::sin((x * 30 + k) * 0.35f);
            fill_rect(c, {r.left + k, r.top + static_cast<int>(wave), r.left + k + 2, r.top + 8}, rgb(150, 200, 255, alpha));
        }
}

void draw_teleport(canvas& c, const level::level_object& o)
{
    rect r{o.px_x, o.px_y, o.px_x + o.width, o.px_y + o.height};
    bool a = o.kind == level::kind_teleport_a;
    colour glow = a ? rgb(90, 220, 255) : rgb(200, 120, 255);
    float cx = r.left + 45.0f;
    outline_ellipse(c, {cx, r.top + 48.0f}, 36, 44, 4, with_alpha(glow, 200));
    fill_round_rect(c, {r.left + 6, r.bottom - 8, r.right - 6, r.bottom}, 3, shade(glow, 0.5f));
    fill_rect(c, {r.left + 12, r.bottom - 6, r.right - 12, r.bottom - 3}, glow);
}

// A shooter: a squat housing with its barrel pointing the way it fires;
// grey when shots stop at it, bronze when they pass it, red when fast.
void draw_shooter(canvas& c, const level::level_object& o)
{
    const rect r = cell_rect(o.cell_x, o.cell_y);
    const colour body = o.kind == level::kind_fast_shooter  ? rgb(200, 50, 40)
                        : o.kind == level::kind_shooter_open ? rgb(190, 140, 60)
                                                             : rgb(120, 125, 135);
    fill_round_rect(c, {r.left + 4, r.top + 6, r.right - 4, r.bottom - 2}, 4, body);
    outline_rect(c, {r.left + 4, r.top + 6, r.right - 4, r.bottom - 2}, shade(body, 0.5f), 2);
    const int mid = r.top + 15;
    if (o.subtype < 0)
        fill_rect(c, {r.left, mid - 3, r.left + 12, mid + 3}, rgb(30, 30, 30));
    else
        fill_rect(c, {r.right - 12, mid - 3, r.right, mid + 3}, rgb(30, 30, 30));
    if (o.kind == level::kind_fast_shooter) fill_ellipse(c, {r.left + 15.0f, r.top + 20.0f}, 3, 3, rgb(255, 230, 80));
}

// A shot target: red and white rings.
void draw_target(canvas& c, const level::level_object& o)
{
    const rect r = cell_rect(o.cell_x, o.cell_y);
    const point centre{r.left + 15.0f, r.top + 15.0f};
    fill_ellipse(c, centre, 14, 14, rgb(220, 40, 40));
    fill_ellipse(c, centre, 10, 10, rgb(250, 250, 250));
    fill_ellipse(c, centre, 6, 6, rgb(220, 40, 40));
    fill_ellipse(c, centre, 2.5f, 2.5f, rgb(250, 250, 250));
}

// A chamber deep in a pyramid: sandstone courses with carved marks, darker
// towards the floor. Drawn whole where the game shows layer 1 itself.
void draw_chamber(canvas& c)
{
    vertical_gradient(c, {0, 0, width, height}, rgb(150, 120, 80), rgb(80, 60, 40));
    for (int y = 0; y < height; y += 45) {
        fill_rect(c, {0, y, width, y + 2}, rgb(60, 45, 30, 120));
        const int offset = (y / 45) % 2 ? 0 : 60;
        for (int x = offset; x < width; x += 120) {
            fill_rect(c, {x, y, x + 2, y + 45}, rgb(60, 45, 30, 110));
            if (noise(x, y, 5) > 0.8f) {
                // A carved mark: an eye or a bird-like stroke.
                const float mx = x + 60.0f, my = y + 22.0f;
                outline_ellipse(c, {mx, my}, 14, 7, 2, rgb(70, 50, 30, 150));
                fill_ellipse(c, {mx, my}, 4, 4, rgb(70, 50, 30, 150));
            }
        }
    }
}

void draw_shadows(canvas& c, const terrain_view& t)
{
    // The walls cast a soft shadow on the scenery behind them.
    for (int x = 0; x < level::level_width; ++x)
        for (int y = 0; y < level::level_height; ++y)
            if (t.solid(x, y)) {
                rect r = cell_rect(x, y);
                fill_rect(c, {r.left + 6, r.top + 6, r.right + 6, r.bottom + 6}, rgb(20, 20, 30, 90));
            }
}

// A U catcher: two posts and a bottom of metal around its 2 x 2 inside.
void draw_catcher(canvas& c, const level::level_object& o)
{
    const int x = o.px_x, y = o.px_y;
    const colour metal = rgb(120, 130, 150);
    for (rect r : {rect{x, y, x + cell, y + 3 * cell}, rect{x + 3 * cell, y, x + 4 * cell, y + 3 * cell},
                   rect{x, y + 2 * cell, x + 4 * cell, y + 3 * cell}})
        draw_block(c, r, metal, block_style::metal);
    fill_rect(c, {x + cell, y + 2 * cell, x + 3 * cell, y + 2 * cell + 6}, rgb(230, 200, 60));
}

// The frame a catcher sends its blocks to: a lintel and two posts, open below.
void draw_frame(canvas& c, const level::level_object& o)
{
    const int x = o.px_x, y = o.px_y;
    const colour metal = rgb(150, 125, 160);
    for (rect r : {rect{x, y, x + 4 * cell, y + cell}, rect{x, y + cell, x + cell, y + 3 * cell},
                   rect{x + 3 * cell, y + cell, x + 4 * cell, y + 3 * cell}})
        draw_block(c, r, metal, block_style::metal);
    fill_rect(c, {x + cell, y + cell - 6, x + 3 * cell, y + cell}, rgb(230, 200, 60));
}

// A bridge's slab over its whole rectangle, as it shows fully extended:
// planks across its length, a darker beam along each side and a steel tip at
// the far end from its wall. The game shows a window of it.
void draw_bridge(canvas& c, const level::level_object& o)
{
    const rect r{o.px_x, o.px_y, o.px_x + o.width, o.px_y + o.height};
    const bool across = o.subtype == 1 || o.subtype == 2;
    const colour wood = o.target_count == 2 ? rgb(95, 120, 150) : rgb(165, 110, 55);
    fill_rect(c, r, wood);
    const colour seam = shade(wood, 0.55f);
    if (across) {
        for (int x = r.left; x < r.right; x += 10) fill_rect(c, {x, r.top, x + 2, r.bottom}, seam);
        fill_rect(c, {r.left, r.top, r.right, r.top + 4}, shade(wood, 0.7f));
        fill_rect(c, {r.left, r.bottom - 4, r.right, r.bottom}, shade(wood, 0.7f));
    } else {
        for (int y = r.top; y < r.bottom; y += 10) fill_rect(c, {r.left, y, r.right, y + 2}, seam);
        fill_rect(c, {r.left, r.top, r.left + 4, r.bottom}, shade(wood, 0.7f));
        fill_rect(c, {r.right - 4, r.top, r.right, r.bottom}, shade(wood, 0.7f));
    }
    const colour steel = rgb(200, 205, 215);
    switch (o.subtype) {
    case 1: fill_rect(c, {r.right - 6, r.top, r.right, r.bottom}, steel); break;
    case 2: fill_rect(c, {r.left, r.top, r.left + 6, r.bottom}, steel); break;
    case 3: fill_rect(c, {r.left, r.bottom - 6, r.right, r.bottom}, steel); break;
    default: fill_rect(c, {r.left, r.top, r.right, r.top + 6}, steel); break;
    }
    outline_rect(c, r, shade(wood, 0.4f), 1);
}

// The cells whose picture the game draws from layer 2 during play: they crumble
// away or belong to the second wall layer.
bool changing_cell(uint8_t terrain)
{
    return terrain == level::terrain_crumble_under || terrain == level::terrain_crumble_over ||
           terrain == level::terrain_solid2;
}

enum class cells { all, fixed, changing };

void draw_terrain(canvas& c, const terrain_view& t, cells which)
{
    for (int x = 0; x < level::level_width; ++x)
        for (int y = 0; y < level::level_height; ++y) {
            if (which != cells::all && changing_cell(t.at(x, y)) != (which == cells::changing)) continue;
            switch (t.at(x, y)) {
            case level::terrain_solid: draw_solid(c, t, x, y); break;
            case level::terrain_crumble_under: draw_crumbling(c, x, y, true); break;
            case level::terrain_crumble_over: draw_crumbling(c, x, y, false); break;
            case level::terrain_solid2: draw_metal(c, x, y); break;
            case level::terrain_ladder: draw_ladder(c, cell_rect(x, y), rgb(160, 115, 60)); break;
            case level::terrain_rope: draw_rope(c, t, x, y); break;
            case level::terrain_water: draw_water(c, t, x, y, 110); break;
            case level::terrain_block_barrier: {
                rect r = cell_rect(x, y);
                for (int k = 0; k < 30; k += 6) fill_rect(c, {r.left + k, r.bottom - 3, r.left + k + 3, r.bottom - 1}, rgb(230, 200, 60, 160));
                break;
            }
            default: break;
            }
        }
}

// The objects pictured in the layers that never move: doors, teleport pads,
// catchers and their frames, shooters and shot targets.
void draw_fixed_objects(canvas& c, const level_source& level)
{
    for (int i = 1; i <= level.object_count; ++i) {
        const level::level_object& o = level.objects[i];
        if (o.kind == level::kind_exit) draw_door(c, {o.px_x, o.px_y, o.px_x + o.width, o.px_y + o.height}, rgb(140, 95, 50), 0.7f);
        if (o.kind == level::kind_teleport_a || o.kind == level::kind_teleport_b) draw_teleport(c, o);
        if (o.kind == level::kind_u_catcher) draw_catcher(c, o);
        if (o.kind == level::kind_frame) draw_frame(c, o);
        if (o.kind == level::kind_shooter || o.kind == level::kind_shooter_open || o.kind == level::kind_fast_shooter)
            draw_shooter(c, o);
        if (o.kind == level::kind_target) draw_target(c, o);
    }
}

// A passive bridge is not drawn by the game: its picture stays with the scene.
enum class bridges { all, passive, moving };

void draw_bridges(canvas& c, const level_source& level, bridges which)
{
    for (int i = 1; i <= level.object_count; ++i) {
        const level::level_object& o = level.objects[i];
        if (o.kind != level::kind_bridge) continue;
        if (which == bridges::all || (o.passive != 0) == (which == bridges::passive)) draw_bridge(c, o);
    }
}

void draw_layer1(canvas& c, const terrain_view& t, const level_source& level, bool direct)
{
    if (!direct) {
        draw_shadows(c, t);
        return;
    }
    draw_chamber(c);
    draw_shadows(c, t);
    draw_terrain(c, t, cells::fixed);
    draw_fixed_objects(c, level);
    draw_bridges(c, level, bridges::passive);
}

void draw_layer2(canvas& c, const terrain_view& t, const level_source& level, bool direct)
{
    if (direct) {
        draw_terrain(c, t, cells::changing);
        draw_bridges(c, level, bridges::moving);
        return;
    }
    draw_terrain(c, t, cells::all);
    draw_fixed_objects(c, level);
    draw_bridges(c, level, bridges::all);
}

void draw_layer3(canvas& c, const terrain_view& t)
{
    for (int x = 0; x < level::level_width; ++x)
        for (int y = 0; y < level::level_height; ++y) {
            if (t.at(x, y) == level::terrain_water) draw_water(c, t, x, y, 50);
            // Grass blades on a floor stand in front of the feet.
            if (t.at(x, y) == level::terrain_solid && t.at(x, y - 1) == level::terrain_empty) {
                rect r = cell_rect(x, y);
                for (int k = 2; k < 30; k += 7) {
                    float h = 4 + 5 * noise(x, k, 3);
                    line(c, {r.left + k + 0.0f, r.top + 2.0f}, {r.left + k + 2.0f, r.top - h}, 1.5f, rgb(80, 170, 60));
                }
            }
        }
}

void draw_layer4(canvas& c)
{
    // Leaves hanging into the corners; drawn only where a level marks a foreground.
    for (int k = 0; k < 6; ++k) {
        fill_ellipse(c, {40.0f + 45 * k, 20.0f + 12 * (k % 2)}, 28, 12, rgb(40, 110, 40, 220));
        fill_ellipse(c, {width - 40.0f - 45 * k, 20.0f + 12 * (k % 2)}, 28, 12, rgb(40, 110, 40, 220));
    }
}

void draw_layer5(canvas& c, const level_source& level)
{
    for (int i = 1; i <= level.object_count; ++i) {
        const level::level_object& o = level.objects[i];
        if (o.kind == level::kind_exit || o.kind == level::kind_teleport_a || o.kind == level::kind_teleport_b)
            radial_glow(c, {o.px_x + o.width / 2.0f, o.px_y + o.height / 2.0f}, 70, rgb(255, 230, 160, 255));
    }
}

// A bridge's rectangle goes into the wall layer whole, so a door it slides
// over is drawn behind it as well, where it shows once the bridge is gone.
void draw_doors_under_bridges(canvas& c, const level_source& level)
{
    for (int i = 1; i <= level.object_count; ++i) {
        const level::level_object& d = level.objects[i];
        if (d.kind != level::kind_exit) continue;
        for (int k = 1; k <= level.object_count; ++k) {
            const level::level_object& b = level.objects[k];
            if (b.kind == level::kind_bridge && b.px_x < d.px_x + d.width && d.px_x < b.px_x + b.width &&
                b.px_y < d.px_y + d.height && d.px_y < b.px_y + b.height) {
                draw_door(c, {d.px_x, d.px_y, d.px_x + d.width, d.px_y + d.height}, rgb(140, 95, 50), 0.7f);
                break;
            }
        }
    }
}

}  // namespace

std::vector<std::vector<uint8_t>> level_layer_pngs(const level_source& level, bool direct)
{
    terrain_view t{level};
    std::vector<std::vector<uint8_t>> pngs;
    for (int layer = 1; layer <= 5; ++layer) {
        canvas c = make_canvas(width, height);
        switch (layer) {
        case 1:
            draw_layer1(c, t, level, direct);
            if (!direct) draw_doors_under_bridges(c, level);
            break;
        case 2: draw_layer2(c, t, level, direct); break;
        case 3: draw_layer3(c, t); break;
        case 4: draw_layer4(c); break;
        default: draw_layer5(c, level); break;
        }
        pngs.push_back(encode_png(c));
    }
    return pngs;
}

std::vector<uint8_t> updated_layer1_png(const level_source& level, bool direct)
{
    canvas c = make_canvas(width, height);
    draw_layer1(c, terrain_view{level}, level, direct);
    rect plaque{60, 60, 760, 170};
    fill_round_rect(c, plaque, 14, rgb(30, 60, 110, 220));
    outline_rect(c, plaque, rgb(250, 220, 120), 3);
    draw_text_in(c, {80, 70, 740, 115}, "Updated layer picture", face::sans_bold, 36, rgb(255, 255, 255));
    draw_text_in(c, {80, 115, 740, 160}, "Aktualizovaná vrstva", face::sans_bold, 36, rgb(255, 255, 255));
    return encode_png(c);
}

}  // namespace mkdata
