// The renderer manager's creation protocol past its naming: which renderer parameters bind to which
// shader parameters, what automatic binding adds, what the end deduces and numbers, and the manager's
// cached shared materials and material copies.
#include "lumora/video/material/MaterialRendererManager.h"

#include "EngineEnvironment.h"
#include "support/CapturingLogger.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include "lumora/video/material/Material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::ShaderDouble;
using testsupport::SShaderStageDefs;
using Technique = SCreationState::STechniqueRecord;

constexpr uint16_t kNone = CMaterialRendererManager::kNoRenderer;
constexpr uint16_t kUnbound = 0xFFFF;
constexpr uint16_t kGlobalBit = 0x8000;

class MaterialRendererBindingTest : public lumoratest::EngineTest {
protected:
    // A shader of the test's stage-0 parameters (none automatic).
    boost::intrusive_ptr<IShader> shaderOf(std::vector<SShaderParameterDef> parameters) {
        SShaderStageDefs stage;
        stage.parameters = std::move(parameters);
        boost::intrusive_ptr<IShader> made(
            new ShaderDouble(driver.getShaderManager()->getFirstFreeID(), "test", &driver, stage));
        driver.getShaderManager()->addShader(made);
        return made;
    }

    // Opens a renderer with one technique of one pass of the shader, closed without automatic binding.
    const Technique* open(CreationContext& context, const boost::intrusive_ptr<IShader>& shader,
                          const char* name = "bound") {
        manager.beginMaterialRenderer(context, driver, name, true);
        EXPECT_TRUE(context);
        EXPECT_TRUE(manager.beginTechnique(context, "Default", true));
        EXPECT_TRUE(manager.addRenderPass(context, shader, {}));
        return manager.endTechnique(context);
    }

    static std::vector<uint16_t> bindingIds(const CMaterialRenderer& renderer, uint32_t count) {
        const SRenderPass& pass = renderer.getTechnique(0)->Passes[0];
        return std::vector<uint16_t>(pass.BindingIDs, pass.BindingIDs + count);
    }

    testsupport::RecordingVideoDriver driver;
    CMaterialRendererManager& manager = driver.getMaterialRendererManager();
};

// Value types bind when equal, when the parameter leaves it open, among the four-float kinds, and a
// float3 parameter to a float2 shader parameter (not the other way); array sizes must match unless
// left open.
TEST_F(MaterialRendererBindingTest, ValueTypesAndArraySizesDecideWhetherAParameterBinds) {
    const boost::intrusive_ptr<IShader> shader = shaderOf({{"pair", ESPT_CONSTANT, ESPVT_FLOAT2, 1},
                                                           {"triple", ESPT_CONSTANT, ESPVT_FLOAT3, 1},
                                                           {"quad", ESPT_CONSTANT, ESPVT_FLOAT4, 1},
                                                           {"tint", ESPT_CONSTANT, ESPVT_COLOR, 1},
                                                           {"pairs", ESPT_CONSTANT, ESPVT_FLOAT4, 2}});
    const struct {
        uint8_t valueType;
        uint16_t arraySize;
        uint16_t shaderParameter;
        bool binds;
    } cases[] = {
        {ESPVT_FLOAT3, 1, 0, true},  {ESPVT_FLOAT2, 1, 1, false},     {ESPVT_FLOAT3, 1, 1, true},
        {ESPVT_COLOR, 1, 2, true},   {ESPVT_FLOAT4, 1, 3, true},      {ESPVT_COLORF, 1, 3, true},
        {ESPVT_FLOAT, 1, 2, false},  {ESPVT_NONE, 1, 0, true},        {ESPVT_FLOAT4, 2, 4, true},
        {ESPVT_FLOAT4, 1, 4, false}, {ESPVT_FLOAT4, 0xFFFF, 4, true}, {ESPVT_INT2, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.valueType) + " [" + std::to_string(c.arraySize) + "] to " +
                     std::to_string(c.shaderParameter));
        testsupport::CapturingLogger log;
        CreationContext context;
        const Technique* technique = open(context, shader);
        ASSERT_NE(technique, nullptr);
        SCreationState::SParameterDef* parameter =
            manager.addParameter(context, "value", ESPT_CONSTANT, c.valueType, c.arraySize);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(
            manager.bindParameter(context, parameter, ESPT_CONSTANT, technique, 0, c.shaderParameter, 0),
            c.binds);
        EXPECT_EQ(log.entries.empty(), c.binds) << "a refusal is logged";
        manager.destroyCreationContext(context);
    }
}

