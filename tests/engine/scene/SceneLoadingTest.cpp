/*
 * Writes small model files, loads them through the loading functions and checks what comes back:
 * the types of the nodes, their render layers, the shader program chosen and the texture's
 * filters. Later tests go on with the loaded nodes and check static skinning, the layers of
 * skinned meshes and particles, and how particle nodes gather time and bounds. Name filters and
 * constants are shared settings that a load or a frame reads, so they must be set before the step
 * they are to affect.
 */
#include "bdae/SkinnedStrip.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/GameColladaFactory.h"
#include "engine/scene/GameParticleSystemSceneNode.h"
#include "engine/scene/GameRootSceneNode.h"
#include "engine/scene/LayeredMeshSceneNode.h"
#include "engine/scene/LayeredParticleSystemSceneNode.h"
#include "engine/scene/LayeredSkinnedMeshSceneNode.h"
#include "engine/scene/ShadowSceneNode.h"
#include "lumora/EffectFixture.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/MaterialValues.h"
#include "lumora/collada/MeshSceneNode.h"
#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/collada/SkinnedMesh.h"
#include "lumora/core/EngineFactory.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "support/EmitterScene.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"
#include "support/game/ConstantsScope.h"
#include "support/game/SkinStrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using lumoratest::parameterOf;
using lumoratest::shaderParameter;

constexpr uint32_t kKeep = 255;
constexpr uint32_t kNearest = 0;
constexpr uint32_t kTrilinear = 5, kLinear = 1;
constexpr uint32_t kSamplerType = lumora::collada::ECPT_SAMPLER2D;

constexpr char kVertexDefines[] = "#define SELECT\n#define SELECTMIX\n";
constexpr char kFragmentDefines[] = "#define FG\n#define KEEP\n";
// The program keys: both sources with their defines, whole or filtered.
const std::string kWholeKey = std::string("vs") + kVertexDefines + "fs" + kFragmentDefines;
// Filtering takes out the define but leaves its line end. The two vertex defines shrink to two
// empty lines and "#define FG" to one, which gives "vs\n\nfs\n#define KEEP\n". SELECT is also the
// beginning of SELECTMIX; the key shows that no "MIX" is left behind.
const std::string kFilteredKey = "vs\n\nfs\n#define KEEP\n";

// The fragments the loading step registers with entries 450 and 452 set.
void registerFogAndSelectionFilters() {
    // The filters belong to the factory class and not to one loader, so they hold for every later
    // load until they are cleared.
    for (const char* text : {"#define FG", "#define FC", "#define SELECT", "#define SELECTMIX"})
        GameColladaFactory::AddNameFilter(text);
}

// One node holding a quad whose material samples "tex.png" with nearest filters, through an effect
// whose programmable pass has both define texts. The driver keeps renderers by effect name, so a scene
// that must build its own names its effect apart.
bdae::SDatabaseSource texturedQuadScene(const char* effectId) {
    // The parts refer to each other by index or by "#id": the scene instance names the visual
    // scene, its node's instance names the geometry, and that instance picks the material by
    // number. A renamed id or a reordered list has to be changed at both ends.
    bdae::SDatabaseSource source;
    source.images = {{"image", "tex.png"}};
    bdae::SEffectSource effect;
    effect.id = effectId;
    effect.name = effectId;
    // The effect's own sampler has -1 as its image, so the picture has to come from the material.
    effect.parameters[bdae::EPS_PROGRAMMABLE] = {
        parameterOf("tex", kSamplerType, {uint32_t(-1), kKeep, kKeep, kKeep, kKeep})};
    // "TEX" is also the name of the parameter that both shaders of the fixture declare.
    bdae::SPassSource pass = lumoratest::programPass("vs", "fs", {"TEX"});
    pass.vertexDefines = kVertexDefines;
    pass.fragmentDefines = kFragmentDefines;
    effect.profiles[bdae::EPS_PROGRAMMABLE].techniques = {{"T", {pass}}};
    source.effects = {effect};
    bdae::SMaterialSource material;
    material.id = "m";
    // Image 0 is "tex.png", the only one listed. The last two values ask for nearest filters, so
    // trilinear and linear filters seen after a load were set by that load.
    material.parameters = {parameterOf("tex", kSamplerType, {0, kKeep, kKeep, kNearest, kNearest})};
    source.materials = {material};
    bdae::SPrimitiveSource triangle;
    // The highest vertex number the three indices use.
    triangle.highest = 2;
    triangle.indices = {0, 1, 2};
    bdae::SGeometrySource quad;
    quad.id = "quad";
    quad.mesh = bdae::positionMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {triangle});
    source.geometries = {quad};
    bdae::SNodeSource top = lumoratest::sceneNode("top");
    bdae::SInstanceSource instance =
        lumoratest::instanceOf(lumora::collada::instrecord::EIK_GEOMETRY, "#quad");
    instance.materials = {0};
    top.instances = {instance};
    source.visualScenes = {{"scene", "Scene", {top}}};
    source.sceneInstances = {
        lumoratest::instanceOf(lumora::collada::instrecord::kVisualSceneInstance, "#scene")};
    return source;
}

