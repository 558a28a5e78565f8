/*
 * Tests how a database image is read and turned into scene objects: by index, by id, through node
 * trees and through a factory. Two fixtures split the work. One loads an in-memory image built by
 * lookups() and pairs it with a factory that records calls; the other works with model files, so
 * opening by name, file lifetime and neighbouring files take part. A test typically fills a bdae
 * source structure, serialises it with databaseImage, opens the result and compares what comes
 * back. Failed lookups and constructions are expected to give a null record or pointer, in some
 * cases with a logged error too.
 */
#include "DatabaseMeshDouble.h"
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/Mesh.h"
#include "lumora/collada/OrientedCameraSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/LightSceneNode.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/IVideoDriver.h"
#include "support/EngineDoubles.h"

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::collada::dbrecord;
using lumoratest::loadImageInMemory;
using lumoratest::ModelFileTest;
using lumoratest::sceneNode;

// A database mesh without buffers.
using DatabaseMesh = lumoratest::DatabaseMeshDouble;

// Stands in for a level-of-detail selector where a test cares about the identity of the object and
// not about its choice: it has one level and picks level 0 whatever arguments come in.
class SelectorDouble : public scene::ILODSelector {
public:
    uint32_t selectLevel(scene::CCameraSceneNode*, const core::aabbox3df&, uint32_t, float) override {
        return 0;
    }
    uint32_t getLevelCount() const override { return 1; }
    uint32_t getType() const override { return 0; }
    void writeTo(const boost::intrusive_ptr<io::IWriteFile>&) override {}
};

// A factory that counts what the database asks of it and builds small stand-ins.
class RecordingFactory : public CColladaFactory {
public:
    // Notes the geometry's id before handing out a mesh, so the list tells which requests got as
    // far as the factory and which the database turned down earlier.
    boost::intrusive_ptr<IMesh> createMesh(const CColladaDatabase&, video::IVideoDriver*,
                                           const SResRecord& geometry) override {
        meshes.push_back(geometry.text(kId));
        return new DatabaseMesh();
    }
    // Unlike createMesh, this leaves no trace, so a test has to judge a skinned mesh by the
    // returned pointer.
    boost::intrusive_ptr<IMesh> createSkinnedMesh(const CColladaDatabase&, video::IVideoDriver*,
                                                  const SResRecord&, CRootSceneNode*) override {
        return new DatabaseMesh();
    }
    // The counter shows whether a selector was built again or reused, which the null result of
    // constructControllerById for a selector can't tell.
    boost::intrusive_ptr<scene::ILODSelector> createLODSelector(const CColladaDatabase&, const SResRecord&,
                                                                CRootSceneNode*) override {
        ++selectors;
        return new SelectorDouble();
    }
    // Wind is the one kind of force overridden here. A gravity force still runs the base class
    // code and leaves the forces list as it was.
    boost::intrusive_ptr<scene::ISceneNode> createWindForceSceneNode(const CColladaDatabase&,
                                                                     const SResRecord& force) override {
        forces.push_back(force.text(kId));
        return new scene::CEmptySceneNode(0);
    }
    boost::intrusive_ptr<video::CMaterialRenderer>
    createMaterialRenderer(const CColladaDatabase&, video::IVideoDriver*, const SResRecord& effect,
                           const char* id, const char*, CRootSceneNode*) override {
        // A null effect record is how the database asks for its fallback. The marker replaces the
        // id in that case, as the missing effect would otherwise be recorded under its own name
        // and look like a found one.
        renderers.push_back(effect ? id : "<pink wireframe>");
        return nullptr;
    }
    boost::intrusive_ptr<video::CMaterial> createMaterial(const CColladaDatabase&,
                                                          video::IVideoDriver* driver, const SResRecord&,
                                                          CRootSceneNode*) override {
        // The lookup has to happen inside this call, because the model's folder can be searched
        // while the material is being built and no longer afterwards.
        besideTheModel.push_back(driver->getDevice()->getFileSystem()->existFile("beside.png"));
        return nullptr;
    }
    // Returns null after counting, so the counter, and not the result of constructAnimator, shows
    // that the factory was reached.
    boost::intrusive_ptr<scene::ISceneNodeAnimator>
    createSceneNodeAnimator(const CColladaDatabase&) override {
        ++animators;
        return nullptr;
    }

