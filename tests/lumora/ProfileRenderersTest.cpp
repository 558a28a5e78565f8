/*
 * Builds material renderers from effect databases described in memory and checks the techniques,
 * passes, shaders and binding IDs that come out, along with the errors logged on the way. A test
 * fills in a bdae::SDatabaseSource, loads it as a database and hands its first effect either to
 * the factory or straight to the functions that create a renderer. Where the outcome depends on a
 * program shader, it is registered first under the joined name the build asks for, so a shader's
 * name later tells which technique was chosen. The fixtures differ in their driver, whose type
 * decides which profile of the effect is read. The render state test stands apart: it converts
 * packed words and needs no renderer.
 */
#include "lumora/collada/ProfileRenderers.h"
#include "EffectFixture.h"
#include "EngineEnvironment.h"
#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/MaterialValues.h"
#include "lumora/core/ProcessBufferHeap.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace lumora;
using namespace lumora::collada;
using lumoratest::floatWords;
using lumoratest::parameterOf;
using lumoratest::programPass;
using lumoratest::shaderParameter;

// A factory that hands every renderer a second effect of the same database.
class MergingFactory : public CColladaFactory {
public:
    // Appends, so whatever the list already holds keeps its place ahead of the second effect. The
    // merge test relies on this order: techniques of the earlier effect win.
    void prepareEffectList(const CColladaDatabase& database, const SResRecord&, SEffectList& list) override {
        list.push_back({database, database.getEffect(second)});
    }
    // Looked up by id in the database being built, so a test using this factory has to give its
    // source an effect with this id.
    const char* second = "B";
};

// Uses the id as the name too and fills a single profile slot. Techniques and parameters go under
// the same profile because a binding's index counts within that profile's parameter list.
bdae::SEffectSource effect(const char* id, bdae::EProfileSource profile,
                           std::vector<bdae::STechniqueSource> techniques,
                           std::vector<bdae::SParameterSource> parameters = {}) {
    bdae::SEffectSource source;
    source.id = id;
    source.name = id;
    source.profiles[profile].techniques = std::move(techniques);
    source.parameters[profile] = std::move(parameters);
    return source;
}

// Driver type 8 makes the build read the programmable profile, as DriverTypeBitsChooseTheProfile
// shows. Tests of another profile pass their own type.
class ProfileRenderersTest : public lumoratest::EffectTest {
protected:
    explicit ProfileRenderersTest(uint32_t driverType = 8) : EffectTest(driverType) {}

    // The renderer of the database's first effect, through the factory.
    boost::intrusive_ptr<video::CMaterialRenderer> rendererOf(const bdae::SDatabaseSource& source,
                                                              CColladaFactory* factory = nullptr,
                                                              CRootSceneNode* root = nullptr) {
        // Kept in the member rather than a local because tests still ask the database for its file
        // name after the renderer is built.
        database_ = load(source, factory);
        const SResRecord first = database_.getRoot().getEffects()[0];
        // The renderer is registered under the effect's id. A renderer already present under that
        // id is therefore returned as it is, which
        // AnExistingRendererIsAnsweredWithoutReadingTheEffect checks.
        return database_.getFactory()->createMaterialRenderer(database_, &driver_, first,
                                                              first.text(dbrecord::kId), nullptr, root);
    }

    static const char* passShader(const video::CMaterialRenderer& renderer, uint8_t technique,
                                  uint8_t pass = 0) {
        // A missing technique, a pass index past the count and a pass without a shader all give an
        // empty name, so a failed build shows up as a string mismatch instead of a null
        // dereference.
        const video::STechnique* found = renderer.getTechnique(technique);
        return found && pass < found->PassCount && found->Passes[pass].Shader
                   ? found->Passes[pass].Shader->getName().c_str()
                   : "";
    }

    CColladaDatabase database_;
};

