#include "lumora/video/material/MaterialRendererManager.h"

#include "EngineEnvironment.h"
#include "ModelFileFixture.h"
#include "bdae/DefaultEffects.h"
#include "lumora/core/EngineModules.h"
#include "lumora/video/material/ParameterTypeRanges.h"
#include "support/CapturingLogger.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using namespace lumora;
using namespace lumora::video;
using Entry = testsupport::CapturingLogger::Entry;

// The id that answers a failed creation or an unknown name; the tests compare with it before they
// use an id.
constexpr uint16_t kNone = CMaterialRendererManager::kNoRenderer;

// Each test gets its own driver and therefore its own manager, so names and ids from one test
// cannot clash with those of another.
class MaterialRendererManagerTest : public lumoratest::EngineTest {
protected:
    // A renderer of one technique with one pass of the test shader.
    uint16_t make(const char* name, bool exact) {
        CreationContext context;
        // With an exact name that is already taken, begin returns the existing id and leaves the
        // context empty. The context, not the returned id, therefore tells whether there is
        // anything to build.
        const uint16_t existing = manager.beginMaterialRenderer(context, driver, name, exact);
        if (!context) return existing;
        EXPECT_TRUE(manager.beginTechnique(context, "Default", true));
        EXPECT_TRUE(manager.addRenderPass(context, shader, {}));
        EXPECT_NE(manager.endTechnique(context), nullptr);
        return manager.endMaterialRenderer(context);
    }

    // An unknown id gives an empty string, so a failed creation shows up as a name mismatch
    // instead of a null dereference.
    std::string nameOf(uint16_t id) {
        return manager.getRenderer(id) ? manager.getRenderer(id)->getName() : "";
    }

    // Declaration order matters: the manager reference and the shader are both initialised from
    // the driver, so the driver must come first. It is also destroyed last, after the shader that
    // was given its address.
    testsupport::RecordingVideoDriver driver;
    CMaterialRendererManager& manager = driver.getMaterialRendererManager();
    boost::intrusive_ptr<IShader> shader{new testsupport::ShaderDouble(1, "flat", &driver)};
};

// An exact request for a taken name creates nothing and answers the existing id. An inexact one
// always creates, adding a letter on a clash: "water" is taken, so the next two become "waterA"
// and "waterB". A null name starts from "MaterialRenderer" and follows the same scheme.
TEST_F(MaterialRendererManagerTest, ExactNamesAnswerTheRendererAndOthersGetLetters) {
    const uint16_t water = make("water", true);
    ASSERT_NE(water, kNone);
    EXPECT_EQ(manager.getRendererID("water"), water);

    testsupport::CapturingLogger log;
    CreationContext context;
    EXPECT_EQ(manager.beginMaterialRenderer(context, driver, "water", true), water);
    EXPECT_FALSE(context);
    EXPECT_EQ(log.entries, (std::vector<Entry>{{1, "create renderer: name \"water\" exists already", ""}}));

    EXPECT_EQ(nameOf(make("water", false)), "waterA");
    EXPECT_EQ(nameOf(make("water", false)), "waterB");
    EXPECT_EQ(nameOf(make(nullptr, false)), "MaterialRenderer");
    EXPECT_EQ(nameOf(make(nullptr, false)), "MaterialRendererA");
}

TEST_F(MaterialRendererManagerTest, NamesPastTheLetterSchemesLimitFailCleanly) {
    // One character over the limit. The name is still free here, so the refusal comes from its
    // length and not from a clash.
    const std::string longName(CMaterialRendererManager::kMaxUniqueNameLength + 1, 'x');
    testsupport::CapturingLogger log;
    CreationContext context;
    EXPECT_EQ(manager.beginMaterialRenderer(context, driver, longName.c_str(), false), kNone);
    EXPECT_FALSE(context);
    EXPECT_EQ(
        log.entries,
        (std::vector<Entry>{
            {3, "CMaterialRendererManager::beginMaterialRenderer: could not generate a unique material name",
             ""}}));
    // Exact names are kept as they are.
    EXPECT_EQ(nameOf(make(longName.c_str(), true)), longName);
}

