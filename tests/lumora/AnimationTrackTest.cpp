/*
 * Checks how animation tracks sample, blend and apply their keys. A fixture holds the key times
 * and values and gives out an accessor, which is passed to the track on each sampling call, so one
 * shared track instance works on different key sets. Float and weight tracks write plain floats,
 * while the visibility track shows or hides a scene node. Outputs often start from a value no key
 * would give, so that an untouched output can be told from a written one.
 */
#include "AnimationFixture.h"
#include "lumora/animation/ValueTracks.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <cstring>

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::collada::animation_track;
using animtest::AnimationFixture;

float sampleFloat(AnimationFixture& fixture, float time, bool interpolate = true) {
    // No test here has a key value of -99, so getting it back means that the track wrote nothing.
    float out = -99.0f;
    CFloatEx::getInstance()->getValueAtTime(fixture.accessor(), time, &out, interpolate);
    return out;
}

TEST(AnimationTrack, FloatTrackSamplesKeysAtTimes) {
    AnimationFixture fixture;
    fixture.times<int32_t>(EATT_S32_MS, {0, 100, 200}).keys<float>({10.0f, 20.0f, 40.0f}, 1);
    struct Case {
        float time;
        float value;
    };
    // Keys 0-1 at 0.5; key 1; keys 0-1 at 0.995; keys 1-2 at 0.995; key 2; key 0.
    const Case cases[] = {{50.0f, 15.0f},  {100.0f, 20.0f}, {99.5f, 19.95f},
                          {199.5f, 39.9f}, {250.0f, 40.0f}, {-1.0f, 10.0f}};
    // Times outside the keys are clamped: 250 gives the last value and -1 the first.
    for (const Case& c : cases)
        EXPECT_NEAR(sampleFloat(fixture, c.time), c.value, 1e-4f) << "time " << c.time;
    // Without interpolation the earlier key's value is taken as it is: 10, not the 15 halfway to
    // the next.
    EXPECT_EQ(sampleFloat(fixture, 50.0f, false), 10.0f);
}

TEST(AnimationTrack, FrameKeysInterpolateOverWholeMilliseconds) {
    AnimationFixture fixture;
    fixture.times<uint8_t>(EATT_U8_FRAMES, {0, 3}).keys<float>({0.0f, 99.0f}, 1);
    // The result of 50 needs frame 3 to lie at 99 ms, or 33 ms a frame: 99 * 50 / 99 = 50. At 100
    // ms it would be 49.5.
    EXPECT_NEAR(sampleFloat(fixture, 50.0f), 50.0f, 1e-4f);
}

TEST(AnimationTrack, HintedSamplingWritesTheKeyBack) {
    AnimationFixture fixture;
    fixture.times<int32_t>(EATT_S32_MS, {0, 100, 200, 300}).keys<float>({0.0f, 1.0f, 2.0f, 3.0f}, 1);
    // The key goes in as a hint and comes back as the key found. 250 moves it from 0 to 2, and the
    // next call starts from 2 and must go back to 1 for 120.
    int32_t key = 0;
    float out = 0.0f;
    const CFloatEx* track = CFloatEx::getInstance();
    track->getValueAtTimeFromKey(fixture.accessor(), 250.0f, &out, key, true);
    EXPECT_EQ(key, 2);
    EXPECT_FLOAT_EQ(out, 2.5f);
    float target = 0.0f;
    track->applyValueAtTimeFromKey(fixture.accessor(), 120.0f, &target, nullptr, key, true);
    EXPECT_EQ(key, 1);
    EXPECT_FLOAT_EQ(target, 1.2f);
    track->applyValueAtTime(fixture.accessor(), 300.0f, &target, nullptr, true);
    EXPECT_FLOAT_EQ(target, 3.0f);
}

TEST(AnimationTrack, UnknownTimeEncodingUsesKeyZero) {
    AnimationFixture fixture;
    fixture.times<int32_t>(7, {0, 100}).keys<float>({4.0f, 8.0f}, 1);
    // Interpolating at 50 would give 6. With an encoding the track does not know, the time is
    // ignored and the first key's value is used.
    EXPECT_EQ(sampleFloat(fixture, 50.0f), 4.0f);
}

TEST(AnimationTrack, KeysOutsideTheirBufferWriteNothing) {
    AnimationFixture fixture;
    // Three key times but one value.
    fixture.times<int32_t>(EATT_S32_MS, {0, 100, 200}).keys<float>({5.0f}, 1);
    // 50 needs keys 0 and 1, and key 1 has no value, so nothing is written even though key 0 could
    // be read. Time 0 falls on key 0 alone and works.
    EXPECT_EQ(sampleFloat(fixture, 50.0f), -99.0f);
    EXPECT_EQ(sampleFloat(fixture, 250.0f), -99.0f);
    EXPECT_EQ(sampleFloat(fixture, 0.0f), 5.0f);
}