    std::vector<std::string> meshes;
    std::vector<std::string> forces;
    std::vector<std::string> renderers;
    // Holds one flag for each createMaterial call in call order, so the first flag belongs to the
    // first material built.
    std::vector<bool> besideTheModel;
    int selectors = 0;
    int animators = 0;
};

// Describes the image shared by the ColladaDatabaseTest cases. Several entries are near misses on
// purpose, such as repeated ids and unsupported kinds, and the tests address them by position, so
// inserting or reordering entries changes what they check.
bdae::SDatabaseSource lookups() {
    bdae::SDatabaseSource source;
    // Neighbouring segments share a boundary: 100 closes the first and opens the second, which
    // lets a test pin down the side on which a boundary value falls.
    source.segments = {{0, 100, {}, 0}, {100, 250, {}, 0}, {250, 400, {}, 0}};
    source.clips = {"walk", "run"};
    // An image and a material carry the same id, so the outcome of a search depends on the lists
    // it is allowed to visit.
    source.images = {{"shared_id", "a.png"}};
    source.materials = {{"shared_id", 0, "", "", {}}};
    source.effects = {bdae::SEffectSource{"fx", {}}};
    // One record with two chains of unequal length, 2 and 3 joints: joint index 2 is valid in the
    // second chain but past the end of the first.
    source.ikRecords = {bdae::SIKSource{{2, 3}}};
    // The number after the id decides the outcome: with 0 the geometry is built, with 1
    // constructGeometry returns null although getGeometry still finds the record.
    source.geometries = {{"mesh", 0}, {"elsewhere", 1}};
    bdae::SControllerSource lod;
    lod.kind = ECK_LOD_SELECTOR;
    lod.id = "lod";
    bdae::SControllerSource skin;
    skin.kind = ECK_SKIN;
    skin.id = "skin";
    bdae::SControllerSource other;
    other.kind = 2;
    other.id = "other";
    source.controllers = {lod, skin, other};
    // The three numbers take three paths through constructForce: 0 ends in the base factory's
    // gravity node, 1 in the overridden wind method, and 4 in a null result.
    source.forces = {{"gravity", 0}, {"wind", 1}, {"odd", 4}};
    // "leaf" twice: deep in the first tree, and as the second top node.
    source.visualScenes = {
        {"scene",
         "Scene",
         {sceneNode("top", {sceneNode("middle", {sceneNode("leaf")})}), sceneNode("leaf")}}};
    return source;
}

// GoogleTest makes a new fixture object for each test, so the factory's records start empty and
// the image is loaded afresh every time.
class ColladaDatabaseTest : public ::testing::Test {
protected:
    RecordingFactory factory_;
    // The database is given the address of factory_, so factory_ must stay declared above it:
    // members are constructed in declaration order and destroyed in reverse, which keeps the
    // factory alive for the database's whole life.
    CColladaDatabase database_{loadImageInMemory(bdae::databaseImage(lookups()), "lookups.bdae"), &factory_};
};

// Probes both ends of the lists. With two clips, index 1 is the last valid one, 2 is just past the
// end and -1 lies before the start; lists that are empty in lookups(), such as the animations and
// emitters, already fail at 0.
TEST_F(ColladaDatabaseTest, LookupsByIndexAnswerNullOutsideTheirLists) {
    EXPECT_STREQ(database_.getAnimationClip(1).text(kId), "run");
    EXPECT_EQ(database_.getAnimationClipList().size(), 2);
    EXPECT_FALSE(database_.getAnimationClip(2));
    EXPECT_FALSE(database_.getAnimationClip(-1));
    EXPECT_FALSE(database_.getAnimation(0));
    EXPECT_STREQ(database_.getGeometry(1).text(kId), "elsewhere");
    EXPECT_FALSE(database_.getGeometry(2));
    EXPECT_FALSE(database_.getEmitter(0));
    EXPECT_TRUE(database_.getIKRecord(0));
    EXPECT_FALSE(database_.getIKRecord(-1));
    // A large index must be refused by comparing it with the record count, as the address computed
    // from it would lie far outside this small image.
    EXPECT_FALSE(database_.getIKRecord(1 << 20));
    EXPECT_EQ(database_.getEffect("fx"), database_.getRoot().getEffects()[0]);
    // Effect ids are matched as given. A leading # is not stripped here, in contrast to
    // getLightForParameter.
    EXPECT_FALSE(database_.getEffect("#fx"));
}