// A parameter that leaves its type open takes the first type it is bound to: a texture and a
// framebuffer colour agree, two different plain types log once and keep the first.
TEST_F(MaterialRendererBindingTest, OpenTypesAreDeducedFromTheFirstBinding) {
    const boost::intrusive_ptr<IShader> shader =
        shaderOf({{"map", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1},
                  {"screen", ESPT_FRAMEBUFFER_COLOR, ESPVT_SAMPLER2D, 1},
                  {"diffuse", ESPT_DIFFUSE_COLOR, ESPVT_COLORF, 1},
                  {"ambient", ESPT_AMBIENT_COLOR, ESPVT_COLORF, 1}});
    testsupport::CapturingLogger log;
    CreationContext context;
    const Technique* technique = open(context, shader);
    SCreationState::SParameterDef* picture = manager.addParameter(context, "picture", 255, 255, 0xFFFF);
    SCreationState::SParameterDef* colour = manager.addParameter(context, "colour", 255, 255, 0xFFFF);
    ASSERT_TRUE(picture && colour);
    EXPECT_TRUE(manager.bindParameter(context, picture, 255, technique, 0, 0, 0));
    EXPECT_TRUE(manager.bindParameter(context, picture, 255, technique, 0, 1, 0));
    EXPECT_TRUE(manager.bindParameter(context, colour, 255, technique, 0, 2, 0));
    EXPECT_TRUE(manager.bindParameter(context, colour, 255, technique, 0, 3, 0));
    CMaterialRenderer* renderer = manager.getRenderer(manager.endMaterialRenderer(context));
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->getParameterCount(), 2);
    EXPECT_EQ(renderer->getParameterDef(0)->Type, ESPT_TEXTURE);
    EXPECT_EQ(renderer->getParameterDef(0)->ValueType, ESPVT_SAMPLER2D);
    EXPECT_EQ(renderer->getParameterDef(1)->Type, ESPT_DIFFUSE_COLOR);
    EXPECT_EQ(renderer->getParameterDef(1)->ValueType, ESPVT_COLORF);
    int ambiguities = 0;
    for (const auto& entry : log.entries)
        ambiguities +=
            entry.text.find("type deduction ambiguous for parameter \"colour\"") != std::string::npos;
    EXPECT_EQ(ambiguities, 1);
    EXPECT_EQ(bindingIds(*renderer, 4), (std::vector<uint16_t>{0, 0, 1, 1}));
}