// The quality is found by its name and not by its position: "LowEnd" is second here, and taking
// the first row would swap the two shaders expected below.
TEST_F(ProfileRenderersTest, TheTechniqueMapPicksTheLowEndRowAndNamesTheTechniques) {
    addShader("hi.vshi.fs", {});
    addShader("lo.vslo.fs", {});
    bdae::SDatabaseSource source;
    source.effects = {effect(
        "E", bdae::EPS_PROGRAMMABLE,
        {{"high", {programPass("hi.vs", "hi.fs", {})}}, {"low", {programPass("lo.vs", "lo.fs", {})}}})};
    bdae::SProfileSource& profile = source.effects[0].profiles[bdae::EPS_PROGRAMMABLE];
    profile.hasMap = true;
    profile.map.qualities = {"HighEnd", "LowEnd"};
    profile.map.names = {"Main", "Shadow"};
    // One row per quality, one byte per technique name, each byte an index into the effect's own
    // techniques. Row 1 is LowEnd, so "Main" gets technique 1 (lo) and "Shadow" gets technique 0
    // (hi).
    profile.map.rows = {{0, 0}, {1, 0}};
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer = rendererOf(source);
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->getTechniqueCount(), 2);
    // The names come from the map; the effect's own "high" and "low" no longer appear.
    EXPECT_STREQ(renderer->getTechnique(0)->Name.c_str(), "Main");
    EXPECT_STREQ(renderer->getTechnique(1)->Name.c_str(), "Shadow");
    EXPECT_STREQ(passShader(*renderer, 0), "lo.vslo.fs");
    EXPECT_STREQ(passShader(*renderer, 1), "hi.vshi.fs");
}

TEST_F(ProfileRenderersTest, ARowByteOrRowPastItsTableLeavesTheTechniqueOut) {
    addShader("a.vsa.fs", {});
    bdae::SDatabaseSource source;
    source.effects = {effect("E", bdae::EPS_PROGRAMMABLE, {{"only", {programPass("a.vs", "a.fs", {})}}})};
    bdae::SProfileSource& profile = source.effects[0].profiles[bdae::EPS_PROGRAMMABLE];
    profile.hasMap = true;
    profile.map.qualities = {"LowEnd"};
    profile.map.names = {"Main", "Broken"};
    // Byte 0 gives "Main" the one technique there is. Byte 9 lies past that table of one, so
    // "Broken" is dropped and the count checked below is 1, not 2.
    profile.map.rows = {{0, 9}};
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer = rendererOf(source);
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->getTechniqueCount(), 1);
    EXPECT_STREQ(renderer->getTechnique(0)->Name.c_str(), "Main");
}

// Both effects have a technique "T". The first one's pass and shader stay, and the second one's
// binding for "B" is matched against that shader, which is why a.vsa.fs declares a parameter its
// own effect leaves unbound.
TEST_F(ProfileRenderersTest, ALaterEffectAddsItsBindingsToATechniqueOfTheSameName) {
    addShader("a.vsa.fs", {shaderParameter("A", video::ESPT_CONSTANT, video::ESPVT_FLOAT4),
                           shaderParameter("B", video::ESPT_CONSTANT, video::ESPVT_FLOAT2)});
    addShader("b.vsb.fs", {});
    bdae::SDatabaseSource source;
    source.effects = {
        effect("A", bdae::EPS_PROGRAMMABLE, {{"T", {programPass("a.vs", "a.fs", {"A"})}}},
               {parameterOf("a", ECPT_FLOAT4, floatWords({1, 2, 3, 4}))}),
        effect("B", bdae::EPS_PROGRAMMABLE,
               {{"T", {programPass("b.vs", "b.fs", {"B"})}}, {"U", {programPass("b.vs", "b.fs", {})}}},
               {parameterOf("b", ECPT_FLOAT2, floatWords({5, 6}))})};
    MergingFactory factory;
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer = rendererOf(source, &factory);
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->getTechniqueCount(), 2);
    EXPECT_STREQ(passShader(*renderer, 0), "a.vsa.fs"); // not rebuilt
    // "U" exists in the second effect alone, so it is appended after the merged "T".
    EXPECT_STREQ(renderer->getTechnique(1)->Name.c_str(), "U");
    const uint16_t a = renderer->getParameterID("a");
    const uint16_t b = renderer->getParameterID("b");
    ASSERT_NE(b, video::CMaterialRenderer::kNoParameter);
    // The slots follow the order of the shader's parameters, "A" then "B", whichever effect
    // supplied the binding.
    const uint16_t* ids = renderer->getTechnique(0)->Passes[0].BindingIDs;
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids[0], a);
    EXPECT_EQ(ids[1], b);
    // The first effect's values are defaults; the walk over the second ends at "a", which it lacks.
    const boost::intrusive_ptr<video::CMaterial> material = video::CMaterial::allocate(renderer, "m", 0);
    // Parameter "a" is stored as 1, 2, 3, 4, so its Y is 2. Parameter "b" is stored as 5, 6, yet
    // its Y reads 0 and not 6, because the defaults of the second effect are not reached.
    core::vector4df first;
    ASSERT_TRUE(material->getParameter(a, 0, first));
    EXPECT_FLOAT_EQ(first.Y, 2.0f);
    core::vector2df second;
    ASSERT_TRUE(material->getParameter(b, 0, second));
    EXPECT_FLOAT_EQ(second.Y, 0.0f);
}

