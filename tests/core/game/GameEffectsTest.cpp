/*
 * Checks that the game's fog and cloud set-up reaches the driver's global material parameters.
 * Each test lets the game work against a recording driver and reads the values back from the same
 * parameter table by id. The fog parameters are looked up right after InitFog, without the test
 * declaring them, whereas the cloud parameters are declared by the test and filled by InitClouds.
 */
#include "support/game/GameDoubles.h"

#include "support/AppFixture.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

namespace {

using gametest::TestGame;

class GameEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = new TestGame();
        game_->UseDriver(driver_.get());
    }
    // Runs before the members are released, so the driver still exists while the game is
    // destroyed.
    void TearDown() override { game_->destroy(); }

    lumora::video::CGlobalMaterialParameterManager& globals() {
        return driver_->getGlobalMaterialParameters();
    }

    // Declared first, so it is built before the driver and released after it.
    testsupport::AppEnvironment environment_;
    boost::intrusive_ptr<testsupport::RecordingVideoDriver> driver_{new testsupport::RecordingVideoDriver()};
    TestGame* game_ = nullptr;
};

TEST_F(GameEffectsTest, FogValuesAreDriverWideParametersOfTheirOwnTypes) {
    game_->InitFog();
    struct Expected {
        const char* name;
        uint8_t valueType;
    };
    for (const Expected& expected : {Expected{"Fog_Color", lumora::video::ESPVT_FLOAT4},
                                     Expected{"Fog_Tweak", lumora::video::ESPVT_FLOAT4},
                                     Expected{"Fog_StartEnd", lumora::video::ESPVT_FLOAT2}}) {
        lumora::video::SShaderParameterDef def;
        ASSERT_TRUE(globals().getParameterDef(globals().getParameterID(expected.name), def)) << expected.name;
        EXPECT_EQ(def.ValueType, expected.valueType) << expected.name;
        EXPECT_EQ(def.ArraySize, 1);
        EXPECT_EQ(def.SubID, 255);
    }
    // A non-zero colour goes in first; without it the zeros read after ResetFog could simply be
    // the initial values.
    globals().setParameter(globals().getParameterID("Fog_Color"), 0, lumora::core::vector4df(1, 2, 3, 4));
    game_->ResetFog();
    // Starts at nines so that a read which leaves its output untouched cannot pass as a reset
    // value.
    lumora::core::vector4df colour(9, 9, 9, 9);
    EXPECT_TRUE(globals().getParameter(globals().getParameterID("Fog_Color"), 0, colour));
    EXPECT_EQ(colour, lumora::core::vector4df(0, 0, 0, 0));
    lumora::core::vector2df startEnd(9, 9);
    EXPECT_TRUE(globals().getParameter(globals().getParameterID("Fog_StartEnd"), 0, startEnd));
    EXPECT_EQ(startEnd, lumora::core::vector2df(0, 0));
}

// The clouds reach the shaders that declare "Could_Map" and "Cloud_Control".
TEST_F(GameEffectsTest, CloudsSetTheirTextureAndControlWhenTheShadersAskForThem) {
    // addParameter returns a pair whose first part is the id, kept here for reading the value
    // back.
    const uint16_t map =
        globals()
            .addParameter("Could_Map", lumora::video::ESPT_TEXTURE, lumora::video::ESPVT_SAMPLER2D, 1, 255)
            .first;
    const uint16_t control =
        globals()
            .addParameter("Cloud_Control", lumora::video::ESPT_CONSTANT, lumora::video::ESPVT_FLOAT3, 1, 255)
            .first;
    boost::intrusive_ptr<lumora::video::ITexture> clouds(
        new testsupport::TextureDouble("/shaders/postProcess/cloud.tga", 8, 8));
    // Registered before InitClouds, which has to bind this very object: the check below compares
    // pointers, not names.
    driver_->getTextureManager().registerTexture(clouds, lumora::video::EPF_R8G8B8A8,
                                                 lumora::video::ETL_LINEAR, nullptr);

    game_->InitClouds();
    boost::intrusive_ptr<lumora::video::ITexture> bound;
    EXPECT_TRUE(globals().getParameter(map, 0, bound));
    EXPECT_EQ(bound, clouds);
    lumora::core::vector3df values;
    EXPECT_TRUE(globals().getParameter(control, 0, values));
    EXPECT_EQ(values, lumora::core::vector3df(1, 1, 100));
}

} // namespace
