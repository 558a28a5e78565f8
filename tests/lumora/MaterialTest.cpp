/*
 * Tests the values a material keeps for its renderer's parameters, then the default renderers and
 * the driver state around them. The fixture builds one renderer with six parameters and two
 * techniques, and a material on top of it. Writes go through typed setters, which demand the
 * parameter's own type, or through converting ones, and raise a changed flag that is kept per
 * technique. Reference counts show who holds a texture or a material at a given moment. The driver
 * tests at the end need no engine and work on a recording driver of their own.
 */
#include "lumora/video/material/Material.h"

#include "EngineEnvironment.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/video/material/MaterialRendererManager.h"
#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"
#include "support/LogCapture.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::RendererBuilder;

// Ids of the fixture's parameters. They must keep the order in which SetUp declares them, since
// the renderer numbers parameters by declaration. kCount is thus the first id that doesn't exist.
enum { kFloat, kTint, kPacked, kMatrix, kMap, kVector, kCount };

// Names are interned, so the renderer and the material are made once the engine runs.
class MaterialTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        renderer = RendererBuilder()
                       .parameter("f", ESPT_CONSTANT, ESPVT_FLOAT)
                       .parameter("tint", ESPT_CONSTANT, ESPVT_COLORF)
                       .parameter("packed", ESPT_COLOR, ESPVT_COLOR)
                       .parameter("matrix", ESPT_CONSTANT, ESPVT_FLOAT4X4)
                       .parameter("maps", ESPT_TEXTURE, ESPVT_SAMPLER2D, 3)
                       .parameter("vector", ESPT_CONSTANT, ESPVT_FLOAT4)
                       .technique("Default")
                       .pass(nullptr)
                       .technique("Other")
                       .pass(nullptr)
                       .build(&driver, "values");
        // The material comes last because it is allocated on the finished renderer.
        material = CMaterial::allocate(renderer, "rock", 0);
    }

    // Members are destroyed in reverse order, so the material goes first, then the renderer, then
    // the driver that the renderer was built with. Moving the driver down would reverse that.
    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<CMaterialRenderer> renderer;
    boost::intrusive_ptr<CMaterial> material;

    // Lowers the changed flags of both techniques, so that a later check sees the effect of the
    // write under test alone.
    void forgetChanges() {
        material->clearValuesChanged(0);
        material->clearValuesChanged(1);
    }
};

TEST_F(MaterialTest, WritesMarkOnlyRealChanges) {
    forgetChanges();
    EXPECT_TRUE(material->setParameter(kFloat, 0, 2.0f));
    EXPECT_TRUE(material->hasValuesChanged(0));
    // One write raises the flag for both techniques, not just for the current one.
    EXPECT_TRUE(material->hasValuesChanged(1));
    forgetChanges();
    EXPECT_TRUE(material->setParameter(kFloat, 0, 2.0f));
    EXPECT_FALSE(material->hasValuesChanged(0));

    const SColorf tint(0.5f, 0.25f, 0.125f, 1.0f);
    EXPECT_TRUE(material->setParameter(kTint, 0, tint));
    forgetChanges();
    // Green moves by 0.0000005, less than the tolerance of 0.000001, so the write isn't reported
    // as a change.
    const SColorf nudged(0.5f, 0.2500005f, 0.125f, 1.0f);
    EXPECT_TRUE(material->setParameter(kTint, 0, nudged));
    EXPECT_FALSE(material->hasValuesChanged(0)); // within 1e-6
    SColorf read;
    EXPECT_TRUE(material->getParameter(kTint, 0, read));
    EXPECT_EQ(read, nudged); // stored all the same

    forgetChanges();
    // This is the identity, which the parameter already holds, so the flag below can't come from a
    // difference in value.
    core::matrix4 matrix;
    EXPECT_TRUE(material->setParameter(kMatrix, 0, matrix));
    EXPECT_TRUE(material->hasValuesChanged(0)); // a matrix always counts as a change
}

TEST_F(MaterialTest, WritersRefuseWhatDoesNotFit) {
    EXPECT_FALSE(material->setParameter(kCount, 0, 1.0f));                  // no such parameter
    EXPECT_FALSE(material->setParameter(kFloat, 1, 1.0f));                  // past the array
    // setParameter demands the exact value type. setParameterCvt converts, but just between types
    // that have a conversion: a colour fits neither a single float nor a texture.
    EXPECT_FALSE(material->setParameter(kFloat, 0, SColor(1, 2, 3, 4)));    // another value type
    EXPECT_FALSE(material->setParameterCvt(kFloat, 0, SColor(1, 2, 3, 4))); // float accepts no colour
    EXPECT_FALSE(material->setParameterCvt(kMap, 0, 1.0f));
    float read = 7.0f;
    EXPECT_FALSE(material->getParameter(kTint, 0, read));
    // A refused read leaves the caller's variable as it was.
    EXPECT_EQ(read, 7.0f);
    EXPECT_FALSE(material->setParameterArray(kFloat, ESPVT_UBYTE, &read, 0));
}

