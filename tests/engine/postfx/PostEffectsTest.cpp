// The post effects without their sample files and on a driver that makes no render targets.
#include "engine/postfx/PostEffects.h"
#include "lumora/EngineEnvironment.h"
#include "lumora/ModelFileFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The members are built before SetUp runs, so the logger exists by the time the device is made.
// The tests put no effect file into the sandbox.
class PostEffectsTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device_ = new lumoratest::RecordingModelDevice(sandbox_.fs());
    }
    void TearDown() override {
        // The effects were created on this device's driver, so they go before the device does. A
        // test may have destroyed them already, so this call has to work with no instance left.
        PostEffects::Destroy();
        device_.reset();
        EngineTest::TearDown();
    }

    testsupport::FsSandbox sandbox_;
    boost::intrusive_ptr<testsupport::CapturingLogger> logger_{new testsupport::CapturingLogger()};
    boost::intrusive_ptr<lumoratest::RecordingModelDevice> device_;
};

// Every effect gets the pink fallback, reported; nothing is captured and nothing drawn.
TEST_F(PostEffectsTest, WithoutTheEffectFileEveryEffectFallsBackAndNothingIsDrawn) {
    testsupport::RecordingVideoDriver& driver = *device_->recording;
    PostEffects& effects = *PostEffects::Create(&driver);
    effects.SetActiveEffect(kNullEffect);
    for (int32_t index = 0; index < kPostEffectCount; ++index) {
        const PostEffect* effect = effects.GetEffect(index);
        ASSERT_TRUE(effect && effect->GetMaterial()) << index;
        // A renderer name other than the effect's own shows that the fallback took its place.
        EXPECT_STRNE(effect->GetMaterial()->getRenderer()->getName(), PostEffectName(index));
    }
    bool reported = false;
    for (const auto& entry : logger_->entries)
        reported = reported || entry.text.find("\"Null\" not found") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_FALSE(effects.GetRenderTarget());
    // Creating the effects may have reached the driver. Clearing the record leaves just what Begin
    // and Render do.
    driver.calls.clear();
    effects.Begin();
    effects.Render();
    EXPECT_TRUE(driver.calls.empty());
}

TEST_F(PostEffectsTest, TheProcessWideInstanceAndTweakableGoWithTheEffects) {
    PostEffects* effects = PostEffects::Create(device_->recording.get());
    EXPECT_EQ(PostEffects::GetInstance(), effects);
    EXPECT_EQ(PostEffectsTweakable::GetInstance(), &effects->GetTweakable());
    // A fresh instance has no active effect until SetActiveEffect picks one.
    EXPECT_EQ(effects->GetActiveEffect(), PostEffects::kNoEffect);
    PostEffects::Destroy();
    EXPECT_EQ(PostEffects::GetInstance(), nullptr);
    EXPECT_EQ(PostEffectsTweakable::GetInstance(), nullptr);
}

} // namespace
