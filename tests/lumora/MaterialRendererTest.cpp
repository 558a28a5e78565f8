/*
 * Builds small material renderers from parameters, techniques and passes and checks the tables
 * that come out. A parameter's id is its place in the order of declaration, and those ids are what
 * a pass lists to tie shader parameters to material values. The tests read the pass records
 * directly for bindings, automatic parameters and dirty flags, then go through the renderer for
 * lookups, technique keys and default values. Reference counts on textures and use counts on
 * global parameters show what a renderer holds and when it lets go.
 */
#include "lumora/video/material/MaterialRenderer.h"

#include "EngineEnvironment.h"
#include "lumora/video/IVideoDriver.h"
#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::RendererBuilder;
using testsupport::ShaderDouble;

// In a pass's id list this leaves a shader parameter without a material value. Failed parameter
// lookups return the same number.
constexpr uint16_t kUnbound = 0xFFFF;
// Set on an id that belongs to the driver's global parameters instead of the renderer's own.
constexpr uint16_t kGlobal = 0x8000;

// Lists the shader parameters a pass fills without a binding. The low bits are the index within
// the stage and 0x4000 marks stage 1, so 0x4004 is index 4 of stage 1.
std::vector<uint16_t> automaticIds(const SRenderPass& pass) {
    std::vector<uint16_t> ids;
    for (uint16_t i = 0; i < pass.AutomaticCount; ++i)
        ids.push_back(pass.AutomaticParameters[i].Value);
    return ids;
}

// Reads the bindings as one array of three runs: material values, textures with their matrices,
// then globals. The high half of a value is the material or global id, the low half the shader
// parameter's index, with 0x8000 for stage 1.
std::vector<uint32_t> bindings(const SRenderPass& pass) {
    std::vector<uint32_t> values;
    const uint32_t count =
        pass.MaterialBindingCount + pass.TextureBindingCount + pass.getGlobalBindingCount();
    for (uint32_t i = 0; i < count; ++i)
        values.push_back(pass.Bindings[i].Value);
    return values;
}

// The rolling hash of a render state record, h = byte + h x 13 in 16 bits.
uint32_t hashState(const detail::renderpass::SRenderState& state) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&state);
    // Bytes 1 and 2 give 1, then 2 + 1 x 13 = 15. The product stays under 2^20, so 32 bits can't
    // overflow before the remainder is taken.
    uint32_t hash = 0;
    for (size_t i = 0; i < sizeof(state); ++i)
        hash = (bytes[i] + hash * 13) % 65536;
    return hash;
}

class MaterialRendererTest : public lumoratest::EngineTest {
protected:
    testsupport::RecordingVideoDriver driver;
};

