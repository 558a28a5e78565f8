/*
 * Runs animation tracks for lights, cameras, emitter parameters, material parameters and texture
 * transforms on small hand-made key sets and checks the values they write. Tracks are reached
 * through getInstance() and get everything else passed in: an accessor over the keys, key indices,
 * a blend fraction or weights, and the target. The apply calls write to the target object, while
 * the get calls fill a plain value buffer. Much of what is checked is arithmetic at the edges,
 * such as truncation, byte wrap-around and a single blended value that ignores its weight.
 */
#include "lumora/collada/AnimationTrack.h"

#include "AnimationFixture.h"
#include "EngineEnvironment.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::collada::animation_track;
using animtest::AnimationFixture;

using Bytes3 = SElements<uint8_t, 3>;

// Turns the value into a vector so that one comparison covers all three bytes and a failure prints
// them.
std::vector<uint8_t> bytes(const Bytes3& value) {
    return {value.v[0], value.v[1], value.v[2]};
}

TEST(LightColorTrackTest, KeysBecomeTheDiffuseColourWithAlphaOne) {
    AnimationFixture keys;
    // Two keys of three bytes each. Key 0 is 255, 128, 0, and bytes are divided by 255 on the way
    // to the light, so 128 becomes about 0.50196.
    keys.times<int32_t>(EATT_S32_MS, {0, 1000}).keys<uint8_t>({255, 128, 0, 0, 255, 0}, 3);
    video::CLight light;
    // The alpha starts at 0.25 so that the 1.0 expected later has to come from the track, whose
    // keys carry no alpha.
    light.DiffuseColor = video::SColorf(0.1f, 0.1f, 0.1f, 0.25f);
    CLightColorEx::getInstance()->applyKeyValue(keys.accessor(), 0, &light, nullptr);
    EXPECT_FLOAT_EQ(light.DiffuseColor.r, 1.0f);
    EXPECT_NEAR(light.DiffuseColor.g, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(light.DiffuseColor.b, 0.0f);
    EXPECT_FLOAT_EQ(light.DiffuseColor.a, 1.0f);

    Bytes3 mid{};
    AnimationFixture ramp;
    ramp.times<int32_t>(EATT_S32_MS, {0, 1000}).keys<uint8_t>({0, 0, 0, 255, 255, 255}, 3);
    // Halfway from 0 to 255 is 127.5, which is cut to 127 and not rounded up.
    CLightColorEx::getInstance()->getInterpolatedValue(ramp.accessor(), 0, 1, 0.5f, &mid);
    EXPECT_EQ(bytes(mid), (std::vector<uint8_t>{127, 127, 127}));
}

TEST(LightColorTrackTest, BytesBlendTruncateAndWrap) {
    const CLightColorEx* track = CLightColorEx::getInstance();
    const Bytes3 colours[] = {{{255, 0, 0}}, {{0, 0, 255}}};
    // Half of 255 is 127.5, cut to 127 in both the red and the blue byte.
    const float halves[] = {0.5f, 0.5f};
    Bytes3 out{};
    track->getBlendedValue(colours, halves, 2, &out);
    EXPECT_EQ(bytes(out), (std::vector<uint8_t>{127, 0, 127}));

    // The delta is the first sample minus the last: 10 - 20 = -10, which wraps to 246 in a byte.
    const Bytes3 samples[] = {{{10, 0, 0}}, {{20, 0, 0}}};
    track->getDeltaValue(samples, 2, &out);
    EXPECT_EQ(bytes(out), (std::vector<uint8_t>{246, 0, 0}));

    video::CLight light;
    // Reading back scales by 255 without clamping: 0.5 gives 127.5, cut to 127, and 1.2 gives 306,
    // which wraps to 50.
    light.DiffuseColor = video::SColorf(1.0f, 0.5f, 1.2f);
    track->getTargetValue(&light, &out);
    EXPECT_EQ(bytes(out), (std::vector<uint8_t>{255, 127, 50}));
}

// Unlike the colour, an intensity is not scaled or limited to 1.
TEST(LightColorTrackTest, IntensityIsStoredAsIs) {
    AnimationFixture keys;
    keys.times<int32_t>(EATT_S32_MS, {0}).keys<float>({2.5f}, 1);
    video::CLight light;
    CLightIntensityEx::getInstance()->applyKeyValue(keys.accessor(), 0, &light, nullptr);
    EXPECT_EQ(light.Intensity, 2.5f);
}

TEST(CameraTrackTest, ValuesGoThroughTheSettersUnchanged) {
    scene::CCameraSceneNode camera(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1), false);
    AnimationFixture keys;
    keys.times<int32_t>(EATT_S32_MS, {0}).keys<float>({0.8f}, 1);
    CCameraFovyEx::getInstance()->applyKeyValue(keys.accessor(), 0, &camera, nullptr);
    EXPECT_EQ(camera.getFovy(), 0.8f);

    const float one = 1.0f;
    // A single value is taken over as it is: the result is 1.0 and not 0.3. With no values at all
    // the field of view becomes 0, and the value and weight pointers may then be null.
    const float weight = 0.3f;
    CCameraFovyEx::getInstance()->applyBlendedValue(&one, &weight, 1, &camera, nullptr);
    EXPECT_EQ(camera.getFovy(), 1.0f);
    CCameraFovyEx::getInstance()->applyBlendedValue(nullptr, nullptr, 0, &camera, nullptr);
    EXPECT_EQ(camera.getFovy(), 0.0f);

    const float zFar = 250.0f;
    CCameraZFarEx::getInstance()->applyValue(&zFar, &camera, nullptr);
    float read = 0.0f;
    CCameraZFarEx::getInstance()->getTargetValue(&camera, &read);
    EXPECT_EQ(read, 250.0f);
}