// A joint is addressed by record, chain and joint index, and both indices are checked. The joint
// limit belongs to the chain, not to the record as a whole.
TEST_F(ColladaDatabaseTest, IKJointsAreCheckedAgainstTheirChains) {
    const SResRecord record = database_.getIKRecord(0);
    EXPECT_TRUE(database_.getIKJoint(record, 0, 1));
    // Index 2 is one past the end of this two-joint chain. Without a check for the chain's own
    // length, the lookup could run on into unrelated data.
    EXPECT_FALSE(database_.getIKJoint(record, 0, 2));
    EXPECT_TRUE(database_.getIKJoint(record, 1, 2));
    EXPECT_FALSE(database_.getIKJoint(record, 2, 0));
    EXPECT_FALSE(database_.getIKJoint(record, -1, 0));
    // Joints of a chain lie back to back at 24 bytes apiece, so joint 2 starts 48 bytes after
    // joint 0.
    EXPECT_EQ(database_.getIKJoint(record, 1, 2).getAddress() -
                  database_.getIKJoint(record, 1, 0).getAddress(),
              2 * 24);
}

// A segment covers its start but not its end, and a value that no segment covers yields the last
// one instead of null.
TEST_F(ColladaDatabaseTest, StreamedSegmentsFallBackToTheLast) {
    const SResRecord last = database_.findStreamedSegment(399);
    EXPECT_EQ(last.i32(0), 250);
    // 100 is the end of the first segment and the start of the second; getting 100 back as the
    // start shows that the second one wins.
    EXPECT_EQ(database_.findStreamedSegment(100).i32(0), 100);
    EXPECT_EQ(database_.findStreamedSegment(0).i32(0), 0);
    EXPECT_EQ(database_.findStreamedSegment(5000), last);
    // A value before the first segment also falls back to the last one, not to the nearest.
    EXPECT_EQ(database_.findStreamedSegment(-1), last);
    // The fallback needs at least one segment, so a database with none is the case in which the
    // result is null.
    const CColladaDatabase empty(loadImageInMemory(bdae::databaseImage(bdae::SDatabaseSource())));
    EXPECT_FALSE(empty.findStreamedSegment(0));
}

// The second argument works both ways: it goes in as a mask of the lists to search and comes out
// as the single bit of the list that held the match.
TEST_F(ColladaDatabaseTest, FindEntrySearchesTheListsOfTheMask) {
    uint32_t kind = 0;
    // An empty mask selects no list, so even an id that exists twice isn't found.
    EXPECT_FALSE(database_.findEntry("shared_id", kind));
    EXPECT_EQ(kind, 0u);
    kind = 0x04 | 0x10;
    // Both lists hold the id, but the image is returned and the mask shrinks from 0x14 to 0x04.
    // The mask must therefore be set again before the next search.
    EXPECT_EQ(database_.findEntry("shared_id", kind), database_.getRoot().getImages()[0]);
    EXPECT_EQ(kind, 0x04u);
    kind = 0x10;
    EXPECT_EQ(database_.findEntry("shared_id", kind), database_.getRoot().getMaterials()[0]);
    EXPECT_EQ(kind, 0x10u);
    kind = 0xFF;
    EXPECT_EQ(database_.findEntry("lod", kind), database_.getController(0));
    EXPECT_EQ(kind, 0x40u);
    kind = 0xFF;
    EXPECT_FALSE(database_.findEntry("nothing", kind));
    // A failed search leaves the mask untouched, so callers have to test the returned record and
    // not the bits.
    EXPECT_EQ(kind, 0xFFu);
}

