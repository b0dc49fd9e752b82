#pragma once
// Draws translated pixel shaders with a real GL 3.3 core context (SDL's
// offscreen driver): a full-screen quad into a float target, read back, so
// tests compare exact values, infinities and negatives included.
#include <string>
#include <vector>

namespace shader_harness {

// RGBA floats, row 0 first: row 0 is sampled at texture coordinate y = 0 and
// read back as the bottom row of the target.
struct picture {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;

    const float* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

struct draw_request {
    std::string glsl;  // the translator's output
    picture s0, s1;    // empty: nothing bound
    float colour[4] = {1, 1, 1, 1};
    float constants[32][4] = {};
    int width = 4;
    int height = 4;
    float clear[4] = {-7, -7, -7, -7};  // what discarded pixels keep
};

bool start(std::string& error);
void stop();
bool draw(const draw_request& request, picture& out, std::string& error);

}  // namespace shader_harness
