/*
 * Checks how the default scene node factory turns names and four-character codes into nodes, and
 * what it answers for requests it cannot serve. FactoryScene gives a test its own scene and a
 * factory bound to that scene's manager, so nodes or cameras from one test do not show up in
 * another. Requests go in by name or by code, with the root or null as parent; the results are
 * judged by type, parent, reference count and the manager's active camera. The last test uses the
 * factory that the manager already holds.
 */
#include "SceneTestNodes.h"
#include "lumora/scene/DefaultSceneNodeFactory.h"
#include "lumora/scene/StaticMeshSceneNode.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::TestScene;

// The order of the members matters: factory's initializer reads scene.manager, so scene has to be
// constructed first. Destruction runs in reverse, which releases this reference to the factory
// before the scene goes.
struct FactoryScene {
    TestScene scene;
    boost::intrusive_ptr<CDefaultSceneNodeFactory> factory{
        new CDefaultSceneNodeFactory(scene.manager.get(), nullptr)};
};

TEST(SceneNodeFactoryTest, TableOfElevenTypes) {
    FactoryScene f;
    const char* const names[] = {"cube", "sphere", "text",  "terrain", "skyBox",   "shadowVolume",
                                 "mesh", "light",  "empty", "camera",  "billBoard"};
    // A code has exactly four characters, so shorter ones are filled up with an underscore, as in
    // "sky_" and "cam_".
    const char* const codes[] = {"cube", "sphr", "text", "terr", "sky_", "shdw",
                                 "mesh", "lght", "emty", "cam_", "bill"};
    ASSERT_EQ(f.factory->getTypeCount(), 11u);
    for (uint32_t i = 0; i < 11; ++i) {
        EXPECT_STREQ(f.factory->getTypeName(i), names[i]);
        const uint32_t code = f.factory->getTypeCode(i);
        // Compares the bytes of the code as they lie in memory, first character at the lowest
        // address. The explicit length is needed because no terminator follows the four bytes.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&code), 4), codes[i]);
        EXPECT_STREQ(f.factory->getTypeNameOfCode(code), names[i]);
    }
    // Valid indices are 0 to 10, so 11 is the first one past the end.
    EXPECT_EQ(f.factory->getTypeCode(11), ESNT_UNKNOWN);
    EXPECT_EQ(f.factory->getTypeName(11), nullptr);
    EXPECT_EQ(f.factory->getTypeNameOfCode(makeTypeCode("nope")), nullptr);
}

TEST(SceneNodeFactoryTest, NamesMakeTheirNodesUnderTheParent) {
    FactoryScene f;
    struct Case {
        const char* name;
        uint32_t type;
    };
    const Case cases[] = {{"cube", ESNT_MESH},      {"sphere", ESNT_MESH},  {"terrain", ESNT_TERRAIN},
                          {"skyBox", ESNT_SKY_BOX}, {"mesh", ESNT_MESH},    {"light", ESNT_LIGHT},
                          {"empty", ESNT_EMPTY},    {"camera", ESNT_CAMERA}};
    for (const Case& c : cases) {
        boost::intrusive_ptr<ISceneNode> node = f.factory->addSceneNode(c.name, f.scene.root());
        ASSERT_TRUE(node) << c.name;
        EXPECT_EQ(node->getType(), c.type) << c.name;
        EXPECT_EQ(node->getParent(), f.scene.root());
        EXPECT_EQ(node->getPosition(), core::vector3df(0, 0, 0));
        EXPECT_EQ(node->getScale(), core::vector3df(1, 1, 1));
    }
    // cube, sphere and mesh all report ESNT_MESH, so the type alone cannot tell them apart. The
    // mesh does: "cube" arrives with one of edge length 1 centred on the origin, "mesh" with none.
    auto cube = boost::dynamic_pointer_cast<CStaticMeshSceneNode>(f.factory->addSceneNode("cube", nullptr));
    ASSERT_TRUE(cube && cube->getMesh());
    EXPECT_EQ(cube->getMesh()->getBoundingBox(), core::aabbox3df(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
    auto empty = boost::dynamic_pointer_cast<CStaticMeshSceneNode>(f.factory->addSceneNode("mesh", nullptr));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->getMesh());
}

TEST(SceneNodeFactoryTest, ListedNamesThatMakeNothing) {
    FactoryScene f;
    // The first three names are in the table but still yield no node. The others show that a name
    // must match in full and in case.
    for (const char* name : {"text", "billBoard", "shadowVolume", "Camera", "", "cubes"})
        EXPECT_FALSE(f.factory->addSceneNode(name, f.scene.root())) << name;
    // The cast selects the overload that takes a name.
    EXPECT_FALSE(f.factory->addSceneNode(static_cast<const char*>(nullptr), f.scene.root()));
    EXPECT_FALSE(f.factory->addSceneNode(ESNT_UNKNOWN, f.scene.root()));
    EXPECT_TRUE(f.scene.root()->getChildren().empty());
}

TEST(SceneNodeFactoryTest, CameraBecomesTheActiveCameraEvenWithoutParent) {
    FactoryScene f;
    boost::intrusive_ptr<ISceneNode> camera = f.factory->addSceneNode("camera", nullptr);
    ASSERT_TRUE(camera);
    EXPECT_EQ(f.scene.manager->getActiveCamera(), camera.get());
    EXPECT_EQ(camera->getParent(), nullptr);
    EXPECT_EQ(camera->getID(), -1);
    auto second = f.factory->addSceneNode(ESNT_CAMERA, f.scene.root());
    // The latest camera wins, whether it was requested by name or by code.
    EXPECT_EQ(f.scene.manager->getActiveCamera(), second.get());
}

TEST(SceneNodeFactoryTest, NodeWithoutParentIsHeldOnlyByTheCaller) {
    FactoryScene f;
    boost::intrusive_ptr<ISceneNode> node = f.factory->addSceneNode("empty", nullptr);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getParent(), nullptr);
    // The one reference is the local pointer, so neither the factory nor the manager keeps the
    // node alive.
    EXPECT_EQ(node->getReferenceCount(), 1);
}

TEST(SceneNodeFactoryTest, EverySceneManagerHasTheDefaultFactory) {
    TestScene scene;
    EXPECT_EQ(scene.manager->getSceneNodeFactoryCount(), 1u);
    // No parent is given here and the node lands under the root, whereas a null parent passed to
    // the factory itself leaves the node detached.
    boost::intrusive_ptr<ISceneNode> light = scene.manager->addSceneNode("light");
    ASSERT_TRUE(light);
    EXPECT_EQ(light->getType(), ESNT_LIGHT);
    EXPECT_EQ(light->getParent(), scene.root());
}

} // namespace
