#pragma once

#include "lumora/math/Vector3d.h"

#include <cstdint>

namespace lumora {
namespace irradiance {

// The nine irradiance uniforms in the order the renderer feeds them: cAr, cAg, cAb, cBr, cBg, cBb (four
// floats each), cC, the specular direction and the specular intensity (three each).
struct SIrradianceShaderConstants {
    static constexpr uint32_t kFloatCount = 33;
    float cAr[4];
    float cAg[4];
    float cAb[4];
    float cBr[4];
    float cBg[4];
    float cBb[4];
    float cC[3];
    float specularDirection[3];
    float specularIntensity[3];

    const float* data() const { return cAr; }
};
static_assert(sizeof(SIrradianceShaderConstants) == SIrradianceShaderConstants::kFloatCount * sizeof(float),
              "the constants are handed over as one run of floats");

// Light arriving at a point: second-order spherical harmonics per colour channel (constant term, three
// linear, five quadratic), plus one dominant specular direction and its colour.
struct SIrradianceSample {
    static constexpr uint32_t kCoefficients = 9;
    static constexpr uint32_t kChannels = 3;

    float red[kCoefficients];
    float green[kCoefficients];
    float blue[kCoefficients];
    float specularDirection[3];
    float specularIntensity[3];

    // Only the three constant terms set; everything else zero.
    static SIrradianceSample makeAmbient(const core::vector3df& color);
    // The 27 coefficients only; the specular fields stay.
    void add(const SIrradianceSample& other);
    void scale(float factor);
    static void scaledCopy(SIrradianceSample& destination, const SIrradianceSample& source, float factor);
    // a + t (b - a) on every field, the direction renormalised unless it cancels out; t extrapolates
    // outside [0, 1].
    static void lerp(SIrradianceSample& result, const SIrradianceSample& a, const SIrradianceSample& b,
                     float t);
    static SIrradianceShaderConstants toShaderConstants(const SIrradianceSample& sample);

    float* coefficients() { return red; }
    const float* coefficients() const { return red; }
};

} // namespace irradiance
} // namespace lumora
