/*
 * Checks the game's five factory variants next to the engine's own factory: buffer policies and
 * flags, adjusted sampler state, created node classes, the variant picked for a scene path, and
 * the loader's hold on its driver. The table tests go through CColladaFactory pointers, so what
 * they compare is each variant's answer to the hooks the engine calls. The databases, records and
 * sampler states passed in are default-built, apart from fields a test sets itself, which leaves
 * the factory's class to decide the result.
 */
#include "engine/scene/GameColladaFactories.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/GameRootSceneNode.h"
#include "engine/scene/LayeredMeshSceneNode.h"
#include "engine/scene/LayeredModularSkinnedMeshSceneNode.h"
#include "engine/scene/ShadowSceneNode.h"
#include "engine/scene/SimpleColladaFactory.h"
#include "lumora/DatabaseMeshDouble.h"
#include "support/EngineScope.h"
#include "support/RecordingVideoDriver.h"
#include "support/game/ConstantsScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumora::collada::CColladaDatabase;
using lumora::collada::CColladaFactory;
using lumora::collada::SBufferPolicy;
using lumora::collada::SResRecord;
using lumora::collada::SSamplerState;

// Usage values as the policies report them, in plain integers so that table rows can be compared
// with the policy fields directly.
constexpr uint32_t kDynamic = 1, kStream = 2, kNone = 4;

// What a factory answers for the hooks the game changes.
struct Answers {
    // answersOf fills these by position. The three policies share one type, so reordering them
    // here without reordering the calls there would still compile and swap the answers.
    SBufferPolicy geometry, modular, skinned;
    int32_t geometryFlag, modularFlag;
};

// Asks one factory all five questions with an empty database and record, so a difference between
// two results comes from the factory alone.
Answers answersOf(CColladaFactory& factory) {
    const CColladaDatabase database;
    const SResRecord record;
    return {factory.getGeometryBufferPolicy(database, record),
            factory.getModularSkinBufferPolicy(database, record),
            factory.getSkinnedMeshBufferPolicy(database, record),
            factory.getGeometryBufferFlag(database, record),
            factory.getModularSkinBufferFlag(database, record)};
}

// The row's name goes into each failure message, because the same three checks run for every
// factory and would otherwise be hard to tell apart.
void expectPolicy(const SBufferPolicy& policy, uint32_t usage, uint32_t second, bool flag,
                  const char* which) {
    EXPECT_EQ(policy.usage, usage) << which;
    EXPECT_EQ(policy.secondUsage, second) << which;
    EXPECT_EQ(policy.flag, flag) << which;
}

class GameColladaFactoriesTest : public ::testing::Test {
protected:
    testsupport::EngineScope engine;
    DefaultColladaFactory defaults;
    FilteringColladaFactory filtering;
    LayeredColladaFactory layered;
    ModularColladaFactory modular;
    PickupColladaFactory pickup;
};

// Each row expects a single policy for geometry, modular skins and skinned meshes alike. The two
// flags are listed apart because they can differ: modular and pickup answer 1 for geometry, like
// the engine, but 0 for modular skins.
TEST_F(GameColladaFactoriesTest, BufferPoliciesAndFlagsByFamily) {
    struct Case {
        const char* name;
        CColladaFactory* factory;
        uint32_t usage, second;
        bool flag;
        int32_t geometryFlag, modularFlag;
    };
    // The unmodified engine factory is the baseline: stream for both usages, no policy flag, and 1
    // for both buffer flags.
    CColladaFactory engineFactory;
    const Case cases[] = {
        {"engine", &engineFactory, kStream, kStream, false, 1, 1},
        {"default", &defaults, kStream, kStream, true, 0, 0},
        {"filtering", &filtering, kNone, kDynamic, true, 0, 0},
        {"layered", &layered, kNone, kDynamic, true, 0, 0},
        {"modular", &modular, kNone, kDynamic, true, 1, 0},
        {"pickup", &pickup, kNone, kDynamic, true, 1, 0},
    };
    for (const Case& c : cases) {
        const Answers answers = answersOf(*c.factory);
        expectPolicy(answers.geometry, c.usage, c.second, c.flag, c.name);
        expectPolicy(answers.modular, c.usage, c.second, c.flag, c.name);
        expectPolicy(answers.skinned, c.usage, c.second, c.flag, c.name);
        EXPECT_EQ(answers.geometryFlag, c.geometryFlag) << c.name;
        EXPECT_EQ(answers.modularFlag, c.modularFlag) << c.name;
    }
}