TEST_F(MaterialTest, ColoursConvertBetweenBytesAndFloats) {
    // Bytes are divided by 255: 32 / 255 = 0.1254902 and 128 / 255 = 0.5019608.
    EXPECT_TRUE(material->setParameterCvt(kTint, 0, SColor(32, 64, 128, 255)));
    SColorf tint;
    EXPECT_TRUE(material->getParameter(kTint, 0, tint));
    EXPECT_NEAR(tint.r, 0.1254902f, 1e-6f);
    EXPECT_NEAR(tint.g, 0.2509804f, 1e-6f);
    EXPECT_NEAR(tint.b, 0.5019608f, 1e-6f);
    EXPECT_NEAR(tint.a, 1.0f, 1e-6f);

    EXPECT_TRUE(material->setParameter(kVector, 0, core::vector4df(1.0f, 0.5f, 0.0f, 1.0f)));
    SColor packed;
    EXPECT_TRUE(material->getParameterCvt(kVector, 0, packed));
    // Packing truncates: 0.5 x 255 = 127.5 becomes 127, not 128.
    EXPECT_EQ(packed, SColor(255, 127, 0, 255));

    // Channels outside 0..1 are clamped before packing.
    EXPECT_TRUE(material->setParameterCvt(kPacked, 0, SColorf(1.5f, -0.5f, 0.5f, 1.0f)));
    EXPECT_TRUE(material->getParameter(kPacked, 0, packed));
    EXPECT_EQ(packed, SColor(255, 0, 127, 255));
}

TEST_F(MaterialTest, MatricesAreIdentityUntilWritten) {
    // Made without the identity, so that the identity found below must have come from
    // getParameter.
    core::matrix4 read(core::matrix4::EM4CONST_NOTHING);
    EXPECT_TRUE(material->getParameter(kMatrix, 0, read));
    EXPECT_EQ(read, core::IdentityMatrix);
    core::matrix4 moved;
    moved.setTranslation(core::vector3df(1, 2, 3));
    EXPECT_TRUE(material->setParameter(kMatrix, 0, moved));
    EXPECT_TRUE(material->getParameter(kMatrix, 0, read));
    EXPECT_EQ(read, moved);
    // Clearing brings a matrix back to the identity, not to zeros.
    material->clearValues();
    EXPECT_TRUE(material->getParameter(kMatrix, 0, read));
    EXPECT_EQ(read, core::IdentityMatrix);
}

TEST_F(MaterialTest, TexturesMustMatchTheSamplerType) {
    STextureDesc cubeDesc;
    cubeDesc.Type = ETT_CUBE_MAP;
    cubeDesc.Width = cubeDesc.Height = 4;
    boost::intrusive_ptr<ITexture> cube(new testsupport::TextureDouble("sky", cubeDesc, nullptr));
    boost::intrusive_ptr<ITexture> flat(new testsupport::TextureDouble("flat", 4, 4));
    // A single write reports the mismatch through its result, unlike the array write further down.
    EXPECT_FALSE(material->setParameter(kMap, 0, cube.get()));
    EXPECT_TRUE(material->setParameter(kMap, 0, flat.get()));
    EXPECT_EQ(flat->getReferenceCount(), 2);

    testsupport::CapturingLogger log;
    // The three sources cover an empty slot, a mismatch and a match. The null empties slot 0,
    // which held the flat texture; the cube map is refused with a log entry; the flat texture goes
    // to slot 2. The whole log is compared, so the null source must not be reported.
    ITexture* sources[3] = {nullptr, cube.get(), flat.get()};
    EXPECT_TRUE(material->setParameterArray(kMap, ESPVT_SAMPLER2D, sources, sizeof(ITexture*)));
    EXPECT_EQ(log.entries,
              (std::vector<testsupport::CapturingLogger::Entry>{
                  {3,
                   "Material Parameter Error: trying to set parameter maps of type sampler2D from "
                   "type samplerCUBE",
                   ""}}));
    boost::intrusive_ptr<ITexture> read;
    EXPECT_TRUE(material->getParameter(kMap, 0, read));
    EXPECT_EQ(read, nullptr); // a null source clears the slot
    EXPECT_TRUE(material->getParameter(kMap, 2, read));
    EXPECT_EQ(read, flat);
    // The local pointer counts as a holder too and has to let go before the counts are checked.
    // The flat texture then has two: the test and slot 2, since slot 0 gave its reference up.
    read.reset();
    EXPECT_EQ(cube->getReferenceCount(), 1);
    EXPECT_EQ(flat->getReferenceCount(), 2);
    // Destroying the material releases the textures in its slots.
    material.reset();
    EXPECT_EQ(flat->getReferenceCount(), 1);
}

