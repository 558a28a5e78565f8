/*
 * Builds a minimal batch driver over a recording driver and checks how much the two share. The
 * batch driver is expected to work on the source's managers and global parameters themselves,
 * without copies, and to leave them unchanged when it goes. The source is declared before the
 * collector in each test, so it outlives the collector that refers to it.
 */
#include "lumora/video/BatchDriver.h"
#include "EngineEnvironment.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::video;

// The five hooks have empty bodies just so that the class can be instantiated; what is under test
// is the base class.
class CollectingDriver : public IBatchDriver {
public:
    explicit CollectingDriver(IVideoDriver& driver) : IBatchDriver(driver) {}
    void batchHook1() override {}
    void batchHook2() override {}
    void batchHook3() override {}
    void batchHook4() override {}
    void batchHook5() override {}
};

using BatchDriverTest = lumoratest::EngineTest;

// Sharing is checked by address, since an equal copy would drift apart from the source as soon as
// one of them changed.
TEST_F(BatchDriverTest, WorksOverTheManagersAndGlobalsOfTheDriverThatDraws) {
    testsupport::RecordingVideoDriver source({640, 480}, 2);
    CollectingDriver collector(source);
    EXPECT_EQ(&collector.getMaterialRendererManager(), &source.getMaterialRendererManager());
    EXPECT_EQ(&collector.getTextureManager(), &source.getTextureManager());
    EXPECT_EQ(&collector.getGlobalMaterialParameters(), &source.getGlobalMaterialParameters());
    EXPECT_EQ(collector.getShaderManager(), source.getShaderManager());
    // The name does not come from the source, unlike the target size below, which is the 640 by
    // 480 given to the source's constructor.
    EXPECT_EQ(collector.getName(), "NullDriver");
    EXPECT_EQ(collector.getCurrentRenderTargetSize(), (core::dimension2d<int32_t>(640, 480)));

    // The source's globals are found by name; the collector adds no dynamic lights of its own.
    EXPECT_EQ(collector.getFirstDynamicLightParameter(), source.getFirstDynamicLightParameter());
    EXPECT_EQ(collector.getSceneAmbientLightParameter(), source.getSceneAmbientLightParameter());
    EXPECT_EQ(collector.getFirstFogParameter(), source.getFirstFogParameter());
    EXPECT_EQ(collector.getFirstFramebufferParameter(), source.getFirstFramebufferParameter());
    // The count is read before a light is added. After the add, the source's first light parameter
    // must still hold the source's default light, so the call on the collector has not reached the
    // shared globals.
    EXPECT_EQ(collector.getDynamicLightCount(), 0u);
    boost::intrusive_ptr<CLight> light(new CLight());
    collector.addDynamicLight(light.get());
    boost::intrusive_ptr<CLight> held;
    source.getGlobalMaterialParameters().getParameter(source.getFirstDynamicLightParameter(), 0, held);
    EXPECT_EQ(held.get(), source.getDefaultLight());
}

// Takes counts from the source, lets a collector live and die, and compares. The texture and the
// shader are added beforehand so that a collector clearing the shared managers would be noticed.
TEST_F(BatchDriverTest, LeavesTheSourcesManagersAsTheyWere) {
    testsupport::RecordingVideoDriver source;
    IShaderManager& shaders = *source.getShaderManager();
    const boost::intrusive_ptr<ITexture> texture =
        source.getTextureManager().addTexture("kept", {4, 4}, EPF_R8G8B8A8, false).first;
    ASSERT_TRUE(texture);
    shaders.getOrCreateShader("kept shader");
    const uint32_t textures = source.getTextureManager().getTextureCount();
    const uint32_t globals = source.getGlobalMaterialParameters().getParameterCount();
    const uint16_t firstLight = source.getFirstDynamicLightParameter();
    // The use count shows whether a collector keeps a hold on the light parameter: a use taken and
    // not given back would leave the number higher.
    const uint32_t lightUses = source.getGlobalMaterialParameters().getUseCount(firstLight);
    { CollectingDriver collector(source); }
    // The shader manager knows its driver; it must still name the source once the collector is
    // gone, or it would be left with a dead driver.
    EXPECT_EQ(shaders.getDriver(), &source);
    EXPECT_NE(shaders.getShaderID("kept shader"), IShaderManager::kNoShader);
    EXPECT_EQ(source.getTextureManager().getTextureCount(), textures);
    EXPECT_EQ(source.getGlobalMaterialParameters().getParameterCount(), globals);
    EXPECT_EQ(source.getGlobalMaterialParameters().getUseCount(firstLight), lightUses);
}

} // namespace
