/*
 * Does the arithmetic on irradiance samples, which hold spherical harmonic coefficients per color
 * channel plus a specular direction and intensity. Samples are built, added, scaled and
 * interpolated in coefficient form, and toShaderConstants comes last, folding the basis factors
 * into the values a shader multiplies with the normal. Only lerp and toShaderConstants handle the
 * specular part.
 */
#include "lumora/irradiance/IrradianceSample.h"

#include <cmath>

namespace lumora {
namespace irradiance {

namespace {

constexpr uint32_t kCoefficientCount = SIrradianceSample::kCoefficients * SIrradianceSample::kChannels;
constexpr float kSqrt3 = 1.7320508f;
constexpr float kSqrt5 = 2.236068f;
constexpr float kSqrt15 = 3.8729835f;

// The constants of evaluating second-order irradiance in a shader.
struct SHarmonicConstants {
    float k0, k1, k2, k3, k4;
};

const SHarmonicConstants& harmonicConstants() {
    // Computed once, on first use. The values are about k0 0.2821, k1 0.3257, k2 0.2731, k3 0.0788
    // and k4 0.1366.
    static const SHarmonicConstants constants = [] {
        const float s = std::sqrt(static_cast<float>(M_PI));
        SHarmonicConstants k;
        k.k0 = 1.0f / (2.0f * s);
        k.k1 = kSqrt3 / (3.0f * s);
        k.k2 = kSqrt15 / (8.0f * s);
        k.k3 = kSqrt5 / (16.0f * s);
        k.k4 = k.k2 / 2.0f;
        return k;
    }();
    return constants;
}

// In the usual shader form, a is multiplied with the normal as (x, y, z, 1) and b with the
// products (xy, yz, zz, zx). The ninth coefficient, for xx - yy, is left to toShaderConstants.
void channelConstants(const float (&x)[SIrradianceSample::kCoefficients], float (&a)[4], float (&b)[4]) {
    const SHarmonicConstants& k = harmonicConstants();
    a[0] = -k.k1 * x[3];
    a[1] = -k.k1 * x[1];
    a[2] = k.k1 * x[2];
    // Coefficient 6 belongs to 3zz - 1 and is split: the -1 joins the constant term here, and the
    // 3zz goes to b[2].
    a[3] = k.k0 * x[0] - k.k3 * x[6];
    b[0] = k.k2 * x[4];
    b[1] = -k.k2 * x[5];
    b[2] = 3.0f * k.k3 * x[6];
    b[3] = -k.k2 * x[7];
}

} // namespace

SIrradianceSample SIrradianceSample::makeAmbient(const core::vector3df& color) {
    // The braces zero everything else, which callers that accumulate onto a black sample rely on.
    // Coefficient 0 is the constant term, so the color is the same in every direction.
    SIrradianceSample sample{};
    sample.red[0] = color.X;
    sample.green[0] = color.Y;
    sample.blue[0] = color.Z;
    return sample;
}

void SIrradianceSample::add(const SIrradianceSample& other) {
    for (uint32_t i = 0; i < kCoefficientCount; ++i)
        coefficients()[i] += other.coefficients()[i];
}

// The specular fields keep their values, as they do in add and scaledCopy.
void SIrradianceSample::scale(float factor) {
    for (uint32_t i = 0; i < kCoefficientCount; ++i)
        coefficients()[i] *= factor;
}

void SIrradianceSample::scaledCopy(SIrradianceSample& destination, const SIrradianceSample& source,
                                   float factor) {
    for (uint32_t i = 0; i < kCoefficientCount; ++i)
        destination.coefficients()[i] = factor * source.coefficients()[i];
}

// t is not clamped here, so callers keep it within 0 to 1. The result may be the same object as a
// or b, because each element is read before it is written.
void SIrradianceSample::lerp(SIrradianceSample& result, const SIrradianceSample& a,
                             const SIrradianceSample& b, float t) {
    for (uint32_t i = 0; i < kCoefficientCount; ++i)
        result.coefficients()[i] = a.coefficients()[i] + t * (b.coefficients()[i] - a.coefficients()[i]);
    float lengthSquared = 0.0f;
    for (uint32_t i = 0; i < 3; ++i) {
        result.specularIntensity[i] =
            a.specularIntensity[i] + t * (b.specularIntensity[i] - a.specularIntensity[i]);
        result.specularDirection[i] =
            a.specularDirection[i] + t * (b.specularDirection[i] - a.specularDirection[i]);
        lengthSquared += result.specularDirection[i] * result.specularDirection[i];
    }
    // Opposite directions cancel out: the direction is left at zero.
    if (lengthSquared == 0.0f) return;
    // Mixing shortens a direction, so it is brought back to length 1: (1,0,0) and (0,1,0) at t =
    // 0.5 give (0.5,0.5,0), then about (0.707,0.707,0). Fading toward a zero sample thus dims the
    // intensity but keeps the direction.
    const float length = std::sqrt(lengthSquared);
    for (float& component : result.specularDirection)
        component /= length;
}

SIrradianceShaderConstants SIrradianceSample::toShaderConstants(const SIrradianceSample& sample) {
    SIrradianceShaderConstants constants;
    channelConstants(sample.red, constants.cAr, constants.cBr);
    channelConstants(sample.green, constants.cAg, constants.cBg);
    channelConstants(sample.blue, constants.cAb, constants.cBb);
    const float k4 = harmonicConstants().k4;
    constants.cC[0] = k4 * sample.red[8];
    constants.cC[1] = k4 * sample.green[8];
    constants.cC[2] = k4 * sample.blue[8];
    for (uint32_t i = 0; i < 3; ++i) {
        constants.specularDirection[i] = sample.specularDirection[i];
        constants.specularIntensity[i] = sample.specularIntensity[i];
    }
    return constants;
}

} // namespace irradiance
} // namespace lumora