// Prepares what the loads need before any test runs: a texture, the two possible shader programs,
// the name filters and the static batching constant. Tests write their model first and load it
// through loader_.
class SceneLoadingTest : public lumoratest::EffectTest {
public:
    using EffectTest::writeModel;

protected:
    SceneLoadingTest() {
        // Two levels, so that a mipmap filter can be set.
        texture_ = new testsupport::TextureDouble(
            "tex.png",
            testsupport::describeTexture(lumora::video::ETT_2D, lumora::video::EPF_R8G8B8A8, 4, 4, true),
            nullptr);
        // Registered under the name the scene gives its image, so the loaded material's sampler
        // works on this very texture and its filters can be read from texture_.
        driver_.getTextureManager().registerTexture(texture_, lumora::video::EPF_R8G8B8A8,
                                                    lumora::video::ETL_LINEAR, "tex.png");
        // Each shader's name is its key, so the name of the shader a pass ends up with tells which
        // define texts the load asked for.
        for (const std::string& key : {kWholeKey, kFilteredKey})
            addShader(key.c_str(),
                      {shaderParameter("TEX", lumora::video::ESPT_TEXTURE, lumora::video::ESPVT_SAMPLER2D)});
        driver_.grab(); // a member of the fixture: no count may delete it
        loader_.Init(&driver_);
        registerFogAndSelectionFilters();
        // The defines are filtered only while this is on; with 0 the tree model keeps its whole
        // key.
        constants_.setInt(ConstantId::StaticBatching, 1);
    }
    // Without this the filters would still be there when the next test starts.
    ~SceneLoadingTest() override { GameColladaFactory::ClearNameFilters(); }

    // The file of the scene under the path, below the data folder.
    void writeScene(const std::string& path, const char* effectId = "E") {
        writeModel(path, bdae::databaseImage(texturedQuadScene(effectId)));
    }

    // The root's first child is "top" and the first child of that is the mesh node. Both must
    // exist, as front() on an empty list is undefined, and the reference is good only while the
    // root keeps the node.
    static const lumora::scene::ISceneNode& meshNodeOf(const lumora::collada::CRootSceneNode& root) {
        return root.getChildren().front().getChildren().front();
    }

    // The program of the scene's one material.
    static std::string programKey(lumora::collada::CRootSceneNode& root) {
        // Each missing step gives a readable text instead of a null access, so a failed comparison
        // says how far the load came.
        const boost::intrusive_ptr<lumora::video::CMaterial> material = root.getMaterial(0);
        if (!material || !material->getRenderer()) return "no material";
        const lumora::video::STechnique* technique = material->getRenderer()->getTechnique(0);
        if (!technique || technique->PassCount == 0 || !technique->Passes[0].Shader) return "no program";
        return technique->Passes[0].Shader->getName();
    }

    // A plain load of the sparks scene, written first.
    SceneRootPtr loadSparks() {
        writeModel("data/sparks.bdae", bdae::databaseImage(testsupport::emitterScene(50, 100.0f, 10.0f)));
        return LoadColladaScene(loader_, "data/sparks.bdae");
    }