TEST_F(ProfileRenderersTest, AnExistingRendererIsAnsweredWithoutReadingTheEffect) {
    bdae::SDatabaseSource source;
    source.effects = {effect("Taken", bdae::EPS_PROGRAMMABLE, {{"T", {programPass("x.vs", "x.fs", {})}}})};
    // Takes the name "Taken" before the effect is built. The technique name "invalid" checked
    // below belongs to this renderer, while the effect's own technique is called "T".
    const uint16_t existing = driver_.getMaterialRendererManager().createPinkRenderer(driver_, "Taken");
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer = rendererOf(source);
    EXPECT_EQ(renderer->getID(), existing);
    EXPECT_STREQ(renderer->getTechnique(0)->Name.c_str(), "invalid");
}

// A global binding points at a driver-wide parameter by name instead of an index into the effect's
// list. The global's type is worked out from the shader parameter it feeds, and it is registered
// during the build if a symbol matches.
TEST_F(ProfileRenderersTest, GlobalBindingsRegisterTheirGlobalParameter) {
    addShader("g.vsg.fs", {shaderParameter("SUN", video::ESPT_LIGHT_DIRECTION, video::ESPVT_FLOAT3),
                           shaderParameter("TINT", video::ESPT_CONSTANT, video::ESPVT_FLOAT4)});
    bdae::SPassSource pass = programPass("g.vs", "g.fs", {});
    bdae::SBindingSource sun;
    sun.symbol = "SUN";
    // Kind 1 makes the binding go by its global name. The two copies made below inherit it, so
    // they change just the symbol and, for the tint, the name.
    sun.kind = 1;
    sun.global = "TheSun";
    bdae::SBindingSource tint = sun;
    tint.symbol = "TINT";
    tint.global = "Tint";
    bdae::SBindingSource missing = sun;
    // Still names "TheSun", but the shader has no such symbol. This one binding is reported and
    // skipped, and the other two are bound all the same.
    missing.symbol = "NOPE";
    pass.bindings = {sun, tint, missing};
    bdae::SDatabaseSource source;
    source.effects = {effect("G", bdae::EPS_PROGRAMMABLE, {{"T", {pass}}})};
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer = rendererOf(source);
    ASSERT_NE(renderer, nullptr);
    video::CGlobalMaterialParameterManager& globals = driver_.getGlobalMaterialParameters();
    video::SShaderParameterDef definition;
    ASSERT_TRUE(globals.getParameterDef(globals.getParameterID("TheSun"), definition));
    EXPECT_EQ(definition.Type, video::ESPT_LIGHT); // one whole light
    EXPECT_EQ(definition.ValueType, video::ESPVT_LIGHT);
    ASSERT_TRUE(globals.getParameterDef(globals.getParameterID("Tint"), definition));
    EXPECT_EQ(definition.ValueType, video::ESPVT_FLOAT4);
    const uint16_t* ids = renderer->getTechnique(0)->Passes[0].BindingIDs;
    // The top bit of the 16-bit binding ID marks a global, and the rest is its ID in the global
    // manager: global 3 would be stored as 0x8003. IDs without the bit refer to the renderer's own
    // parameters.
    EXPECT_EQ(ids[0], 0x8000 | globals.getParameterID("TheSun"));
    EXPECT_EQ(ids[1], 0x8000 | globals.getParameterID("Tint"));
    EXPECT_TRUE(loggedExactly(ELL_ERROR, "G/T: invalid bind symbol: NOPE"));
}

// The failure is logged with the full path of file, effect, technique and pass. The pass itself is
// kept, so pass indices and counts still agree with the effect; code that walks the passes has to
// expect one without a shader.
TEST_F(ProfileRenderersTest, APassWithoutProgramsLogsAndStillGetsAPass) {
    bdae::SPassSource pass;
    bdae::SDatabaseSource source;
    source.effects = {effect("P", bdae::EPS_PROGRAMMABLE, {{"T", {pass}}})};
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer = rendererOf(source);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(loggedExactly(ELL_ERROR,
                              std::string(database_.getFileName()) + "/P/T/pass_0: shader creation failed"));
    EXPECT_EQ(renderer->getTechnique(0)->PassCount, 1);
}