// Stage 0: three automatic parameters and a bound diffuse colour. Stage 1: a texture, a global, a
// float, a texture matrix of unit 0 and an unbound parameter at index 4.
TEST_F(MaterialRendererTest, PassesListAutomaticParametersAndGroupTheirBindings) {
    const uint16_t fog =
        driver.getGlobalMaterialParameters().addParameter("fog", ESPT_CONSTANT, ESPVT_FLOAT4, 1, 255).first;
    // The number ahead of a stage's list says how many of its first parameters are automatic.
    // Stage 0 has 3, so the pass's six ids start at diffuse and go on with the five parameters of
    // stage 1.
    boost::intrusive_ptr<IShader> shader(
        new ShaderDouble(5, "s", &driver,
                         {3,
                          {{"mvp", ESPT_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 1},
                           {"time", ESPT_TIME, ESPVT_FLOAT, 1},
                           {"eye", ESPT_EYE_POSITION, ESPVT_FLOAT3, 1},
                           {"diffuse", ESPT_DIFFUSE_COLOR, ESPVT_FLOAT4, 1}}},
                         {0,
                          {{"map", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1},
                           {"global_fog", ESPT_CONSTANT, ESPVT_FLOAT4, 1},
                           {"gloss", ESPT_SHININESS, ESPVT_FLOAT, 1},
                           {"mapMatrix", ESPT_TEXTURE_MATRIX, ESPVT_FLOAT4X4, 1, 0, 0},
                           {"left", ESPT_CONSTANT, ESPVT_FLOAT, 1}}}));
    {
        // The inner block destroys the renderer before the last check, which looks for the
        // global's use count to drop.
        const boost::intrusive_ptr<CMaterialRenderer> renderer =
            RendererBuilder()
                .parameter("diffuse", ESPT_DIFFUSE_COLOR, ESPVT_FLOAT4)
                .parameter("map", ESPT_TEXTURE, ESPVT_SAMPLER2D)
                .parameter("gloss", ESPT_SHININESS, ESPVT_FLOAT)
                .parameter("mapMatrix", ESPT_TEXTURE_MATRIX, ESPVT_FLOAT4X4)
                .technique("Default")
                .pass(shader, {0, 1, uint16_t(kGlobal | fog), 2, 3, kUnbound})
                .build(&driver, "grouped");
        const SRenderPass& pass = renderer->getTechnique(0)->Passes[0];
        // The last entry is "left": an unbound id puts a parameter on this list even though stage
        // 1 declares none as automatic.
        EXPECT_EQ(automaticIds(pass), (std::vector<uint16_t>{0, 1, 2, 0x4004}));
        EXPECT_EQ(pass.MaterialBindingCount, 2); // diffuse, gloss
        EXPECT_EQ(pass.TextureBindingCount, 2);  // map, and the unit's texture matrix
        EXPECT_EQ(pass.getGlobalBindingCount(), 1);
        // 0x00028002 is material parameter 2, gloss, feeding index 2 of stage 1. It comes before
        // map (0x00018000) although the pass lists map first, because material values precede
        // textures. The global entry holds fog without the kGlobal bit; its place in the last run
        // tells it apart.
        EXPECT_EQ(bindings(pass), (std::vector<uint32_t>{0x00000003, 0x00028002, 0x00018000, 0x00038003,
                                                         uint32_t(fog) << 16 | 0x8001}));
        EXPECT_EQ(pass.StateChanged, 1);
        EXPECT_EQ(pass.KeyDirty, 1);
        EXPECT_EQ(driver.getGlobalMaterialParameters().getUseCount(fog), 1u);
        // Searching from 0 to 2 reaches the fog in stage 1, while 0 to 1 stops short of that
        // stage.
        EXPECT_EQ(renderer->findPassParameter(0, 0, 0, 2, ESPT_CONSTANT, false), kGlobal | fog);
        EXPECT_EQ(renderer->findPassParameter(0, 0, 0, 1, ESPT_CONSTANT, false), 0xFFFF);
        EXPECT_EQ(renderer->findPassParameter(0, 0, 1, 2, ESPT_SHININESS, false), 2);
        // With the last argument true, a request for the framebuffer colour accepts the plain
        // texture, map.
        EXPECT_EQ(renderer->findPassParameter(0, 0, 0, 2, ESPT_FRAMEBUFFER_COLOR, true), 1);
    }
    EXPECT_EQ(driver.getGlobalMaterialParameters().getUseCount(fog), 0u); // the renderer went
}

TEST_F(MaterialRendererTest, APassWithoutIdsKeepsOnlyTheShadersAutomaticParameters) {
    boost::intrusive_ptr<IShader> shader(
        new ShaderDouble(1, "s", &driver,
                         {1,
                          {{"mvp", ESPT_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 1},
                           {"x", ESPT_CONSTANT, ESPVT_FLOAT, 1}}},
                         {1, {{"time", ESPT_TIME, ESPVT_FLOAT, 1}}}));
    const boost::intrusive_ptr<CMaterialRenderer> renderer =
        RendererBuilder().technique("Default").pass(shader).build(&driver, "plain");
    const SRenderPass& pass = renderer->getTechnique(0)->Passes[0];
    // The parameter x lies past the automatic count of 1 and has no id, so it is neither listed
    // nor bound. The time parameter is index 0 of stage 1, hence 0x4000.
    EXPECT_EQ(automaticIds(pass), (std::vector<uint16_t>{0, 0x4000}));
    EXPECT_EQ(pass.BindingIDs, nullptr);
    EXPECT_TRUE(bindings(pass).empty());
}

