#include "AnimationFixture.h"
#include "lumora/animation/NodeTransformTracks.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <cmath>

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::collada::animation_track;
using animtest::AnimationFixture;
using core::quaternion;
using core::vector3df;

constexpr float kPi = 3.14159265f;

boost::intrusive_ptr<scene::CEmptySceneNode> makeNode() {
    return boost::intrusive_ptr<scene::CEmptySceneNode>(new scene::CEmptySceneNode(1));
}

void expectQuaternion(const quaternion& q, float x, float y, float z, float w, float tolerance = 1e-5f) {
    EXPECT_NEAR(q.X, x, tolerance);
    EXPECT_NEAR(q.Y, y, tolerance);
    EXPECT_NEAR(q.Z, z, tolerance);
    EXPECT_NEAR(q.W, w, tolerance);
}

TEST(NodeTransformTrack, ComponentTracksFillTheRestValue) {
    AnimationFixture fixture;
    fixture.times<int32_t>(EATT_S32_MS, {0, 100})
        .keys<float>({1.0f, 3.0f}, 1)
        .staticFloats({5.0f, 6.0f, 7.0f});
    auto node = makeNode();
    node->setPosition(vector3df(40.0f, 50.0f, 60.0f));
    const CAnimationTrackEx* positionX = getSceneNodeTrack(2, EAKT_FLOAT);
    positionX->applyValueAtTime(fixture.accessor(), 0.0f, node.get(), nullptr, true);
    EXPECT_EQ(node->getPosition(), vector3df(1.0f, 6.0f, 7.0f));
    positionX->applyValueAtTime(fixture.accessor(), 50.0f, node.get(), nullptr, true);
    EXPECT_EQ(node->getPosition(), vector3df(2.0f, 6.0f, 7.0f));

    // Scale Z with 8-bit keys: -128 * 0.5 + 1 = -63.
    AnimationFixture scale;
    scale.times<int32_t>(EATT_S32_MS, {0}).keys<int8_t>({-128}, 1).quantized(EAKT_CHAR, {0.5f}, {1.0f});
    scale.staticFloats({1.0f, 2.0f, 3.0f});
    vector3df out;
    getSceneNodeTrack(13, EAKT_CHAR)->getKeyValue(scale.accessor(), 0, &out);
    EXPECT_EQ(out, vector3df(1.0f, 2.0f, -63.0f));
    EXPECT_EQ(getSceneNodeTrack(13, EAKT_CHAR)->getTypeMask(), 56);
}

TEST(NodeTransformTrack, ComponentTrackWithoutRestValueWritesNothing) {
    AnimationFixture fixture;
    fixture.times<int32_t>(EATT_S32_MS, {0}).keys<float>({1.0f}, 1);
    auto node = makeNode();
    node->setPosition(vector3df(4.0f, 5.0f, 6.0f));
    getSceneNodeTrack(3, EAKT_FLOAT)->applyValueAtTime(fixture.accessor(), 0.0f, node.get(), nullptr, true);
    EXPECT_EQ(node->getPosition(), vector3df(4.0f, 5.0f, 6.0f));
}

TEST(NodeTransformTrack, WholeVectorsDecodeAndInterpolate) {
    AnimationFixture fixture;
    // 16-bit keys: (-32768, 0, 1000) and (0, 1000, 2000) with scale 0.001 and biases (0, 1, 2).
    fixture.times<int32_t>(EATT_S32_MS, {0, 100}).keys<int16_t>({-32768, 0, 1000, 0, 1000, 2000}, 3);
    fixture.quantized(EAKT_SHORT, {0.001f, 0.001f, 0.001f}, {0.0f, 1.0f, 2.0f});
    const CAnimationTrackEx* position = getSceneNodeTrack(1, EAKT_SHORT);
    vector3df key;
    position->getKeyValue(fixture.accessor(), 0, &key);
    EXPECT_FLOAT_EQ(key.X, -32.768f);
    EXPECT_FLOAT_EQ(key.Y, 1.0f);
    EXPECT_FLOAT_EQ(key.Z, 3.0f);
    auto node = makeNode();
    position->applyValueAtTime(fixture.accessor(), 25.0f, node.get(), nullptr, true);
    EXPECT_NEAR(node->getPosition().X, 0.75f * -32.768f, 1e-4f);
    EXPECT_NEAR(node->getPosition().Y, 1.25f, 1e-5f);
    EXPECT_NEAR(node->getPosition().Z, 3.25f, 1e-5f);
    EXPECT_EQ(position->getTypeMask(), 7);
    EXPECT_EQ(position->getValueSize(), 12);
    vector3df target;
    position->getTargetValue(node.get(), &target);
    EXPECT_EQ(target, node->getPosition());
}