// Fills a renderer to its technique limit, then checks that one more is refused and that the
// refusal leaves the context good enough to finish with all 128.
TEST_F(MaterialRendererManagerTest, The129thTechniqueIsRefusedNaming128) {
    CreationContext context;
    manager.beginMaterialRenderer(context, driver, "many", true);
    for (int i = 0; i < CMaterialRendererManager::kMaxTechniques; ++i) {
        // A null, inexact name lets the manager pick a distinct one each time, so the loop never
        // stops on a name clash.
        ASSERT_TRUE(manager.beginTechnique(context, nullptr, false)) << i;
        manager.addRenderPass(context, shader, {});
        ASSERT_NE(manager.endTechnique(context), nullptr);
    }
    testsupport::CapturingLogger log;
    EXPECT_FALSE(manager.beginTechnique(context, "last", true));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "creating renderer many: can not add technique last, maximum number of "
                                   "techniques reached (128)");
    const uint16_t id = manager.endMaterialRenderer(context);
    ASSERT_NE(manager.getRenderer(id), nullptr);
    EXPECT_EQ(manager.getRenderer(id)->getTechniqueCount(), 128u);
    // Unnamed techniques take letters after "Technique".
    EXPECT_EQ(manager.getRenderer(id)->getTechniqueID("TechniqueA"), 1u);
}

// Ending a renderer that has no techniques still yields a valid id under the requested name.
// Callers get something drawable, a single wireframe pass with the pink shader, and the log line
// is what reports the problem.
TEST_F(MaterialRendererManagerTest, NoTechniqueGivesThePinkRenderer) {
    CreationContext context;
    manager.beginMaterialRenderer(context, driver, "hollow", true);
    // A technique without passes disappears.
    ASSERT_TRUE(manager.beginTechnique(context, "Empty", true));
    // Null here means that the technique was dropped, not that the call came out of order; the
    // context is left with an empty technique list.
    EXPECT_EQ(manager.endTechnique(context), nullptr);
    testsupport::CapturingLogger log;
    const uint16_t id = manager.endMaterialRenderer(context);
    EXPECT_FALSE(context);
    EXPECT_EQ(log.entries, (std::vector<Entry>{{3, "finalizing renderer hollow: empty technique list", ""}}));
    const CMaterialRenderer* renderer = manager.getRenderer(id);
    ASSERT_NE(renderer, nullptr);
    EXPECT_STREQ(renderer->getName(), "hollow");
    ASSERT_EQ(renderer->getTechniqueCount(), 1u);
    EXPECT_STREQ(renderer->getTechnique(0)->Name.c_str(), "**invalid**");
    const SRenderPass& pass = renderer->getTechnique(0)->Passes[0];
    EXPECT_EQ(pass.RenderState.get(detail::renderpass::PolygonMode), 1u); // wireframe
    ASSERT_TRUE(pass.Shader);
    EXPECT_EQ(pass.Shader->getName(), "Pink Bad Shader");
}

// Each refused call must leave the context as it was, so the same context runs through the whole
// list and still ends in a renderer with two techniques.
TEST_F(MaterialRendererManagerTest, MisorderedCallsAreRefusedAndTheContextStays) {
    testsupport::CapturingLogger log;
    CreationContext context;
    // The context has not been opened yet, so the message can name no renderer.
    EXPECT_EQ(manager.endMaterialRenderer(context), kNone);
    manager.beginMaterialRenderer(context, driver, "order", true);
    EXPECT_FALSE(manager.addRenderPass(context, shader, {}));
    EXPECT_EQ(manager.endTechnique(context), nullptr);
    ASSERT_TRUE(manager.beginTechnique(context, "A", true));
    EXPECT_FALSE(manager.beginTechnique(context, "B", true));
    // The call returns false although a pass was added: the technique ends successfully below with
    // this as its only pass. A false result therefore does not mean that the technique is empty.
    EXPECT_FALSE(manager.addRenderPass(context, nullptr, {})); // the pink pass stands in
    // A technique is still open, so the end is refused and the context survives, as the next line
    // checks.
    EXPECT_EQ(manager.endMaterialRenderer(context), kNone);
    EXPECT_TRUE(context);
    ASSERT_NE(manager.endTechnique(context), nullptr);
    // "A" is already used in this renderer and the name is not exact, so this technique becomes
    // "AA", looked up further down at index 1.
    ASSERT_TRUE(manager.beginTechnique(context, "A", false));
    EXPECT_FALSE(manager.beginTechnique(context, "", true));
    // Seven refusals in call order. The calls that succeed in between log nothing, which the
    // comparison of the whole list also proves.
    EXPECT_EQ(log.entries,
              (std::vector<Entry>{
                  {1, "CMaterialRendererManager::endMaterialRenderer: invalid context", ""},
                  {3, "creating renderer order: adding a renderpass outside of technique definition", ""},
                  {3, "creating renderer order: ending a renderpass when none is begun", ""},
                  {3, "creating renderer order: trying to create a technique while already creating one", ""},
                  {3, "creating renderer order: Could not find shader, using pink wireframe...", ""},
                  {3, "finalizing renderer order: pending technique", ""},
                  {3, "creating renderer order: trying to create a technique while already creating one", ""},
              }));
    manager.addRenderPass(context, shader, {});
    manager.endTechnique(context);
    const CMaterialRenderer* renderer = manager.getRenderer(manager.endMaterialRenderer(context));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->getTechniqueID("AA"), 1u);

    // Opening a new renderer over an open context drops it with a warning.
    manager.beginMaterialRenderer(context, driver, "first", true);
    // Clears the earlier refusals so that the next comparison sees only what the second begin
    // logs. That line names "first", the renderer being dropped, not the one being opened.
    log.entries.clear();
    manager.beginMaterialRenderer(context, driver, "second", true);
    EXPECT_EQ(log.entries,
              (std::vector<Entry>{
                  {2, "trying to create renderer first: context in use, will be invalidated", ""}}));
    manager.destroyCreationContext(context);
    EXPECT_FALSE(context);
    // A renderer gets its name in the manager only by being ended; one dropped while open leaves
    // nothing to find.
    EXPECT_EQ(manager.getRendererID("first"), kNone);
}

} // namespace