TEST_F(ProfileRenderersTest, ProgramDefinesArePartOfTheShaderName) {
    // The name joins vertex program, vertex defines, fragment program and fragment defines: "v.vs"
    // + "HIGH" + "f.fs" + "FOG". Passes that share programs but differ in defines thus get
    // different shaders.
    addShader("v.vsHIGHf.fsFOG", {});
    bdae::SPassSource pass = programPass("v.vs", "f.fs", {});
    pass.vertexDefines = "HIGH";
    pass.fragmentDefines = "FOG";
    bdae::SDatabaseSource source;
    source.effects = {effect("D", bdae::EPS_PROGRAMMABLE, {{"T", {pass}}})};
    EXPECT_STREQ(passShader(*rendererOf(source), 0), "v.vsHIGHf.fsFOG");
}

// The build has to switch the fallback on for itself, since the heap has nothing to give, and then
// put back the value the caller had set.
TEST_F(ProfileRenderersTest, TheFallbackFlagIsRestored) {
    bdae::SDatabaseSource source;
    source.effects = {effect("S", bdae::EPS_PROGRAMMABLE, {{"T", {programPass("s.vs", "s.fs", {})}}})};
    // Loaded before the thread's heap is created, so loading does not depend on a heap that cannot
    // serve it.
    const CColladaDatabase database = load(source);
    // A heap without area: every allocation of the build needs the fallback.
    lumoratest::FrameworkThreadScope framework;
    core::createThreadProcessBufferHeap(nullptr);
    ASSERT_NE(core::getThreadProcessBufferHeap(), nullptr);
    {
        // The order matters: the list is filled before the fallback goes off, the fallback is back
        // on before the list is destroyed at the end of the block, and the heap is destroyed after
        // that.
        SEffectList list(1, {database, database.getRoot().getEffects()[0]});
        core::setProcessBufferHeapFallback(false);
        EXPECT_NE(createMaterialRenderer(database, &driver_, "S", list, nullptr, nullptr), nullptr);
        // The caller's value was false. A build that left the flag on, or that set it to true at
        // the end, would fail here.
        EXPECT_FALSE(core::getProcessBufferHeapFallback());
        core::setProcessBufferHeapFallback(true);
    }
    core::destroyThreadProcessBufferHeap(nullptr);
}

// Words 0, 2, 3 and 4 are spread over the first two engine words. Their target fields do not
// overlap, so setting one stored word at a time shows where its bits go.
TEST(RenderStateConversion, StoredWordsMoveToTheEngineFields) {
    struct Case {
        uint32_t word;
        uint32_t value;
        uint32_t word0;
        uint32_t word1;
    };
    // First row: the low byte DD stays, AABB moves down from bits 16-31 to 8-23, and CC is
    // dropped, giving 0x00AABBDD. Second row: bits 25-30 move to 21-26, so 0x7F000000 becomes
    // 0x07E00000.
    const Case cases[] = {
        {0, 0xAABBCCDD, 0x00AABBDD, 0},     {3, 0x7F000000, 0, 0x07E00000}, // bit 24 is not carried
        {2, 0xFFFFFFFF, 0xC7000000, 0xFFF}, // bits 12-14 to 24-26, 30-31 stay, 18-29 to 0-11
        {3, 0x00007000, 0x38000000, 0},     // bits 12-14 to 27-29
        {3, 0x00FF8000, 0, 0x1FF000},       // bits 15-23 to 12-20
        {4, 0xFFFFFFFF, 0, 0x08000000},     // bit 0 to 27
    };
    for (const Case& c : cases) {
        bdae::SPassSource pass;
        pass.renderStates[c.word] = c.value;
        bdae::CImageWriter image;
        // The block of 15 words, 60 bytes, is made the root of the image, so getRoot() yields a
        // record that starts right at the render states and no effect is needed around them.
        const bdae::SPlace block = image.reserve(15 * 4);
        for (uint32_t w = 0; w < 15; ++w)
            image.setU32(block + 4 * w, pass.renderStates[w]);
        image.setRoot(block);
        const CColladaDatabase database(lumoratest::loadImageInMemory(image.finish()));
        const video::detail::renderpass::SRenderState state = convertRenderStates(database.getRoot());
        EXPECT_EQ(state.Word0, c.word0) << c.word;
        EXPECT_EQ(state.Word1, c.word1) << c.word;
    }
    // Words 5, 10, 11, 12, 13, 14 follow as they stand.
    bdae::CImageWriter image;
    const bdae::SPlace block = image.reserve(15 * 4);
    // Each word holds its own number, 100 to 105, so a swapped pair would be noticed. Stored word
    // 5 is expected in engine word 2, word 10 in word 3, and so on up to word 14 in word 7.
    const uint32_t plain[] = {5, 10, 11, 12, 13, 14};
    for (uint32_t i = 0; i < 6; ++i)
        image.setU32(block + 4 * plain[i], 100 + i);
    image.setRoot(block);
    const CColladaDatabase database(lumoratest::loadImageInMemory(image.finish()));
    const video::detail::renderpass::SRenderState state = convertRenderStates(database.getRoot());
    uint32_t words[8];
    // Copied out as plain words because the fields after Word1 are compared by position, not by
    // name. The state must span at least the 32 bytes read here.
    std::memcpy(words, &state, sizeof(words));
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(words[2 + i], 100 + i);
}