// The id leaf occurs twice, which makes the visiting order visible: the tree below top is searched
// to its full depth before the second top node gets its turn.
TEST_F(ColladaDatabaseTest, NodesAreFoundDepthFirst) {
    const SResRecord top = database_.findNodeInScene("top");
    ASSERT_TRUE(top);
    const SResRecord leaf = database_.findNodeInScene("leaf");
    EXPECT_EQ(leaf, database_.findNode("leaf", top));
    EXPECT_NE(leaf, SResList::of(database_.getRoot().getVisualScenes()[0], kVisualSceneNodes, kNodeSize)[1]);
    // The start node itself is part of the search, not just its descendants.
    EXPECT_EQ(database_.findNode("top", top), top);
    // A search goes downwards from its start node, so an ancestor of middle can't be found from
    // there.
    EXPECT_FALSE(database_.findNode("top", database_.findNodeInScene("middle")));
    EXPECT_FALSE(CColladaDatabase(loadImageInMemory(bdae::databaseImage(bdae::SDatabaseSource())))
                     .findNodeInScene("top"));
}

// Guards the node search against damaged data. A plain recursive walk would never return from a
// node that is its own descendant.
TEST_F(ColladaDatabaseTest, ANodeTreeThatLoopsEnds) {
    bdae::SDatabaseSource source;
    bdae::SNodeSource node;
    node.id = "loop";
    source.visualScenes = {{"scene", "Scene", {node}}};
    const CColladaDatabase looping(loadImageInMemory(bdae::databaseImage(source)));
    const SResRecord top = looping.findNodeInScene("loop");
    ASSERT_TRUE(top);
    // The node's child list becomes the scene's node list: the node is its own child.
    CResFile* file = looping.getResFile();
    const SResRecord scene = looping.getRoot().getVisualScenes()[0];
    // The child list is a count followed by a word locating its entries. The count is 1 because
    // the scene's node list, which the second store points to, holds exactly one node.
    ASSERT_TRUE(file->storeWord(top, kNodeChildren, 1));
    ASSERT_TRUE(file->storeWord(top, kNodeChildren + 4, scene.u32(kVisualSceneNodes + 4)));
    // The id must be one that doesn't exist: searching for loop would succeed at the first node
    // and never enter the cycle.
    EXPECT_FALSE(looping.findNodeInScene("absent"));
}

// Follows geometry, controllers and forces from the database into the factory, using the recorded
// calls to tell a refusal by the database from a null result of the factory.
TEST_F(ColladaDatabaseTest, ConstructionGoesThroughTheFactory) {
    EXPECT_NE(database_.constructGeometry(nullptr, "mesh"), nullptr);
    EXPECT_EQ(database_.constructGeometry(nullptr, "elsewhere"), nullptr); // word +0x08 set
    EXPECT_EQ(database_.constructGeometry(nullptr, "absent"), nullptr);
    // One entry after three calls: the other two were turned down before the factory was asked.
    EXPECT_EQ(factory_.meshes, std::vector<std::string>{"mesh"});

    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(0));
    // A selector controller yields no mesh, so null is the normal result here. What it produces is
    // left in the root node.
    EXPECT_EQ(database_.constructControllerById(nullptr, "lod", root.get()), nullptr);
    // Selectors are kept under the address of the controller's id in the image.
    uint32_t kind = 0x40;
    const char* id = database_.findEntry("lod", kind).text(kControllerId);
    const boost::intrusive_ptr<scene::ILODSelector> selector = root->getLODSelector(id);
    ASSERT_NE(selector, nullptr);
    // The same text at another address finds nothing, because the key is the pointer and not the
    // characters. Callers need the id pointer taken from the image.
    EXPECT_EQ(root->getLODSelector("lod"), nullptr);
    EXPECT_EQ(database_.constructControllerById(nullptr, "lod", root.get()), nullptr);
    EXPECT_EQ(root->getLODSelector(id), selector);
    // The second construction found the selector already in the root and left it there, so the
    // factory was asked once.
    EXPECT_EQ(factory_.selectors, 1);
    EXPECT_NE(database_.constructControllerById(nullptr, "skin", root.get()), nullptr);
    EXPECT_EQ(database_.constructControllerById(nullptr, "other", root.get()), nullptr);

    const SResList forces = database_.getRoot().getForces();
    EXPECT_NE(database_.constructForce(forces[0]), nullptr); // the default's gravity node
    EXPECT_NE(database_.constructForce(forces[1]), nullptr);
    EXPECT_EQ(database_.constructForce(forces[2]), nullptr);
    EXPECT_EQ(factory_.forces, std::vector<std::string>{"wind"});
    EXPECT_EQ(CColladaDatabase::constructAnimator("no_such_file.bdae", &factory_), nullptr);
}

