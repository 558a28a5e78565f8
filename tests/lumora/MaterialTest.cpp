#include "lumora/video/Material.h"
#include "lumora/video/MaterialRendererManager.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::video;

// A renderer with one single-pass technique per shader id, a texture, a colour and a per-draw bone
// parameter.
boost::intrusive_ptr<CMaterialRenderer> makeRenderer(std::initializer_list<uint16_t> shaderIds) {
    std::vector<STechnique> techniques;
    for (uint16_t id : shaderIds) {
        STechnique technique;
        technique.passes.push_back(SRenderPass{{}, new CShader(id)});
        techniques.push_back(technique);
    }
    return new CMaterialRenderer("test", techniques,
                                 {{"texture", ESPT_TEXTURE, ESPVT_SAMPLER2D, 2},
                                  {"colour", ESPT_DIFFUSE_COLOR, ESPVT_COLOR, 1},
                                  {"bones", ESPT_BONE_MATRICES, ESPVT_COLOR, 1}});
}

constexpr uint64_t kRenderListMask = 0x22000;

TEST(MaterialTest, ParametersAreFoundByTypeAndCheckedOnAccess) {
    boost::intrusive_ptr<CMaterialRenderer> renderer = makeRenderer({1});
    EXPECT_EQ(renderer->getParameterIDByType(ESPT_TEXTURE), 0);
    EXPECT_EQ(renderer->getParameterIDByType(ESPT_DIFFUSE_COLOR), 1);
    EXPECT_EQ(renderer->getParameterIDByType(ESPT_TEXTURE, 1), 0xFFFF);

    CMaterial material(renderer, "rock");
    boost::intrusive_ptr<ITexture> texture(new testsupport::TextureDouble("moss", 4, 4));
    boost::intrusive_ptr<ITexture> out;
    EXPECT_TRUE(material.setParameter(0, 1, texture));
    EXPECT_TRUE(material.getParameter(0, 1, out));
    EXPECT_EQ(out, texture);
    EXPECT_FALSE(material.setParameter(0, 2, texture));            // beyond the array
    EXPECT_FALSE(material.setParameter(1, 0, texture));            // a colour parameter
    EXPECT_FALSE(material.setParameter(0, 0, SColor(1, 2, 3, 4))); // a texture parameter
    EXPECT_FALSE(material.setParameter(9, 0, SColor(1, 2, 3, 4))); // no such parameter
    EXPECT_TRUE(material.setParameter(1, 0, SColor(1, 2, 3, 4)));
    EXPECT_FALSE(CMaterial().getParameter(0, 0, out));
}

TEST(MaterialTest, BatchCompatibilityIgnoresPerDrawParameters) {
    boost::intrusive_ptr<CMaterialRenderer> renderer = makeRenderer({1, 2});
    CMaterial a(renderer);
    CMaterial b(renderer);
    EXPECT_TRUE(CMaterial::isBatchCompatible(a, 0, b, 0, kRenderListMask, false));
    EXPECT_FALSE(CMaterial::isBatchCompatible(a, 0, b, 1, kRenderListMask, false)); // other shader
    EXPECT_FALSE(CMaterial::isBatchCompatible(a, 0, b, 7, kRenderListMask, false)); // no such technique

    b.setParameter(2, 0, SColor(9, 9, 9, 9)); // bones
    EXPECT_TRUE(CMaterial::isBatchCompatible(a, 0, b, 0, kRenderListMask, false));
    EXPECT_FALSE(CMaterial::isBatchCompatible(a, 0, b, 0, 0, true));

    b.setParameter(1, 0, SColor(9, 9, 9, 9)); // colour
    EXPECT_FALSE(CMaterial::isBatchCompatible(a, 0, b, 0, kRenderListMask, false));
    EXPECT_FALSE(CMaterial::isBatchCompatible(a, 0, CMaterial(), 0, kRenderListMask, false));
}