TEST_F(MaterialRendererTest, LookupsByNameTypeAndTechnique) {
    const boost::intrusive_ptr<CMaterialRenderer> renderer =
        RendererBuilder()
            .parameter("albedo", ESPT_TEXTURE, ESPVT_SAMPLER2D)
            .parameter("screen", ESPT_FRAMEBUFFER_COLOR, ESPVT_SAMPLER2D)
            .parameter("albedo", ESPT_COLOR, ESPVT_COLOR)
            .technique("Solid")
            .pass(nullptr)
            .technique("Glow")
            .pass(nullptr)
            .build(&driver, "lookups");
    EXPECT_EQ(renderer->getParameterID("albedo"), 0);
    EXPECT_EQ(renderer->getParameterID("albedo", 1), 2);
    EXPECT_EQ(renderer->getParameterID("albedo", 3), 0xFFFF); // start at the parameter count
    EXPECT_EQ(renderer->getParameterID("a name nothing interned"), 0xFFFF);
    // A failed lookup must not leave its name in the intern table. Passing false asks for an
    // existing entry without making one.
    EXPECT_TRUE(core::SSharedString::intern("a name nothing interned", false).isNull());
    // The flag lets a texture answer for the framebuffer colour, so albedo at 0 wins over the
    // exact match at 1.
    EXPECT_EQ(renderer->getParameterIDByType(ESPT_FRAMEBUFFER_COLOR, 0, true), 0);
    EXPECT_EQ(renderer->getParameterIDByType(ESPT_FRAMEBUFFER_COLOR, 0, false), 1);
    EXPECT_EQ(renderer->getParameterIDByType(ESPT_COLOR, 0, true), 2);
    EXPECT_EQ(renderer->getTechniqueID("Glow"), 1);
    EXPECT_EQ(renderer->getTechniqueID("Missing"), 255);
    EXPECT_STREQ(renderer->getName(), "lookups");
}

TEST_F(MaterialRendererTest, RenderStatesMarkTheirPassAndKeys) {
    boost::intrusive_ptr<IShader> shader(new ShaderDouble(0x12, "s", &driver));
    detail::renderpass::SRenderState blended;
    blended.set(detail::renderpass::BlendEnable, 1);
    const boost::intrusive_ptr<CMaterialRenderer> renderer =
        RendererBuilder().technique("One").pass(shader).technique("Two").pass(shader).pass(shader).build(
            &driver, "keys");
    SRenderPass& first = renderer->getTechnique(0)->Passes[0];
    renderer->updateTechniqueKey(0);
    // A key is the shader's id, 0x12, in the high half and the hash of the render state in the low
    // half.
    const uint32_t defaultKey = 0x120000 | hashState(detail::renderpass::SRenderState());
    EXPECT_EQ(renderer->getTechniqueKey(0), defaultKey);
    EXPECT_EQ(first.KeyDirty, 0);

    // Cleared by hand so that the flag shows the effect of the next write alone.
    first.StateChanged = 0;
    renderer->setRenderState(0, 0, detail::renderpass::SRenderState());
    EXPECT_EQ(first.StateChanged, 0); // identical record
    EXPECT_EQ(first.KeyDirty, 0);
    renderer->setRenderState(0, 0, blended);
    EXPECT_EQ(first.StateChanged, 1);
    EXPECT_EQ(first.KeyDirty, 1);
    EXPECT_EQ(renderer->getTechniqueKey(0), defaultKey); // until the next update
    renderer->updateTechniqueKey(0);
    EXPECT_EQ(renderer->getTechniqueKey(0), 0x120000 | hashState(blended));

    // Several passes: recomputed on every update, whatever the flag.
    renderer->updateTechniqueKey(1);
    // Writing the record directly raises no flag. The expected key is made from this first pass,
    // although the second still has the default state.
    renderer->getTechnique(1)->Passes[0].RenderState = blended; // behind the renderer's back
    renderer->updateTechniqueKey(1);
    EXPECT_EQ(renderer->getTechniqueKey(1), 0x120000 | hashState(blended));
}

