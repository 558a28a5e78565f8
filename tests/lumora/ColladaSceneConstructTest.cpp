/*
 * Builds scene trees from generated model files and checks which nodes come out, in which order
 * and with which names, meshes and materials. A test describes a database, writes it as a file and
 * calls build(), which hands the fixture's factory to the scene construction; that factory notes
 * the meshes and animators asked of it. The later tests feed in trees that loop, nest too deep or
 * multiply through shared child lists, some of them made by overwriting words of a file already
 * loaded. These expect construction to stop at the bad place, log an error and keep the rest of
 * the scene.
 */
#include "DatabaseMeshDouble.h"
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/LODMeshSceneNode.h"
#include "lumora/collada/MeshSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/LODSceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/scene/SceneNodeWalk.h"
#include "support/SandboxModelDevice.h"
#include "support/SharedChildLists.h"

#include <chrono>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::collada::instrecord;
using lumoratest::sceneNode;

// Does nothing when run. The tests look only at whether an animator was made and attached, so the
// clone may be null.
class AnimatorDouble : public scene::ISceneNodeAnimator {
public:
    void animateNode(scene::ISceneNode*, uint32_t) override {}
    boost::intrusive_ptr<scene::ISceneNodeAnimator> createClone() override { return nullptr; }
};

// Notes the materials it is given.
class BindingMesh : public lumoratest::DatabaseMeshDouble {
public:
    // Writes each binding as index and material name, such as "0:moss", with "none" for a null
    // material, so a test can compare order and content in one list.
    void setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>&) override {
        bound.push_back(std::to_string(index) + ":" + (material ? material->getName() : "none"));
        materials.push_back(material);
    }
    std::vector<std::string> bound;
};

// The default factory, with an animator for files that have animations and a count of the meshes it
// made.
class SceneFactory : public testsupport::PlainRendererFactory {
public:
    boost::intrusive_ptr<scene::ISceneNodeAnimator>
    createSceneNodeAnimator(const CColladaDatabase&) override {
        // Counts calls, so a test can tell an animator that was never asked for from one that was
        // made and not attached.
        ++animators;
        return new AnimatorDouble();
    }
    // Notes each request as file and geometry id, such as "models/sub.bdae:part". lastMesh keeps
    // only the newest mesh, so it is useful in tests that build a single one.
    boost::intrusive_ptr<IMesh> createMesh(const CColladaDatabase& database, video::IVideoDriver*,
                                           const SResRecord& geometry) override {
        // The file's name after the bundle folder.
        const std::string file = database.getFileName();
        // Skips the 7 characters of "bundle/", so a path ending in bundle/models/sub.bdae becomes
        // models/sub.bdae. A name without that folder is kept whole.
        const size_t bundle = file.find("bundle/");
        meshes.push_back((bundle == std::string::npos ? file : file.substr(bundle + 7)) + ":" +
                         geometry.text(dbrecord::kId));
        lastMesh = new BindingMesh();
        return lastMesh;
    }
    boost::intrusive_ptr<BindingMesh> lastMesh;
    int animators = 0;
    std::vector<std::string> meshes;
};

using lumoratest::instanceOf;

// One threshold with one hysteresis value. The id must stay "lod", since the instances refer to it
// as "#lod".
bdae::SControllerSource lodSelector() {
    bdae::SControllerSource selector;
    selector.kind = dbrecord::ECK_LOD_SELECTOR;
    selector.id = "lod";
    selector.thresholds = {10.0f};
    selector.hysteresis = {1.0f};
    return selector;
}