    gametest::ConstantsScope constants_{ConstantId::StripSelectionDefines};
    boost::intrusive_ptr<lumora::video::ITexture> texture_;
    ColladaSceneLoader loader_;
};

TEST_F(SceneLoadingTest, AFilteredLoadMakesAGameRootWithoutTheRegisteredDefinesAndTrilinearSamplers) {
    writeScene("data/3D/items/tree/tree.bdae");
    const SceneRootPtr root = LoadColladaScene(loader_, "data/3D/items/tree/tree.bdae");
    ASSERT_TRUE(root);
    EXPECT_NE(dynamic_cast<GameRootSceneNode*>(root.get()), nullptr);
    EXPECT_EQ(programKey(*root), kFilteredKey);
    EXPECT_EQ(texture_->getMinFilter(), kTrilinear);
    EXPECT_EQ(texture_->getMagFilter(), kLinear);
    // The root comes back detached; putting it into a scene is up to the caller.
    EXPECT_EQ(root->getParent(), nullptr);
}

TEST_F(SceneLoadingTest, TheSkyboxAndLoadsWithoutStaticBatchingKeepEveryDefine) {
    struct Case {
        const char* file; // below the data folder
        const char* path;
        int32_t batching;
        // A reference to one of the key constants above, which live as long as the program.
        const std::string& key;
    };
    // Only the exact skybox path is exempt: with a capital S in "Skybox.bdae" the defines are
    // filtered like any other model's. The last case is a path that is normally filtered, loaded
    // with batching off.
    const Case cases[] = {
        {"data/3D/staticDecors/skybox/skybox.bdae", kSkyboxScenePath, 1, kWholeKey},
        {"data/3D/staticDecors/skybox/Skybox.bdae", "./data/3D/staticDecors/skybox/Skybox.bdae", 1,
         kFilteredKey},
        {"data/3D/items/tree/tree.bdae", "./data/3D/items/tree/tree.bdae", 0, kWholeKey},
    };
    for (const Case& c : cases) {
        // The file name doubles as the effect name, so each case builds its own renderer. With a
        // shared name the later cases would get the first one's program.
        writeScene(c.file, c.file);
        // Set before the load, because the choice between whole and filtered defines is made while
        // loading.
        constants_.setInt(ConstantId::StaticBatching, c.batching);
        const SceneRootPtr root = LoadColladaScene(loader_, c.path);
        ASSERT_TRUE(root) << c.path;
        EXPECT_NE(dynamic_cast<GameRootSceneNode*>(root.get()), nullptr) << c.path;
        EXPECT_EQ(programKey(*root), c.key) << c.path << " " << c.batching;
    }
}

TEST_F(SceneLoadingTest, TwoLoadsOfOneFileMakeTwoRoots) {
    writeScene("data/model.bdae");
    const SceneRootPtr first = LoadColladaScene(loader_, "data/model.bdae");
    const SceneRootPtr second = LoadColladaScene(loader_, "data/model.bdae");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // Not only the roots differ: the mesh nodes below them are separate too, so a change to one
    // model's node leaves the other's alone.
    EXPECT_NE(&meshNodeOf(*first), &meshNodeOf(*second));
    EXPECT_EQ(programKey(*first), programKey(*second));
}

TEST_F(SceneLoadingTest, AMissingFileGivesAnEmptyRootAndOneMessage) {
    // All entries of the braced list must have one type. The plus sign turns each lambda into a
    // plain function pointer, the type LoadColladaScenePlain has here as well; the lambdas also
    // fill in the layer argument.
    for (auto load :
         {+[](const ColladaSceneLoader&loader, const char*path) { return LoadColladaScene(loader, path); },
          +[](const ColladaSceneLoader&loader, const char*path) {
              return LoadColladaSceneWithLayers(loader, path, 11);
          },
          +[](const ColladaSceneLoader&loader, const char*path) {
              return LoadColladaSceneModular(loader, path, 11);
          },
          LoadColladaScenePlain}) {
        // Messages of the form tried before must not count for this one.
        logger_->entries.clear();
        EXPECT_FALSE(load(loader_, "data/missing.bdae"));
        size_t messages = 0;
        // Counts warnings that begin with the fixed text and contain the path; what stands between
        // or after them is left open.
        for (const auto& entry : logger_->entries)
            if (entry.level == lumora::ELL_WARNING && entry.text.rfind("File not found: ", 0) == 0 &&
                entry.text.find("data/missing.bdae") != std::string::npos)
                ++messages;
        EXPECT_EQ(messages, 1u);
    }
}