TEST_F(ProfileRenderersTest, DamagedEffectsBuildWhatTheyCanAndNeverReadOutside) {
    bdae::SPassSource pass = programPass("d.vs", "d.fs", {"A", "B"});
    // A third binding for the same symbol "A", but with a parameter index far past the list. It
    // must not displace the good binding made first.
    pass.bindings.push_back(pass.bindings[0]);
    pass.bindings.back().index = 1000;
    bdae::SDatabaseSource source;
    source.effects = {effect("D", bdae::EPS_PROGRAMMABLE, {{"T", {pass, pass}}},
                             {parameterOf("a", ECPT_FLOAT4, floatWords({1, 2, 3, 4}))})};
    // The null profile builds from the fixed slot, so it gets the same passes. The copy is taken
    // before the map is added, which leaves that profile without one and covers both ways of
    // listing techniques.
    source.effects[0].profiles[bdae::EPS_FIXED] = source.effects[0].profiles[bdae::EPS_PROGRAMMABLE];
    bdae::SProfileSource& profile = source.effects[0].profiles[bdae::EPS_PROGRAMMABLE];
    profile.hasMap = true;
    profile.map.qualities = {"LowEnd"};
    profile.map.names = {"Main"};
    profile.map.rows = {{0}};
    const std::string image = bdae::databaseImage(source);
    // Undamaged: binding indices past the parameter list (1 and 1000) bind nothing; the renderer binds
    // the shader parameter left open to a parameter of its own name when it is finished.
    addShader("d.vsd.fs", {shaderParameter("A", video::ESPT_CONSTANT, video::ESPVT_FLOAT4),
                           shaderParameter("B", video::ESPT_CONSTANT, video::ESPVT_FLOAT4)});
    {
        const CColladaDatabase database(lumoratest::loadImageInMemory(image));
        SEffectList list(1, {database, database.getRoot().getEffects()[0]});
        const auto renderer = createMaterialRendererForProfile<SProfileGLES2Traits>(
            database, &driver_, "whole", list, nullptr, nullptr);
        ASSERT_NE(renderer, nullptr);
        // The second pass is checked as well as possible: it has the same bindings as the first
        // and has to come out with the same IDs.
        const uint16_t* ids = renderer->getTechnique(0)->Passes[1].BindingIDs;
        EXPECT_EQ(ids[0], renderer->getParameterID("a"));
        EXPECT_EQ(ids[1], renderer->getParameterID("B"));
        // "a" comes from the effect and "B" is added when the renderer is finished. The
        // out-of-range indices add nothing.
        EXPECT_EQ(renderer->getParameterCount(), 2);
    }
    // Every word of the image in turn becomes all ones; whatever still loads builds without a fault.
    int built = 0;
    // Offsets step by whole words, and the condition leaves out a tail shorter than four bytes.
    for (size_t at = 0; at + 4 <= image.size(); at += 4) {
        std::string damaged = image;
        // Four bytes replace four, so the image keeps its size and later offsets keep their
        // meaning. The literal contains no zero byte, so its length is taken as 4.
        damaged.replace(at, 4, "\xff\xff\xff\xff");
        const CColladaDatabase database(lumoratest::loadImageInMemory(damaged));
        // A file that failed to load keeps no image, so nothing reads a block left partly unread.
        if (!database.getResFile()->isRelocated()) {
            EXPECT_FALSE(database.getRoot()) << at;
        }
        // Also runs when loading failed and the root is empty. The chain of calls must then give
        // an empty record, which the next line skips.
        const SResRecord first = database.getRoot().getEffects()[0];
        if (!first) continue;
        SEffectList list(1, {database, first});
        // A new name per offset, with "n" added for the null profile, such as damaged8 and
        // damaged8n, so that no build can be answered with a renderer made earlier.
        const std::string name = "damaged" + std::to_string(at);
        built += createMaterialRendererForProfile<SProfileGLES2Traits>(database, &driver_, name.c_str(), list,
                                                                       nullptr, nullptr) != nullptr;
        built += createMaterialRendererForProfile<SProfileNullTraits>(
                     database, &driver_, (name + "n").c_str(), list, nullptr, nullptr) != nullptr;
    }
    // Without this the loop would also pass if every damaged image were rejected and nothing had
    // been built.
    EXPECT_GT(built, 0);
}