// A scene whose top node holds the instances, then a child record.
bdae::SDatabaseSource sceneWith(std::vector<bdae::SInstanceSource> instances) {
    bdae::SDatabaseSource source;
    bdae::SCameraSource camera;
    camera.id = "cam";
    source.cameras = {camera};
    bdae::SLightSource lamp;
    lamp.id = "lamp";
    source.lights = {lamp};
    bdae::SGeometrySource quad;
    quad.id = "quad";
    source.geometries = {quad};
    source.controllers = {lodSelector()};
    bdae::SNodeSource top = sceneNode("top", {sceneNode("child")});
    top.name = "Top";
    top.position = {1.0f, 2.0f, 3.0f};
    top.instances = std::move(instances);
    source.visualScenes = {{"scene", "Scene", {top, sceneNode("other")}}};
    source.sceneInstances = {instanceOf(kVisualSceneInstance, "#scene")};
    return source;
}

// Lists the direct children only, in order, so one comparison checks both their number and their
// sequence.
std::vector<uint32_t> childTypes(const scene::ISceneNode& node) {
    std::vector<uint32_t> types;
    for (const scene::ISceneNode& child : node.getChildren())
        types.push_back(child.getType());
    return types;
}

// The node must have a child, since front() on an empty list is undefined. Most callers compare
// childTypes() first for that reason.
const scene::ISceneNode& firstChild(const scene::ISceneNode& node) {
    return node.getChildren().front();
}

// Adds a noting factory to the model file fixture. Its counts and lists grow over all builds in
// one test, so a test that builds more than once has to allow for that or clear them.
class ColladaSceneConstructTest : public lumoratest::ModelFileTest {
protected:
    // Opens the file by name and builds its scene in one step. The result is null when the file
    // cannot be opened.
    boost::intrusive_ptr<CRootSceneNode> build(const char* name, uint32_t flags = 0) {
        return CColladaDatabase::constructScene(device_->getVideoDriver(), name, flags, &factory_);
    }

    SceneFactory factory_;
};

TEST_F(ColladaSceneConstructTest, InstancesComeFirstInEntryOrderThenTheChildRecords) {
    bdae::SInstanceSource lodMesh = instanceOf(EIK_LOD_MESH, "#lod");
    lodMesh.levels = {instanceOf(EIK_GEOMETRY, "#quad")};
    bdae::SInstanceSource lodGroup = instanceOf(EIK_LOD_GROUP, "");
    // The outer braces make the list of group records: one record with the selector, its coarse
    // node, one finer node and no child records.
    lodGroup.lodGroup = {bdae::SLodSource{"#lod", sceneNode("coarse"), {sceneNode("fine")}, {}}};
    // The four unhandled kinds stand in the middle of the list, so the test also shows that
    // passing over them does not end the run or disturb the order of what follows.
    writeModel("model.bdae", bdae::databaseImage(sceneWith(
                                 {instanceOf(EIK_CAMERA, "#cam"), instanceOf(EIK_LIGHT, "#lamp"),
                                  instanceOf(EIK_GEOMETRY, "#quad"), instanceOf(5, "#quad"),
                                  instanceOf(6, "#quad"), instanceOf(7, "#quad"), instanceOf(8, "#quad"),
                                  instanceOf(EIK_NODE, "#other"), lodMesh, lodGroup})));

    const boost::intrusive_ptr<CRootSceneNode> root = build("model.bdae");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->getName(), "Scene");
    ASSERT_EQ(childTypes(*root),
              (std::vector<uint32_t>{scene::ESNT_DATABASE_NODE, scene::ESNT_DATABASE_NODE}));
    const scene::ISceneNode& top = firstChild(*root);
    // Ten instances go in and kinds 5 to 8 give nothing, which leaves six nodes. The child
    // record's node comes after them as the seventh.
    EXPECT_EQ(childTypes(top), (std::vector<uint32_t>{scene::ESNT_DATABASE_ORIENTED_CAMERA, scene::ESNT_LIGHT,
                                                      scene::ESNT_DATABASE_MESH, scene::ESNT_DATABASE_ROOT,
                                                      scene::ESNT_DATABASE_LOD_MESH, scene::ESNT_LOD,
                                                      scene::ESNT_DATABASE_NODE}));
    EXPECT_STREQ(top.getName(), "Top");
    EXPECT_EQ(top.getPosition(), core::vector3df(1.0f, 2.0f, 3.0f));
    EXPECT_STREQ(top.getChildren().back().getUID(), "child");
    // The geometry instance and the LOD mesh's level each built the quad; kinds 5 to 8 built nothing.
    EXPECT_EQ(factory_.meshes, (std::vector<std::string>{"model.bdae:quad", "model.bdae:quad"}));

    auto it = top.getChildren().begin();
    // Steps over the camera, light and mesh nodes to the node instance. The casts below rely on
    // the order just asserted.
    std::advance(it, 3);
    // The node instance is a finalised root of its own holding the instanced node.
    const auto& sub = static_cast<const CRootSceneNode&>(*it++);
    EXPECT_TRUE(sub.isFinalized());
    EXPECT_STREQ(firstChild(sub).getUID(), "other");
    // The children are reached through a const node, so the const has to be cast away to call the
    // level accessors.
    auto& lodMeshNode = const_cast<CLODMeshSceneNode&>(static_cast<const CLODMeshSceneNode&>(*it++));
    ASSERT_TRUE(lodMeshNode.getLevelMeshes(0));
    EXPECT_EQ(lodMeshNode.getLevelMeshes(0)->size(), 1u);
    auto& group = const_cast<scene::CLODSceneNode&>(static_cast<const scene::CLODSceneNode&>(*it++));
    ASSERT_TRUE(group.getRootEntry().levelNode);
    EXPECT_STREQ(group.getRootEntry().levelNode->getUID(), "coarse");
    ASSERT_EQ(group.getRootEntry().finerNodes.size(), 1u);
    EXPECT_STREQ(group.getRootEntry().finerNodes[0]->getUID(), "fine");
}