// Automatic binding gives the first lights up to the limit a renderer parameter named after the
// shader's light number (one per light); past the limit a light value takes the driver's global
// parameter; anything else gets a renderer parameter of its own name, typed by the shader.
TEST_F(MaterialRendererBindingTest, AutomaticBindingAddsLightsUpToTheLimitAndNamesTheRest) {
    const boost::intrusive_ptr<IShader> shader =
        shaderOf({{"Light0Position", ESPT_LIGHT_POSITION, ESPVT_FLOAT4, 1},
                  {"light0Colour", ESPT_LIGHT_DIFFUSE_COLOR, ESPVT_FLOAT4, 1},
                  {"light1Position", ESPT_LIGHT_POSITION, ESPVT_FLOAT4, 1},
                  {"tint", ESPT_DIFFUSE_COLOR, ESPVT_COLORF, 1}});
    const struct {
        uint32_t limit;
        std::vector<std::string> names;
        std::vector<bool> global;         // per shader parameter
        std::vector<uint16_t> parameters; // per shader parameter not bound to a global
    } cases[] = {{1, {"light0", "tint"}, {false, true, true, false}, {0, 1}},
                 {2, {"light0", "light1", "tint"}, {false, false, false, false}, {0, 0, 1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        CreationContext context;
        manager.beginMaterialRenderer(context, driver, ("lit" + std::to_string(c.limit)).c_str(), true);
        ASSERT_TRUE(manager.beginTechnique(context, "Default", true));
        ASSERT_TRUE(manager.addRenderPass(context, shader, {}));
        ASSERT_NE(manager.endTechnique(context, true, c.limit), nullptr);
        CMaterialRenderer* renderer = manager.getRenderer(manager.endMaterialRenderer(context));
        ASSERT_NE(renderer, nullptr);
        std::vector<std::string> names;
        for (uint16_t i = 0; i < renderer->getParameterCount(); ++i)
            names.push_back(renderer->getParameterDef(i)->Name.c_str());
        EXPECT_EQ(names, c.names);
        for (uint16_t i = 0; i + 1 < renderer->getParameterCount(); ++i) {
            EXPECT_EQ(renderer->getParameterDef(i)->Type, ESPT_LIGHT);
            EXPECT_EQ(renderer->getParameterDef(i)->ValueType, ESPVT_LIGHT);
        }
        const SShaderParameterDef* tint = renderer->getParameterDef(renderer->getParameterCount() - 1);
        EXPECT_EQ(tint->Type, ESPT_DIFFUSE_COLOR);
        EXPECT_EQ(tint->ValueType, ESPVT_COLORF);
        std::vector<bool> global;
        std::vector<uint16_t> parameters;
        for (uint16_t id : bindingIds(*renderer, 4)) {
            global.push_back(id != kUnbound && (id & kGlobalBit) != 0);
            if (!global.back()) parameters.push_back(id);
        }
        EXPECT_EQ(global, c.global);
        EXPECT_EQ(parameters, c.parameters);
    }
}

// A texture-derived shader parameter reads the texture bound to the sampler of its sub id in the same
// pass, and stays unbound when the pass has no such sampler.
TEST_F(MaterialRendererBindingTest, TextureDerivedParametersFollowTheSamplerOfTheirSubId) {
    const boost::intrusive_ptr<IShader> shader =
        shaderOf({{"map", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1, 0xFFFFFFFFu, 3},
                  {"map_size", ESPT_TEXTURE_SIZE, ESPVT_FLOAT2, 1, 0xFFFFFFFFu, 3},
                  {"other_size", ESPT_TEXTURE_SIZE, ESPVT_FLOAT2, 1, 0xFFFFFFFFu, 5}});
    CreationContext context;
    const Technique* technique = open(context, shader);
    SCreationState::SParameterDef* before =
        manager.addParameter(context, "before", ESPT_CONSTANT, ESPVT_FLOAT, 1);
    SCreationState::SParameterDef* picture =
        manager.addParameter(context, "picture", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1);
    ASSERT_TRUE(before && picture);
    ASSERT_TRUE(manager.bindParameter(context, picture, ESPT_TEXTURE, technique, 0, 0, 0));
    CMaterialRenderer* renderer = manager.getRenderer(manager.endMaterialRenderer(context));
    ASSERT_NE(renderer, nullptr);
    // "before" binds nothing and is left out: the picture is parameter 0.
    ASSERT_EQ(renderer->getParameterCount(), 1);
    EXPECT_EQ(bindingIds(*renderer, 3), (std::vector<uint16_t>{0, 0, kUnbound}));
}

// A global parameter binds under its own id with the global bit; an id no global has is refused.
TEST_F(MaterialRendererBindingTest, GlobalParametersBindByIdAndUnknownIdsAreRefused) {
    const boost::intrusive_ptr<IShader> shader = shaderOf({{"fogColour", ESPT_FOG_COLOR, ESPVT_COLORF, 1}});
    const uint16_t fog = driver.getGlobalMaterialParameters()
                             .addParameter("test fog colour", ESPT_FOG_COLOR, ESPVT_COLORF, 1, 0)
                             .first;
    ASSERT_NE(fog, kUnbound);
    testsupport::CapturingLogger log;
    CreationContext context;
    const Technique* technique = open(context, shader);
    EXPECT_FALSE(manager.bindGlobalParameter(context, 0x7FFF, technique, 0, 0, 0));
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back().text, "creating renderer bound: invalid global parameter: 32767");
    EXPECT_TRUE(manager.bindGlobalParameter(context, fog, technique, 0, 0, 0));
    CMaterialRenderer* renderer = manager.getRenderer(manager.endMaterialRenderer(context));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->getParameterCount(), 0);
    EXPECT_EQ(bindingIds(*renderer, 1), (std::vector<uint16_t>{uint16_t(kGlobalBit + fog)}));
}