TEST_F(GameColladaFactoriesTest, EveryVariantFiltersTrilinearlyAndKeepsTheWrapModes) {
    for (CColladaFactory* factory :
         std::vector<CColladaFactory*>{&defaults, &filtering, &layered, &modular, &pickup}) {
        // A fresh state for each factory. With a shared one, the filters set by the first would
        // hide a later factory that changes nothing.
        SSamplerState state;
        // Only the first wrap mode is set. It must come back as 2, while the second, not set here,
        // must read kKeep.
        state.wrap[0] = 2;
        state.minFilter = 0; // the file asks for nearest
        // The middle argument is null, so the adjustment has to manage without it.
        factory->adjustSamplerState(CColladaDatabase(), nullptr, state);
        EXPECT_EQ(state.minFilter, 5u);
        EXPECT_EQ(state.magFilter, 1u);
        EXPECT_EQ(state.wrap[0], 2u);
        EXPECT_EQ(state.wrap[1], SSamplerState::kKeep);
    }
}

TEST_F(GameColladaFactoriesTest, RootsAreGameRootsAndMeshNodesTheVariantsClasses) {
    for (CColladaFactory* factory :
         std::vector<CColladaFactory*>{&defaults, &filtering, &layered, &modular, &pickup})
        EXPECT_NE(dynamic_cast<GameRootSceneNode*>(factory->createRootSceneNode(CColladaDatabase()).get()),
                  nullptr);

    const boost::intrusive_ptr<lumora::collada::IMesh> mesh(new lumoratest::DatabaseMeshDouble());
    const auto layeredNode = layered.createMeshSceneNode(CColladaDatabase(), mesh, SResRecord());
    // An assertion that ends the test on failure, because the static casts below are undefined for
    // a node of another class.
    ASSERT_NE(dynamic_cast<LayeredMeshSceneNode*>(layeredNode.get()), nullptr);
    // A new layered node starts in layer 3 without anyone calling SetRenderLayer.
    EXPECT_EQ(static_cast<LayeredMeshSceneNode&>(*layeredNode).GetRenderLayer(), 3);
    EXPECT_EQ(static_cast<LayeredMeshSceneNode&>(*layeredNode).getMesh(), mesh);
    EXPECT_EQ(layeredNode->getScale(), lumora::core::vector3df(1, 1, 1));
    // The returned pointer is a temporary that may be the node's only owner, so the cast has to
    // happen within the same expression.
    EXPECT_NE(dynamic_cast<ShadowSceneNode*>(
                  pickup.createMeshSceneNode(CColladaDatabase(), mesh, SResRecord()).get()),
              nullptr);
    const auto plain = filtering.createMeshSceneNode(CColladaDatabase(), mesh, SResRecord());
    // Checked before the cast below, which would also give null for a missing node and so pass
    // without proving anything.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<RenderLayered*>(plain.get()), nullptr);
    // Without a mesh this hook gives no node, unlike the modular hook tested next.
    EXPECT_EQ(layered.createMeshSceneNode(CColladaDatabase(), nullptr, SResRecord()), nullptr);

    // Modular nodes are layered in both factories that make them, with or without a mesh, as the
    // engine makes its own; the skinned node needs a skinned mesh.
    for (CColladaFactory* factory : std::vector<CColladaFactory*>{&layered, &modular})
        for (const auto& each : {mesh, boost::intrusive_ptr<lumora::collada::IMesh>()})
            EXPECT_NE(
                dynamic_cast<LayeredModularSkinnedMeshSceneNode*>(
                    factory->createModularSkinnedMeshSceneNode(CColladaDatabase(), each, SResRecord()).get()),
                nullptr);
    EXPECT_EQ(dynamic_cast<RenderLayered*>(
                  filtering.createModularSkinnedMeshSceneNode(CColladaDatabase(), mesh, SResRecord()).get()),
              nullptr);
    // The mesh double is an ordinary mesh, so a factory that makes layered nodes still answers
    // null here.
    EXPECT_EQ(layered.createSkinnedMeshSceneNode(CColladaDatabase(), mesh, SResRecord()), nullptr);
}

