// The models the build writes into the bundle from their readable sources: each builds a scene with
// the nodes the game looks for, and the meshes under them.
#include "ModelFileFixture.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/DatabaseRecords.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/Mesh.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/IMesh.h"
#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/ISceneNodeAnimator.h"
#include "lumora/scene/ITimelineController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
    {"land_tile_cover.bdae", {"cover"}, {"world_max", "mystatic"}},
    {"land_tile_sign.bdae", {"sign-mesh-skin", "sign_post"}, {"world_max", "mystatic"}},
    {"skinned_box.bdae", {"box"}, {"root_bone", "tip_bone"}},
    {"misc/egg/egg.bdae", {"egg", "bbox"}, {"egg_root"}},
    {"misc/egg/anims/open.bdae", {"egg"}, {}},
    {"monsters/drake/baby/baby_drake.bdae", {"box"}, {"root_bone"}},
    {"props/stand/stand.bdae", {"stand"}, {}},
    {"props/carrier/carrier.bdae", {"carrier"}, {"baby_dummy"}},
};

// Every model file the build wrote under "data/3D", as paths below it.
std::vector<std::string> bundleModelFiles() {
    std::vector<std::string> files;
    const std::filesystem::path top(BUNDLE_MODELS);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
        if (entry.is_regular_file() && entry.path().extension() == ".bdae")
            files.push_back(entry.path().lexically_relative(top).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// Every mesh node of the subtree has a mesh, with buffers unless its modules give them (a modular skin
// has none before the game switches its modules).
void expectMeshesHaveBuffers(const scene::ISceneNode& node) {
    constexpr uint32_t kModularSkin = 3;
    if (const auto* meshNode = dynamic_cast<const scene::IMeshSceneNode*>(&node)) {
        const boost::intrusive_ptr<scene::IMesh> mesh = meshNode->getMesh();
        EXPECT_NE(mesh, nullptr) << node.getName();
        const auto* model = dynamic_cast<const collada::IMesh*>(mesh.get());
        if (mesh && !(model && model->getMeshType() == kModularSkin)) {
            EXPECT_GT(mesh->getMeshBufferCount(), 0u) << node.getName();
        }
    }
    for (const auto& child : node.getChildren())
        expectMeshesHaveBuffers(child);
}

// The mesh node of a model node: the node itself or one below it.
const scene::IMeshSceneNode* meshOf(const scene::ISceneNode& node) {
    if (const auto* mesh = dynamic_cast<const scene::IMeshSceneNode*>(&node)) return mesh;
    for (const auto& child : node.getChildren())
        if (const scene::IMeshSceneNode* mesh = meshOf(child)) return mesh;
    return nullptr;
}

class BundleModelsTest : public lumoratest::ModelFileTest {
protected:
    // With flags as the game's loader gives (kBuildAnimator), the scene plays its clips.
    boost::intrusive_ptr<collada::CRootSceneNode> construct(const std::string& file, uint32_t flags = 0) {
        std::ifstream in(std::string(BUNDLE_MODELS "/") + file, std::ios::binary);
        EXPECT_TRUE(in) << file;
        writeModel(file, std::string(std::istreambuf_iterator<char>(in), {}));
        return collada::CColladaDatabase::constructScene(device_->getVideoDriver(), file.c_str(), flags,
                                                         nullptr);
    }
};

// Each file opens without an error line; a file that instances a scene builds it with its meshes, and
// every geometry of a file builds a mesh with buffers (the files instancing no scene are libraries of
// geometries, effects and nodes that the game and the tests build from).
TEST_F(BundleModelsTest, EveryModelOfTheBundleOpensAndBuildsWhatItHolds) {
    const std::vector<std::string> files = bundleModelFiles();
    for (const SBundleModel& model : kModels)
        EXPECT_TRUE(std::binary_search(files.begin(), files.end(), model.file)) << model.file;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        logger_->entries.clear();
        const boost::intrusive_ptr<collada::CRootSceneNode> root = construct(file);
        const collada::CColladaDatabase database(file.c_str());
        ASSERT_TRUE(database);
        const collada::SDatabaseRoot records = database.getRoot();
        // A scene is built when the file instances one.
        if (records.list(collada::instrecord::kRootSceneInstances, collada::instrecord::kSceneInstanceSize)
                .size() > 0) {
            ASSERT_NE(root, nullptr);
            EXPECT_FALSE(root->getChildren().empty());
            expectMeshesHaveBuffers(*root);
        }
        for (int32_t g = 0; g < records.getGeometries().size(); ++g) {
            const boost::intrusive_ptr<collada::IMesh> mesh =
                database.constructGeometryRecord(device_->getVideoDriver(), records.getGeometries()[g]);
            ASSERT_NE(mesh, nullptr) << g;
            EXPECT_GT(mesh->getMeshBufferCount(), 0u) << g;
        }
        EXPECT_GT(records.getVisualScenes().size() + records.getGeometries().size() +
                      records.getEffects().size() + records.getAnimations().size(),
                  0)
            << "an empty file";
        for (const auto& entry : logger_->entries)
            EXPECT_LT(entry.level, 3) << entry.text;
        if (root) root->remove();
    }
    EXPECT_GE(files.size(), sizeof(kModels) / sizeof(kModels[0]));
}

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

struct SStaticModel {
    const char* file;               // under the bundle's "data/3D"
    std::vector<const char*> parts; // in child order
};

// The models the static batch draws in place of their own nodes: the island and the land tiles' covers
// and signs.
const SStaticModel kStaticModels[] = {
    {"world/world.bdae", {"ground", "beach", "sea"}},
    {"land_tile_cover.bdae", {"cover"}},
    {"land_tile_sign.bdae", {"sign-mesh-skin", "sign_post"}},
};

// Their meshes lie two levels under the model's world node, where the static batch takes them over from
// their own nodes.
TEST_F(BundleModelsTest, TheStaticModelsMeshesAreStaticPartsOfTheirWorld) {
    for (const SStaticModel& model : kStaticModels) {
        SCOPED_TRACE(model.file);
        const boost::intrusive_ptr<collada::CRootSceneNode> root = construct(model.file);
        ASSERT_NE(root, nullptr);
        const boost::intrusive_ptr<scene::ISceneNode> parts = root->getSceneNodeFromUID("mystatic");
        ASSERT_NE(parts, nullptr);
        ASSERT_NE(parts->getParent(), nullptr);
        ASSERT_NE(parts->getParent()->getParent(), nullptr);
        EXPECT_STREQ(parts->getParent()->getParent()->getName(), "world_max");
        std::vector<std::string> children;
        for (const auto& child : parts->getChildren())
            children.push_back(child.getName());
        EXPECT_EQ(children, std::vector<std::string>(model.parts.begin(), model.parts.end()));
        root->remove();
    }
}

// The map's mission markers loop their state's clip: from the clip's first millisecond on, its own
// block stands at full size and the other two are shrunk away.
TEST_F(BundleModelsTest, EachMarkerClipShowsOnlyItsOwnBlockFromItsStart) {
    constexpr float kShown = 0.99f, kShrunk = 0.01f;
    const char* const kBlocks[] = {"state_current", "state_unlocked", "state_locked"};
    const char* const kClips[] = {"current", "unlocked", "locked"};
    const boost::intrusive_ptr<collada::CRootSceneNode> root =
        construct("campaign/campaign_marker.bdae", collada::CColladaDatabase::kBuildAnimator);
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(root->getAnimators().empty());
    scene::ITimelineController* timeline = root->getAnimators().front()->getTimelineController().get();
    ASSERT_NE(timeline, nullptr);
    for (size_t clip = 0; clip < 3; ++clip) {
        ASSERT_GE(timeline->setCurrentClipByName(kClips[clip]), 0) << kClips[clip];
        // The first frame at the clip's start, then a few frames of 16 ms.
        for (const uint32_t stepMs : {0u, 16u, 16u, 16u}) {
            root->animateAnimators(stepMs);
            for (size_t block = 0; block < 3; ++block) {
                const boost::intrusive_ptr<scene::ISceneNode> node =
                    root->getSceneNodeFromUID(kBlocks[block]);
                ASSERT_NE(node, nullptr) << kBlocks[block];
                const float scale = node->getScale().X;
                if (block == clip)
                    EXPECT_GT(scale, kShown) << kClips[clip] << " at " << timeline->getTime() << " ms";
                else
                    EXPECT_LT(scale, kShrunk)
                        << kClips[clip] << " at " << timeline->getTime() << " ms, " << kBlocks[block];
            }
        }
    }
    root->remove();
}

} // namespace
