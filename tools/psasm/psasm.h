#pragma once
// A small assembler for ps_2_0 pixel shaders: readable text in, the bytecode
// the graphics seam reads out (with a constant table naming the constants).
//
// Text form, one statement a line; `;` or `//` start a comment:
//   ps_2_0                          first statement
//   const NAME REG [COUNT]          a constant table entry: REG is cN or sN
//   dcl_2d s0 | dcl t0.xy | dcl v0  declarations (dcl_cube, dcl_volume too)
//   def c0, 1.0, 0.5, 0, 0          a local constant
//   OP[_sat][_pp][_centroid] DST, SRC, ...
// Registers: rN vN cN tN sN oCN oDepth. DST takes a write mask (.xz, .rgba).
// SRC: [-][1-]REG[_bias|_bx2|_x2|_abs|_dz|_dw][.swizzle], where a swizzle of
// fewer than four letters repeats its last letter. texldp / texldb are the
// projective and bias forms of texld. Register numbers are not checked
// against ps_2_0's ranges, so tests can write shaders the seam must refuse.
#include <cstdint>
#include <string>
#include <vector>

namespace psasm {

struct assembly {
    bool ok;
    std::string error;  // "line N: ..." when !ok
    std::vector<uint32_t> tokens;
};

assembly assemble(const std::string& text);

}  // namespace psasm