TEST_F(MaterialTest, ArraysCopyOrConvertAtTheirStride) {
    const SColor colours[2] = {SColor(255, 0, 0, 255), SColor(0, 0, 255, 255)};
    // The fixture has no array of colours, so this test builds a renderer with one.
    const boost::intrusive_ptr<CMaterialRenderer> quads =
        RendererBuilder()
            .parameter("corners", ESPT_CONSTANT, ESPVT_COLORF, 2)
            .technique("Default")
            .pass(nullptr)
            .build(&driver, "quads");
    boost::intrusive_ptr<CMaterial> quad = CMaterial::allocate(quads, "quad", 0);
    // The stride is the distance between source elements, here packed colours of another size than
    // the stored ones. Element 1, (0, 0, 255, 255), arrives as (0, 0, 1, 1).
    EXPECT_TRUE(quad->setParameterArray(0, ESPVT_COLOR, colours, sizeof(SColor)));
    SColorf read;
    EXPECT_TRUE(quad->getParameter(0, 1, read));
    EXPECT_EQ(read, SColorf(0, 0, 1, 1));
    quad->clearValuesChanged(0);
    EXPECT_TRUE(
        quad->setParameterArray(0, ESPVT_COLOR, colours, 0)); // converting with no stride writes nothing
    EXPECT_TRUE(quad->hasValuesChanged(0));                   // but marks all the same
    EXPECT_TRUE(quad->getParameter(0, 1, read));
    EXPECT_EQ(read, SColorf(0, 0, 1, 1));
}

TEST_F(MaterialTest, ClonesAndCopiesOwnTheirValues) {
    boost::intrusive_ptr<ITexture> flat(new testsupport::TextureDouble("flat", 4, 4));
    material->setParameter(kMap, 1, flat.get());
    material->setTechnique(1);
    // Asking for the hash now gives the material a computed one before it is cloned, and the flags
    // are lowered afterwards so that the clone's raised flag can't be a copy of its source's.
    material->getBatchHash(0);
    forgetChanges();

    boost::intrusive_ptr<CMaterial> clone = CMaterial::allocate(*material);
    EXPECT_STREQ(clone->getName(), "rock");
    EXPECT_EQ(clone->getTechnique(), 1);
    // The count runs through the test: the test and the material make 2, the clone 3, and the
    // material filled by setFrom 4. Resetting that one to the defaults drops its texture and
    // brings back 3.
    EXPECT_EQ(flat->getReferenceCount(), 3);
    EXPECT_EQ(clone->getBatchHash(0), material->getBatchHash(0));
    // Changed values and a stale hash are separate conditions: the clone's hash has just been
    // read, yet its changed flag is still up.
    EXPECT_TRUE(clone->hasValuesChanged(0)); // its hashes are up for recomputation
    EXPECT_FALSE(clone->isHashStale(0));

    boost::intrusive_ptr<CMaterial> other = CMaterial::allocate(renderer, "other", 0);
    EXPECT_TRUE(other->setFrom(*material));
    EXPECT_EQ(other->getTechnique(), 1);
    EXPECT_EQ(flat->getReferenceCount(), 4);
    other->resetToDefaults();
    EXPECT_EQ(other->getTechnique(), 0);
    EXPECT_EQ(flat->getReferenceCount(), 3);

    // This material isn't made from the fixture's renderer, and setFrom refuses to copy between
    // the two. Copying a material onto itself succeeds.
    boost::intrusive_ptr<CMaterial> stranger = testsupport::makeNamedMaterial("stranger");
    EXPECT_FALSE(stranger->setFrom(*material));
    EXPECT_TRUE(material->setFrom(*material));
}