// The renderer is still requested for a missing effect, with a null record, and the error is not
// limited to the first occurrence.
TEST_F(ColladaDatabaseTest, AMissingEffectIsLoggedAtEveryCall) {
    testsupport::CapturingLogger logger;
    database_.constructEffect(nullptr, "fx", nullptr);
    database_.constructEffect(nullptr, "absent", nullptr);
    database_.constructEffect(nullptr, "absent", nullptr);
    EXPECT_EQ(factory_.renderers, (std::vector<std::string>{"fx", "<pink wireframe>", "<pink wireframe>"}));
    // Two entries for three calls: the effect that exists adds no message. Stopping here on a
    // mismatch keeps the loop from passing on an empty list.
    ASSERT_EQ(logger.entries.size(), 2u);
    for (const auto& entry : logger.entries) {
        EXPECT_EQ(entry.level, ELL_ERROR);
        EXPECT_EQ(entry.text,
                  "Effect \"absent\" not found in databease \"lookups.bdae\", using pink wireframe.");
    }
}

// Databases here are opened by name from files on disk, so the file manager takes part and its
// count of loaded files can be checked.
class ColladaDatabaseFileTest : public ModelFileTest {};

TEST_F(ColladaDatabaseFileTest, CamerasComeFromTheirRecords) {
    bdae::SDatabaseSource source;
    source.upAxis = 2;
    bdae::SCameraSource camera;
    camera.id = "view";
    camera.orthographic = true;
    // One field serves both projections. As the camera is orthographic, the 20 is expected to come
    // back from getMagy.
    camera.yFovOrMagy = 20.0f;
    camera.aspect = 1.25f;
    camera.zNear = 2.0f;
    camera.zFar = 800.0f;
    camera.direction = {1.0f, 0.0f, 0.0f};
    source.cameras = {camera};
    writeModel("camera.bdae", bdae::databaseImage(source));
    const CColladaDatabase database("camera.bdae");
    ASSERT_TRUE(database);
    EXPECT_EQ(database.getUpAxis(), 2);
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(0));
    boost::intrusive_ptr<scene::ISceneNode> node =
        database.constructCamera(database.getRoot().getCameras()[0], root.get());
    ASSERT_NE(node, nullptr);
    auto* oriented = static_cast<COrientedCameraSceneNode*>(node.get());
    EXPECT_EQ(oriented->getType(), scene::ESNT_DATABASE_ORIENTED_CAMERA);
    EXPECT_STREQ(oriented->getUID(), "view");
    EXPECT_TRUE(oriented->isOrthogonal());
    EXPECT_EQ(oriented->getMagy(), 20.0f);
    EXPECT_EQ(oriented->getZFar(), 800.0f);
    // The up vector follows the database's up axis: axis 2 gives (0, 0, 1).
    EXPECT_TRUE(oriented->getUpVector().equals(core::vector3df(0, 0, 1)));
    ASSERT_EQ(root->getCameras().size(), 1u);
    EXPECT_EQ(root->getCameras()[0], node);
    EXPECT_EQ(database.constructCamera(SResRecord(), root.get()), nullptr);
}

// An object built from a database has to keep the underlying file loaded by itself, since the
// database object may be a short-lived local.
TEST_F(ColladaDatabaseFileTest, ObjectsBuiltFromAFileKeepItLoaded) {
    bdae::SDatabaseSource source;
    source.cameras.resize(1);
    writeModel("scene.bdae", bdae::databaseImage(source));
    boost::intrusive_ptr<scene::ISceneNode> camera;
    {
        const CColladaDatabase temporary("scene.bdae");
        camera = temporary.constructCamera(temporary.getRoot().getCameras()[0], nullptr);
    }
    // The temporary database is gone by now, so the one remaining file is held by the camera.
    // Dropping the camera brings the count to 0.
    EXPECT_EQ(manager().getFileCount(), 1u);
    camera = nullptr;
    EXPECT_EQ(manager().getFileCount(), 0u);
}