TEST_F(ColladaSceneConstructTest, ControllersWithoutAMeshStillGetAMeshNodeGeometriesDoNot) {
    // Neither target exists in the file. The geometry instance leaves no node, while the
    // controller instance still makes one with an empty mesh.
    bdae::SInstanceSource controller = instanceOf(EIK_CONTROLLER, "#missing");
    controller.layer = 7;
    writeModel("model.bdae",
               bdae::databaseImage(sceneWith({instanceOf(EIK_GEOMETRY, "#missing"), controller})));
    const boost::intrusive_ptr<CRootSceneNode> root = build("model.bdae");
    ASSERT_TRUE(root);
    const scene::ISceneNode& top = firstChild(*root);
    ASSERT_EQ(childTypes(top), (std::vector<uint32_t>{scene::ESNT_DATABASE_MESH, scene::ESNT_DATABASE_NODE}));
    const auto& node = static_cast<const CMeshSceneNode&>(firstChild(top));
    EXPECT_FALSE(node.getMesh());
    // The layer set on the instance reaches the node even though there is no mesh to draw.
    EXPECT_EQ(node.getRenderingLayer(), 7);
    EXPECT_EQ(node.getAutomaticCulling(0), scene::EAC_FRUSTUM_BOX);
}

TEST_F(ColladaSceneConstructTest, BillboardDataMakesABillboardNode) {
    bdae::SDatabaseSource source = sceneWith({});
    // Node 1 is "other", the sibling of "top", so the first type in the result stays a plain node
    // and shows that the flag affects its own node only.
    source.visualScenes[0].nodes[1].billboard = true;
    writeModel("model.bdae", bdae::databaseImage(source));
    const boost::intrusive_ptr<CRootSceneNode> root = build("model.bdae");
    ASSERT_TRUE(root);
    EXPECT_EQ(childTypes(*root),
              (std::vector<uint32_t>{scene::ESNT_DATABASE_NODE, scene::ESNT_DATABASE_BILLBOARD}));
}