TEST_F(MaterialTest, CopyingAndComparingParametersBetweenMaterials) {
    boost::intrusive_ptr<CMaterial> other = CMaterial::allocate(renderer, "other", 0);
    material->setParameter(kTint, 0, SColorf(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FALSE(CMaterial::parameterEquals(*material, kTint, *other, kTint));
    EXPECT_FALSE(CMaterial::parameterEquals(*material, kTint, *other, kVector)); // colorf against float4
    // The destination comes first, the source second.
    EXPECT_TRUE(CMaterial::copyParameter(*other, kTint, *material, kTint));
    EXPECT_TRUE(CMaterial::parameterEquals(*material, kTint, *other, kTint));

    core::matrix4 moved;
    moved.setTranslation(core::vector3df(4, 5, 6));
    material->setParameter(kMatrix, 0, moved);
    EXPECT_TRUE(CMaterial::copyParameter(*other, kMatrix, *material, kMatrix));
    EXPECT_TRUE(CMaterial::parameterEquals(*material, kMatrix, *other, kMatrix));
    // The source exists, but the destination id is one past the last parameter, so the copy fails.
    EXPECT_FALSE(CMaterial::copyParameter(*other, kCount, *material, kMatrix));
}

TEST_F(MaterialTest, TheOwnersReferenceDoesNotKeepAMaterialAlive) {
    boost::intrusive_ptr<collada::CRootSceneNode> root(new collada::CRootSceneNode(0));
    // A destroyed material can't be asked anything, so its end is read from the renderer's count,
    // which falls by one when the material lets go. The count is taken here, while the material
    // still lives.
    const int32_t rendererHolders = renderer->getReferenceCount();
    root->addMaterial(material);
    EXPECT_EQ(material->getOwner(), root.get());
    EXPECT_EQ(material->getReferenceCount(), 2); // the owner and this test
    // This leaves the owner's reference as the last one, and the material is destroyed in spite of
    // it.
    material.reset();
    EXPECT_EQ(renderer->getReferenceCount(), rendererHolders - 1); // the material is gone

    // A material whose owner goes first stays with its users.
    boost::intrusive_ptr<CMaterial> kept = CMaterial::allocate(renderer, "kept", 0);
    root->addMaterial(kept);
    // The owner gives back its reference and clears the material's pointer to it, so no dangling
    // owner remains.
    root.reset();
    EXPECT_EQ(kept->getOwner(), nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1);
}

TEST_F(MaterialTest, DefaultRendererTwelveIsMadeOnce) {
    // The capture must be in place before the first default renderer is requested, because the
    // failed load of the effects file is logged along the way.
    testsupport::LogCapture log;
    CMaterialRendererManager& manager = driver.getMaterialRendererManager();
    const uint16_t id = manager.getDefaultRendererID(driver, EDR_UNLIT_TEXTURED_ON_FAR, true);
    EXPECT_EQ(manager.getDefaultRendererID(driver, EDR_UNLIT_TEXTURED_ON_FAR, true), id);
    CMaterialRenderer* unlit = manager.getRenderer(id);
    ASSERT_NE(unlit, nullptr);
    EXPECT_STREQ(unlit->getName(), "Unlit Textured On Far");
    EXPECT_EQ(unlit->getID(), id);
    EXPECT_FALSE(unlit->getTechnique(0)->Passes[0].RenderState.is(detail::renderpass::BlendEnable));
    EXPECT_NE(unlit->getParameterIDByType(ESPT_TEXTURE), 0xFFFF);
    boost::intrusive_ptr<CMaterial> made =
        manager.createDefaultMaterial(driver, EDR_UNLIT_TEXTURED_ON_FAR, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getRenderer(), unlit);
    // Without the default effects file every other default is the pink renderer of its name, and the
    // two alpha-texture effects have a technique 1 for the 2D driver.
    CMaterialRenderer* noDepth = manager.getRenderer(manager.getDefaultRendererID(driver, 3, true));
    ASSERT_NE(noDepth, nullptr);
    EXPECT_STREQ(noDepth->getName(), "Unlit Non Textured No Depth");
    EXPECT_EQ(noDepth->getTechniqueCount(), 1);
    for (uint32_t alpha : {7u, 10u}) {
        CMaterialRenderer* blend = manager.getRenderer(manager.getDefaultRendererID(driver, alpha, true));
        ASSERT_NE(blend, nullptr);
        EXPECT_EQ(blend->getTechniqueCount(), 2);
        EXPECT_EQ(blend->getTechnique(1)->Passes[0].RenderState.get(detail::renderpass::PolygonMode), 1u);
    }
    // EDR_COUNT is one past the last default and yields no renderer and no material.
    EXPECT_EQ(manager.getDefaultRendererID(driver, EDR_COUNT, true), CMaterialRendererManager::kNoRenderer);
    EXPECT_EQ(manager.createDefaultMaterial(driver, EDR_COUNT, true), nullptr);
    bool missingFileLogged = false;
    // The message may stand anywhere among the captured lines, so one match is enough.
    for (const auto& line : log.lines())
        missingFileLogged =
            missingFileLogged || (line.severity == twf::LogSeverity::Error &&
                                  line.text.find("./DefaultEffects.bdae\" not loaded") != std::string::npos);
    EXPECT_TRUE(missingFileLogged);
}

TEST(VideoDriverStateTest, WritesMarkTheStateDirtyOnlyWhenTheyChangeIt) {
    testsupport::RecordingVideoDriver driver;
    EXPECT_EQ(driver.getColorMask(), 0xF);
    // A step is a write and whether it should dirty the state. The rows run in order on one
    // driver, and the values they leave add up. They come in pairs: first the value the driver
    // already has, then a different one.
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
        // Without this, the flag raised by an earlier row would still be up for a row that expects
        // none.
        driver.clearRenderStateDirty();
        step.write(driver);
        EXPECT_EQ(driver.isRenderStateDirty(), step.dirties);
    }
    EXPECT_EQ(driver.getRenderState().Word0,
              0x00107FFFu); // stencil mask, clear stencil 127, no colour writes
}

TEST(VideoDriverStateTest, SwitchingBatchingOffFlushes) {
    testsupport::RecordingVideoDriver driver;
    // The result is a mask of the options that took effect.
    EXPECT_EQ(driver.setOption(EDO_BATCHING, true), uint32_t(EDO_BATCHING));
    EXPECT_TRUE(driver.isOptionOn(EDO_BATCHING));
    // Switching batching on calls nothing on the driver; the flush belongs to switching it off.
    EXPECT_TRUE(driver.calls.empty());
    driver.setOption(EDO_BATCHING, false);
    EXPECT_FALSE(driver.isOptionOn(EDO_BATCHING));
    EXPECT_EQ(driver.calls, std::vector<std::string>{"flushBatch"});
}

TEST(VideoDriverStateTest, DisablingMipmapGenerationKeepsTheMipmapOptionOff) {
    testsupport::RecordingVideoDriver driver;
    EXPECT_TRUE(driver.isOptionOn(EDO_MIPMAPS));
    // The dependent capabilities are switched on first, so that finding them off later proves that
    // disabling their parent took them along.
    driver.setCapability(EVDC_COMPRESSED_MIPMAP_GENERATION, true);
    driver.setCapability(EVDC_MAP_BUFFERS, true);
    driver.setCapability(EVDC_MAP_BUFFERS_FOR_READING, true);
    driver.setCapability(EVDC_MAP_BUFFERS_FOR_WRITING, true);
    driver.disableFeature(EVDC_MIPMAP_GENERATION);
    EXPECT_FALSE(driver.isOptionOn(EDO_MIPMAPS));
    EXPECT_FALSE(driver.queryCapability(EVDC_COMPRESSED_MIPMAP_GENERATION));
    // Two options are requested but one is reported: with mipmap generation disabled, the mipmap
    // option is filtered out and the other still goes through.
    EXPECT_EQ(driver.setOption(EDO_MIPMAPS | EDO_GLSL_HIGHP, true), uint32_t(EDO_GLSL_HIGHP));
    EXPECT_FALSE(driver.isOptionOn(EDO_MIPMAPS));
    driver.disableFeature(EVDC_MAP_BUFFERS);
    EXPECT_FALSE(driver.queryCapability(EVDC_MAP_BUFFERS_FOR_READING));
    EXPECT_FALSE(driver.queryCapability(EVDC_MAP_BUFFERS_FOR_WRITING));
}

TEST(VideoDriverStateTest, TheSceneAmbientLightIsADriverWideColour) {
    testsupport::RecordingVideoDriver driver;
    const SColorf ambient(0.2f, 0.3f, 0.4f, 1.0f);
    // The colour is an ordinary global parameter, reached through the id the driver keeps for it.
    EXPECT_TRUE(driver.getGlobalMaterialParameters().setParameter(driver.getSceneAmbientLightParameter(), 0,
                                                                  ambient));
    SColorf read;
    EXPECT_TRUE(
        driver.getGlobalMaterialParameters().getParameter(driver.getSceneAmbientLightParameter(), 0, read));
    EXPECT_EQ(read, ambient);
}

} // namespace