// Describes a binding by shader parameter type instead of symbol. The occurrence counts from 0
// among the shader's parameters of that type, and the index picks the effect parameter to bind.
bdae::SBindingSource typed(uint16_t type, int16_t occurrence, uint32_t index) {
    bdae::SBindingSource binding;
    binding.type = type;
    binding.occurrence = occurrence;
    binding.index = index;
    return binding;
}

// A sampler parameter is typed by the texture it feeds; a light parameter bound to a part of a light
// becomes one whole light.
TEST_F(ProfileRenderersTest, SamplerAndLightParametersTakeTheirTypeFromTheirShaderParameters) {
    addShader("s.vss.fs", {shaderParameter("TEX", video::ESPT_TEXTURE, video::ESPVT_SAMPLER2D),
                           shaderParameter("LAMP", video::ESPT_LIGHT_POSITION, video::ESPVT_FLOAT3),
                           shaderParameter("GLOW", video::ESPT_LIGHT_DIFFUSE_COLOR, video::ESPVT_COLORF)});
    bdae::SParameterSource lamp = parameterOf("lamp", ECPT_LIGHT, {0}, 1);
    lamp.semantic = 19;
    bdae::SPassSource pass = programPass("s.vs", "s.fs", {"TEX", "LAMP", "GLOW"});
    // programPass numbers bindings in order, which would give GLOW index 2, past the two
    // parameters of this effect.
    pass.bindings[2].index = 1; // both parts of the light bind "lamp"
    bdae::SDatabaseSource source;
    source.effects = {effect("S", bdae::EPS_PROGRAMMABLE, {{"T", {pass}}},
                             {parameterOf("tex", ECPT_SAMPLER2D, {uint32_t(-1), 0, 0, 0, 0}), lamp})};
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer = rendererOf(source);
    ASSERT_NE(renderer, nullptr);
    // Three shader parameters end up on two renderer parameters, because position and diffuse
    // colour are parts of the same light.
    ASSERT_EQ(renderer->getParameterCount(), 2);
    const video::SShaderParameterDef* tex = renderer->getParameterDef(renderer->getParameterID("tex"));
    const video::SShaderParameterDef* light = renderer->getParameterDef(renderer->getParameterID("lamp"));
    ASSERT_NE(tex, nullptr);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(tex->Type, video::ESPT_TEXTURE);
    EXPECT_EQ(tex->ValueType, video::ESPVT_SAMPLER2D);
    EXPECT_EQ(light->Type, video::ESPT_LIGHT);
    EXPECT_EQ(light->ValueType, video::ESPVT_LIGHT);
    const uint16_t* ids = renderer->getTechnique(0)->Passes[0].BindingIDs;
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids[0], renderer->getParameterID("tex"));
    EXPECT_EQ(ids[1], renderer->getParameterID("lamp"));
    EXPECT_EQ(ids[2], renderer->getParameterID("lamp"));
    // Two different part types for one parameter are neither an ambiguity nor a mismatch once both
    // are raised to a whole light.
    EXPECT_FALSE(logger_->contains("deduction ambiguous"));
    EXPECT_FALSE(logger_->contains("mismatch"));
}

// Uses a driver with fixed-function shaders, which the programmable fixture does not offer.
// Databases are loaded from images in memory and handed to createMaterialRenderer directly.
class FixedProfileRenderersTest : public lumoratest::EngineTest {
protected:
    lumoratest::FixedFunctionDriver driver_;
    testsupport::CapturingLogger logger_;
};