TEST(NodeTransformTrack, VectorBlendsAndDeltas) {
    const CAnimationTrackEx* scale = getSceneNodeTrack(10, EAKT_FLOAT);
    const vector3df values[] = {vector3df(1.0f), vector3df(3.0f)};
    const float weights[] = {0.25f, 0.75f};
    vector3df out;
    scale->getBlendedValue(values, weights, 2, &out);
    EXPECT_EQ(out, vector3df(2.5f));
    const float small[] = {0.1f};
    scale->getAdditiveValue(&values[1], small, 1, &out);
    EXPECT_EQ(out, vector3df(3.0f));
    scale->getBlendedValue(values, weights, 0, &out);
    EXPECT_EQ(out, vector3df(0.0f));
    scale->getDefaultValue(&out);
    EXPECT_EQ(out, vector3df(0.0f));
    auto node = makeNode();
    scale->applyBlendedValue(values, weights, 2, node.get(), nullptr);
    EXPECT_EQ(node->getScale(), vector3df(2.5f));

    const vector3df samples[] = {vector3df(5.0f, 6.0f, 7.0f), vector3df(1.0f, 1.0f, 1.0f), vector3df(10.0f),
                                 vector3df(8.0f)};
    scale->getDeltaValue(samples, 2, &out);
    EXPECT_EQ(out, vector3df(4.0f, 5.0f, 6.0f));
    scale->getDeltaValue(samples, 4, &out);
    EXPECT_EQ(out, vector3df(6.0f, 7.0f, 8.0f));
    // X absolute (sample 2 of 4), Y relative, Z kept.
    out = vector3df(-1.0f, -1.0f, -1.0f);
    scale->getMaskedDeltaValue(samples, 4, 0u | (1u << 2) | (2u << 4), &out);
    EXPECT_EQ(out, vector3df(10.0f, 7.0f, -1.0f));
}

TEST(NodeTransformTrack, MaskedDeltaOfBytesWraps) {
    const uint8_t samples[] = {10, 0, 0, 0, 20, 0, 0, 0};
    uint8_t out[4] = {1, 2, 3, 4};
    computeMaskedDelta<uint8_t, 4>(samples, 2, 1u | (0u << 2) | (3u << 4) | (2u << 6), out);
    EXPECT_EQ(out[0], 246);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], 4);
    const uint8_t three[] = {10, 200, 7, 20, 100, 7};
    uint8_t out3[3] = {0, 0, 9};
    computeMaskedDelta<uint8_t, 3>(three, 2, 1u | (1u << 2) | (2u << 4), out3);
    EXPECT_EQ(out3[0], 246);
    EXPECT_EQ(out3[1], 100);
    EXPECT_EQ(out3[2], 9);
}

TEST(NodeTransformTrack, QuantizedQuaternionDecodesToIdentity) {
    AnimationFixture fixture;
    fixture.times<int32_t>(EATT_S32_MS, {0, 100}).keys<int16_t>({0, 0, 0, 32767, 0, 0, 32767, 0}, 4);
    const float unit = 1.0f / 32767.0f;
    fixture.quantized(EAKT_SHORT, {unit, unit, unit, unit}, {0.0f, 0.0f, 0.0f, 0.0f});
    const CAnimationTrackEx* rotation = getSceneNodeTrack(5, EAKT_SHORT);
    quaternion q(9, 9, 9, 9);
    rotation->getKeyValue(fixture.accessor(), 0, &q);
    expectQuaternion(q, 0.0f, 0.0f, 0.0f, 1.0f);
    // Halfway between identity and a half turn about Z.
    rotation->getValueAtTime(fixture.accessor(), 50.0f, &q, true);
    expectQuaternion(q, 0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f));
    EXPECT_EQ(rotation->getTypeMask(), 64);
    EXPECT_EQ(rotation->getValueSize(), 16);
}