TEST_F(ColladaSceneConstructTest, AnAnimatorOnlyWhenAskedAndTheFileHasAnimations) {
    bdae::SDatabaseSource animated = sceneWith({});
    bdae::SAnimationSource animation;
    animation.id = "spin";
    animation.target = "top";
    animated.animations = {animation};
    writeModel("animated.bdae", bdae::databaseImage(animated));
    writeModel("still.bdae", bdae::databaseImage(sceneWith({})));

    // Three of the four combinations matter here: animations without the flag, the flag without
    // animations, and both. The factory's count stays at 0 until both hold, so it is not even
    // asked before.
    EXPECT_TRUE(build("animated.bdae", 0)->getAnimators().empty());
    EXPECT_EQ(factory_.animators, 0);
    EXPECT_TRUE(build("still.bdae", CColladaDatabase::kBuildAnimator)->getAnimators().empty());
    EXPECT_EQ(factory_.animators, 0);
    EXPECT_EQ(build("animated.bdae", CColladaDatabase::kBuildAnimator)->getAnimators().size(), 1u);
    EXPECT_EQ(factory_.animators, 1);
}

TEST_F(ColladaSceneConstructTest, MissingFilesAndScenesBuildNothing) {
    // A file that cannot be opened gives no root at all, unlike the opened file below, which gives
    // an empty one.
    EXPECT_FALSE(build("absent.bdae"));
    bdae::SDatabaseSource source = sceneWith({});
    // The first entry has the right kind but a target that does not exist; the second has a real
    // target but the wrong kind. Each must be passed over for its own reason.
    source.sceneInstances = {instanceOf(kVisualSceneInstance, "#elsewhere"), instanceOf(5, "#scene")};
    writeModel("model.bdae", bdae::databaseImage(source));
    const boost::intrusive_ptr<CRootSceneNode> root = build("model.bdae");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->getChildren().empty());
    // The root is finalised even with nothing below it, so callers receive a root in the same
    // state either way.
    EXPECT_TRUE(root->isFinalized());
}

// Two scene instances build both scenes below one root.
TEST_F(ColladaSceneConstructTest, EveryVisualSceneInstanceBuildsBelowTheSameRoot) {
    bdae::SDatabaseSource source = sceneWith({});
    source.visualScenes.push_back({"second", "Second", {sceneNode("third")}});
    source.sceneInstances.push_back(instanceOf(kVisualSceneInstance, "#second"));
    writeModel("model.bdae", bdae::databaseImage(source));
    const boost::intrusive_ptr<CRootSceneNode> root = build("model.bdae");
    ASSERT_TRUE(root);
    // Two nodes come from the first scene, "top" and "other", and one from the second, in the
    // order of the scene instances.
    ASSERT_EQ(root->getChildren().size(), 3u);
    EXPECT_STREQ(root->getChildren().back().getUID(), "third");
}