TEST_F(FixedProfileRenderersTest, PassesGetFixedFunctionShadersAndBindingsTheNthParameterOfTheirType) {
    // Two lights: the shader has two "Light Position" parameters, after its colours.
    video::SFixedGLShaderVertexState vertex;
    vertex.setLightCount(2);
    bdae::SPassSource pass;
    pass.vertexState = vertex.Word;
    // The stage block is zeroed in full, then its start is overwritten with a default fragment
    // state. The block must be at least as large as that state.
    pass.textureStages.assign(132, 0);
    const video::SFixedGLShaderFragmentState fragment;
    std::memcpy(pass.textureStages.data(), &fragment, sizeof(fragment));
    // The first two bindings are in reverse order, so list order cannot produce the right result:
    // occurrence 1 takes "y" and occurrence 0 takes "x". With two lights there is no occurrence 2,
    // and 0xFF is no known type; both are logged and skipped.
    pass.bindings = {typed(video::ESPT_LIGHT_POSITION, 1, 1), typed(video::ESPT_LIGHT_POSITION, 0, 0),
                     typed(video::ESPT_LIGHT_POSITION, 2, 0), typed(0xFF, 0, 0)};
    bdae::SDatabaseSource source;
    source.effects = {effect("O", bdae::EPS_FIXED, {{"T", {pass, pass}}},
                             {parameterOf("x", ECPT_FLOAT4, floatWords({1, 0, 0, 1})),
                              parameterOf("y", ECPT_FLOAT4, floatWords({0, 1, 0, 1}))})};
    const CColladaDatabase database(lumoratest::loadImageInMemory(bdae::databaseImage(source)));
    SEffectList list(1, {database, database.getRoot().getEffects()[0]});
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer =
        createMaterialRenderer(database, &driver_, "O", list, nullptr, nullptr);
    ASSERT_NE(renderer, nullptr);
    const video::SRenderPass& first = renderer->getTechnique(0)->Passes[0];
    ASSERT_NE(dynamic_cast<video::CFixedGLShader*>(first.Shader.get()), nullptr);
    // Equal states, one shader.
    EXPECT_EQ(renderer->getTechnique(0)->Passes[1].Shader, first.Shader);
    const video::IShader& shader = *first.Shader;
    const uint16_t light0 = shader.getParameterIndex(video::ESPT_LIGHT_POSITION, 0, 0);
    // Starting the search one past the first hit finds the second light's position.
    const uint16_t light1 = shader.getParameterIndex(video::ESPT_LIGHT_POSITION, 0, light0 + 1);
    ASSERT_NE(light1, video::IShader::kNoIndex);
    // BindingIDs has no slots for automatic parameters, so their count is taken off a shader
    // index. With 3 automatic parameters, shader index 5 would be slot 2.
    const uint16_t automatic = shader.getAutomaticParameterCount(0);
    ASSERT_NE(first.BindingIDs, nullptr);
    EXPECT_EQ(first.BindingIDs[light0 - automatic], renderer->getParameterID("x"));
    EXPECT_EQ(first.BindingIDs[light1 - automatic], renderer->getParameterID("y"));
    EXPECT_TRUE(logger_.contains("O/T: invalid bind symbol: Light Position"));
    EXPECT_TRUE(logger_.contains("O/T: invalid bind symbol: unknown"));
}

TEST_F(FixedProfileRenderersTest, WithoutTheFixedFunctionManagerNoShaderIsMade) {
    // Type 2 selects the fixed-function profile, but this driver has no manager to make such
    // shaders. The renderer is still created, and the failure is logged under the file name given
    // to the loader.
    lumoratest::ProfileDriver other(2);
    bdae::SPassSource pass;
    pass.textureStages.assign(132, 0);
    bdae::SDatabaseSource source;
    source.effects = {effect("W", bdae::EPS_FIXED, {{"T", {pass}}})};
    const CColladaDatabase database(lumoratest::loadImageInMemory(bdae::databaseImage(source), "w.bdae"));
    SEffectList list(1, {database, database.getRoot().getEffects()[0]});
    EXPECT_NE(createMaterialRenderer(database, &other, "W", list, nullptr, nullptr), nullptr);
    EXPECT_TRUE(logger_.contains("w.bdae/W/T/pass_0: shader creation failed"));
}

// Driver type 0 stands for the null profile. build() calls that profile's builder directly and
// takes the renderer name as an argument, so one effect can be built repeatedly under different
// names.
class NullProfileRenderersTest : public ProfileRenderersTest {
protected:
    NullProfileRenderersTest() : ProfileRenderersTest(0) {}

