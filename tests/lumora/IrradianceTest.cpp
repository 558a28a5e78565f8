/*
 * Checks how stored light samples turn into the light at a point, from the blend of two samples,
 * through the lookup in one volume, up to the manager's choice among volumes. The helpers build
 * volumes by hand: one varies over its grid so that a lookup can be computed on paper, the other
 * holds a single colour so that the result shows the weight a volume was given. The manager tests
 * add volumes, set modeFlags where the default will not do, and read the answer of apply at points
 * with a known distance to the boxes.
 */
#include "lumora/irradiance/IrradianceManager.h"
#include "support/CapturingLogger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace lumora::irradiance;
using lumora::core::vector3df;

// 1 / (2 sqrt(pi)): the constant term's weight in the shader constants.
constexpr float kIrradianceConstantWeight = 0.2820948f;
constexpr float kTolerance = 1e-5f;

// A volume of 2x2x2 samples, cell 1, whose red constant term at grid position (i, j, k) is
// 1 + i + 2j + 4k: trilinear blending reproduces that plane exactly.
CIrradianceVolume* planeVolume(const vector3df& minimum, float falloff) {
    // Two samples per axis with a cell of 1 span exactly the unit box, so the eight samples sit on
    // its corners. The caller owns the volume.
    auto* volume = new CIrradianceVolume;
    volume->minimum = minimum;
    volume->maximum = minimum + vector3df(1.0f, 1.0f, 1.0f);
    volume->cellSize = 1.0f;
    volume->sizeX = volume->sizeY = volume->sizeZ = 2;
    volume->falloffDistance = falloff;
    volume->layerCount = 1;
    volume->layers = new SIrradianceSample*[1];
    volume->layers[0] = new SIrradianceSample[8]();
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                // x runs fastest, then y, then z: the corner (1, 0, 1) is sample 1 + 2 * (0 + 2) =
                // 5 and holds 1 + 1 + 4 = 6.
                SIrradianceSample& s = volume->layers[0][i + 2 * (j + 2 * k)];
                s.red[0] = 1.0f + i + 2.0f * j + 4.0f * k;
                // The same direction at every corner, so a lookup must give it back unchanged
                // wherever the point lies.
                s.specularDirection[0] = 1.0f;
            }
    return volume;
}

// A volume of one sample whose constant terms are the colour.
CIrradianceVolume* flatVolume(const vector3df& minimum, const vector3df& color, float falloff) {
    // With a single sample there are no neighbours to blend, so a result that differs from the
    // colour comes from the weighting between volumes.
    auto* volume = new CIrradianceVolume;
    volume->minimum = minimum;
    volume->maximum = minimum + vector3df(1.0f, 1.0f, 1.0f);
    volume->sizeX = volume->sizeY = volume->sizeZ = 1;
    volume->falloffDistance = falloff;
    volume->layerCount = 1;
    volume->layers = new SIrradianceSample*[1];
    volume->layers[0] = new SIrradianceSample[1];
    volume->layers[0][0] = SIrradianceSample::makeAmbient(color);
    return volume;
}

// Compares exactly, without the tolerance: the smallest leftover or negative light makes it false.
bool isZero(const SIrradianceSample& sample) {
    for (uint32_t i = 0; i < 27; ++i)
        if (sample.coefficients()[i] != 0.0f) return false;
    return true;
}

TEST(IrradianceManager, AnEmptyManagerAnswersMagentaAmbient) {
    CIrradianceManager manager(nullptr);
    const SIrradianceShaderConstants constants = manager.getShaderConstants(vector3df(3.0f, 4.0f, 5.0f));
    // An ambient colour has a constant term only, which lands in the fourth component: 1 *
    // 0.2820948 for red and blue, 0 for green.
    const float magenta[4] = {0.0f, 0.0f, 0.0f, kIrradianceConstantWeight};
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(constants.cAr[i], magenta[i], kTolerance);
        EXPECT_NEAR(constants.cAb[i], magenta[i], kTolerance);
        EXPECT_NEAR(constants.cAg[i], none[i], kTolerance);
        EXPECT_EQ(constants.cBr[i], 0.0f);
    }
}