TEST_F(SceneLoadingTest, EachFormBuildsItsFactorysMeshNodes) {
    writeScene("data/model.bdae");
    const SceneRootPtr layered = LoadColladaSceneWithLayers(loader_, "data/model.bdae", 11);
    ASSERT_TRUE(layered);
    // The cast checks the node's type, and the layer asked for in the load must already be set on
    // it.
    const auto* layeredNode = dynamic_cast<const LayeredMeshSceneNode*>(&meshNodeOf(*layered));
    ASSERT_NE(layeredNode, nullptr);
    EXPECT_EQ(layeredNode->GetRenderLayer(), 11);

    // The modular form sets the layer of modular meshes only.
    const SceneRootPtr modular = LoadColladaSceneModular(loader_, "data/model.bdae", 11);
    ASSERT_TRUE(modular);
    // The quad is no modular mesh, so it becomes a mesh node without a layer and the 11 has
    // nothing to act on.
    EXPECT_EQ(meshNodeOf(*modular).getType(), lumora::scene::ESNT_DATABASE_MESH);
    EXPECT_EQ(dynamic_cast<const RenderLayered*>(&meshNodeOf(*modular)), nullptr);

    const SceneRootPtr plain = LoadColladaScenePlain(loader_, "data/model.bdae");
    ASSERT_TRUE(plain);
    EXPECT_NE(dynamic_cast<const ShadowSceneNode*>(&meshNodeOf(*plain)), nullptr);
    for (const SceneRootPtr& root : {layered, modular, plain})
        EXPECT_NE(dynamic_cast<GameRootSceneNode*>(root.get()), nullptr);
}

} // namespace

namespace {

// The bone's name is the only difference between the strips, and static skinning goes by it. The
// test is passed in because writing a model needs its fixture, which makes writeModel public for
// this.
void writeStrip(SceneLoadingTest& test, const std::string& path, const char* boneName = "bone1") {
    test.writeModel(path, gametest::skinStripModel(boneName));
}

// The root must hold a skinned mesh node, since the result of the search is used without a check.
// The local pointer gives up its reference on return, so the skin is valid only while the root
// keeps the node.
lumora::collada::CSkinnedMesh& skinOf(lumora::collada::CRootSceneNode& root) {
    const boost::intrusive_ptr<lumora::scene::ISceneNode> node =
        root.getSceneNodeFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH);
    return static_cast<lumora::collada::CSkinnedMesh&>(
        *static_cast<lumora::scene::IMeshSceneNode&>(*node).getMesh());
}

TEST_F(SceneLoadingTest, StaticSkinningHoldsThePosesOfSkinsUnderMyStaticOnly) {
    writeStrip(*this, "data/static.bdae", "MyStatic");
    writeStrip(*this, "data/moving.bdae");
    const SceneRootPtr held = LoadColladaScene(loader_, "data/static.bdae");
    const SceneRootPtr moving = LoadColladaScene(loader_, "data/moving.bdae");
    ASSERT_TRUE(held && moving);
    auto& heldRoot = static_cast<GameRootSceneNode&>(*held);
    heldRoot.SetStaticSkinning(true);
    EXPECT_TRUE(skinOf(*held).isStaticSkinning());
    // The same call on a strip whose bone is "bone1" changes nothing.
    static_cast<GameRootSceneNode&>(*moving).SetStaticSkinning(true);
    EXPECT_FALSE(skinOf(*moving).isStaticSkinning());
    // Takes no root: it reaches the loaded root nodes by itself, so the strip loaded above follows
    // it off and on again.
    SetStaticSkinningOfRootNodes(false);
    EXPECT_FALSE(skinOf(*held).isStaticSkinning());
    SetStaticSkinningOfRootNodes(true);
    EXPECT_TRUE(skinOf(*held).isStaticSkinning());
    // A skin drawn by the GPU has no pose of its own to hold.
    SetStaticSkinningOfRootNodes(false);
    // The hold was released just before. Had it stayed on, the last check could not tell a refused
    // request from a granted one.
    skinOf(*held).setProcessorSkinning(false);
    heldRoot.SetStaticSkinning(true);
    EXPECT_FALSE(skinOf(*held).isStaticSkinning());
}