// The geometry is looked up in the named library, not in the database that asks; user.bdae holds
// no geometry of its own, so a success must come from the library.
TEST_F(ColladaDatabaseFileTest, ExternalGeometryIsLookedUpInItsFile) {
    bdae::SDatabaseSource library;
    library.geometries = {{"rock", 0}};
    writeModel("library.bdae", bdae::databaseImage(library));
    writeModel("user.bdae", bdae::databaseImage(bdae::SDatabaseSource()));
    RecordingFactory factory;
    const CColladaDatabase user("user.bdae", &factory);
    EXPECT_NE(user.constructExternalGeometry(nullptr, "library.bdae", "rock"), nullptr);
    EXPECT_EQ(user.constructExternalGeometry(nullptr, "library.bdae", "tree"), nullptr);
    EXPECT_TRUE(logged(ELL_ERROR, "Geometry not found"));
    EXPECT_TRUE(logged(ELL_ERROR, "tree"));
    EXPECT_EQ(user.constructExternalGeometry(nullptr, "none.bdae", "rock"), nullptr);
    // A file that can't be found is reported differently from a missing id: the message starts
    // with the asking database, which tells a maintainer where the bad reference sits.
    EXPECT_TRUE(logged(ELL_ERROR, "user.bdae: geometry file not found: none.bdae"));
}

// Ordinary and streamed animations each suffice on their own. The factory returns null here, so
// the call count is the evidence: two of the three files reach it.
TEST_F(ColladaDatabaseFileTest, AnAnimatorIsMadeOnlyForAFileWithAnimations) {
    bdae::SDatabaseSource animated;
    animated.animations.resize(1);
    bdae::SDatabaseSource streamed;
    streamed.streamedAnimations = 1;
    writeModel("animated.bdae", bdae::databaseImage(animated));
    writeModel("streamed.bdae", bdae::databaseImage(streamed));
    writeModel("still.bdae", bdae::databaseImage(bdae::SDatabaseSource()));
    RecordingFactory factory;
    CColladaDatabase::constructAnimator("animated.bdae", &factory);
    CColladaDatabase::constructAnimator("streamed.bdae", &factory);
    CColladaDatabase::constructAnimator("still.bdae", &factory);
    EXPECT_EQ(factory.animators, 2);
}

// Building a material makes the model's own folder searchable for the length of the call, so files
// can be named without a path.
TEST_F(ColladaDatabaseFileTest, MaterialsSeeTheFilesBesideTheModel) {
    bdae::SDatabaseSource source;
    source.materials.resize(1);
    sandbox_.makeDirectory("bundle/models");
    writeModel("models/model.bdae", bdae::databaseImage(source));
    writeModel("models/beside.png", "png");
    // This model sits outside the models folder and has no beside.png next to it, which makes it
    // the counter-example expected to record false.
    writeModel("bare.bdae", bdae::databaseImage(source));
    RecordingFactory factory;
    const CColladaDatabase model("models/model.bdae", &factory);
    const CColladaDatabase bare("bare.bdae", &factory);
    video::IVideoDriver* driver = device_->getVideoDriver();
    model.constructMaterial(driver, model.getRoot().getMaterials()[0], nullptr);
    bare.constructMaterial(driver, bare.getRoot().getMaterials()[0], nullptr);
    EXPECT_EQ(factory.besideTheModel, (std::vector<bool>{true, false}));
    EXPECT_FALSE(device_->getFileSystem()->existFile("beside.png")); // the folder is let go again
}