TEST_F(MaterialRendererTest, DefaultsResetToTheirTypesNeutralValues) {
    const boost::intrusive_ptr<CMaterialRenderer> renderer =
        RendererBuilder()
            .parameter("f", ESPT_CONSTANT, ESPVT_FLOAT)
            .parameter("tint", ESPT_CONSTANT, ESPVT_FLOAT4)
            .parameter("packed", ESPT_COLOR, ESPVT_COLOR)
            .parameter("matrix", ESPT_CONSTANT, ESPVT_FLOAT4X4)
            .parameter("map", ESPT_TEXTURE, ESPVT_SAMPLER2D)
            .technique("Default")
            .pass(nullptr)
            .build(&driver, "defaults");
    core::matrix4 scaled;
    scaled[0] = scaled[5] = scaled[10] = 2.0f;
    boost::intrusive_ptr<ITexture> map(new testsupport::TextureDouble("map", 4, 4));
    EXPECT_TRUE(renderer->setParameter(3, 0, scaled));
    EXPECT_TRUE(renderer->setParameter(4, 0, map.get()));
    // One reference is the test's, the other belongs to the default value.
    EXPECT_EQ(map->getReferenceCount(), 2);
    EXPECT_TRUE(renderer->setParameterCvt(1, 0, SColor(0, 0, 0, 0)));
    renderer->initDefaultParameterValues();
    const SShaderParameterDef* defs[5];
    for (uint16_t id = 0; id < 5; ++id)
        defs[id] = renderer->getParameterDef(id);
    const uint8_t* values = renderer->getDefaultValues();
    // Index is a byte offset into the block of default values.
    EXPECT_EQ(detail::loadElement<float>(values + defs[0]->Index), 0.0f);
    EXPECT_EQ(detail::loadElement<core::vector4df>(values + defs[1]->Index), core::vector4df(1, 1, 1, 1));
    EXPECT_EQ(detail::loadElement<SColor>(values + defs[2]->Index), SColor(255, 255, 255, 255));
    EXPECT_EQ(detail::loadMatrix(values + defs[3]->Index), core::IdentityMatrix);
    EXPECT_EQ(detail::loadElement<ITexture*>(values + defs[4]->Index), nullptr);
    EXPECT_EQ(map->getReferenceCount(), 1);
}

TEST_F(MaterialRendererTest, DefaultWritersFollowTheMaterialRules) {
    const boost::intrusive_ptr<CMaterialRenderer> renderer =
        RendererBuilder()
            .parameter("tint", ESPT_CONSTANT, ESPVT_COLORF)
            .parameter("maps", ESPT_TEXTURE, ESPVT_SAMPLER2D, 2)
            .technique("Default")
            .pass(nullptr)
            .build(&driver, "writers");
    // The parameter is the first one, so its value is read at the start of the block, with bytes
    // 255 and 0 scaled to 1 and 0.
    EXPECT_TRUE(renderer->setParameterCvt(0, 0, SColor(255, 0, 255, 0)));
    EXPECT_EQ(detail::loadElement<SColorf>(renderer->getDefaultValues()), SColorf(1, 0, 1, 0));
    EXPECT_FALSE(renderer->setParameterCvt(0, 1, SColor())); // past the array
    EXPECT_FALSE(renderer->setParameterCvt(2, 0, SColor())); // no such parameter
    EXPECT_FALSE(renderer->setParameter(0, 0, static_cast<ITexture*>(nullptr)));

    STextureDesc cubeDesc;
    cubeDesc.Type = ETT_CUBE_MAP;
    cubeDesc.Width = cubeDesc.Height = 4;
    boost::intrusive_ptr<ITexture> cube(new testsupport::TextureDouble("sky", cubeDesc, nullptr));
    boost::intrusive_ptr<ITexture> flat(new testsupport::TextureDouble("flat", 4, 4));
    ITexture* sources[2] = {cube.get(), flat.get()};
    testsupport::CapturingLogger log;
    // The call succeeds although one element is refused: the cube map is logged and not kept, and
    // the flat texture behind it still gets its slot.
    EXPECT_TRUE(renderer->setParameterArray(1, ESPVT_SAMPLER2D, sources, sizeof(ITexture*)));
    EXPECT_TRUE(
        log.contains("Material Parameter Error: trying to set parameter maps of type sampler2D from type "
                     "samplerCUBE"));
    EXPECT_EQ(cube->getReferenceCount(), 1);
    EXPECT_EQ(flat->getReferenceCount(), 2);
}

} // namespace