TEST_F(SceneLoadingTest, TheLayeredLoadPutsSkinnedMeshesOnTheLayer) {
    writeStrip(*this, "data/strip.bdae");

    const SceneRootPtr layered = LoadColladaSceneWithLayers(loader_, "data/strip.bdae", 12);
    ASSERT_TRUE(layered);
    const boost::intrusive_ptr<lumora::scene::ISceneNode> skinned =
        layered->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH);
    // Type and layer are checked apart: the getter falls back to the default layer when it finds
    // no layered skinned node, so its answer alone does not show what kind of node was made.
    EXPECT_NE(dynamic_cast<LayeredSkinnedMeshSceneNode*>(skinned.get()), nullptr);
    EXPECT_EQ(GetRenderLayerOfSkinnedMesh(*layered), 12);

    // Other loads keep the engine's skinned node.
    const SceneRootPtr plain = LoadColladaScene(loader_, "data/strip.bdae");
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH), nullptr);
    EXPECT_EQ(GetRenderLayerOfSkinnedMesh(*plain), RenderLayered::kDefaultLayer);
    // The engine's node carries no layer, so the setter passes over it and the getter still gives
    // the default.
    SetRenderLayerOfSkinnedMeshes(*plain, 12);
    EXPECT_EQ(GetRenderLayerOfSkinnedMesh(*plain), RenderLayered::kDefaultLayer);
}

TEST_F(SceneLoadingTest, TheLayeredLoadDrawsParticlesInTheirLayer) {
    writeModel("data/sparks.bdae", bdae::databaseImage(testsupport::emitterScene(50, 100.0f, 10.0f)));

    const SceneRootPtr layered = LoadColladaSceneWithLayers(loader_, "data/sparks.bdae", 12);
    ASSERT_TRUE(layered);
    ASSERT_EQ(layered->getParticleSystems().size(), 1u);
    auto* node = dynamic_cast<LayeredParticleSystemSceneNode*>(layered->getParticleSystems().front().get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetRenderLayer(), 12);
    // Set up as the engine's own: the billboard system exists.
    ASSERT_NE(node->getParticleSystem(), nullptr);
    // Particle nodes follow the setter for geometries.
    SetRenderLayerOfGeometries(*layered, 3);
    EXPECT_EQ(node->GetRenderLayer(), 3);

    const boost::intrusive_ptr<lumora::scene::CSceneManager> manager =
        lumora::CEngineFactory::getInstance()->createSceneManager(new testsupport::RecordingVideoDriver(),
                                                                  nullptr);
    testsupport::RecordingRegisterer registerer;
    manager->setRegisterer(&registerer);
    // The node reaches the registerer through its scene manager, so it needs one before
    // registerPart can record anything.
    node->setSceneManager(manager.get());
    node->addMaterial(testsupport::makeNamedMaterial("sparks"));
    // The animations are bound before the first animate call, and registration comes last, when
    // the system has run for a step and has something to draw.
    node->bindAnimations(true, lumora::collada::ps::SProcessBufferSettings());
    node->animate(100.0f);
    node->registerPart(0);
    ASSERT_EQ(registerer.entries.size(), 1u);
    // The pass is the layer set last, 3, not the 12 of the load.
    EXPECT_EQ(registerer.entries[0].pass, 3u);
    // The manager is declared after the loaded root and so is released before it; detaching first
    // leaves the node without a pointer to a manager that is gone.
    node->setSceneManager(nullptr);

    // Other loads make the game's particle node, outside any layer.
    const SceneRootPtr plain = LoadColladaScene(loader_, "data/sparks.bdae");
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->getParticleSystems().size(), 1u);
    EXPECT_EQ(dynamic_cast<RenderLayered*>(plain->getParticleSystems().front().get()), nullptr);
    EXPECT_NE(dynamic_cast<GameParticleSystemSceneNode*>(plain->getParticleSystems().front().get()), nullptr);
}