// No image files are written: the textures are registered with the texture manager under chosen
// names, and the name under which one is found shows the order of the attempts.
TEST_F(ColladaDatabaseFileTest, TexturesAreFoundBesideTheModelThenByTheirBareName) {
    bdae::SDatabaseSource source;
    source.images = {{"near", "near.png"}, {"plain", "plain.png"}, {"absent", "absent.png"}};
    sandbox_.makeDirectory("bundle/models");
    writeModel("models/model.bdae", bdae::databaseImage(source));
    const CColladaDatabase database("models/model.bdae");
    // The file's resolved name is a full path: the texture beside it is named after that path.
    const std::string beside = sandbox_.file("bundle/models/near.png");
    ASSERT_EQ(device_->getFileSystem()->getFileDir(database.getFileName()) + "/near.png", beside);
    video::CTextureManager& textures = device_->getVideoDriver()->getTextureManager();
    boost::intrusive_ptr<video::ITexture> besideTexture(new testsupport::TextureDouble(beside.c_str(), 4, 4));
    boost::intrusive_ptr<video::ITexture> bareTexture(new testsupport::TextureDouble("plain.png", 4, 4));
    // Registered under the bare name, this would be returned for the first image if the bare name
    // were tried before the path beside the model.
    boost::intrusive_ptr<video::ITexture> decoy(new testsupport::TextureDouble("near.png", 4, 4));
    for (const auto& texture : {besideTexture, bareTexture, decoy})
        textures.registerTexture(texture, video::EPF_R8G8B8A8, video::ETL_LINEAR, texture->getName().c_str());
    const SResList images = database.getRoot().getImages();
    video::IVideoDriver* driver = device_->getVideoDriver();
    EXPECT_EQ(database.constructTexture(driver, images[0]), besideTexture);
    EXPECT_EQ(database.constructTexture(driver, images[1]), bareTexture);
    EXPECT_EQ(database.constructTexture(driver, images[2]), nullptr);
    std::vector<boost::intrusive_ptr<video::ITexture>> preloaded;
    database.preloadTextures(driver, &preloaded);
    // Preloading keeps a null in the place of the absent texture, so positions in the result still
    // match those in the image list.
    EXPECT_EQ(preloaded,
              (std::vector<boost::intrusive_ptr<video::ITexture>>{besideTexture, bareTexture, nullptr}));
}

// Lights are resolved by node name in the device's scene, not in the database, which is empty
// here. A parameter may carry a leading # before the name.
TEST_F(ColladaDatabaseFileTest, LightParametersNameLightNodes) {
    scene::CSceneManager* scene = device_->getSceneManager();
    boost::intrusive_ptr<scene::ISceneNode> lamp(new scene::CLightSceneNode());
    lamp->setName("lamp");
    boost::intrusive_ptr<scene::ISceneNode> box(new scene::CEmptySceneNode(0));
    box->setName("box");
    scene->getRootSceneNode()->addChild(lamp);
    scene->getRootSceneNode()->addChild(box);
    writeModel("lit.bdae", bdae::databaseImage(bdae::SDatabaseSource()));
    const CColladaDatabase database("lit.bdae");
    EXPECT_EQ(database.getLightForParameter("#lamp"), lamp);
    EXPECT_EQ(database.getLightForGlobalParameter("lamp"), lamp);
    // A node called box exists, but it isn't a light. The type has to be checked as well, as a
    // caller would otherwise treat an unrelated node as one.
    EXPECT_EQ(database.getLightForParameter("#box"), nullptr);
    EXPECT_EQ(database.getLightForParameter("#nothing"), nullptr);
}

// The file holds references to the cached maps and must release them when it is unloaded, even
// while the maps are still in use elsewhere.
TEST_F(ColladaDatabaseFileTest, CachedAttributeMapsGoWithTheirFile) {
    bdae::SDatabaseSource source;
    source.materials.resize(2);
    writeModel("maps.bdae", bdae::databaseImage(source));
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> first = testsupport::makeAttributeMap();
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> second = testsupport::makeAttributeMap();
    {
        const CColladaDatabase database("maps.bdae");
        const SResList holders = database.getRoot().getMaterials();
        database.addAttributeMapHolder(holders[0], first);
        database.addAttributeMapHolder(holders[1], second);
        EXPECT_EQ(database.getResFile()->getAttributeMap(holders[1]), second.get());
        // The holder added last comes first.
        EXPECT_EQ(database.getResFile()->getAttributeMapHolders(),
                  (std::vector<SResRecord>{holders[1], holders[0]}));
        // One reference is the local variable, the other belongs to the cache. Once the file is
        // unloaded the count drops back to 1.
        EXPECT_EQ(first->getReferenceCount(), 2);
    }
    EXPECT_EQ(manager().getFileCount(), 0u);
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 1);
}

} // namespace
