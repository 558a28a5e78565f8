/*
 * Checks how materials are created from a database's effect and material records, and what reaches
 * the finished material. The fixture holds an editable source with one image and one effect; a
 * test fills in the materials and usually calls build(), which loads that source afresh and
 * creates the material of the given id. The assertions then read values, technique, renderer,
 * texture state, owner or logged messages back. The effect's own values serve as defaults, so they
 * are chosen to differ from what the materials set. Changes to the source must come before the
 * load, while the driver and its renderers last for the whole test.
 */
#include "EffectFixture.h"
#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/MaterialValues.h"
#include "lumora/collada/RootSceneNode.h"
#include "support/EngineDoubles.h"

#include <cmath>

namespace {

using namespace lumora;
using namespace lumora::collada;
using lumoratest::floatWords;
using lumoratest::parameterOf;
using lumoratest::shaderParameter;

// Stands in a sampler's wrap and filter words for "leave the texture's setting alone": a wrap axis
// given as 255 stays what it was on the texture.
constexpr uint32_t kKeep = 255;

// The identity with one value changed.
std::vector<uint32_t> identityWith(size_t index, float value) {
    // The index counts through all sixteen values, so 0, 5, 10 and 15 lie on the diagonal.
    // identityWith(0, 1.0f) is therefore the plain identity, and identityWith(1, 2e-6f) has one
    // small value beside the diagonal.
    std::vector<float> values = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    values[index] = value;
    std::vector<uint32_t> words;
    for (float v : values)
        words.push_back(bdae::floatWord(v));
    return words;
}

// Effect "R": one programmable technique "T" (and "Glow") binding p, M, tex, uv and L to the shader
// "vsfs"; its values are the renderer's defaults.
bdae::SEffectSource effectR() {
    bdae::SEffectSource effect;
    effect.id = "R";
    effect.name = "R";
    std::vector<bdae::SParameterSource>& parameters = effect.parameters[bdae::EPS_PROGRAMMABLE];
    // "p" has to stay the first parameter, because the conversion test replaces it by its position
    // 0.
    parameters.push_back(parameterOf("p", ECPT_FLOAT4, floatWords({0.1f, 0.2f, 0.3f, 0.4f})));
    // The default is deliberately not the identity: M[0] is 2, so a test can tell a kept default
    // from an identity matrix that was written over it.
    parameters.push_back(parameterOf("M", ECPT_FLOAT4X4, identityWith(0, 2.0f)));
    parameters.push_back(parameterOf("tex", ECPT_SAMPLER2D, {uint32_t(-1), kKeep, kKeep, kKeep, kKeep}));
    parameters.push_back(parameterOf("uv", ECPT_MATRIX_TEXTURE, floatWords({0.5f, 0.5f, 0.0f, 1.0f, 1.0f})));
    bdae::SParameterSource light = parameterOf("L", ECPT_LIGHT, {0}, 1);
    light.semantic = 19;
    light.texts = {{0, "#Sun"}};
    parameters.push_back(light);
    // These are the shader's names in the order of the effect parameters above: p goes to "P", M
    // to "MAT" and so on. A new parameter needs a name here at the same position and an entry in
    // the fixture's addShader() call.
    const bdae::SPassSource pass = lumoratest::programPass("vs", "fs", {"P", "MAT", "TEX", "UV", "LIGHT"});
    // The order gives the technique indexes that the tests expect: "T" is 0 and "Glow" is 1. Both
    // use the same pass, so they differ by name only.
    effect.profiles[bdae::EPS_PROGRAMMABLE].techniques = {{"T", {pass}}, {"Glow", {pass}}};
    return effect;
}

// The effect is an index into the source's effects, and 0 is the single one the fixture sets up.
// The url is a second way to name the effect and may stay empty.
bdae::SMaterialSource material(const char* id, std::vector<bdae::SParameterSource> parameters,
                               int32_t effect = 0, const char* url = "") {
    bdae::SMaterialSource source;
    source.id = id;
    source.effect = effect;
    source.effectUrl = url;
    source.parameters = std::move(parameters);
    return source;
}

class ColladaMaterialsTest : public lumoratest::EffectTest {
protected:
    ColladaMaterialsTest() {
        // The shader's name is the pass's vertex and fragment names joined, "vs" and "fs". The
        // parameter types listed here are also what a material's value is held against: "uv" ends
        // at a float4x4, which is why a mismatch message asks for that type.
        addShader("vsfs", {shaderParameter("P", video::ESPT_CONSTANT, video::ESPVT_FLOAT4),
                           shaderParameter("MAT", video::ESPT_CONSTANT, video::ESPVT_FLOAT4X4),
                           shaderParameter("TEX", video::ESPT_TEXTURE, video::ESPVT_SAMPLER2D),
                           shaderParameter("UV", video::ESPT_TEXTURE_MATRIX, video::ESPVT_FLOAT4X4),
                           shaderParameter("LIGHT", video::ESPT_LIGHT, video::ESPVT_LIGHT)});
        source_.images = {{"image", "tex.png"}};
        source_.effects = {effectR()};
    }