TEST_F(SceneLoadingTest, ParticlesOutOfTheCamerasViewWaitWithTheirTime) {
    // In this mode the throttle itself holds no frame back, so only the camera's view decides
    // whether time is gathered.
    constants_.setInt(ConstantId::AnimationThrottleMode, AnimationThrottle::kEveryFrame);
    writeModel("data/sparks.bdae", bdae::databaseImage(testsupport::emitterScene(50, 100.0f, 10.0f)));
    const boost::intrusive_ptr<lumora::scene::CSceneManager> manager =
        lumora::CEngineFactory::getInstance()->createSceneManager(new testsupport::RecordingVideoDriver(),
                                                                  nullptr);
    // From 50 units before the emitter: looking at it, or away from it.
    const lumora::core::vector3df eye(0.0f, 0.0f, -50.0f);
    struct Case {
        float targetZ;
        bool animates;
    };
    // The eye stands at Z -50. A target at Z 100 makes the camera look through the origin, a
    // target at Z -100 makes it look the other way.
    for (const Case& each : {Case{100.0f, true}, Case{-100.0f, false}}) {
        SCOPED_TRACE(each.targetZ);
        const SceneRootPtr root = LoadColladaScene(loader_, "data/sparks.bdae");
        ASSERT_TRUE(root);
        auto* node = dynamic_cast<GameParticleSystemSceneNode*>(root->getParticleSystems().front().get());
        ASSERT_NE(node, nullptr);
        node->bindAnimations(true, lumora::collada::ps::SProcessBufferSettings());
        const boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera =
            new lumora::scene::CCameraSceneNode(0, eye, lumora::core::vector3df(0.0f, 0.0f, each.targetZ),
                                                false);
        // The view is brought up to date before the camera becomes active, so the node is tested
        // against the direction of this case.
        camera->updateView();
        manager->setActiveCamera(camera);
        node->setSceneManager(manager.get());
        node->animate(100.0f); // particles around the emitter give the node its bounds
        node->animateAnimators(100);
        EXPECT_EQ(node->getAutomaticCulling(0), static_cast<uint32_t>(lumora::scene::EAC_FRUSTUM_BOX));
        // In view the time is spent at once and 0 is left. Out of view it is kept: 100 after this
        // call and 100 + 50 = 150 after the next.
        EXPECT_EQ(node->GetThrottle().GetAccumulated(), each.animates ? 0.0f : 100.0f);
        node->animateAnimators(50);
        EXPECT_EQ(node->GetThrottle().GetAccumulated(), each.animates ? 0.0f : 150.0f);
        node->setSceneManager(nullptr);
    }
    // The manager outlives the loop, so the last camera is taken away from it here.
    manager->setActiveCamera(nullptr);
}

// The game particle node of a plain load of the sparks scene.
GameParticleSystemSceneNode* gameParticlesOf(const SceneRootPtr& root) {
    // Null stands for a failed load, a model without particles or a node of another type. The
    // pointer owns nothing, so the caller has to keep the root alive.
    if (!root || root->getParticleSystems().empty()) return nullptr;
    return dynamic_cast<GameParticleSystemSceneNode*>(root->getParticleSystems().front().get());
}

// Frames (from 1) on which a throttled node steps its system, with the milliseconds it steps.
struct Stepped {
    int frame;
    long ms;
    bool operator==(const Stepped& other) const { return frame == other.frame && ms == other.ms; }
};

// Runs the frames one by one and lists those on which the system was stepped. A marker value is
// put into the system's step before each frame; if it is still there afterwards, the throttle held
// the frame back. The node must have a particle system.
std::vector<Stepped> runFrames(GameParticleSystemSceneNode& node, int frames, uint32_t stepMs) {
    constexpr float kUntouched = -1.0f;
    std::vector<Stepped> stepped;
    lumora::collada::ps::CParticleSystem& system = *node.getParticleSystem();
    for (int frame = 1; frame <= frames; ++frame) {
        system.frameStep = kUntouched;
        node.animateAnimators(stepMs);
        // The step is in seconds and is rounded to whole milliseconds: 0.048 becomes 48. The exact
        // comparison is fine, as an untouched marker keeps its very value.
        if (system.frameStep != kUntouched)
            stepped.push_back({frame, std::lround(system.frameStep * 1000.0f)});
    }
    return stepped;
}