TEST(MaterialTest, BatchOrderFollowsTheShaderFirst) {
    boost::intrusive_ptr<CMaterialRenderer> renderer = makeRenderer({5, 3});
    CMaterial first(renderer);
    first.setTechnique(1); // shader 3
    CMaterial second(renderer);
    EXPECT_TRUE(CMaterial::batchOrderLess(first, second));
    EXPECT_FALSE(CMaterial::batchOrderLess(second, first));
    EXPECT_FALSE(CMaterial::batchOrderLess(second, second));
}

TEST(MaterialTest, SeveralPassesHashAsAllOnes) {
    STechnique twoPasses;
    twoPasses.passes = {SRenderPass{{}, new CShader(1)}, SRenderPass{{}, new CShader(2)}};
    CMaterial material(new CMaterialRenderer("two", {twoPasses}, {}));
    EXPECT_EQ(material.getParameterHash(0), 0xFFFFFFFFu);
}

TEST(MaterialTest, DefaultRendererTwelveIsMadeOnce) {
    testsupport::RecordingVideoDriver driver;
    CMaterialRendererManager& manager = driver.getMaterialRendererManager();
    const uint16_t id = manager.getDefaultRendererID(driver, EDR_UNLIT_TEXTURED_ON_FAR, false);
    EXPECT_EQ(manager.getDefaultRendererID(driver, EDR_UNLIT_TEXTURED_ON_FAR, false), id);
    CMaterialRenderer* renderer = manager.getRenderer(id);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->getName(), "Unlit Textured On Far");
    EXPECT_FALSE(renderer->getTechnique(0)->passes[0].renderState.is(detail::renderpass::BlendEnable));
    EXPECT_NE(renderer->getParameterIDByType(ESPT_TEXTURE), 0xFFFF);
    boost::intrusive_ptr<CMaterial> material =
        manager.createDefaultMaterial(driver, EDR_UNLIT_TEXTURED_ON_FAR, false);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getRenderer(), renderer);
    EXPECT_EQ(manager.getDefaultRendererID(driver, 3, false), CMaterialRendererManager::kNoRenderer);
    EXPECT_EQ(manager.createDefaultMaterial(driver, 3, false), nullptr);
}

TEST(VideoDriverStateTest, WritesMarkTheStateDirtyOnlyWhenTheyChangeIt) {
    testsupport::RecordingVideoDriver driver;
    EXPECT_EQ(driver.getColorMask(), 0xF);
    struct Step {
        void (*write)(IVideoDriver&);
        bool dirties;
    };
    const Step steps[] = {
        {[](IVideoDriver& d) { d.setClearStencil(0); }, false},
        {[](IVideoDriver& d) { d.setClearStencil(127); }, true},
        {[](IVideoDriver& d) { d.setColorMask(0xF); }, false},
        {[](IVideoDriver& d) { d.setColorMask(0); }, true},
        {[](IVideoDriver& d) { d.setClearColor(SColor()); }, false},
        {[](IVideoDriver& d) { d.setClearColor(SColor(1, 2, 3, 4)); }, true},
    };
    for (const Step& step : steps) {
        driver.clearRenderStateDirty();
        step.write(driver);
        EXPECT_EQ(driver.isRenderStateDirty(), step.dirties);
    }
    EXPECT_EQ(driver.getRenderState().Word0,
              0x00107FFFu); // stencil mask, clear stencil 127, no colour writes
}

TEST(VideoDriverStateTest, SwitchingBatchingOffFlushes) {
    testsupport::RecordingVideoDriver driver;
    driver.setFeature(EDF_BATCHING, false);
    driver.setFeature(EDF_BATCHING, true);
    EXPECT_TRUE(driver.isFeatureOn(EDF_BATCHING));
    driver.setFeature(EDF_BATCHING, false);
    EXPECT_FALSE(driver.isFeatureOn(EDF_BATCHING));
    EXPECT_EQ(driver.calls, std::vector<std::string>{"flushBatch"});
    EXPECT_NE(driver.getGlobalMaterialParameters().getParameter(driver.getSceneAmbientLightParameter()),
              nullptr);
}

} // namespace
