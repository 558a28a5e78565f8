/*
 * Exercises the shader table: how ids are handed out and reused, when shaders and driver bindings
 * are released, and how names, directories and parameters are looked up. The tests get the manager
 * from a recording driver and mostly feed it ShaderDouble objects through makeShader and
 * addShader. Reference counts matter throughout, so tests drop their own pointers at chosen points
 * to show who else keeps an object alive.
 */
#include "lumora/video/material/ShaderManager.h"

#include "EngineEnvironment.h"
#include "lumora/io/CAttributes.h"
#include "lumora/video/material/Material.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::ShaderDouble;

class ShaderManagerTest : public lumoratest::EngineTest {
protected:
    // Must stay above the reference below, whose initialiser calls into the driver; members are
    // initialised in declaration order.
    testsupport::RecordingVideoDriver driver;
    IShaderManager& shaders = *driver.getShaderManager();

    boost::intrusive_ptr<IShader> makeShader(const char* name) {
        // The id is picked when the shader is made, not when it is added. Two shaders made before
        // either is added would therefore carry the same id, so tests add one before making the
        // next.
        return new ShaderDouble(shaders.getFirstFreeID(), name, &driver);
    }
};

TEST_F(ShaderManagerTest, TwoShadersUnderOneNameBothGetIdsAndGoInEitherOrder) {
    // Both removal orders run against the same manager, so the first round must leave the table
    // empty for the second to start clean.
    for (const bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst);
        boost::intrusive_ptr<IShader> first = makeShader("twin");
        const uint16_t firstId = shaders.addShader(first);
        boost::intrusive_ptr<IShader> second = makeShader("twin");
        const uint16_t secondId = shaders.addShader(second);
        EXPECT_NE(firstId, secondId);
        // With two entries of one name, the lookup answers with the one added first.
        EXPECT_EQ(shaders.getShaderID("twin"), firstId);
        // Each entry keeps its own binding.
        EXPECT_NE(shaders.getDriverBinding(firstId), shaders.getDriverBinding(secondId));
        // The test gives up its own pointers, so remove meets shaders that the test no longer
        // holds.
        first.reset();
        second.reset();

        EXPECT_TRUE(shaders.remove(firstGoesFirst ? firstId : secondId, false));
        // Removing the first twin makes the name lead to the second; removing the second leaves
        // the first in place. Only after both are gone is the name unknown.
        EXPECT_EQ(shaders.getShaderID("twin"), firstGoesFirst ? secondId : firstId);
        EXPECT_TRUE(shaders.remove(firstGoesFirst ? secondId : firstId, false));
        EXPECT_EQ(shaders.getShaderID("twin"), IShaderManager::kNoShader);
        EXPECT_EQ(shaders.getShaderCount(), 0u);
    }
}

TEST_F(ShaderManagerTest, RemovingTheHighestIdShrinksTheTableAndIdsAreReused) {
    uint16_t ids[3];
    // The address difference gives the index, so the names are s0, s1 and s2. The temporary string
    // lives until the whole statement ends, which covers the use of its characters.
    for (uint16_t& id : ids)
        id = shaders.addShader(makeShader(("s" + std::to_string(&id - ids)).c_str()));
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[2], 2);
    EXPECT_TRUE(shaders.remove(ids[1], false));
    // Ids 0, 1 and 2 were in use; taking out 1 leaves a gap, and the lowest gap is handed out
    // before any new id.
    EXPECT_EQ(shaders.getFirstFreeID(), 1);
    EXPECT_TRUE(shaders.remove(ids[2], false));
    EXPECT_EQ(shaders.getFirstFreeID(), 1); // the table lost its trailing empty entries
    EXPECT_EQ(shaders.addShader(makeShader("again")), 1);
    // Id 2 now lies beyond the shortened table. Ids out of range give null, even one as large as
    // 0xFFFE.
    EXPECT_EQ(shaders.getShader(2), nullptr);
    EXPECT_EQ(shaders.getShader(0xFFFE), nullptr);
}

TEST_F(ShaderManagerTest, UnusedShadersGoOnlyOnceNoMaterialHoldsThem) {
    boost::intrusive_ptr<IShader> shader = makeShader("held");
    const uint16_t id = shaders.addShader(shader);
    boost::intrusive_ptr<CMaterial> material = CMaterial::allocate(
        testsupport::RendererBuilder().technique("Default").pass(shader).build(&driver, "r"), "m", 0);
    // From here the table and the material's renderer pass hold the shader. The pass is enough to
    // make removeUnusedShaders skip it.
    shader.reset();
    EXPECT_EQ(shaders.removeUnusedShaders(), 0u);
    EXPECT_NE(shaders.getShader(id), nullptr);
    material.reset();
    EXPECT_EQ(shaders.removeUnusedShaders(), 1u);
    EXPECT_EQ(shaders.getShader(id), nullptr);
}