TEST(IrradianceVolume, TrilinearLookupBlendsExtrapolatesAndClampsToTheEdges) {
    const std::unique_ptr<CIrradianceVolume> volume(planeVolume(vector3df(10.0f, 0.0f, 0.0f), 0.0f));
    // The sums are 1 + x + 2y + 4z, counted in cells from the corner (10, 0, 0). The point at x =
    // 4 lies six cells below, so its x counts as 0 and not as -6; the one at y = 9 counts as y =
    // 1.
    struct Case {
        vector3df point;
        float expected;
    } cases[] = {
        {{10.5f, 0.25f, 0.75f}, 1.0f + 0.5f + 0.5f + 3.0f}, // inside
        {{9.5f, 0.5f, 0.5f}, 1.0f - 0.5f + 1.0f + 2.0f},    // half a cell below: extrapolated
        {{4.0f, 0.5f, 0.5f}, 1.0f + 1.0f + 2.0f},           // far below: the edge samples
        {{10.5f, 9.0f, 0.0f}, 1.0f + 0.5f + 2.0f},          // far above: the edge samples
    };
    for (const Case& c : cases) {
        SIrradianceSample result;
        volume->sample(result, c.point, 0);
        EXPECT_NEAR(result.red[0], c.expected, kTolerance)
            << c.point.X << " " << c.point.Y << " " << c.point.Z;
        // The direction must keep its length of 1 even where the weights extrapolate.
        EXPECT_NEAR(result.specularDirection[0], 1.0f, kTolerance);
    }
    // The point is 3 short of the box on x, 4 beyond it on y and within it on z: sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(volume->getDistance(vector3df(7.0f, 5.0f, 0.5f)), 5.0f);
    // The maximum corner belongs to the box, so its distance is exactly 0.
    EXPECT_EQ(volume->getDistance(vector3df(11.0f, 1.0f, 1.0f)), 0.0f);
}

TEST(IrradianceSample, OppositeDirectionsBlendToZeroInsteadOfDividing) {
    SIrradianceSample a = SIrradianceSample::makeAmbient(vector3df(1.0f, 0.0f, 1.0f));
    SIrradianceSample b = a;
    a.specularDirection[1] = 1.0f;
    b.specularDirection[1] = -1.0f;
    SIrradianceSample result;
    // Halfway, 1 and -1 cancel to a direction of length 0, which cannot be normalised. A division
    // by that length would give NaN, and NaN fails the equality below.
    SIrradianceSample::lerp(result, a, b, 0.5f);
    EXPECT_EQ(result.specularDirection[1], 0.0f);
    EXPECT_EQ(result.red[0], 1.0f);
    EXPECT_EQ(result.green[0], 0.0f);
}

TEST(IrradianceManager, TheNearestVolumeFadesOutAtItsFalloffAndNeverTurnsNegative) {
    CIrradianceManager manager(nullptr);
    // Outside the box the weight is 1 - distance / falloff.
    manager.getVolumes().push_back(
        flatVolume(vector3df(0.0f, 0.0f, 0.0f), vector3df(1.0f, 1.0f, 1.0f), 2.0f));
    // One unit away with a falloff of 2: half the light.
    EXPECT_NEAR(manager.apply(vector3df(2.0f, 0.5f, 0.5f)).green[0], 0.5f, kTolerance);
    // Twice the falloff away: nothing, not a negative light.
    const SIrradianceSample far = manager.apply(vector3df(5.0f, 0.5f, 0.5f));
    // Four units away the formula gives 1 - 4 / 2 = -1, which has to be cut off at 0.
    EXPECT_TRUE(isZero(far)) << far.green[0];
    EXPECT_NEAR(manager.apply(vector3df(0.5f, 0.5f, 0.5f)).green[0], 1.0f, kTolerance);
}

TEST(IrradianceManager, AVolumeWithoutFalloffLightsOnlyItsInside) {
    CIrradianceManager manager(nullptr);
    manager.getVolumes().push_back(
        flatVolume(vector3df(0.0f, 0.0f, 0.0f), vector3df(0.0f, 1.0f, 0.0f), 0.0f));
    // The same answers are required under three flag combinations, so none of them may divide by
    // the falloff of 0.
    for (uint8_t mode : {uint8_t(8), uint8_t(1 | 4 | 8), uint8_t(1 | 2 | 8)}) {
        manager.modeFlags = mode;
        const SIrradianceSample outside = manager.apply(vector3df(1.0f, 1.0f, 1.5f));
        // The point is 0.5 outside: 0.5 / 0 would be infinite, and infinity times a black term
        // NaN.
        EXPECT_TRUE(std::isfinite(outside.green[0])) << int(mode);
        EXPECT_EQ(outside.green[0], 0.0f) << int(mode);
        // A point on the corner is at distance 0, where 0 / 0 would be NaN; it counts as inside
        // and gets the full light.
        EXPECT_EQ(manager.apply(vector3df(1.0f, 1.0f, 1.0f)).green[0], 1.0f) << int(mode);
    }
}

