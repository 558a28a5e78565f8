/*
 * Lookup tables indexed directly by the values held in the shader states, with no range check,
 * plus the conversion of byte colours to floats. Reordering an enumeration means reordering its
 * table.
 */
#pragma once
// The OpenGL ES 1.1 enumerants of the fixed-function shader states' enumerations, in their order.

#include "lumora/math/Color.h"

#include <GLES/gl.h>

#include <cstdint>

namespace lumora {
namespace video {
namespace detail {

// Entry 0 stands for no fog and must not be sent.
constexpr uint32_t kGLFogModes[] = {0, GL_LINEAR, GL_EXP, GL_EXP2};
// The repeated last entry gives each index from 0 to 3 a valid hint.
constexpr uint32_t kGLFogHints[] = {GL_FASTEST, GL_NICEST, GL_DONT_CARE, GL_DONT_CARE};
// Indices 6 and 7 fall back to GL_MODULATE, so any three-bit value is valid.
constexpr uint32_t kGLEnvModes[] = {GL_MODULATE, GL_REPLACE, GL_DECAL,    GL_BLEND,
                                    GL_ADD,      GL_COMBINE, GL_MODULATE, GL_MODULATE};
constexpr uint32_t kGLCombineFunctions[] = {GL_MODULATE,    GL_REPLACE,  GL_ADD,      GL_ADD_SIGNED,
                                            GL_INTERPOLATE, GL_SUBTRACT, GL_DOT3_RGB, GL_MODULATE};
constexpr uint32_t kGLOperands[] = {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_ALPHA};
constexpr uint32_t kGLSources[] = {GL_TEXTURE, GL_CONSTANT, GL_PREVIOUS, GL_PRIMARY_COLOR};
// The first index is the combiner argument, the second 0 for RGB and 1 for alpha.
constexpr uint32_t kGLOperandNames[][2] = {{GL_OPERAND0_RGB, GL_OPERAND0_ALPHA},
                                           {GL_OPERAND1_RGB, GL_OPERAND1_ALPHA},
                                           {GL_OPERAND2_RGB, GL_OPERAND2_ALPHA}};
constexpr uint32_t kGLSourceNames[][2] = {
    {GL_SRC0_RGB, GL_SRC0_ALPHA}, {GL_SRC1_RGB, GL_SRC1_ALPHA}, {GL_SRC2_RGB, GL_SRC2_ALPHA}};

// Maps 0 to 0, 51 to about 0.2 and 255 to 1.
constexpr float kByteScale = 1.0f / 255.0f;

// A colour as OpenGL takes it: each component / 255.
inline void toGLColor(const SColor& color, float (&out)[4]) {
    out[0] = color.r * kByteScale;
    out[1] = color.g * kByteScale;
    out[2] = color.b * kByteScale;
    out[3] = color.a * kByteScale;
}

} // namespace detail
} // namespace video
} // namespace lumora