namespace {

// Three renderers meet one release: "loose" is held by nobody else, "held" by a material, and the
// default one only by the manager. Only "held" may survive.
TEST_F(MaterialRendererManagerTest, ReleasingUnusedResourcesKeepsRenderersThatMaterialsHold) {
    const uint16_t loose = make("loose", true);
    const uint16_t held = make("held", true);
    const boost::intrusive_ptr<CMaterial> material =
        CMaterial::allocate(manager.getRenderer(held), nullptr, 0);
    const uint16_t sky = manager.getDefaultRendererID(driver, EDR_UNLIT_TEXTURED_ON_FAR, false);
    // Makes the material current, to show that the release also clears the driver's current
    // material. The local pointer still holds it, and through it the renderer.
    driver.setMaterial(material, nullptr);

    driver.releaseUnusedResources();
    EXPECT_EQ(driver.getCurrentMaterial(), nullptr);
    EXPECT_EQ(manager.getRenderer(loose), nullptr);
    EXPECT_EQ(manager.getRendererID("loose"), kNone);
    EXPECT_EQ(manager.getRendererID("held"), held);
    EXPECT_EQ(manager.getRenderer(sky), nullptr);
    // The freed id is taken again, and a default renderer that went is made anew.
    EXPECT_EQ(make("again", true), loose);
    EXPECT_NE(manager.getDefaultRendererID(driver, EDR_UNLIT_TEXTURED_ON_FAR, false), kNone);
    // Without force, a renderer that a material holds stays. With force it leaves the manager, and
    // a second try finds nothing to remove.
    EXPECT_FALSE(manager.removeRenderer(held, false));
    EXPECT_TRUE(manager.removeRenderer(held, true));
    EXPECT_FALSE(manager.removeRenderer(held, true));
    // The material keeps the removed renderer object alive, but its driver pointer is now null.
    // Code that reaches a renderer through a material must allow for that.
    EXPECT_EQ(material->getRenderer()->getDriver(), nullptr);
}

// Without the default effects file every default gets its stand-in, and the file is tried once.
TEST_F(MaterialRendererManagerTest, MissingDefaultEffectsFileIsLoggedOnce) {
    testsupport::CapturingLogger log;
    // Every default is requested with loading allowed, so each request could report the missing
    // file; the count below must still be one.
    for (uint32_t number = 0; number < EDR_COUNT; ++number)
        EXPECT_NE(manager.getDefaultRendererID(driver, number, true), kNone) << number;
    const std::string missingFile =
        "Default effects file \"./DefaultEffects.bdae\" not loaded, using the built-in stand-ins.";
    int missingLines = 0;
    // Counts only this exact text, so other lines logged along the way do not disturb the result.
    for (const Entry& entry : log.entries)
        missingLines += entry.text == missingFile ? 1 : 0;
    EXPECT_EQ(1, missingLines);
}

// One thread looks up a name that never changes while the other adds and removes a renderer 200
// times. A lookup that misses "stable" even once during those changes fails the test.
TEST_F(MaterialRendererManagerTest, NamesAreFoundWhileOtherRenderersComeAndGo) {
    const uint16_t stable = make("stable", true);
    std::atomic<bool> done{false};
    std::atomic<int> misses{0};
    // The reader only counts misses in an atomic; the expectation runs on the main thread after
    // the join.
    std::thread reader([&] {
        while (!done.load())
            if (manager.getRendererID("stable") != stable) ++misses;
    });
    // The checks in this loop are EXPECT and not ASSERT on purpose: an early return would destroy
    // a thread that is still joinable, which terminates the program.
    for (int round = 0; round < 200; ++round) {
        const uint16_t churn = make("churn", true);
        EXPECT_EQ(manager.getRendererID("churn"), churn);
        EXPECT_TRUE(manager.removeRenderer(churn, false));
        EXPECT_EQ(manager.getRendererID("churn"), kNone);
    }
    // Must be set before the join, since the reader loops until it sees the flag.
    done = true;
    reader.join();
    EXPECT_EQ(misses.load(), 0);
}

} // namespace