TEST(AnimationTrack, FloatAndWeightBlendAsWeightedSums) {
    const float values[] = {2.0f, 4.0f};
    const float weights[] = {0.25f, 0.5f};
    const CAnimationTrackEx* tracks[] = {CFloatEx::getInstance(), CWeightEx::getInstance()};
    for (const CAnimationTrackEx* track : tracks) {
        float out = -1.0f;
        track->getBlendedValue(values, weights, 2, &out);
        // 2 * 0.25 + 4 * 0.5 = 2.5. The weights add up to 0.75 and the sum is not divided by that.
        EXPECT_FLOAT_EQ(out, 2.5f);
        // With no values the sum is zero, and it is written: the 2.5 from the call before does not
        // stay.
        track->getAdditiveValue(values, weights, 0, &out);
        EXPECT_EQ(out, 0.0f);
        float target = 0.0f;
        track->applyBlendedValue(values, weights, 2, &target, nullptr);
        EXPECT_FLOAT_EQ(target, 2.5f);
        track->applyAdditiveValue(values, weights, 2, &target, nullptr);
        EXPECT_FLOAT_EQ(target, 2.5f);
        track->getDefaultValue(&out);
        EXPECT_EQ(out, 0.0f);
        EXPECT_EQ(track->getValueSize(), 4);
        EXPECT_EQ(track->getTypeMask(), 57);
        track->reserved();
    }
    EXPECT_NE(static_cast<const void*>(CFloatEx::getInstance()),
              static_cast<const void*>(CWeightEx::getInstance()));
}

uint32_t visibility(int visible) {
    return static_cast<uint32_t>(visible);
}

TEST(AnimationTrack, VisibilityBlendsDropOnlyZeroWeights) {
    const CVisibilityEx* track = CVisibilityEx::getInstance();
    struct Case {
        std::vector<uint32_t> values;
        std::vector<float> weights;
        uint32_t blended;
        uint32_t additive;
    };
    // Entries with a weight of exactly zero are dropped; negative and tiny weights count. Blending
    // shows only if all remaining values do, and so shows when none remain. The additive result
    // needs one visible value, so it is 0 when none remain. A value of 2 counts as visible when
    // blending but gives 0 in the additive case.
    const Case cases[] = {
        {{}, {}, 1, 0},
        {{visibility(0), visibility(1)}, {0.0f, 0.5f}, 1, 1},
        {{visibility(0), visibility(1)}, {-0.5f, 0.5f}, 0, 1},
        {{visibility(1), visibility(0)}, {1e-30f, 1.0f}, 0, 1},
        {{visibility(2), visibility(0)}, {1.0f, 0.0f}, 1, 0},
    };
    for (const Case& c : cases) {
        uint32_t out = 77;
        track->getBlendedValue(c.values.data(), c.weights.data(), static_cast<int32_t>(c.values.size()),
                               &out);
        EXPECT_EQ(out, c.blended);
        track->getAdditiveValue(c.values.data(), c.weights.data(), static_cast<int32_t>(c.values.size()),
                                &out);
        EXPECT_EQ(out, c.additive);
    }
}

TEST(AnimationTrack, VisibilityKeysShowFromOne) {
    AnimationFixture fixture;
    fixture.times<int32_t>(EATT_S32_MS, {0, 100, 200, 300}).keys<float>({0.999f, 1.0f, 2.0f, 0.0f}, 1);
    const CVisibilityEx* track = CVisibilityEx::getInstance();
    boost::intrusive_ptr<scene::CEmptySceneNode> node(new scene::CEmptySceneNode(1));
    const float times[] = {0.0f, 100.0f, 200.0f, 300.0f};
    const bool shown[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        track->applyValueAtTime(fixture.accessor(), times[i], node.get(), nullptr, true);
        EXPECT_EQ(node->isEffectivelyVisible(), shown[i]) << "key " << i;
        uint32_t out = 5;
        track->getKeyValue(fixture.accessor(), i, &out);
        EXPECT_EQ(out, shown[i] ? 1u : 0u);
    }
    // A fraction of 0.9 towards a visible key keeps key A's visibility.
    uint32_t out = 5;
    track->getInterpolatedValue(fixture.accessor(), 0, 1, 0.9f, &out);
    EXPECT_EQ(out, 0u);
    // Keys 1 and 2 are both visible, so the node is shown whichever of them decides.
    track->applyInterpolatedValue(fixture.accessor(), 1, 2, 0.5f, node.get(), nullptr);
    EXPECT_TRUE(node->isEffectivelyVisible());

    // Only the first byte of out tells the node's visibility.
    uint8_t bytes[4] = {9, 9, 9, 9};
    track->getTargetValue(node.get(), bytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 9);
    // The three later bytes are set, so the node is hidden only if applyValue goes by the first
    // byte alone.
    const uint8_t hidden[4] = {0, 1, 1, 1};
    track->applyValue(hidden, node.get(), nullptr);
    EXPECT_FALSE(node->isEffectivelyVisible());
    track->getTargetValue(node.get(), bytes);
    EXPECT_EQ(bytes[0], 0);
}

TEST(AnimationTrack, VisibilityApplyBlendsSetTheNode) {
    const CVisibilityEx* track = CVisibilityEx::getInstance();
    boost::intrusive_ptr<scene::CEmptySceneNode> node(new scene::CEmptySceneNode(1));
    // One visible and one hidden value, both with weight: the blend hides the node and the
    // additive result shows it again.
    const uint32_t values[] = {1, 0};
    const float weights[] = {1.0f, 0.5f};
    track->applyBlendedValue(values, weights, 2, node.get(), nullptr);
    EXPECT_FALSE(node->isEffectivelyVisible());
    track->applyAdditiveValue(values, weights, 2, node.get(), nullptr);
    EXPECT_TRUE(node->isEffectivelyVisible());
    // Zero weights drop both values, and an additive result without values hides the node,
    // although the first value is visible.
    const float none[] = {0.0f, 0.0f};
    track->applyAdditiveValue(values, none, 2, node.get(), nullptr);
    EXPECT_FALSE(node->isEffectivelyVisible());
}

} // namespace