    boost::intrusive_ptr<video::CMaterialRenderer> build(const bdae::SDatabaseSource& source,
                                                         const char* name) {
        database_ = load(source);
        SEffectList list;
        list.push_back({database_, database_.getRoot().getEffects()[0]});
        return createMaterialRendererForProfile<SProfileNullTraits>(database_, &driver_, name, list, nullptr,
                                                                    database_.getFactory());
    }
};

TEST_F(NullProfileRenderersTest, ShadersAreNumberedInCreationOrderAndBoundByType) {
    bdae::SPassSource pass;
    pass.bindings = {typed(video::ESPT_DIFFUSE_COLOR, 1, 0)};
    bdae::SDatabaseSource source;
    source.effects = {effect("N", bdae::EPS_FIXED, {{"T", {pass, pass}}},
                             {parameterOf("x", ECPT_COLORF, floatWords({1, 0, 0, 1}))})};
    const boost::intrusive_ptr<video::CMaterialRenderer> first = build(source, "N1");
    ASSERT_NE(first, nullptr);
    // The first number is read, not assumed, because shaders built earlier in the process may
    // already have used some. Converting it back to text proves the name is purely a number; an
    // empty name would turn into "0" and fail.
    const unsigned long n = std::strtoul(passShader(*first, 0), nullptr, 10);
    EXPECT_EQ(std::to_string(n), passShader(*first, 0));
    // The two passes are identical, yet each gets its own shader, unlike in the fixed-function
    // profile, where equal states share one.
    EXPECT_EQ(std::to_string(n + 1), passShader(*first, 0, 1));
    // The next renderer's shaders follow; the one a test made under the next number is taken, and its
    // first parameter of the type binds (no occurrence here).
    addShader(std::to_string(n + 2).c_str(),
              {shaderParameter("only", video::ESPT_DIFFUSE_COLOR, video::ESPVT_COLORF)});
    const boost::intrusive_ptr<video::CMaterialRenderer> second = build(source, "N2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::to_string(n + 2), passShader(*second, 0));
    EXPECT_EQ(std::to_string(n + 3), passShader(*second, 0, 1));
    EXPECT_EQ(second->getTechnique(0)->Passes[0].BindingIDs[0], second->getParameterID("x"));
    // An empty list builds nothing.
    EXPECT_EQ(createMaterialRendererForProfile<SProfileNullTraits>(database_, &driver_, "N3", SEffectList(),
                                                                   nullptr, nullptr),
              nullptr);
}

TEST_F(ProfileRenderersTest, DriverTypeBitsChooseTheProfile) {
    // Two fixed-function passes, one programmable pass: the pass count tells the profile apart; the null
    // profile numbers its shaders.
    bdae::SDatabaseSource source;
    bdae::SEffectSource both =
        effect("E", bdae::EPS_FIXED, {{"T", {bdae::SPassSource(), bdae::SPassSource()}}});
    both.profiles[bdae::EPS_PROGRAMMABLE].techniques = {{"T", {programPass("p.vs", "p.fs", {})}}};
    source.effects = {both};
    const CColladaDatabase database = load(source);
    // Shared by all six builds, so a build may not change the list it is given.
    const SEffectList list(1, {database, database.getRoot().getEffects()[0]});
    auto chosen = [&](uint32_t type) -> std::string {
        lumoratest::ProfileDriver driver(type);
        // The type is part of the name, which keeps the renderers of the six drivers apart.
        const auto renderer = createMaterialRenderer(database, &driver, ("E" + std::to_string(type)).c_str(),
                                                     list, nullptr, nullptr);
        if (!renderer) return "none";
        // Has to come first: the fixed-function and null profiles both give two passes, so a count
        // of 1 can come from the programmable one alone.
        if (renderer->getTechnique(0)->PassCount == 1) return "ES 2";
        const std::string shader = passShader(*renderer, 0);
        // The null profile's names start with a digit. The cast is needed because std::isdigit is
        // undefined for negative char values.
        return !shader.empty() && std::isdigit(static_cast<unsigned char>(shader[0])) ? "null" : "ES 1.1";
    };
    // 10 is 2 and 8 together and yields ES 1.1, so bit 2 is tested before bit 8. 0x20 matches no
    // profile, and no renderer is made.
    const std::pair<uint32_t, const char*> cases[] = {{2, "ES 1.1"},  {8, "ES 2"},    {0, "null"},
                                                      {0x20, "none"}, {10, "ES 1.1"}, {0x10, "ES 2"}};
    for (const auto& c : cases)
        EXPECT_EQ(chosen(c.first), c.second) << c.first;
}

} // namespace