TEST_F(GameColladaFactoriesTest, PlainLoadsFilterDefinesWhileStaticBatchingIsOnExceptForTheSkybox) {
    gametest::ConstantsScope constants{ConstantId::StaticBatching};
    // Both addresses are taken once up front, and the rows compare identity: the chooser must
    // return these very objects, not equal ones.
    CColladaFactory* const defaultVariant = &GetDefaultColladaFactory();
    CColladaFactory* const filteringVariant = &GetFilteringColladaFactory();
    struct Case {
        int32_t batching;
        const char* path;
        CColladaFactory* expected;
    };
    // With batching on, the path must match exactly to get the default variant. A capital S in the
    // file name or a missing "./" is enough to get the filtering one. With batching off, the path
    // makes no difference.
    const Case cases[] = {
        {1, "./data/3D/staticDecors/skybox/skybox.bdae", defaultVariant},
        {1, "./data/3D/staticDecors/skybox/Skybox.bdae", filteringVariant},
        {1, "data/3D/staticDecors/skybox/skybox.bdae", filteringVariant},
        {1, "./data/3D/items/tree/tree.bdae", filteringVariant},
        {0, "./data/3D/items/tree/tree.bdae", defaultVariant},
        {0, "./data/3D/staticDecors/skybox/skybox.bdae", defaultVariant},
    };
    for (const Case& c : cases) {
        // Set anew for each row and before the call, since the choice depends on the constant's
        // value at that moment.
        constants.setInt(ConstantId::StaticBatching, c.batching);
        EXPECT_EQ(&ChooseSceneFactory(c.path), c.expected) << c.batching << " " << c.path;
    }
    EXPECT_EQ(&GetDefaultColladaFactory(), defaultVariant); // made once
}

TEST_F(GameColladaFactoriesTest, TheLoaderHoldsTheDriverFromInitToReset) {
    boost::intrusive_ptr<lumora::video::IVideoDriver> driver(new testsupport::RecordingVideoDriver());
    ColladaSceneLoader loader;
    EXPECT_EQ(loader.GetVideoDriver(), nullptr);
    EXPECT_TRUE(loader.Init(driver));
    EXPECT_EQ(loader.GetVideoDriver(), driver.get());
    // One reference is this test's own pointer, the second is the loader's.
    EXPECT_EQ(driver->getReferenceCount(), 2);
    loader.Reset();
    EXPECT_EQ(loader.GetVideoDriver(), nullptr);
    // Back to the test's own reference, so Reset gives up its share as well as clearing the
    // pointer.
    EXPECT_EQ(driver->getReferenceCount(), 1);
}

TEST(GameColladaFactoryFilterTest, AnEmptyTextIsNotRegistered) {
    // The filter list is static and shared by the whole process, so the test compares with the
    // size it finds instead of expecting an empty list.
    const size_t before = GameColladaFactory::GetNameFilters().size();
    GameColladaFactory::AddNameFilter("");
    EXPECT_EQ(GameColladaFactory::GetNameFilters().size(), before);
}

} // namespace