TEST(EmitterParameterTrackTest, AComponentTrackWritesTheWholeRestVector) {
    AnimationFixture keys;
    // One key for component 1, plus a rest vector for the components the track does not animate.
    keys.times<int32_t>(EATT_S32_MS, {0}).keys<float>({1.0f}, 1).staticFloats({5, 6, 7});
    // Starts at -1 to show that all three floats are written: 5 and 7 come from the rest vector,
    // and the key's 1 replaces the 6.
    float parameter[3] = {-1, -1, -1};
    CEmitter3dParamComponentEx<1, CEmitter3dParamYEx>::getInstance()->applyKeyValue(keys.accessor(), 0,
                                                                                    parameter, nullptr);
    EXPECT_EQ(std::vector<float>(parameter, parameter + 3), (std::vector<float>{5, 1, 7}));
    EXPECT_EQ(CEmitter3dParamEx::getInstance()->getValueSize(), 12);
}

// These values serve as parameter IDs, so their order must match the order of the parameter()
// calls in SetUp.
enum { kScalar, kPair, kTriple, kQuad, kColour, kCount };

class MaterialTrackTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        using namespace video;
        // The pass has no shader, which is enough here because the tests set and read parameter
        // values and draw nothing.
        renderer_ = testsupport::RendererBuilder()
                        .parameter("scalar", ESPT_CONSTANT, ESPVT_FLOAT)
                        .parameter("pair", ESPT_CONSTANT, ESPVT_FLOAT2)
                        .parameter("triple", ESPT_CONSTANT, ESPVT_FLOAT3)
                        .parameter("quad", ESPT_CONSTANT, ESPVT_FLOAT4)
                        .parameter("colour", ESPT_COLOR, ESPVT_COLOR)
                        .technique("Default")
                        .pass(nullptr)
                        .build(&driver_, "animated");
        material_ = CMaterial::allocate(renderer_, "animated", 0);
    }

    // All infos share the name "p"; the parameter is chosen by the ID alone.
    CMaterialApplicatorInfo info(uint16_t id) const { return CMaterialApplicatorInfo("p", id); }

    video::SColor colour() const {
        video::SColor out;
        material_->getParameter(kColour, 0, out);
        return out;
    }

    testsupport::RecordingVideoDriver driver_;
    boost::intrusive_ptr<video::CMaterialRenderer> renderer_;
    boost::intrusive_ptr<video::CMaterial> material_;
};