// A node instance of another file is found beside this file; a database named by a bare file name has
// no folder, so the other file goes by its bare name too (not "/sub.bdae").
TEST_F(ColladaSceneConstructTest, NodesOfOtherFilesAreFoundBesideThisFile) {
    // A second file with one geometry and one node that uses it. The mesh request noted by the
    // factory then shows which copy of the file was opened.
    bdae::SDatabaseSource sub;
    sub.geometries = {bdae::SGeometrySource{"part"}};
    bdae::SNodeSource part = sceneNode("part_node");
    part.instances = {instanceOf(EIK_GEOMETRY, "#part")};
    sub.visualScenes = {{"scene", "Scene", {part}}};
    bdae::SInstanceSource external = instanceOf(EIK_NODE, "#part_node");
    external.file = "sub.bdae";
    const std::string model = bdae::databaseImage(sceneWith({external}));
    writeModel("sub.bdae", bdae::databaseImage(sub));
    // The same model bytes serve both cases, so only the name the database was opened under can
    // change where sub.bdae is looked for. A copy of it lies in each place, and so a wrong folder
    // shows as a wrong name and not as a failed load.
    writeModel("models/model.bdae", model);
    writeModel("models/sub.bdae", bdae::databaseImage(sub));

    // Loaded from memory under a name without a folder, while the next database is opened from
    // inside models/.
    const CColladaDatabase bare(lumoratest::loadImageInMemory(model, "model.bdae"), &factory_);
    const CColladaDatabase inFolder("models/model.bdae", &factory_);
    const struct {
        // A reference, so both databases have to outlive the table; they are locals of the same
        // test, declared before it.
        const CColladaDatabase& database;
        const char* expected;
    } cases[] = {{bare, "sub.bdae:part"}, {inFolder, "models/sub.bdae:part"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both databases use the one factory, so the list must be emptied or the second case would
        // also see the first one's mesh.
        factory_.meshes.clear();
        const boost::intrusive_ptr<CRootSceneNode> root =
            c.database.constructSceneFromDatabase(device_->getVideoDriver(), 0);
        ASSERT_TRUE(root);
        const scene::ISceneNode& top = firstChild(*root);
        ASSERT_EQ(childTypes(top),
                  (std::vector<uint32_t>{scene::ESNT_DATABASE_ROOT, scene::ESNT_DATABASE_NODE}));
        // Two steps down: the first child of "top" is the root made for the node instance, and
        // that root's first child is the node from the other file.
        EXPECT_STREQ(firstChild(firstChild(top)).getUID(), "part_node");
        EXPECT_EQ(factory_.meshes, (std::vector<std::string>{c.expected}));
    }
}

// Each binding gives the mesh the root's material of its index; one material per record, shared.
TEST_F(ColladaSceneConstructTest, GeometryBindingsGiveTheRootsMaterials) {
    bdae::SDatabaseSource source;
    source.effects = {bdae::SEffectSource{"fx", {}}};
    source.materials = {{"stone", 0, "", "", {}}, {"moss", 0, "", "", {}}};
    bdae::SGeometrySource quad;
    quad.id = "quad";
    source.geometries = {quad};
    bdae::SInstanceSource mesh = instanceOf(EIK_GEOMETRY, "#quad");
    // These are indexes into the material list, where 0 is "stone" and 1 is "moss". The position
    // in this list is the binding index, so {1, 0, 1} becomes 0:moss, 1:stone, 2:moss.
    mesh.materials = {1, 0, 1};
    bdae::SNodeSource node = sceneNode("node");
    node.instances = {mesh};
    source.visualScenes = {{"scene", "Scene", {node}}};
    source.sceneInstances = {instanceOf(kVisualSceneInstance, "#scene")};
    writeModel("model.bdae", bdae::databaseImage(source));
    const boost::intrusive_ptr<CRootSceneNode> root = build("model.bdae");
    ASSERT_TRUE(root && factory_.lastMesh);
    EXPECT_EQ(factory_.lastMesh->bound, (std::vector<std::string>{"0:moss", "1:stone", "2:moss"}));
    // Three bindings but two materials: "moss" is bound twice and made once.
    EXPECT_EQ(root->getMaterialCount(), 2u);
}

// A node met again on the path it is built on builds nothing more: by a node instance of its own file,
// named with or without the file, or by a child list leading back to it. The rest of the scene stands.
TEST_F(ColladaSceneConstructTest, ANodeThatContainsItselfIsRefusedWithAnError) {
    enum ELoop { SameFileInstance, OwnFileInstance, ChildList };
    const struct {
        const char* file;
        ELoop loop;
    } cases[] = {
        {"same.bdae", SameFileInstance}, {"own.bdae", OwnFileInstance}, {"children.bdae", ChildList}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case must log the error itself; an entry left from the case before would satisfy
        // the check at the end.
        logger_->entries.clear();
        // An instance of "top" that is placed inside "top". The ChildList case leaves it out and
        // gets its loop from the stored words below.
        bdae::SInstanceSource self = instanceOf(EIK_NODE, "#top");
        if (c.loop == OwnFileInstance) self.file = c.file;
        writeModel(c.file, bdae::databaseImage(sceneWith(c.loop == ChildList
                                                             ? std::vector<bdae::SInstanceSource>{}
                                                             : std::vector<bdae::SInstanceSource>{self})));
        // Stays open until after build(). The loop is written into the loaded file in memory and
        // not to disk, so build() has to reach this same loaded copy through the file name.
        const CColladaDatabase database(c.file);
        ASSERT_TRUE(database);
        if (c.loop == ChildList) {
            // The top node's children become the scene's nodes: the top node and its sibling.
            const SResRecord scene = database.getRoot().getVisualScenes()[0];
            const SResRecord top = database.findNodeInScene("top");
            // A child list is two words, a count and then a reference. The count becomes 2, and
            // the second word is taken from the scene's own node list, so both lists lead to the
            // same two records.
            ASSERT_TRUE(database.getResFile()->storeWord(top, dbrecord::kNodeChildren, 2));
            ASSERT_TRUE(database.getResFile()->storeWord(top, dbrecord::kNodeChildren + 4,
                                                         scene.u32(dbrecord::kVisualSceneNodes + 4)));
        }
        const boost::intrusive_ptr<CRootSceneNode> root = build(c.file);
        ASSERT_TRUE(root);
        // The scene keeps both top-level nodes; only the repeated inner one is dropped.
        ASSERT_EQ(root->getChildren().size(), 2u);
        const scene::ISceneNode& top = firstChild(*root);
        // An instance of itself would have appeared here as a root node in front of "child". In
        // the ChildList case the shared list holds "top" and "other", and only "other" is left
        // once "top" is refused.
        EXPECT_EQ(childTypes(top), std::vector<uint32_t>{scene::ESNT_DATABASE_NODE});
        ASSERT_FALSE(top.getChildren().empty());
        EXPECT_STREQ(firstChild(top).getUID(), c.loop == ChildList ? "other" : "child");
        EXPECT_TRUE(logged(ELL_ERROR, "node \"top\" contains itself"));
    }
}

// A level-of-detail record whose child is the record itself builds its levels once.
TEST_F(ColladaSceneConstructTest, ALevelOfDetailTreeThatLoopsIsCutWithAnError) {
    // Starts as a proper two-level tree, "coarse" with "finer" below it. The loop is stored after
    // loading.
    bdae::SInstanceSource lodGroup = instanceOf(EIK_LOD_GROUP, "");
    lodGroup.lodGroup = {bdae::SLodSource{
        "#lod", sceneNode("coarse"), {}, {bdae::SLodSource{"#lod", sceneNode("finer"), {}, {}}}}};
    writeModel("lod.bdae", bdae::databaseImage(sceneWith({lodGroup})));
    const CColladaDatabase database("lod.bdae");
    // The group is the only instance of "top", so entry 0 is the one whose record the child is
    // pointed back to.
    const SResRecord entry = SResList::of(database.findNodeInScene("top"), dbrecord::kNodeInstances,
                                          dbrecord::kInstanceEntrySize)[0];
    const SResRecord child = SResList::of(entry.ref(kEntryRecord), kLODChildren, kLODChildSize)[0];
    ASSERT_TRUE(child);
    // Replaces the child's reference with the entry's own, so going down one level arrives at the
    // same record again. "finer" can no longer be reached.
    ASSERT_TRUE(database.getResFile()->storeWord(child, kLODChildRecord, entry.u32(kEntryRecord)));

    const boost::intrusive_ptr<CRootSceneNode> root = build("lod.bdae");
    ASSERT_TRUE(root);
    const scene::ISceneNode& top = firstChild(*root);
    ASSERT_EQ(childTypes(top), (std::vector<uint32_t>{scene::ESNT_LOD, scene::ESNT_DATABASE_NODE}));
    auto& group =
        const_cast<scene::CLODSceneNode&>(static_cast<const scene::CLODSceneNode&>(firstChild(top)));
    ASSERT_TRUE(group.getRootEntry().levelNode);
    EXPECT_STREQ(group.getRootEntry().levelNode->getUID(), "coarse");
    // The child entry itself still exists, but it has no level node, so code that walks the group
    // must expect an entry without one.
    ASSERT_EQ(group.getRootEntry().children.size(), 1u);
    EXPECT_FALSE(group.getRootEntry().children[0]->levelNode);
    EXPECT_TRUE(logged(ELL_ERROR, "level-of-detail record \"#lod\" contains itself"));
}

// A chain of nested nodes deeper than any model is cut where it becomes too deep.
TEST_F(ColladaSceneConstructTest, NodesNestedTooDeepAreCutWithAnError) {
    constexpr int kChainLength = 1000;
    bdae::SNodeSource chain = sceneNode("leaf");
    // Starts at 1 because the leaf is already the first node; 999 wraps give a chain of 1000.
    for (int i = 1; i < kChainLength; ++i)
        chain = sceneNode("link", {chain});
    bdae::SDatabaseSource source = sceneWith({});
    // Replaces both nodes of the usual scene, so following first children leads straight down the
    // chain.
    source.visualScenes[0].nodes = {chain};
    writeModel("deep.bdae", bdae::databaseImage(source));
    const boost::intrusive_ptr<CRootSceneNode> root = build("deep.bdae");
    ASSERT_TRUE(root);
    int depth = 0;
    // Counts the steps from the root to the deepest node. The uncut chain would give exactly 1000,
    // so a smaller depth proves the cut, while the lower limit of 16 makes sure that ordinary
    // nesting survives.
    for (const scene::ISceneNode* node = root.get(); !node->getChildren().empty(); node = &firstChild(*node))
        ++depth;
    EXPECT_GT(depth, 16);
    EXPECT_LT(depth, kChainLength);
    EXPECT_TRUE(logged(ELL_ERROR, "node \"link\" nests too deep"));
}

// Two siblings on each level that share one child list double the nodes with each level: from a file
// of some kilobytes, twenty levels would build two million nodes. The pass stops at its bound, once
// logged, and keeps what it built.
TEST_F(ColladaSceneConstructTest, SiblingsSharingOneChildListBuildNoMoreThanTheBound) {
    // With two nodes for each one above, twenty levels come to 2 + 4 + ... + 2^20 = 2097150 nodes,
    // about 32 times the bound.
    constexpr int kLevels = 20;
    constexpr size_t kBound = 65536;
    const std::string model = testsupport::sharedChildListModel(kLevels);
    // Confirms that the input is small, so limiting the file size would not keep the node count
    // down.
    EXPECT_LT(model.size(), 8192u);
    writeModel("shared.bdae", model);
    const auto start = std::chrono::steady_clock::now();
    const boost::intrusive_ptr<CRootSceneNode> root = build("shared.bdae");
    ASSERT_TRUE(root);
    size_t nodes = 0;
    scene::SSceneNodeWalker::walk(root.get(), [&](scene::ISceneNode* node) {
        // The root has a type of its own and is left out, so the count covers only nodes built
        // from records.
        if (node->getType() == scene::ESNT_DATABASE_NODE) ++nodes;
        return scene::EWalkStep::DESCEND;
    });
    // A plain build takes a tenth of a second, a sanitized one some more: the margin is for busy machines.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // Tests for equality and not just an upper limit: the nodes built before the stop have to stay
    // in the tree.
    EXPECT_EQ(nodes, kBound);
    // Counts the matching lines because the error must appear once for the whole pass, not once
    // for each node refused after the bound.
    int lines = 0;
    for (const auto& entry : logger_->entries)
        lines +=
            entry.level == ELL_ERROR &&
            entry.text.find("shared.bdae: more than 65536 scene nodes and objects; the rest not built") !=
                std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace
