/*
 * Builds scene nodes from a small model file written for the test and checks what they read, find,
 * create and bind. The fixture writes model.bdae first, then opens it as a database with a
 * LightFactory behind it; the tests make nodes from its records and join them by hand.
 * CRootSceneNode is at the centre: it answers lookups from what was added to it and turns to the
 * factory for materials and lights it lacks. The doubles log the calls they get, so a test can
 * tell a cached answer from a repeated request. Bindings and camera targets settle only once
 * resolveLightParameters or finalize runs, so the order of calls matters in those tests.
 */
#include "DatabaseMeshDouble.h"
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/CameraSceneNode.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/LightSceneNode.h"
#include "lumora/collada/Mesh.h"
#include "lumora/collada/MeshSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/io/CAttributes.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/ScreenQuadSceneNode.h"
#include "support/EngineDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::collada;

// A database mesh without buffers that notes the root it is bound to.
class RootBindingMesh : public lumoratest::DatabaseMeshDouble {
public:
    explicit RootBindingMesh(const char* id) {
        setUID(id);
        // The box lies away from the origin, so a shifted copy cannot be mistaken for the -1 to 1
        // box that a node without mesh children reports.
        box = core::aabbox3df(2, 2, 2, 3, 3, 3);
    }
    // Appends on every call instead of keeping the last root, so binding twice shows up as a
    // second entry.
    void bindToRoot(CRootSceneNode* root) override { boundTo.push_back(root); }

    // Plain pointers that hold no reference; they serve only for comparison with the root under
    // test.
    std::vector<CRootSceneNode*> boundTo;
};

// Answers lights by name from its list and counts what it is asked; makes named materials.
class LightFactory : public CColladaFactory {
public:
    boost::intrusive_ptr<scene::ISceneNode> getLightForParameter(const CColladaDatabase&,
                                                                 const char* reference) override {
        // Noted before the lookup, so names that are not found are listed too.
        asked.push_back(reference);
        // The count check comes first because operator[] would insert an empty entry for an
        // unknown name.
        return lights.count(reference) ? lights[reference] : nullptr;
    }
    boost::intrusive_ptr<video::CMaterial> createMaterial(const CColladaDatabase&, video::IVideoDriver*,
                                                          const SResRecord& material,
                                                          CRootSceneNode*) override {
        // A new material is made on each call, so a name listed once here shows that the root
        // reused the first one.
        made.push_back(material.text(dbrecord::kId));
        return testsupport::makeNamedMaterial(material.text(dbrecord::kId));
    }

    // Keyed by the reference exactly as it arrives, with any leading '#' still on it.
    std::map<std::string, boost::intrusive_ptr<scene::ISceneNode>> lights;
    std::vector<std::string> asked;
    std::vector<std::string> made;
};

// Exists only to be told apart by address; the tests never depend on the values it returns.
class SelectorDouble : public scene::ILODSelector {
public:
    uint32_t selectLevel(scene::CCameraSceneNode*, const core::aabbox3df&, uint32_t, float) override {
        return 0;
    }
    uint32_t getLevelCount() const override { return 1; }
    uint32_t getType() const override { return 0; }
    void writeTo(const boost::intrusive_ptr<io::IWriteFile>&) override {}
};

// Derives name and sid from the id so that the three strings differ and a getter returning the
// wrong one is caught. Rotation is left unset, and the nodes are expected to report the identity
// quaternion for it.
bdae::SNodeSource placedNode(const char* id) {
    bdae::SNodeSource node = lumoratest::sceneNode(id);
    node.name = std::string("name of ") + id;
    node.sid = std::string("sid of ") + id;
    node.position = {1, 2, 3};
    node.scale = {2, 2, 2};
    return node;
}

class ColladaSceneNodeTest : public lumoratest::ModelFileTest {
protected:
    ColladaSceneNodeTest() {
        // The image has to be written before the database is opened at the end of this
        // constructor.
        bdae::SDatabaseSource source;
        bdae::SNodeSource top = placedNode("top");
        // Only the outer node carries an extra value; the inner one shows what a node reports
        // without it.
        top.hasExtra = true;
        top.extra = 77;
        top.children = {placedNode("inner")};
        source.visualScenes = {{"scene", "scene", {top}}};
        // The order gives the record index: stone is 0 and wood is 1.
        source.materials = {{"stone", 0, "", "", {}}, {"wood", 0, "", "", {}}};
        source.lights = {{"sun"}};
        bdae::SCameraSource camera;
        camera.id = "eye";
        // Refers to the nested node by its id with a leading '#'; finalize has to turn this into
        // the node itself.
        camera.target = "#inner";
        source.cameras = {camera};
        writeModel("model.bdae", bdae::databaseImage(source));
        database_ = CColladaDatabase("model.bdae", &factory_);
    }

    // Makes a new node on every call, so two calls with one id give two separate nodes. The id may
    // also name a nested node, as "inner" does.
    boost::intrusive_ptr<CSceneNode> nodeOf(const char* id) {
        return new CSceneNode(database_, database_.findNodeInScene(id));
    }

    // The index is not checked here, and the fixture writes a single light, so 0 is the only valid
    // one.
    boost::intrusive_ptr<CLightSceneNode> light(int32_t index) {
        return new CLightSceneNode(database_, database_.getRoot().getLights()[index]);
    }

    // Gives the description of the file's one camera, which is what CCameraSceneNode is built from
    // instead of a record.
    const SCameraDescription* eye() const {
        return database_.getCameraDescription(database_.getRoot().getCameras()[0]);
    }

    // Declared before database_, which is given its address: members are destroyed in reverse
    // order, so the factory outlives the database.
    LightFactory factory_;
    CColladaDatabase database_;
};

TEST_F(ColladaSceneNodeTest, NodesTakeTheirRecordAndRestoreIt) {
    boost::intrusive_ptr<CSceneNode> top = nodeOf("top");
    boost::intrusive_ptr<CSceneNode> inner = nodeOf("inner");
    top->addChild(inner);
    EXPECT_EQ(top->getType(), 0x6E656164u);
    EXPECT_STREQ(top->getName(), "name of top");
    EXPECT_STREQ(top->getUID(), "top");
    EXPECT_STREQ(top->getScopeID(), "sid of top");
    EXPECT_EQ(top->getDatabaseEntryValue(), 77u);
    // Without an extra value the entry is null and its value reads as 0, so a caller that must
    // tell a stored 0 from none has to look at the entry.
    EXPECT_EQ(inner->getDatabaseEntry(), nullptr);
    EXPECT_EQ(inner->getDatabaseEntryValue(), 0u);
    EXPECT_EQ(top->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(top->getScale(), core::vector3df(2, 2, 2));
    EXPECT_EQ(top->getRotation(), core::quaternion(0, 0, 0, 1));

    // Overwrites all three parts of both transforms, so whatever is right again later must have
    // come from the record.
    for (CSceneNode* node : {top.get(), inner.get()}) {
        node->setPosition(core::vector3df(9, 9, 9));
        node->setScale(core::vector3df(1, 1, 1));
        node->setRotation(core::quaternion(0, 1, 0, 0));
    }
    // With false only the node itself is restored: inner stays at (9, 9, 9) until the call with
    // true goes down to the children.
    top->resetFromDatabase(false);
    EXPECT_EQ(top->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(inner->getPosition(), core::vector3df(9, 9, 9));
    top->resetFromDatabase(true);
    EXPECT_EQ(inner->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(inner->getScale(), core::vector3df(2, 2, 2));
    EXPECT_EQ(inner->getRotation(), core::quaternion(0, 0, 0, 1));

    // A node made from an empty record reports empty strings, not null; EXPECT_STREQ would fail on
    // a null pointer here.
    boost::intrusive_ptr<CSceneNode> bare(new CSceneNode(database_, SResRecord()));
    EXPECT_STREQ(bare->getUID(), "");
    EXPECT_STREQ(bare->getScopeID(), "");
}

TEST_F(ColladaSceneNodeTest, BoxFromMeshLikeChildrenOnly) {
    boost::intrusive_ptr<CSceneNode> node(new CSceneNode(database_, SResRecord()));
    // A light and a camera add nothing to the box, so with only these two below it the node is
    // expected to report the -1 to 1 box.
    node->addChild(light(0));
    node->addChild(new CCameraSceneNode(database_, eye()));
    node->updateBoundingBoxFromChildren();
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));

    // A mesh child moved by (10, 0, 0), and a grouping child measured from its own mesh child.
    boost::intrusive_ptr<CMeshSceneNode> mesh(
        new CMeshSceneNode(new RootBindingMesh("m"), nullptr, 0, core::vector3df(10, 0, 0),
                           core::quaternion(), core::vector3df(1, 1, 1)));
    node->addChild(mesh);
    boost::intrusive_ptr<CSceneNode> group(new CSceneNode(database_, SResRecord()));
    // The mesh box runs from 2 to 3 on each axis; moved by -10 in x it covers -8 to -7 there and
    // stays at 2 to 3 in y and z.
    group->addChild(new CMeshSceneNode(new RootBindingMesh("n"), nullptr, 0, core::vector3df(-10, 0, 0),
                                       core::quaternion(), core::vector3df(1, 1, 1)));
    node->addChild(group);
    // Called on the outer node only, yet the group's box is expected to be renewed as well. The
    // two x ranges, -8 to -7 and 12 to 13, join to -8 to 13. The y range starts at 2, so the
    // earlier -1 to 1 box must not be merged in.
    node->updateBoundingBoxFromChildren();
    EXPECT_EQ(group->getBoundingBox(), core::aabbox3df(-8, 2, 2, -7, 3, 3));
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-8, 2, 2, 13, 3, 3));
}

TEST_F(ColladaSceneNodeTest, RegistriesFindByUID) {
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(database_));
    boost::intrusive_ptr<CSceneNode> particles = nodeOf("top");
    root->addParticleSystem(particles);
    boost::intrusive_ptr<scene::ISceneNode> camera = new CCameraSceneNode(database_, eye());
    root->addCamera(camera);
    boost::intrusive_ptr<CLightSceneNode> sun = light(0);
    root->addLight(sun);
    boost::intrusive_ptr<RootBindingMesh> morph(new RootBindingMesh("Morph"));
    // The local pointer keeps the mesh alive while it is registered, since the root is handed a
    // plain pointer.
    root->addMorphingMesh(morph.get());

    // Particle systems and cameras are found whatever the case of the name, while lights and
    // morphing meshes need an exact match.
    EXPECT_EQ(root->findParticleSystem("TOP"), particles.get());
    EXPECT_EQ(root->findCamera("EYE"), camera.get());
    EXPECT_EQ(root->findLight("sun"), sun.get());
    EXPECT_EQ(root->findLight("SUN"), nullptr);
    EXPECT_EQ(root->findMorphingMesh("Morph"), morph.get());
    EXPECT_EQ(root->findMorphingMesh("morph"), nullptr);
    root->removeMorphingMesh(morph.get());
    EXPECT_EQ(root->findMorphingMesh("Morph"), nullptr);
    EXPECT_EQ(root->findCamera("nobody"), nullptr);
}

TEST_F(ColladaSceneNodeTest, SelectorsAreKeptByTheAddressOfTheirName) {
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(database_));
    boost::intrusive_ptr<SelectorDouble> first(new SelectorDouble());
    boost::intrusive_ptr<SelectorDouble> second(new SelectorDouble());
    // Two local arrays are distinct objects and so have distinct addresses, even with equal text.
    // Two pointers to equal literals could end up the same and would prove nothing.
    const char name[] = "lod";
    const char sameText[] = "lod";
    root->setLODSelector(name, first);
    // The second call with the same key changes nothing: the first selector stays.
    root->setLODSelector(name, second);
    EXPECT_EQ(root->getLODSelector(name), first);
    // Equal text at another address finds nothing, so a caller must look up with the very pointer
    // it registered.
    EXPECT_EQ(root->getLODSelector(sameText), nullptr);
    root->setLODSelector(sameText, second);
    EXPECT_EQ(root->getLODSelector(sameText), second);
    EXPECT_EQ(root->getLODSelector(name), first);
}

TEST_F(ColladaSceneNodeTest, LightBindingsResolveOnceTheLightsExist) {
    // The parameter is an array of two lights, so that elements 0 and 1 can be bound separately
    // below.
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer =
        testsupport::RendererBuilder()
            .parameter("light", video::ESPT_LIGHT, video::ESPVT_LIGHT, 2)
            .technique("Default")
            .pass(nullptr)
            .build(nullptr, "lit");
    boost::intrusive_ptr<video::CMaterial> material = video::CMaterial::allocate(renderer, "lit", 0);
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(database_));
    boost::intrusive_ptr<CLightSceneNode> sun = light(0);
    root->addLight(sun);
    boost::intrusive_ptr<scene::CLightSceneNode> lamp(new scene::CLightSceneNode());
    factory_.lights["lamp"] = lamp;

    // "#sun" is found among the root's own lights, so the factory is never asked for it. "lamp" is
    // answered by the factory, and "#nobody" is passed on to it with the '#' and found nowhere.
    root->addLightParameterBinding(material, 0, 0, "#sun");
    root->addLightParameterBinding(material, 0, 1, "lamp");
    // Aims at the same element as the line above. The failed lookup must leave the light from
    // "lamp" in place, which the second getParameter below confirms.
    root->addLightParameterBinding(material, 0, 1, "#nobody");
    root->resolveLightParameters();

    EXPECT_EQ(factory_.asked, (std::vector<std::string>{"lamp", "#nobody"}));
    boost::intrusive_ptr<video::CLight> set;
    ASSERT_TRUE(material->getParameter(0, 0, set));
    // Comparing addresses shows that the material shares the light data of the node and holds no
    // copy, so later changes to the light reach it.
    EXPECT_EQ(set.get(), &sun->getLightData());
    ASSERT_TRUE(material->getParameter(0, 1, set));
    EXPECT_EQ(set.get(), &lamp->getLightData());
    // The factory's light had no parent: it joined the root and its lights.
    EXPECT_EQ(lamp->getParent(), root.get());
    EXPECT_EQ(root->findLight(""), lamp.get());
    EXPECT_EQ(sun->getParent(), root.get()); // any light without a parent joins the root
    EXPECT_EQ(logger_->entries.back().text, "failed to resolve light parameter");
    EXPECT_EQ(logger_->entries.back().level, ELL_ERROR);

    // Resolved bindings are gone.
    factory_.asked.clear();
    // The failed binding is dropped as well: had "#nobody" been kept for another try, the factory
    // would be asked again.
    root->resolveLightParameters();
    EXPECT_TRUE(factory_.asked.empty());
}

TEST_F(ColladaSceneNodeTest, MaterialsByRecordName) {
    boost::intrusive_ptr<testsupport::RecordingVideoDriver> driver(new testsupport::RecordingVideoDriver());
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(database_));
    const SResRecord stone = database_.getRoot().getMaterials()[0];
    // Without a driver a material that does not exist yet cannot be made, and the result is null.
    EXPECT_EQ(root->getOrCreateMaterial(stone, nullptr), nullptr); // no driver, nothing made
    const boost::intrusive_ptr<video::CMaterial> made = root->getOrCreateMaterial(stone, driver.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(root->getOrCreateMaterial(stone, driver.get()), made);
    const boost::intrusive_ptr<video::CMaterial> wood = root->getOrCreateMaterialByName("wood", driver.get());
    ASSERT_NE(wood, nullptr);
    // Materials are indexed in the order the root made them, here stone and then wood, so index 2
    // is past the end and gives null.
    EXPECT_EQ(root->getMaterial(1), wood);
    // A name without a record gives null before the factory is reached, which is why its list
    // below holds two names only.
    EXPECT_EQ(root->getOrCreateMaterialByName("missing", driver.get()), nullptr);
    EXPECT_EQ(factory_.made, (std::vector<std::string>{"stone", "wood"}));
    EXPECT_EQ(root->getMaterialByName("stone"), made);
    EXPECT_EQ(root->getMaterial(0), made);
    EXPECT_EQ(root->getMaterial(2), nullptr);
    EXPECT_EQ(made->getOwner(), root.get());
}

TEST_F(ColladaSceneNodeTest, ScreenQuadsTakeTheirMaterialThroughTheRoot) {
    boost::intrusive_ptr<testsupport::RecordingVideoDriver> driver(new testsupport::RecordingVideoDriver());
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(database_));
    boost::intrusive_ptr<scene::CScreenQuadSceneNode> quad(
        new scene::CScreenQuadSceneNode(*driver, scene::SScreenQuadDescription()));
    const SResRecord stone = database_.getRoot().getMaterials()[0];
    // The root holds no stone material at this point and has no driver to make one with, so the
    // quad is left without a material.
    quad->setMaterialFromDatabase(stone, root.get(), nullptr); // none yet, none made
    EXPECT_EQ(quad->getMaterial(0), nullptr);
    quad->setMaterialFromDatabase(stone, root.get(), driver.get());
    EXPECT_EQ(quad->getMaterial(0), root->getMaterialByName("stone"));
    ASSERT_NE(quad->getMaterial(0), nullptr);
    // A second request must reuse the root's material; the factory's list would otherwise show
    // stone twice.
    quad->setMaterialFromDatabase(stone, root.get(), driver.get()); // the root's again
    EXPECT_EQ(factory_.made, std::vector<std::string>{"stone"});
}

TEST_F(ColladaSceneNodeTest, FinalizeBindsSkinnedMeshesAndCameraTargets) {
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(database_));
    boost::intrusive_ptr<CSceneNode> inner = nodeOf("inner");
    // The camera's target is looked for by id, so the node has to be below the root before
    // finalize runs.
    root->addChild(inner);
    boost::intrusive_ptr<CCameraSceneNode> camera(new CCameraSceneNode(database_, eye()));
    root->addCamera(camera);
    boost::intrusive_ptr<RootBindingMesh> early(new RootBindingMesh("early"));
    // Before finalize the mesh is only stored; binding waits until the root is complete.
    root->addSkinnedMesh(early);
    EXPECT_TRUE(early->boundTo.empty());

    root->finalize();
    EXPECT_TRUE(root->isFinalized());
    EXPECT_EQ(early->boundTo, std::vector<CRootSceneNode*>{root.get()});
    EXPECT_EQ(camera->getTargetNode(), inner);
    // The box is still marked dirty after finalize, whereas the absolute positions below the root
    // are already up to date.
    EXPECT_NE(root->getFlags() & scene::ESNF_BOX_DIRTY, 0u);
    EXPECT_EQ(inner->getAbsolutePosition(), core::vector3df(1, 2, 3));

    boost::intrusive_ptr<RootBindingMesh> late(new RootBindingMesh("late"));
    // Once the root is finalized no later step would bind this mesh, so adding it has to bind it
    // at once.
    root->addSkinnedMesh(late);
    EXPECT_EQ(late->boundTo, std::vector<CRootSceneNode*>{root.get()});
    EXPECT_EQ(early->boundTo.size(), 1u); // not bound a second time
}

TEST_F(ColladaSceneNodeTest, RootQueriesAndSource) {
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(database_));
    EXPECT_EQ(root->getType(), 0x72656164u);
    ASSERT_TRUE(database_);
    // The root's UID is the database's file name and not the id of a scene or node.
    EXPECT_STREQ(root->getUID(), database_.getFileName());
    EXPECT_NE(std::string(root->getUID()).find("model.bdae"), std::string::npos);
    EXPECT_EQ(root->getAnimationMode(), CRootSceneNode::EAM_IMMEDIATE);
    EXPECT_EQ(root->getAutomaticCulling(0), 0u);
    // The value 3 differs from the initial 0, so the getter must return what was stored.
    root->setAutomaticCulling(0, 3);
    EXPECT_EQ(root->getAutomaticCulling(0), 3u);
    boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    root->serializeAttributes(attributes.get(), nullptr);
    EXPECT_EQ(attributes->getAttributeAsString("Source"), database_.getFileName());
    // A root built without a database has a null UID, unlike a CSceneNode from an empty record,
    // which gives an empty string. Callers have to check before using it as text.
    EXPECT_EQ(CRootSceneNode(0).getUID(), nullptr);
}

} // namespace