TEST_F(MaterialTrackTest, WholeAndComponentTracksSetTheWholeParameter) {
    const CMaterialApplicatorInfo quad = info(kQuad);
    AnimationFixture four;
    four.times<int32_t>(EATT_S32_MS, {0, 1000}).keys<float>({0, 0, 0, 0, 1, 1, 1, 1}, 4);
    // The template arguments are the element type, the number of components and the animated
    // component, where -1 means the whole value. A quarter of the way from 0 to 1 gives 0.25 in
    // each component.
    CMaterialParameterEx<float, 4, -1>::getInstance()->applyInterpolatedValue(four.accessor(), 0, 1, 0.25f,
                                                                              material_.get(), &quad);
    core::vector4df read;
    material_->getParameter(kQuad, 0, read);
    EXPECT_EQ(read, core::vector4df(0.25f, 0.25f, 0.25f, 0.25f));

    const CMaterialApplicatorInfo pair = info(kPair);
    AnimationFixture second;
    // Component 1 runs from 0 to 10 and is 5 at the halfway point; component 0 keeps its rest
    // value 5. The rest value 6 is replaced.
    second.times<int32_t>(EATT_S32_MS, {0, 1000}).keys<float>({0, 10}, 1).staticFloats({5, 6});
    CMaterialParameterEx<float, 2, 1>::getInstance()->applyInterpolatedValue(second.accessor(), 0, 1, 0.5f,
                                                                             material_.get(), &pair);
    core::vector2df pairRead;
    material_->getParameter(kPair, 0, pairRead);
    EXPECT_EQ(pairRead, core::vector2df(5, 5));

    const CMaterialApplicatorInfo triple = info(kTriple);
    AnimationFixture third;
    // The key 9 goes to component 2, and 1 and 2 are filled in from the rest vector.
    third.times<int32_t>(EATT_S32_MS, {0}).keys<float>({9}, 1).staticFloats({1, 2, 3});
    CMaterialParameterEx<float, 3, 2>::getInstance()->applyKeyValue(third.accessor(), 0, material_.get(),
                                                                    &triple);
    core::vector3df tripleRead;
    material_->getParameter(kTriple, 0, tripleRead);
    EXPECT_EQ(tripleRead, core::vector3df(1, 2, 9));
}

TEST_F(MaterialTrackTest, ColourTracks) {
    const CMaterialApplicatorInfo target = info(kColour);
    AnimationFixture three;
    // Three-byte keys have no alpha, so the colour is written as fully opaque, 255.
    three.times<int32_t>(EATT_S32_MS, {0}).keys<uint8_t>({10, 20, 30}, 3);
    CMaterialParameterEx<uint8_t, 3, -1>::getInstance()->applyKeyValue(three.accessor(), 0, material_.get(),
                                                                       &target);
    EXPECT_EQ(colour(), video::SColor(10, 20, 30, 255));

    AnimationFixture four;
    four.times<int32_t>(EATT_S32_MS, {0}).keys<uint8_t>({10, 20, 30, 40}, 4);
    CMaterialParameterEx<uint8_t, 4, -1>::getInstance()->applyKeyValue(four.accessor(), 0, material_.get(),
                                                                       &target);
    EXPECT_EQ(colour(), video::SColor(10, 20, 30, 40));

    // The rest value of a colour is four bytes.
    const uint8_t rest[4] = {1, 2, 3, 4};
    float restWord;
    // The fixture takes rest values as floats, so the four colour bytes are packed unchanged into
    // one. The number this float happens to represent has no meaning.
    std::memcpy(&restWord, rest, sizeof(restWord));
    AnimationFixture alpha;
    alpha.times<int32_t>(EATT_S32_MS, {0}).keys<uint8_t>({200}, 1).staticFloats({restWord});
    CMaterialParameterEx<uint8_t, 4, 3>::getInstance()->applyKeyValue(alpha.accessor(), 0, material_.get(),
                                                                      &target);
    EXPECT_EQ(colour(), video::SColor(1, 2, 3, 200));

    using Bytes4 = SElements<uint8_t, 4>;
    // With weights of 1 the red bytes add up to 300, and 300 - 256 leaves 44.
    const Bytes4 values[] = {{{200, 0, 0, 0}}, {{100, 0, 0, 0}}};
    const float ones[] = {1.0f, 1.0f};
    Bytes4 blended{};
    CMaterialParameterEx<uint8_t, 4, -1>::getInstance()->getBlendedValue(values, ones, 2, &blended);
    EXPECT_EQ(blended.v[0], 44); // 300 wraps
    // As with the camera, a single value ignores its weight: red stays 200 instead of becoming 20.
    const float tenth = 0.1f;
    CMaterialParameterEx<uint8_t, 4, -1>::getInstance()->applyBlendedValue(values, &tenth, 1, material_.get(),
                                                                           &target);
    EXPECT_EQ(colour(), video::SColor(200, 0, 0, 0));
    // Filled with 9 because this track does not read a colour back from a material: the buffer
    // must come out as it went in.
    Bytes4 untouched{{9, 9, 9, 9}};
    CMaterialParameterEx<uint8_t, 4, -1>::getInstance()->getTargetValue(material_.get(), &untouched);
    EXPECT_EQ(untouched.v[0], 9);
}

TEST(TextureTransformTrackTest, MatrixTurnsAndOffsetsAboutTheCentre) {
    struct SCase {
        float value[5];
        float m0, m1, m4, m8, m9;
    };
    // The first element is an offset, the third an angle in degrees, the last two scales. In the
    // 90-degree case u' = 1 - v and v' = u, so the centre (0.5, 0.5) maps to itself; without the 1
    // in m[8] the texture would turn about its corner.
    const SCase cases[] = {
        {{0, 0, 0, 1, 1}, 1, 0, 0, 0, 0},
        {{0.25f, 0, 0, 1, 1}, 1, 0, 0, 0.25f, 0},
        {{0, 0, 90, 1, 1}, 0, 1, -1, 1, 0},
    };
    for (const SCase& c : cases) {
        const core::matrix4 m = CTextureTransformEx::getMatrix(c.value);
        EXPECT_NEAR(m[0], c.m0, 1e-5f);
        EXPECT_NEAR(m[1], c.m1, 1e-5f);
        EXPECT_NEAR(m[4], c.m4, 1e-5f);
        EXPECT_NEAR(m[8], c.m8, 1e-5f);
        EXPECT_NEAR(m[9], c.m9, 1e-5f);
        EXPECT_EQ(m[10], 1.0f);
        EXPECT_EQ(m[15], 1.0f);
    }
}

TEST(TextureTransformTrackTest, BlendAddsScalesToOneAndLeavesInputs) {
    float value[5] = {0, 0, 0, 1, 1};
    // Scales start from one and the weighted values are added: 1 + 1 * 1 = 2, and with weight 0.5,
    // 1 + 0.5 * 1 = 1.5. The weight counts here even for a single value.
    const float weight = 1.0f;
    float out[5];
    CTextureTransformEx::getInstance()->getBlendedValue(value, &weight, 1, out);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{0, 0, 0, 2, 2}));
    const float half = 0.5f;
    CTextureTransformEx::getInstance()->getBlendedValue(value, &half, 1, out);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{0, 0, 0, 1.5f, 1.5f}));
    // The same input served both calls, so a blend that worked in place would also have spoiled
    // the second result.
    EXPECT_EQ(std::vector<float>(value, value + 5), (std::vector<float>{0, 0, 0, 1, 1}));
}

} // namespace