TEST(IrradianceManager, TwoVolumeBlendSplitsByDistanceAndRefusesThree) {
    testsupport::CapturingLogger logger;
    CIrradianceManager manager(nullptr);
    manager.modeFlags = CIrradianceManager::EM_COMBINE | CIrradianceManager::EM_TWO_VOLUMES |
                        CIrradianceManager::EM_OUTSIDE_VOLUMES;
    // The boxes reach from -2 to -1 and from 2 to 3 on x, with a gap of 3 between them.
    manager.getVolumes().push_back(
        flatVolume(vector3df(-2.0f, 0.0f, 0.0f), vector3df(1.0f, 0.0f, 0.0f), 4.0f));
    manager.getVolumes().push_back(
        flatVolume(vector3df(2.0f, 0.0f, 0.0f), vector3df(0.0f, 1.0f, 0.0f), 4.0f));
    // At x = 0.5 both boxes are 1.5 away: t = 0.5.
    const SIrradianceSample middle = manager.apply(vector3df(0.5f, 0.5f, 0.5f));
    // The two shares add up to 1: the falloff weight of 1 - 1.5 / 4 = 0.625 does not dim the blend
    // further.
    EXPECT_NEAR(middle.red[0], 0.5f, kTolerance);
    EXPECT_NEAR(middle.green[0], 0.5f, kTolerance);
    EXPECT_TRUE(logger.entries.empty());

    // This box is 2.5 above the point, within its falloff of 4, so it counts as a third volume in
    // reach.
    manager.getVolumes().push_back(
        flatVolume(vector3df(0.0f, 3.0f, 0.0f), vector3df(0.0f, 0.0f, 1.0f), 4.0f));
    EXPECT_TRUE(isZero(manager.apply(vector3df(0.5f, 0.5f, 0.5f))));
    ASSERT_EQ(logger.entries.size(), 1u);
    EXPECT_EQ(logger.entries[0].text, "Warning : can't modulate more than 2 volumes...");
    EXPECT_EQ(logger.entries[0].level, lumora::ELL_WARNING);

    // Inside the first volume it answers alone, whatever else is near.
    EXPECT_EQ(manager.apply(vector3df(-1.5f, 0.5f, 0.5f)).red[0], 1.0f);
}

TEST(IrradianceManager, WeightedBlendNormalisesContainingAndNearVolumes) {
    CIrradianceManager manager(nullptr);
    manager.modeFlags = CIrradianceManager::EM_COMBINE | CIrradianceManager::EM_WEIGHTED |
                        CIrradianceManager::EM_OUTSIDE_VOLUMES;
    manager.getVolumes().push_back(
        flatVolume(vector3df(0.0f, 0.0f, 0.0f), vector3df(3.0f, 0.0f, 0.0f), 1.0f));
    // The point is 1 from the second box, half its falloff of 2: weights 1 and 0.5.
    manager.getVolumes().push_back(
        flatVolume(vector3df(2.0f, 0.0f, 0.0f), vector3df(0.0f, 3.0f, 0.0f), 2.0f));
    // The point lies on the face of the first box, at distance 0, so that volume counts as
    // containing it.
    const SIrradianceSample blend = manager.apply(vector3df(1.0f, 0.5f, 0.5f));
    // The weights sum to 1.5, and dividing by that sum keeps the blend from growing with the
    // number of volumes: red is 3 * 1 / 1.5 = 2, green 3 * 0.5 / 1.5 = 1.
    EXPECT_NEAR(blend.red[0], 3.0f / 1.5f, kTolerance);
    EXPECT_NEAR(blend.green[0], 1.5f / 1.5f, kTolerance);
    EXPECT_EQ(blend.specularDirection[0], 0.0f);
}

} // namespace