// The shared material is one per renderer, reset to the defaults on request; the material copy is one
// slot per renderer that each store overwrites; both go when nobody else holds them.
TEST_F(MaterialRendererBindingTest, SharedMaterialsAndCopiesAreOnePerRendererAndGoWhenUnused) {
    const boost::intrusive_ptr<IShader> shader = shaderOf({{"tint", ESPT_DIFFUSE_COLOR, ESPVT_COLORF, 1}});
    CreationContext context;
    open(context, shader, "cached");
    const Technique* technique = manager.getTechnique(context, "Default");
    SCreationState::SParameterDef* tint =
        manager.addParameter(context, "tint", ESPT_DIFFUSE_COLOR, ESPVT_COLORF, 1);
    ASSERT_TRUE(manager.bindParameter(context, tint, ESPT_DIFFUSE_COLOR, technique, 0, 0, 0));
    const uint16_t id = manager.endMaterialRenderer(context);
    ASSERT_NE(id, kNone);
    EXPECT_EQ(manager.getSharedMaterial(kNone, false), nullptr);

    boost::intrusive_ptr<CMaterial> shared = manager.getSharedMaterial(id, false);
    ASSERT_TRUE(shared);
    ASSERT_TRUE(shared->setParameter(0, 0, SColorf(1, 0, 0, 1)));
    EXPECT_EQ(manager.getSharedMaterial(id, false), shared);
    SColorf value;
    ASSERT_TRUE(manager.getSharedMaterial(id, false)->getParameter(0, 0, value));
    EXPECT_EQ(value.r, 1.0f) << "without reset the values stay";
    ASSERT_TRUE(manager.getSharedMaterial(id, true)->getParameter(0, 0, value));
    EXPECT_EQ(value.r, 0.0f) << "reset to the defaults";

    boost::intrusive_ptr<CMaterial> first = CMaterial::allocate(manager.getRenderer(id), "first", 0);
    boost::intrusive_ptr<CMaterial> second = CMaterial::allocate(manager.getRenderer(id), "second", 0);
    first->setParameter(0, 0, SColorf(0, 1, 0, 1));
    second->setParameter(0, 0, SColorf(0, 0, 1, 1));
    boost::intrusive_ptr<CMaterial> copy = manager.storeMaterialCopy(*first);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, first);
    EXPECT_EQ(manager.storeMaterialCopy(*second), copy) << "one slot per renderer";
    ASSERT_TRUE(copy->getParameter(0, 0, value));
    EXPECT_EQ(value.b, 1.0f);

    // Held elsewhere, neither goes; let go, both do, and the next requests make new ones.
    manager.releaseUnusedMaterialCopies();
    manager.releaseUnusedSharedMaterials();
    EXPECT_EQ(manager.storeMaterialCopy(*first), copy);
    EXPECT_EQ(manager.getSharedMaterial(id, false), shared);
    // Each cached material holds the renderer: its count tells when the manager let one go.
    const CMaterialRenderer& renderer = *manager.getRenderer(id);
    const int32_t held = renderer.getReferenceCount();
    copy.reset();
    shared.reset();
    EXPECT_EQ(renderer.getReferenceCount(), held) << "the slots still hold both";
    manager.releaseUnusedMaterialCopies();
    EXPECT_EQ(renderer.getReferenceCount(), held - 1);
    // The shared material goes only with a renderer nobody but the manager holds.
    manager.releaseUnusedSharedMaterials();
    EXPECT_EQ(renderer.getReferenceCount(), held - 1);
    first.reset();
    second.reset();
    manager.releaseUnusedSharedMaterials();
    EXPECT_EQ(renderer.getReferenceCount(), held - 4);
}

} // namespace