    // Loads the source again on each call, then walks the material records until the id matches;
    // null means that no record has the id. With a root, the created material belongs to it and a
    // material of that name already there is returned instead.
    boost::intrusive_ptr<video::CMaterial> build(const char* id, CRootSceneNode* root = nullptr) {
        // Kept in the member so that a test can create further materials from the same load after
        // build() has returned.
        database_ = load(source_);
        const SResList materials = database_.getRoot().getMaterials();
        for (int32_t i = 0; i < materials.size(); ++i)
            if (std::string(materials[i].text(dbrecord::kId)) == id)
                return CColladaFactory::getDefault().createMaterial(database_, &driver_, materials[i], root);
        return nullptr;
    }

    core::matrix4 matrixOf(const video::CMaterial& material, const char* name) {
        core::matrix4 matrix;
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning
        // void. If the read fails, the test is marked as failed and goes on with the matrix as
        // constructed.
        EXPECT_TRUE(material.getParameter(material.getRenderer()->getParameterID(name), 0, matrix));
        return matrix;
    }

    bdae::SDatabaseSource source_;
    CColladaDatabase database_;
};

TEST_F(ColladaMaterialsTest, MaterialsOfOneEffectShareItsRenderer) {
    // Without a reference the renderer takes the effect's id.
    source_.materials = {material("a", {}, 0, "#R"), material("b", {})};
    const boost::intrusive_ptr<video::CMaterial> a = build("a");
    ASSERT_NE(a, nullptr);
    const SResList materials = database_.getRoot().getMaterials();
    // Created directly from the database that build() left behind, because another build() would
    // load the source again and the two materials would no longer come from one load.
    const boost::intrusive_ptr<video::CMaterial> b =
        CColladaFactory::getDefault().createMaterial(database_, &driver_, materials[1], nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getRenderer(), b->getRenderer());
    EXPECT_STREQ(a->getRenderer()->getName(), "R");
    EXPECT_STREQ(a->getName(), "a");
    EXPECT_EQ(driver_.getMaterialRendererManager().getRendererID("RA"),
              video::CMaterialRendererManager::kNoRenderer);
    // The effect's values are the defaults.
    core::vector4df value;
    // Material "a" sets no parameters, so p reads (0.1, 0.2, 0.3, 0.4) from the effect and Z is
    // 0.3.
    ASSERT_TRUE(a->getParameter(a->getRenderer()->getParameterID("p"), 0, value));
    EXPECT_FLOAT_EQ(value.Z, 0.3f);
}

TEST_F(ColladaMaterialsTest, AValueOfAnotherTypeIsRefusedWithAMessage) {
    // Three different refusals: three floats for a float4, a plain float4 for a texture matrix,
    // and a matrix of the right type whose element count, the last argument, is 0.
    source_.materials = {material("m", {parameterOf("p", ECPT_FLOAT3, floatWords({1, 1, 1})),
                                        parameterOf("uv", ECPT_FLOAT4, floatWords({1, 1, 1, 1})),
                                        parameterOf("M", ECPT_FLOAT4X4, identityWith(5, 3.0f), 0)})};
    const boost::intrusive_ptr<video::CMaterial> m = build("m");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(
        loggedExactly(ELL_ERROR, "parameter type mismatch when setting \"R/p\": want float4, got float3"));
    EXPECT_TRUE(
        loggedExactly(ELL_ERROR, "parameter type mismatch when setting \"R/uv\": want float4x4, got float4"));
    EXPECT_TRUE(loggedExactly(ELL_ERROR, "Not enough elements in parameter array \"R/M\""));
    core::vector4df value;
    ASSERT_TRUE(m->getParameter(m->getRenderer()->getParameterID("p"), 0, value));
    EXPECT_FLOAT_EQ(value.X, 0.1f); // the default stays
    // The refused matrix had 3 at this place and the effect's default has 1, so reading 1 shows
    // that nothing of the refused value was written.
    EXPECT_FLOAT_EQ(matrixOf(*m, "M")[5], 1.0f);
}

TEST_F(ColladaMaterialsTest, ValuesOfAcceptedTypesAreConverted) {
    // A byte colour (red, green, blue, alpha) and a float3 into float4 parameters.
    source_.effects[0].parameters[bdae::EPS_PROGRAMMABLE][0] =
        parameterOf("p", ECPT_FLOAT4, floatWords({0, 0, 0, 0}), 1);
    // Red is the lowest byte of the word: 0xFF0080FF gives red 0xFF = 1.0, green 0x80 = 128/255,
    // blue 0x00 = 0 and alpha 0xFF = 1.0.
    source_.materials = {material("m", {parameterOf("p", ECPT_COLOR, {0xFF0080FFu}, 1)})};
    const boost::intrusive_ptr<video::CMaterial> m = build("m");
    ASSERT_NE(m, nullptr);
    core::vector4df value;
    ASSERT_TRUE(m->getParameter(m->getRenderer()->getParameterID("p"), 0, value));
    EXPECT_FLOAT_EQ(value.X, 1.0f);
    EXPECT_NEAR(value.Y, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(value.Z, 0.0f);
    EXPECT_FLOAT_EQ(value.W, 1.0f);
}

// A matrix that equals the identity within a small tolerance counts as no value. A deviation of
// 1e-7 is still ignored and one of 2e-6 is not, so the limit lies between the two.
TEST_F(ColladaMaterialsTest, IdentityMatricesKeepTheDefault) {
    source_.materials = {material("same", {parameterOf("M", ECPT_FLOAT4X4, identityWith(0, 1.0f))}),
                         material("near", {parameterOf("M", ECPT_FLOAT4X4, identityWith(1, 1e-7f))}),
                         material("off", {parameterOf("M", ECPT_FLOAT4X4, identityWith(1, 2e-6f))})};
    // Reading 2 means that the effect's default survived; an applied identity would give 1. The
    // material returned by build() lives until the end of the statement, long enough for the
    // matrix to be copied out.
    EXPECT_FLOAT_EQ(matrixOf(*build("same"), "M")[0], 2.0f);
    EXPECT_FLOAT_EQ(matrixOf(*build("near"), "M")[0], 2.0f);
    const core::matrix4 off = matrixOf(*build("off"), "M");
    // Here the whole matrix replaced the default, so M[0] falls from 2 to 1 although the material
    // only differs from the identity at index 1.
    EXPECT_FLOAT_EQ(off[0], 1.0f);
    EXPECT_FLOAT_EQ(off[1], 2e-6f);
}

TEST_F(ColladaMaterialsTest, TextureMatricesUseTheRoundedPi) {
    // The order is centre u, centre v, angle in degrees, scale u, scale v.
    const float values[5] = {0.5f, 0.5f, 180.0f, 1.0f, 1.0f};
    const core::matrix4 matrix = makeTextureMatrix(values);
    // sin(3.141596) is about -3.4e-6; with the float nearest pi it would be about -8.7e-8.
    EXPECT_NEAR(matrix[0], -1.0f, 1e-6f);
    // The tolerance must stay this tight: it is what separates the rounded constant's -3.4e-6 from
    // the -8.7e-8 of a more exact pi.
    EXPECT_NEAR(matrix[1], -3.4e-6f, 0.1e-6f);
    EXPECT_NEAR(matrix[4], 3.4e-6f, 0.1e-6f);
    EXPECT_NEAR(matrix[5], -1.0f, 1e-6f);
    // Elements 8 to 11 hold the translation. A centre of 0.5 adds no offset, so only the fixed 0.5
    // remains on both axes.
    const float row2[4] = {0.5f, 0.5f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(matrix[8 + i], row2[i], 1e-6f) << i;
    EXPECT_FLOAT_EQ(matrix[15], 1.0f);

    // Offsets move the centre, scales stretch: (0.75, 0.5, 90°, 2, 1).
    source_.materials = {
        material("m", {parameterOf("uv", ECPT_MATRIX_TEXTURE, floatWords({0.75f, 0.5f, 90, 2, 1}))})};
    // This half goes through a material's parameter instead of calling makeTextureMatrix()
    // directly, so it also covers the conversion from the five stored floats.
    const core::matrix4 set = matrixOf(*build("m"), "uv");
    const double a = 3.141596 / 2;
    EXPECT_NEAR(set[0], 2 * std::cos(a), 1e-5);
    EXPECT_NEAR(set[1], std::sin(a), 1e-5);
    // The offset is 0.75 - 0.5 = 0.25, turned by the angle. With a close to 90 degrees its cosine
    // is nearly 0, so element 8 comes to about 0.5 and element 9 to 0.25 + 0.5 = 0.75. Only the
    // first column is doubled, as the scales are 2 and 1.
    EXPECT_NEAR(set[8], 2 * (0.25 * std::cos(a)) + 0.5, 1e-5);
    EXPECT_NEAR(set[9], 0.25 * std::sin(a) + 0.5, 1e-5);
}

// A factory that picks the magnification filter of every sampler.
class FilteringFactory : public CColladaFactory {
public:
    // Runs while the material is created, before the sampler's state is put on the texture, so
    // what is changed here is what the texture receives.
    void adjustSamplerState(const CColladaDatabase&, video::ITexture*, SSamplerState& state) override {
        seenWrapT = state.wrap[1];
        state.magFilter = video::ETFT_NEAREST;
    }
    // Starts at 0, which differs from kKeep, so finding kKeep here later proves that the hook was
    // called.
    uint32_t seenWrapT = 0;
};

TEST_F(ColladaMaterialsTest, SamplersSetTheirTextureAndOnlyTheAxesTheyName) {
    boost::intrusive_ptr<video::ITexture> texture(new testsupport::TextureDouble("tex.png", 4, 4));
    // Registered under the file name of the source's image, which lets the sampler find this
    // double by name.
    driver_.getTextureManager().registerTexture(texture, video::EPF_R8G8B8A8, video::ETL_LINEAR, "tex.png");
    // Starting values that make both outcomes visible: the wrap of axis 1 must survive, and the
    // magnification filter must be replaced by the factory's choice.
    texture->setWrap(1, video::ETW_CLAMP);
    texture->setMagFilter(video::ETFT_LINEAR);
    // The first word is the image's index, the next two are the wraps of axes 0 and 1. Only axis 0
    // is given a value.
    source_.materials = {material(
        "m", {parameterOf("tex", ECPT_SAMPLER2D, {0, video::ETW_CLAMP_TO_EDGE, kKeep, kKeep, kKeep})})};
    FilteringFactory factory;
    // build() always uses the default factory, so the load and the creation are spelled out here
    // with the test's own.
    database_ = load(source_, &factory);
    const boost::intrusive_ptr<video::CMaterial> m =
        factory.createMaterial(database_, &driver_, database_.getRoot().getMaterials()[0], nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(texture->getWrap(0), video::ETW_CLAMP_TO_EDGE);
    EXPECT_EQ(texture->getWrap(1), video::ETW_CLAMP);
    EXPECT_EQ(factory.seenWrapT, kKeep);
    EXPECT_EQ(texture->getMagFilter(), video::ETFT_NEAREST);
    EXPECT_GT(texture->getReferenceCount(), 2); // the material holds it
}

TEST_F(ColladaMaterialsTest, ATechniqueEntryPicksAKnownTechnique) {
    // The technique's name is the text at position 1, whereas a light has its text at position 0.
    bdae::SParameterSource glow = parameterOf("technique", ECPT_TECHNIQUE, {0, 0});
    glow.texts = {{1, "Glow"}};
    bdae::SParameterSource unknown = glow;
    unknown.texts = {{1, "Nope"}};
    source_.materials = {material("glow", {glow}), material("plain", {unknown})};
    EXPECT_EQ(build("glow")->getOwnTechnique(), 1);
    // A name the effect does not have causes no failure; the material stays on the first
    // technique.
    EXPECT_EQ(build("plain")->getOwnTechnique(), 0);
}

TEST_F(ColladaMaterialsTest, LightsWaitOnTheRootForTheScene) {
    bdae::SParameterSource lights = parameterOf("L", ECPT_LIGHT, {0, 0});
    lights.texts = {{0, "#Lamp"}};
    source_.materials = {material("m", {lights})};
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(0));
    const boost::intrusive_ptr<video::CMaterial> m = build("m", root.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getOwner(), root.get());
    const auto& pending = root->getPendingLightBindings();
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(pending.size(), 2u);
    // The renderer's default first (kind 1), then the material's (kind 0).
    EXPECT_EQ(pending[0].kind, 1);
    EXPECT_EQ(pending[0].lightName, "#Sun");
    EXPECT_EQ(pending[1].kind, 0);
    EXPECT_EQ(pending[1].lightName, "#Lamp");
    EXPECT_EQ(pending[1].material, m);
    EXPECT_EQ(pending[1].index, 0u);
    // Without a root nothing waits and nothing fails.
    EXPECT_NE(build("m"), nullptr);
}

TEST_F(ColladaMaterialsTest, TheRootsMaterialOfTheNameIsReused) {
    source_.materials = {material("m", {})};
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(0));
    const boost::intrusive_ptr<video::CMaterial> first = build("m", root.get());
    // The test puts the material on the root itself. The match is then by name, since the next
    // build() works on a freshly loaded database with records of its own.
    root->addMaterial(first);
    EXPECT_EQ(build("m", root.get()), first);
    EXPECT_NE(build("m"), first);
}

TEST_F(ColladaMaterialsTest, AMaterialWithoutEffectIsThePinkWireframe) {
    // Index 7 lies past the single effect of the source. The material is still created, with a
    // fallback renderer, rather than being null.
    source_.materials = {material("lost", {}, 7)};
    const boost::intrusive_ptr<video::CMaterial> m = build("lost");
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->getRenderer()->getName(), "Material PinkWireFrame");
}

class NullProfileMaterialsTest : public lumoratest::EffectTest {
protected:
    // The base fixture's driver profile is 0 here, so none of the effect's profiles fits the
    // driver.
    NullProfileMaterialsTest() : EffectTest(0) {}
};

TEST_F(NullProfileMaterialsTest, ADriverWithoutProfileDrawsWithTheNullRenderer) {
    bdae::SDatabaseSource source;
    source.effects = {effectR()};
    source.materials = {material("a", {}), material("b", {})};
    const CColladaDatabase database = load(source);
    const SResList materials = database.getRoot().getMaterials();
    const boost::intrusive_ptr<video::CMaterial> a =
        CColladaFactory::getDefault().createMaterial(database, &driver_, materials[0], nullptr);
    const boost::intrusive_ptr<video::CMaterial> b =
        CColladaFactory::getDefault().createMaterial(database, &driver_, materials[1], nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->getRenderer()->getName(), "NULL");
    EXPECT_EQ(a->getRenderer(), b->getRenderer());
    // The effect has two techniques, "T" and "Glow"; a count of one shows that none of them was
    // taken over.
    ASSERT_EQ(a->getRenderer()->getTechniqueCount(), 1);
    EXPECT_STREQ(a->getRenderer()->getTechnique(0)->Name.c_str(), "NULL");
    EXPECT_EQ(a->getRenderer()->getTechnique(0)->Passes[0].Shader->getName(), "NULL");
}

} // namespace