namespace {

// A recording driver of the programmable kind, which builds effects from their programmable profile,
// on a device whose file system may hold the written file.
class ProgrammableRecordingDriver : public testsupport::RecordingVideoDriver {
public:
    explicit ProgrammableRecordingDriver(lumora::CDeviceStub* device)
        : RecordingVideoDriver({640, 480}, 1, device) {}
    // Reporting this type is what makes effects build from their programmable profile.
    uint32_t getDriverType() const override { return lumora::video::EDT_OGLES2; }
};

// Adds a driver on the fixture's device, so that a file written by a test can be found by the
// manager when it loads the default effects. Tests choose when to write it, before or after the
// first request.
class DefaultEffectsFileTest : public lumoratest::ModelFileTest {
protected:
    void writeDefaultEffects() {
        writeModel("DefaultEffects.bdae", bdae::databaseImage(bdae::defaultEffectDatabase()));
    }
    lumora::video::IVideoDriver& driver() { return *driver_; }
    lumora::video::CMaterialRendererManager& renderers() { return driver().getMaterialRendererManager(); }
    // The first technique's name of the renderer: "invalid" for a stand-in, "Default" from the file.
    std::string techniqueOf(uint16_t id) {
        const lumora::video::CMaterialRenderer* renderer = renderers().getRenderer(id);
        return renderer && renderer->getTechniqueCount()
                   ? lumora::video::nameOf(renderer->getTechnique(0)->Name)
                   : "";
    }
    static constexpr uint32_t kTextured = 5; // "Unlit Textured"

    // Takes the inherited device, which exists by then because base classes are constructed before
    // members.
    boost::intrusive_ptr<ProgrammableRecordingDriver> driver_{new ProgrammableRecordingDriver(device_.get())};
};

// A request after a failed open tries the file again: the stand-in was not kept as the default.
TEST_F(DefaultEffectsFileTest, ADefaultMissingAtFirstComesFromTheFileOnceItIsThere) {
    const uint16_t standIn = renderers().getDefaultRendererID(driver(), kTextured, true);
    ASSERT_NE(standIn, kNone);
    EXPECT_EQ("invalid", techniqueOf(standIn));
    EXPECT_TRUE(logged(3, "\"./DefaultEffects.bdae\" not loaded"));
    writeDefaultEffects();
    const uint16_t built = renderers().getDefaultRendererID(driver(), kTextured, true);
    EXPECT_EQ("Default", techniqueOf(built));
    EXPECT_EQ(built, renderers().getRendererID(getDefaultEffectNames()[kTextured]))
        << "the stand-in made way";
    EXPECT_EQ(built, renderers().getDefaultRendererID(driver(), kTextured, true)) << "kept now";
}

// Without the load flag the file is not loaded for the request; a file loaded already serves.
TEST_F(DefaultEffectsFileTest, WithoutTheLoadFlagOnlyAFileLoadedAlreadyGivesTheDefaults) {
    writeDefaultEffects();
    const uint16_t standIn = renderers().getDefaultRendererID(driver(), kTextured, false);
    EXPECT_EQ("invalid", techniqueOf(standIn));
    EXPECT_FALSE(logged(3, "not loaded")) << "no load was asked for";
    EXPECT_EQ(0u, manager().getFileCount());
    const lumora::collada::CColladaDatabase held("./DefaultEffects.bdae");
    ASSERT_TRUE(held);
    EXPECT_EQ("Default", techniqueOf(renderers().getDefaultRendererID(driver(), kTextured, false)));
}

// Removing a default renderer makes the next request build it from the file again.
TEST_F(DefaultEffectsFileTest, ARemovedDefaultIsBuiltAgainFromTheFile) {
    writeDefaultEffects();
    const uint16_t first = renderers().getDefaultRendererID(driver(), kTextured, true);
    ASSERT_EQ("Default", techniqueOf(first));
    ASSERT_TRUE(renderers().removeRenderer(first, true));
    // Compares the technique name and not the id, because a freed id may be given out again and so
    // would prove nothing about a rebuild.
    EXPECT_EQ("Default", techniqueOf(renderers().getDefaultRendererID(driver(), kTextured, true)));
}

} // namespace
