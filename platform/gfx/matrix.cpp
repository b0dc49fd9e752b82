/*
 * Builds 2D affine matrices in row-vector form, where a point is multiplied as p times M and the
 * last row dx, dy is the translation, and composes them so that the left operand's transform
 * applies first.
 */
#include <cmath>

#include "platform/gfx/gfx.h"

namespace gfx {

matrix2d matrix_identity() { return {1, 0, 0, 1, 0, 0}; }

matrix2d matrix_scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

namespace {
// Product a times b; a point goes through a first, then b, e.g. translation(1, 0) then
// matrix_scaling(2, 2) moves x = 0 to 1, then to 2.
matrix2d multiply(const matrix2d& a, const matrix2d& b)
{
    return {a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22,
            a.m21 * b.m11 + a.m22 * b.m21, a.m21 * b.m12 + a.m22 * b.m22,
            a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}
matrix2d translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
}  // namespace

// Row vectors: the transforms apply left to right. Scaling about its centre,
// rotation about its centre, then the translation.
matrix2d matrix_transformation_2d(float scale_cx, float scale_cy, float sx, float sy, float rot_cx, float rot_cy,
                                  float angle, float tx, float ty)
{
    matrix2d m = translation(-scale_cx, -scale_cy);
    m = multiply(m, matrix_scaling(sx, sy));
    m = multiply(m, translation(scale_cx, scale_cy));
    m = multiply(m, translation(-rot_cx, -rot_cy));
    float c = std::cos(angle), s = std::sin(angle);
    // Angle in radians; with row vectors (1, 0) maps to (c, s), so a positive angle turns x toward
    // y.
    m = multiply(m, matrix2d{c, s, -s, c, 0, 0});
    m = multiply(m, translation(rot_cx, rot_cy));
    return multiply(m, translation(tx, ty));
}

}  // namespace gfx
