/*
 * Writes a clip library and a package file, loads the package through the factory and checks what
 * its clips, controllers, graphs and animation set become. Each test fills in a package source and
 * hands it to loadPackage, which leaves the opened file in database_ for later record lookups. A
 * clip is named by a library name and a clip name, and it resolves to a pair of library index in
 * the set and clip index in that library. A clip that cannot be resolved compares equal to a
 * default reference.
 */
#include "PackageRecordsFixture.h"
#include "lumora/animation/AnimationSet.h"
#include "lumora/collada/ColladaFactory.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::collada;

constexpr SClipReference kUnresolved;

// The two vertices use clips 0 and 1 of the package and point along x and y; the one segment joins
// them, so a direction between the axes blends both clips.
bdae::SParametricControllerSource curveController(int32_t type) {
    bdae::SParametricControllerSource controller;
    controller.name = "aim";
    controller.type = type;
    controller.vertices = {{0, {1, 0, 0}, 0.0f}, {1, {0, 1, 0}, 0.5f}};
    controller.segments = {{0, 1}};
    return controller;
}

class AnimationPackageTest : public lumoratest::ModelFileTest {
protected:
    // a/d/e.bdae holds the clips; a/b/c.bdae the package, whose set names the library beside it.
    boost::intrusive_ptr<CAnimationPackage> loadPackage(const bdae::SAnimationPackageSource& package) {
        bdae::SDatabaseSource library;
        library.clips = {"walk", "run"};
        writeModel("a/d/e.bdae", bdae::databaseImage(library));
        bdae::SDatabaseSource owner;
        // The package finds its set by its own name, so a source must be called "package" to get
        // this one.
        owner.animationSets = {"package"};
        owner.animationSetLibraries = {{"../d/e.bdae"}};
        owner.animationPackages = {package};
        writeModel("a/b/c.bdae", bdae::databaseImage(owner));
        database_ = CColladaDatabase("a/b/c.bdae");
        return CColladaFactory::getDefault().createAnimationPackage(
            database_, CAnimationPackage::getRecord(database_, 0));
    }

    // Kept in the fixture so that tests can look up records in the same file after loading.
    CColladaDatabase database_;
};

TEST_F(AnimationPackageTest, ClipsResolveThroughTheLibraryPathsRelativeToTheFile) {
    bdae::SAnimationPackageSource source;
    source.name = "package";
    // The second library is listed by the package but not by the set, so the set's library count
    // stays at 1.
    source.libraries = {{"lib", "../d/e.bdae"}, {"elsewhere", "../x/y.bdae"}};
    source.clips = {{"lib", "run"},       {"lib", ""},    {"nolib", "run"},
                    {"elsewhere", "run"}, {"lib", "fly"}, {"lib", "run"}};
    const boost::intrusive_ptr<CAnimationPackage> package = loadPackage(source);
    ASSERT_TRUE(package);
    ASSERT_TRUE(package->getAnimationSet());
    ASSERT_EQ(package->getAnimationSet()->getLibraryCount(), 1);
    EXPECT_STREQ(package->getId(), "package");
    const SClipTable clips = package->getClipReferences();
    // Clips that fail to resolve keep their place in the table, so the indices that controllers
    // use do not shift.
    ASSERT_EQ(clips.count, 6u);
    EXPECT_EQ(clips.clips[0], (SClipReference{0, 1})); // a/b/c.bdae/../../d/e.bdae is a/d/e.bdae
    EXPECT_EQ(clips.clips[1], (SClipReference{0, 0})); // no name: the first clip
    EXPECT_EQ(clips.clips[2], kUnresolved);            // no such library record
    EXPECT_EQ(clips.clips[3], kUnresolved);            // a library the set does not hold
    EXPECT_EQ(clips.clips[4], kUnresolved);            // no such clip
    EXPECT_EQ(clips.clips[5], clips.clips[0]);
}

TEST_F(AnimationPackageTest, ControllersOfKnownTypesAndEmptyGraphSlots) {
    bdae::SAnimationPackageSource source;
    source.name = "package";
    source.libraries = {{"lib", "../d/e.bdae"}};
    source.clips = {{"lib", "walk"}, {"lib", "run"}};
    // The middle controller has a type for which none is made. It is left out of the list, so
    // three sources give two controllers.
    source.controllers = {curveController(EPCT_ANGULAR_1D), curveController(7),
                          curveController(EPCT_ANGULAR_1D)};
    // Graph slots without a record are kept as null, unlike the dropped controller, so the count
    // stays 3.
    source.graphCount = 3;
    const boost::intrusive_ptr<CAnimationPackage> package = loadPackage(source);
    ASSERT_TRUE(package);
    ASSERT_EQ(package->getControllers().size(), 2u);
    EXPECT_EQ(package->getControllers()[0]->getType(), EPCT_ANGULAR_1D);
    ASSERT_EQ(package->getGraphs().size(), 3u);
    for (const auto& graph : package->getGraphs())
        EXPECT_EQ(graph, nullptr);
    // The controller's clips are the package's resolved references.
    IParametricController::SClipWeight out[2];
    // (1, 1, 0) lies halfway between the two vertex directions, so both clips are returned, and
    // the output needs room for two.
    ASSERT_EQ(package->getControllers()[0]->getWeights(core::vector3df(1, 1, 0), out), 2);
    EXPECT_EQ(out[0].clip, (SClipReference{0, 0}));
    EXPECT_EQ(out[1].clip, (SClipReference{0, 1}));
}

TEST_F(AnimationPackageTest, TheFactoryMakesAGraphOfARecordAndNoneWithout) {
    bdae::SAnimationPackageSource source;
    source.name = "package";
    // The package itself is dropped at once; the call serves to fill database_.
    ASSERT_TRUE(loadPackage(source));
    CColladaFactory& factory = CColladaFactory::getDefault();
    const SResRecord record = CAnimationPackage::getRecord(database_, 0);
    const boost::intrusive_ptr<CAnimationGraph> graph = factory.createAnimationGraph(database_, record);
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->getRecord() == record);
    EXPECT_STREQ(graph->getDatabase().getFileName(), database_.getFileName());
    // An empty record gives null, not a graph without data, so callers have to test the result.
    EXPECT_EQ(factory.createAnimationGraph(database_, SResRecord()), nullptr);
}

TEST_F(AnimationPackageTest, WithoutItsAnimationSetNothingResolves) {
    bdae::SAnimationPackageSource source;
    source.name = "unlisted"; // no set record of that name
    source.libraries = {{"lib", "../d/e.bdae"}};
    source.clips = {{"lib", "run"}};
    const boost::intrusive_ptr<CAnimationPackage> package = loadPackage(source);
    // A missing set does not stop the package from loading. The same clip resolves in the first
    // test, so the missing set alone makes it fail here.
    ASSERT_TRUE(package);
    EXPECT_EQ(package->getAnimationSet(), nullptr);
    EXPECT_EQ(package->getClipReferences().clips[0], kUnresolved);
    EXPECT_FALSE(CAnimationPackage::getRecord(database_, 1)); // one package only
}

} // namespace