// Without a camera the throttle alone decides: mode 1 steps the system on every third frame with the
// time of the frames between; mode 3 never, until mode 0 hands over all the time gathered meanwhile.
TEST_F(SceneLoadingTest, ThrottledParticlesStepOnTheirFramesWithTheGatheredTime) {
    const SceneRootPtr root = loadSparks();
    GameParticleSystemSceneNode* node = gameParticlesOf(root);
    ASSERT_NE(node, nullptr);
    constants_.setInt(ConstantId::AnimationThrottleMode, AnimationThrottle::kByFrames);
    constants_.setInt(ConstantId::AnimationThrottlePeriod, 3);
    // A new throttle drops any time or frame count gathered so far, so the frames below count from
    // a known start.
    node->GetThrottle() = AnimationThrottle(2.0f);
    // Frame 1 steps at once with its own 16. Frames 2 and 3 gather 32, and frame 4 adds 16 and
    // steps 48; frames 5 to 7 repeat this. Frame 7 leaves nothing over for the paused part.
    EXPECT_EQ(runFrames(*node, 7, 16), (std::vector<Stepped>{{1, 16}, {4, 48}, {7, 48}}));
    EXPECT_FALSE(node->getParticleSystem()->particles.empty());

    constants_.setInt(ConstantId::AnimationThrottleMode, AnimationThrottle::kPaused);
    EXPECT_TRUE(runFrames(*node, 3, 16).empty());
    // Three paused frames of 16 have been gathered.
    EXPECT_EQ(node->GetThrottle().GetAccumulated(), 48.0f);
    constants_.setInt(ConstantId::AnimationThrottleMode, AnimationThrottle::kEveryFrame);
    // The first frame in this mode hands over the 48 together with its own 16.
    EXPECT_EQ(runFrames(*node, 1, 16), (std::vector<Stepped>{{1, 64}}));
}

// The running bounds take in the system's world box every frame and start afresh from it on the frame
// after every 300th that widened them.
TEST_F(SceneLoadingTest, RunningParticleBoundsStartAfreshAfterThreeHundredFrames) {
    const SceneRootPtr root = loadSparks();
    GameParticleSystemSceneNode* node = gameParticlesOf(root);
    ASSERT_NE(node, nullptr);
    // Paused, the system never recomputes the box the test gives it.
    constants_.setInt(ConstantId::AnimationThrottleMode, AnimationThrottle::kPaused);
    // A reference into the system: each assignment to it below is what the node reads on its next
    // frame.
    lumora::core::aabbox3df& box = node->getParticleSystem()->boundingBox;
    const lumora::core::aabbox3df first(0, 0, 0, 1, 1, 1);
    const lumora::core::aabbox3df later(10, 10, 10, 11, 11, 11);
    const lumora::core::aabbox3df both(0, 0, 0, 11, 11, 11);
    box = first;
    node->animateAnimators(16);
    // The first frame has nothing to widen, so the bounds are the box itself.
    EXPECT_EQ(node->GetRunningBounds(), first);
    box = later;
    // Covers frames 2 to 301, which are 300 frames that widen the bounds. The older box is gone
    // from the system by then, but its corner at 0 stays in the bounds throughout.
    for (int frame = 2; frame <= 1 + GameParticleSystemSceneNode::kBoundsRestartFrames; ++frame) {
        node->animateAnimators(16);
        ASSERT_EQ(node->GetRunningBounds(), both) << frame;
    }
    // Frame 302 starts from the current box alone, and frames after it widen it again.
    node->animateAnimators(16);
    EXPECT_EQ(node->GetRunningBounds(), later);
    box = first;
    node->animateAnimators(16);
    // The bounds had shrunk to the later box, and taking in the first one again gives the box from
    // 0 to 11.
    EXPECT_EQ(node->GetRunningBounds(), both);
}

} // namespace