TEST(NodeTransformTrack, AngleTracksKeepTheAxisLength) {
    AnimationFixture fixture;
    fixture.times<int32_t>(EATT_S32_MS, {0, 100})
        .keys<float>({0.0f, kPi}, 1)
        .staticFloats({0.0f, 0.0f, 2.0f});
    const CAnimationTrackEx* angle = getSceneNodeTrack(8, EAKT_FLOAT);
    quaternion q;
    angle->getKeyValue(fixture.accessor(), 1, &q);
    expectQuaternion(q, 0.0f, 0.0f, 2.0f, 0.0f);
    auto node = makeNode();
    angle->applyValueAtTime(fixture.accessor(), 50.0f, node.get(), nullptr, true);
    expectQuaternion(node->getRotation(), 0.0f, 0.0f, 2.0f * std::sin(kPi / 4.0f), std::cos(kPi / 4.0f));
}

TEST(NodeTransformTrack, FloatQuaternionsFollowTheShortArc) {
    AnimationFixture fixture;
    const float h = std::sqrt(0.5f);
    // A quarter turn about Z and the negated identity: the short arc runs through an eighth turn.
    fixture.times<int32_t>(EATT_S32_MS, {0, 100}).keys<float>({0.0f, 0.0f, h, h, 0.0f, 0.0f, 0.0f, -1.0f}, 4);
    quaternion q;
    getSceneNodeTrack(5, EAKT_FLOAT)->getValueAtTime(fixture.accessor(), 50.0f, &q, true);
    const float c = std::cos(kPi / 8.0f);
    const float s = std::sin(kPi / 8.0f);
    // a is negated first: the result is the eighth turn with w negative.
    expectQuaternion(q, 0.0f, 0.0f, -s, -c);
}

TEST(NodeTransformTrack, RotationBlendsAndNoDelta) {
    const CAnimationTrackEx* rotation = getSceneNodeTrack(5, EAKT_CHAR);
    const float h = std::sqrt(0.5f);
    const quaternion values[] = {quaternion(0, 0, 0, 1), quaternion(0, 0, h, h)};
    const float halves[] = {0.5f, 0.5f};
    quaternion out;
    rotation->getBlendedValue(values, halves, 2, &out);
    quaternion expected;
    expected.slerp(values[0], values[1], 0.5f);
    expectQuaternion(out, expected.X, expected.Y, expected.Z, expected.W);
    const float first[] = {1.0f, 0.0f};
    rotation->getBlendedValue(values, first, 2, &out);
    expectQuaternion(out, 0.0f, 0.0f, 0.0f, 1.0f);

    const float whole[] = {1.0f};
    const quaternion odd(0.1f, 0.2f, 0.3f, 0.4f);
    rotation->getAdditiveValue(&odd, whole, 1, &out);
    EXPECT_EQ(out, odd);
    const float zero[] = {0.0f};
    rotation->getAdditiveValue(&values[1], zero, 1, &out);
    expectQuaternion(out, 0.0f, 0.0f, 0.0f, 1.0f);
    // From a quarter turn to a half turn about Z: the relative rotation is a quarter turn.
    const quaternion pair[] = {quaternion(0, 0, h, h), quaternion(0, 0, 1, 0)};
    const float relative[] = {-1.0f, 1.0f};
    rotation->getAdditiveValue(pair, relative, 2, &out);
    expectQuaternion(out, 0.0f, 0.0f, h, h);

    quaternion untouched(7, 8, 9, 10);
    rotation->getDeltaValue(values, 2, &untouched);
    rotation->getMaskedDeltaValue(values, 2, 5, &untouched);
    EXPECT_EQ(untouched, quaternion(7, 8, 9, 10));
    rotation->getDefaultValue(&out);
    EXPECT_EQ(out, quaternion(0, 0, 0, 1));
    auto node = makeNode();
    rotation->applyAdditiveValue(pair, relative, 2, node.get(), nullptr);
    expectQuaternion(node->getRotation(), 0.0f, 0.0f, h, h);
}

TEST(NodeTransformTrack, ThirtySharedClassesByCodeAndEncoding) {
    std::vector<const CAnimationTrackEx*> seen;
    for (int32_t keyType : {EAKT_CHAR, EAKT_SHORT, EAKT_FLOAT}) {
        for (int32_t property = 1; property <= 13; ++property) {
            const CAnimationTrackEx* track = getSceneNodeTrack(property, keyType);
            ASSERT_NE(track, nullptr);
            EXPECT_EQ(track, getSceneNodeTrack(property, keyType));
            if (std::find(seen.begin(), seen.end(), track) == seen.end()) seen.push_back(track);
        }
        EXPECT_EQ(getSceneNodeTrack(0, keyType), nullptr);
        EXPECT_EQ(getSceneNodeTrack(14, keyType), nullptr);
    }
    EXPECT_EQ(seen.size(), 30u);
}

} // namespace
