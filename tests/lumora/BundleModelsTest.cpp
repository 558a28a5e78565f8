// The models the build writes into the bundle from their readable sources: each builds a scene with
// the nodes the game looks for, and the meshes under them.
#include "ModelFileFixture.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/IMesh.h"
#include "lumora/scene/IMeshSceneNode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace lumora;

struct SBundleModel {
    const char* file; // under the bundle's "data/3D"
    std::vector<const char*> meshNodes;
    std::vector<const char*> emptyNodes;
};

const SBundleModel kModels[] = {
    {"world/world.bdae",
     {"ground", "beach", "sea"},
     {"world_max", "mystatic", "skybox_max", "bounds_min", "bounds_max"}},
    {"land_tile_cover.bdae", {"cover"}, {}},
    {"land_tile_sign.bdae", {"sign_post", "sign-mesh-skin"}, {}},
    {"skinned_box.bdae", {"box"}, {"root_bone", "tip_bone"}},
    {"misc/egg/egg.bdae", {"egg", "bbox"}, {"egg_root"}},
    {"misc/egg/anims/open.bdae", {"egg"}, {}},
    {"monsters/drake/baby/baby_drake.bdae", {"box"}, {"root_bone"}},
    {"props/stand/stand.bdae", {"stand"}, {}},
    {"props/carrier/carrier.bdae", {"carrier"}, {"baby_dummy"}},
};

// The mesh node of a model node: the node itself or one below it.
const scene::IMeshSceneNode* meshOf(const scene::ISceneNode& node) {
    if (const auto* mesh = dynamic_cast<const scene::IMeshSceneNode*>(&node)) return mesh;
    for (const auto& child : node.getChildren())
        if (const scene::IMeshSceneNode* mesh = meshOf(child)) return mesh;
    return nullptr;
}

class BundleModelsTest : public lumoratest::ModelFileTest {
protected:
    boost::intrusive_ptr<collada::CRootSceneNode> construct(const std::string& file) {
        std::ifstream in(std::string(BUNDLE_MODELS "/") + file, std::ios::binary);
        EXPECT_TRUE(in) << file;
        writeModel(file, std::string(std::istreambuf_iterator<char>(in), {}));
        return collada::CColladaDatabase::constructScene(device_->getVideoDriver(), file.c_str(), 0, nullptr);
    }
};

TEST_F(BundleModelsTest, EachModelHasTheNodesAndMeshesTheGameLooksFor) {
    for (const SBundleModel& model : kModels) {
        SCOPED_TRACE(model.file);
        const boost::intrusive_ptr<collada::CRootSceneNode> root = construct(model.file);
        ASSERT_NE(root, nullptr);
        for (const char* name : model.emptyNodes)
            EXPECT_NE(root->getSceneNodeFromUID(name), nullptr) << name;
        for (const char* name : model.meshNodes) {
            SCOPED_TRACE(name);
            const boost::intrusive_ptr<scene::ISceneNode> node = root->getSceneNodeFromUID(name);
            ASSERT_NE(node, nullptr);
            const scene::IMeshSceneNode* mesh = meshOf(*node);
            ASSERT_NE(mesh, nullptr);
            ASSERT_NE(mesh->getMesh(), nullptr);
            EXPECT_GT(mesh->getMesh()->getMeshBufferCount(), 0u);
        }
    }
}

// The island's static parts lie under its world node, as the static batch expects.
TEST_F(BundleModelsTest, TheIslandsPartsAreStaticPartsOfTheWorld) {
    const boost::intrusive_ptr<collada::CRootSceneNode> root = construct("world/world.bdae");
    ASSERT_NE(root, nullptr);
    const boost::intrusive_ptr<scene::ISceneNode> parts = root->getSceneNodeFromUID("mystatic");
    ASSERT_NE(parts, nullptr);
    ASSERT_NE(parts->getParent(), nullptr);
    EXPECT_STREQ(parts->getParent()->getName(), "world_max");
    for (const char* name : {"ground", "beach", "sea"}) {
        const boost::intrusive_ptr<scene::ISceneNode> part = root->getSceneNodeFromUID(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_EQ(part->getParent(), parts.get()) << name;
    }
}

} // namespace