TEST_F(ShaderManagerTest, OrCreateGivesOneNullShaderPerName) {
    boost::intrusive_ptr<IShader> pink = shaders.getOrCreateShader("Pink Bad Shader");
    // The same object comes back, so the first call must have added it under its name.
    EXPECT_EQ(shaders.getOrCreateShader("Pink Bad Shader"), pink);
    EXPECT_EQ(pink->getVertexAttributeMask(), 1u);
    EXPECT_EQ(pink->getID(), shaders.getShaderID("Pink Bad Shader"));
    // Unlike the shader above, this one stays outside the table. Its id of 0 therefore says
    // nothing about entry 0, and its attribute mask is 0, not 1.
    boost::intrusive_ptr<IShader> empty = shaders.createEmptyShader();
    EXPECT_EQ(empty->getName(), "");
    EXPECT_EQ(empty->getID(), 0);
    EXPECT_EQ(empty->getVertexAttributeMask(), 0u);
    EXPECT_EQ(shaders.getShaderID(""), IShaderManager::kNoShader); // not added
}

TEST_F(ShaderManagerTest, BindingsAreCachedAndReleasedWhenOnlyTheCacheHoldsThem) {
    boost::intrusive_ptr<IShader> shader = makeShader("bound");
    shaders.addShader(shader);
    boost::intrusive_ptr<CDriverBinding> binding = shader->getDriverBinding();
    ASSERT_NE(binding, nullptr);
    // A second request returns the cached binding and does not make another.
    EXPECT_EQ(shader->getDriverBinding(), binding);
    EXPECT_EQ(binding->getBatchFlags(), 0x22000u);
    EXPECT_EQ(shaders.releaseUnusedDriverBindings(), 0u); // the test holds it
    binding.reset();
    EXPECT_EQ(shaders.releaseUnusedDriverBindings(), 1u);
    // A shader that was never added has no entry to keep a binding in, so it gets null.
    EXPECT_EQ(ShaderDouble(7, "outside", &driver).getDriverBinding(), nullptr);
}

TEST_F(ShaderManagerTest, SearchDirectoriesAreUniqueAndTheWorkingDirectoryComesFirst) {
    EXPECT_EQ(shaders.getSearchDirectories(), std::vector<std::string>{"."});
    shaders.addSearchDirectory("GLSL", false);
    shaders.addSearchDirectory("packs", true);
    // The flag puts a new directory at the front, but a known one is left where it is: GLSL stays
    // last although true is passed this time.
    shaders.addSearchDirectory("GLSL", true);
    EXPECT_EQ(shaders.getSearchDirectories(), (std::vector<std::string>{"packs", ".", "GLSL"}));
}

TEST_F(ShaderManagerTest, ParameterLookupsByTypeAndName) {
    ShaderDouble shader(0, "lit", &driver,
                        {1,
                         {{"WorldViewProjectionMatrix", ESPT_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 1},
                          {"diffuse", ESPT_DIFFUSE_COLOR, ESPVT_FLOAT4, 1},
                          {"light3", ESPT_LIGHT_POSITION, ESPVT_FLOAT3, 1, 0, 3},
                          {"light1", ESPT_LIGHT_DIRECTION, ESPVT_FLOAT3, 1, 0, 1}}});
    EXPECT_EQ(shader.getParameterIndex(ESPT_DIFFUSE_COLOR, 0, 0), 1);
    // The parameter exists only in the first set, so the lookups with 2 and 4 as last argument end
    // in 0xFFFF, the value for not found.
    EXPECT_EQ(shader.getParameterIndex(ESPT_DIFFUSE_COLOR, 0, 2), 0xFFFF);
    EXPECT_EQ(shader.getParameterIndex(ESPT_DIFFUSE_COLOR, 0, 4), 0xFFFF);
    EXPECT_EQ(shader.getParameterIndexByName("light3", 0, 0), 2);
    EXPECT_EQ(shader.getParameterIndexByName("never interned anywhere", 0, 0), 0xFFFF);
    // A failed lookup must not add its text to the shared strings. Interning with false only
    // searches, and the null result shows that the lookup left nothing behind.
    EXPECT_TRUE(core::SSharedString::intern("never interned anywhere", false).isNull());
    // This is the smallest light number, not the first listed: light3 comes before light1, and the
    // answer is 1.
    EXPECT_EQ(shader.getLowestLightIndex(), 1);
    EXPECT_EQ(shader.getBindableParameterCount(0), 3);
}

TEST_F(ShaderManagerTest, AttributesRoundTripIntoTheSameShape) {
    ShaderDouble source(0, "source", &driver, {0, {{"tint", ESPT_DIFFUSE_COLOR, ESPVT_FLOAT4, 1, 0, 2, 5}}},
                        {0, {{"map", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1, 0, 1, 0}}});
    boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    source.serializeAttributes(attributes.get());

    // Parameter names and value types match the source while types and numbers differ, so each
    // value checked below can only have come from the attributes.
    ShaderDouble target(0, "target", &driver, {0, {{"tint", ESPT_CONSTANT, ESPVT_FLOAT4, 1}}},
                        {0, {{"map", ESPT_CONSTANT, ESPVT_SAMPLER2D, 1}}});
    target.deserializeAttributes(attributes.get());
    EXPECT_EQ(target.getName(), "source");
    EXPECT_EQ(target.getParameters(0)[0].Type, ESPT_DIFFUSE_COLOR);
    EXPECT_EQ(target.getParameters(0)[0].SubID, 2);
    EXPECT_EQ(target.getParameters(0)[0].Extra, 5);
    EXPECT_EQ(target.getParameters(1)[0].Type, ESPT_TEXTURE);
    EXPECT_EQ(target.getParameters(1)[0].Extra, 0);
}

} // namespace
