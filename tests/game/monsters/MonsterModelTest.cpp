/*
 * Builds monsters through the game's model loading from small models written to a sandbox, then
 * checks the nodes, props, sounds, effects and events that result. MonsterModelTest gathers its
 * loader, root node and managers into one MonsterScene and installs it as the override, so the
 * tests can look into the objects the game code works on. A test takes a template from drake() and
 * a monster from monsterAt(), then calls BuildModel for the model or Initialize for the full
 * start. A carrier queued by BuildModel exists only after props_.Update(). Derived fixtures change
 * the file set once the base constructor has written it.
 */
#include "MonsterModels.h"
#include "support/AudioEventRecorder.h"
#include "support/EncipheredFiles.h"
#include "support/LogCapture.h"
#include "support/MaterialFixtures.h"
#include "support/MonsterEventLog.h"
#include "support/game/ConstantsScope.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/SoundKeyTable.h"
#include "core/xml/XmlDocumentCache.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/RenderLayers.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/economy/PickupObjectManager.h"
#include "game/monsters/EggAnimationSet.h"
#include "game/monsters/MonsterAnimationEvent.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterPropManager.h"
#include "game/monsters/MonsterScene.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/collada/ModularSkinnedMeshSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/IEventsManager.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/video/material/Material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using lumora::core::vector3df;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

// The one path under which drake() stores its XML, so each call replaces what the call before
// wrote.
constexpr char kInfo[] = "3D/characters/drake/info.xml";
constexpr float kNear = 1e-4f;

// Records the monster animation events dispatched during its own lifetime. A test creates it after
// building the model, so that only the keys it fires itself are counted.
struct AnimationEventLog {
    AnimationEventLog() {
        EventDispatcher::GetInstance().AddListener(MonsterAnimationEvent::Type(), listener);
    }
    ~AnimationEventLog() {
        // The listener calls back into this object, so it has to leave the dispatcher before the
        // log goes out of scope.
        EventDispatcher::GetInstance().RemoveListener(MonsterAnimationEvent::Type(), listener);
    }
    void OnEvent(MonsterAnimationEvent* event) {
        // The fields are copied out, so the checks at the end of a test don't depend on the event
        // still existing.
        seen.push_back({event->monster, event->animation, event->key});
    }

    struct Seen {
        MonsterInstance* monster;
        int32_t animation;
        std::string key;
    };
    std::vector<Seen> seen;
    GameEventListenerPtr listener = MakeGameEventDelegate(this, &AnimationEventLog::OnEvent);
};

// The id given here has to equal both the key in items_.templates and the value of the matching
// prop constant, since the props are looked up by that name.
std::shared_ptr<ItemTemplate> propTemplate(const char* id, const char* model) {
    auto made = ItemTemplate::Create("prop");
    made->SetName(id);
    made->SetModelPath(model);
    return made;
}

// Monster models written into the sandbox and built through the game's scene loading.
class MonsterModelTest : public lumoratest::ModelFileTest {
protected:
    // Installs the global hooks and writes the default files. The override comes last, once all
    // that scene_ points to has been filled in.
    MonsterModelTest() {
        loader_.Init(device_->getVideoDriver());
        SetXmlFileSource(&files_);
        constants_.setString(ConstantId::StandPropTemplate, "stand");
        constants_.setString(ConstantId::CarrierPropTemplate, "carrier");
        // Level 0 is the egg and 4 the highest, which leaves 2, 3 and 4 for the three adult forms
        // that AdultSkinTest goes through.
        constants_.setInt(ConstantId::MaxEvolutionLevel, 4);
        constants_.setInt(ConstantId::EggEvolutionLevel, 0);
        constants_.setInt(ConstantId::AddedEventLevelLimit, 0);
        // These are the paths the template and the prop items ask for. A derived fixture may write
        // to the same path again in its constructor, and its model then takes the place of this
        // one.
        writeModel("3D/misc/egg/egg.bdae", gametest::eggModel());
        writeModel("3D/characters/drake/baby/baby_drake.bdae", gametest::skinStripModel());
        writeModel("3D/characters/drake/drake.bdae", gametest::adultModel());
        writeModel("3D/props/stand.bdae", gametest::propModel("top", 0.5f));
        writeModel("3D/props/carrier.bdae", gametest::propModel("baby_dummy", 2.0f));
        items_.templates["stand"] = propTemplate("stand", "3D/props/stand.bdae");
        items_.templates["carrier"] = propTemplate("carrier", "3D/props/carrier.bdae");
        // The scene holds plain addresses of the fixture's members, so it may be installed only as
        // long as they live.
        scene_ = {&loader_, root_.get(), &items_, &props_, &effects_};
        MonsterScene::Override(&scene_);
    }
    ~MonsterModelTest() override {
        // The props go first, while the scene and the item manager are still in place for anything
        // the clearing reaches through them. The override is withdrawn before the members it
        // points to are destroyed.
        props_.Clear();
        MonsterScene::Override(nullptr);
        items_.Clear();
        ClearXmlDocumentCache();
        // The global source points at files_, a member, so it is reset before that member goes.
        SetXmlFileSource(nullptr);
    }

    // Makes a template from two XML fragments. With the defaults the file reads
    // <monster><skinnedMesh/><sounds/></monster>, which switches on no shared skin and names no
    // sound. A template made earlier keeps what it loaded, so one test can hold two that differ.
    std::shared_ptr<MonsterTemplate> drake(const std::string& skin = R"(<skinnedMesh/>)",
                                           const std::string& sounds = R"(<sounds/>)") {
        ClearXmlDocumentCache(); // each template reads the file as it is now
        files_.Put(kInfo, "<monster>" + skin + sounds + "</monster>");
        auto made = MonsterTemplate::Create("drake");
        made->Load(kInfo);
        return made;
    }
    // Gives a monster a place and a level but asks for no model; callers go on with BuildModel or
    // Initialize. The matrix is a plain translation, so the point comes back unchanged from
    // GetTransform().
    boost::intrusive_ptr<MonsterInstance> monsterAt(const std::shared_ptr<MonsterTemplate>& made,
                                                    uint32_t level, const vector3df& at) {
        lumora::core::matrix4 place;
        place.setTranslation(at);
        boost::intrusive_ptr<MonsterInstance> monster = new MonsterInstance(made, place);
        monster->SetEvolutionLevel(level);
        return monster;
    }
    // A baby of the template at the point, built and taken into its carrier.
    boost::intrusive_ptr<MonsterInstance> babyInCarrier(const std::shared_ptr<MonsterTemplate>& made,
                                                        const vector3df& at) {
        const auto baby = monsterAt(made, MonsterTemplate::BABY, at);
        made->BuildModel(*baby, MonsterTemplate::BABY);
        // BuildModel only queues the carrier. This update makes it, and without it FindProp would
        // have nothing to return for the baby.
        props_.Update();
        return baby;
    }
    // Hands the key straight to the static callback, so a test needs no clip that plays as far as
    // the key.
    static void fire(MonsterInstance& monster, const char* name) {
        MonsterTemplate::OnAnimationEvent({0.0f, name}, static_cast<GameObject3D*>(&monster));
    }

    gametest::ConstantsScope constants_{ConstantId::MaxEvolutionLevel};
    gametest::EncipheredFiles files_;
    ColladaSceneLoader loader_;
    // Stands and carriers are attached directly under this node, so a parent of root_ means a prop
    // is in the scene and a null parent means it has been taken out.
    NodePtr root_{new lumora::scene::CEmptySceneNode(0)};
    ItemManager items_{"ItemManager"};
    MonsterPropManager props_;
    FxInstanceManager effects_;
    // Declared after the members it points to, so it is destroyed before them.
    MonsterScene scene_;
    testsupport::AudioEventRecorder sounds_;
};

// An egg's model is made of two files: the shell, and the baby hung below the shell's "egg_root".
// The shell written here has no skin of its own, so a skinned mesh found below that node can come
// only from the baby.
TEST_F(MonsterModelTest, TheEggHoldsTheBabyUnderItsRootAndIdlesOnTheOpenClip) {
    const auto made = drake();
    const auto egg = monsterAt(made, MonsterTemplate::EGG, {});
    made->BuildModel(*egg, MonsterTemplate::EGG);

    const NodePtr& model = egg->GetSceneNode();
    ASSERT_NE(model, nullptr);
    const NodePtr eggRoot = model->getSceneNodeFromName("egg_root");
    ASSERT_NE(eggRoot, nullptr);
    const NodePtr baby = eggRoot->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH);
    ASSERT_NE(baby, nullptr) << "the baby's skin inside the egg";
    const lumora::scene::ISceneNode* babyRoot = baby.get();
    // Climbs from the skin to the node hung directly under "egg_root", since the offset and the
    // animator belong to the top of the baby's model. The climb ends because the skin was found
    // below eggRoot.
    while (babyRoot->getParent() != eggRoot.get())
        babyRoot = babyRoot->getParent();
    EXPECT_NEAR(babyRoot->getPosition().X, 0.0f, kNear);
    // The baby is lowered by 0.27 from its parent. As "egg_root" lies 1 above the egg's origin,
    // the baby's origin comes to 0.73 in the egg's own space.
    EXPECT_NEAR(babyRoot->getPosition().Y, -0.27f, kNear);
    EXPECT_NEAR(babyRoot->getPosition().Z, 0.0f, kNear);
    EXPECT_FALSE(babyRoot->getAnimators().empty()) << "the baby idles on its own animator";

    ASSERT_NE(egg->GetAnimationPlayer(), nullptr);
    EXPECT_EQ(egg->GetAnimationPlayer()->GetCurrentKey(), ANIM_IDLE);
    // The descriptor only names a file and a clip. This fixture writes no open.bdae, so the check
    // holds without the animation being there; MonsterFilesTest adds the file.
    const auto idle = made->GetEggAnimations()->PickDescriptor(ANIM_IDLE);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->file, "open.bdae");
    EXPECT_EQ(idle->clip, "idle");
}

// Follows one carrier from queue to removal: BuildModel for the baby stage queues it, Update turns
// it into an item instance with a node under the root, and BuildModel for an adult stage takes
// both away again.
TEST_F(MonsterModelTest, TheBabyIsQueuedForItsCarrierAndTheFirstAdultLosesIt) {
    const auto made = drake();
    const auto baby = monsterAt(made, MonsterTemplate::BABY, {4.0f, 3.0f, 5.0f});
    made->BuildModel(*baby, MonsterTemplate::BABY);
    ASSERT_NE(baby->GetSceneNode(), nullptr);
    EXPECT_NE(baby->GetSceneNode()->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH), nullptr);
    ASSERT_EQ(props_.GetQueue().size(), 1u);

    props_.Update();
    ASSERT_EQ(props_.GetCarrierProps().size(), 1u);
    ASSERT_EQ(items_.instances.size(), 1u);
    const auto carrier = props_.GetCarrierProps().begin()->second;
    EXPECT_EQ(carrier->GetTemplate()->GetName(), "carrier");
    // Holding the node in a NodePtr keeps it alive after the manager drops the carrier, so its
    // missing parent can still be checked at the end.
    const NodePtr carrierNode = props_.FindProp(baby.get());
    ASSERT_NE(carrierNode, nullptr);
    EXPECT_EQ(carrierNode->getParent(), root_.get());
    // The carrier stands at the baby's full position; the baby rides its "baby_dummy", 2 above.
    EXPECT_EQ(carrierNode->getPosition(), vector3df(4.0f, 3.0f, 5.0f));
    EXPECT_EQ(baby->GetSceneNode()->getAbsolutePosition(), vector3df(4.0f, 5.0f, 5.0f));

    made->BuildModel(*baby, MonsterTemplate::ADULT_1);
    EXPECT_TRUE(props_.GetCarrierProps().empty());
    EXPECT_TRUE(items_.instances.empty());
    EXPECT_EQ(carrierNode->getParent(), nullptr);
}

// SyncTransform has two sources. While the baby has a carrier the monster's place is the carrier's
// position, without the height of the dummy node it rides on; without a carrier it is the position
// of its own node.
TEST_F(MonsterModelTest, ABabyInItsCarrierTakesTheCarriersPlace) {
    const auto made = drake();
    const auto baby = babyInCarrier(made, {4.0f, 3.0f, 5.0f});
    const NodePtr carrier = props_.FindProp(baby.get());
    ASSERT_NE(carrier, nullptr);
    carrier->setPosition({-1.0f, 0.0f, 2.0f});
    // The carrier was moved by hand, so the absolute positions of it and the nodes below are
    // brought up to date before the monster reads its place.
    carrier->refreshAbsolutePosition(true);
    baby->SyncTransform();
    EXPECT_EQ(baby->GetTransform().getTranslation(), vector3df(-1.0f, 0.0f, 2.0f));

    // With the carrier gone the baby's node counts again: (7, 1, 0) is taken over as it is, with
    // no trace of the carrier's last place or the dummy's height of 2.
    props_.RemoveCarrierProp(baby.get());
    baby->GetSceneNode()->setPosition({7.0f, 1.0f, 0.0f});
    baby->GetSceneNode()->refreshAbsolutePosition(false);
    baby->SyncTransform();
    EXPECT_EQ(baby->GetTransform().getTranslation(), vector3df(7.0f, 1.0f, 0.0f));
}

// Experience collected for a baby flies to its carrier; an adult's to the adult.
TEST_F(MonsterModelTest, ABabysExperienceFliesToItsCarrierAndAnAdultsToTheAdult) {
    const auto made = drake();
    const auto baby = babyInCarrier(made, {4.0f, 0.0f, 5.0f});
    const NodePtr carrier = props_.FindProp(baby.get());
    ASSERT_NE(carrier, nullptr);
    // Moved away from the baby's starting point (4, 0, 5), so that the result shows the carrier's
    // present position is used and not the place the monster was created at.
    carrier->setPosition({-3.0f, 0.0f, 2.0f});
    EXPECT_EQ(PickupObjectManager::FlightDestination(*baby), vector3df(-3.0f, 0.0f, 2.0f));

    const auto adult = monsterAt(made, MonsterTemplate::ADULT_1, {});
    made->BuildModel(*adult, MonsterTemplate::ADULT_1);
    ASSERT_TRUE(adult->GetSceneNode());
    adult->GetSceneNode()->setPosition({6.0f, 0.0f, 1.0f});
    adult->GetSceneNode()->refreshAbsolutePosition(false);
    EXPECT_EQ(PickupObjectManager::FlightDestination(*adult), vector3df(6.0f, 0.0f, 1.0f));
}

// Covers the two ways out of a carrier. RemoveCarrierProp also withdraws a request still in the
// queue, so the later Update makes no item. DetachFromCarrier merely hides an existing carrier,
// and FindProp goes on returning it.
TEST_F(MonsterModelTest, ACarrierCancelledBeforeTheUpdateIsNeverMadeAndADetachedOneComesBack) {
    const auto made = drake();
    const auto cancelled = monsterAt(made, MonsterTemplate::BABY, {});
    made->BuildModel(*cancelled, MonsterTemplate::BABY);
    props_.RemoveCarrierProp(cancelled.get());
    props_.Update();
    EXPECT_TRUE(items_.instances.empty());

    const auto baby = monsterAt(made, MonsterTemplate::BABY, {1.0f, 0.0f, 1.0f});
    made->BuildModel(*baby, MonsterTemplate::BABY);
    props_.Update();
    props_.DetachFromCarrier(baby.get());
    const NodePtr carrierNode = props_.FindProp(baby.get());
    ASSERT_NE(carrierNode, nullptr);
    EXPECT_FALSE(carrierNode->isEffectivelyVisible());
    // The baby moves while detached. On attaching, the hidden carrier comes to the baby at (6, 0,
    // 2) and not the other way round, and the instance count of 1 shows that it was used again
    // rather than made anew.
    baby->GetSceneNode()->setPosition({6.0f, 0.0f, 2.0f});
    props_.AttachToCarrier(baby.get());
    EXPECT_EQ(items_.instances.size(), 1u);
    EXPECT_TRUE(carrierNode->isEffectivelyVisible());
    EXPECT_EQ(carrierNode->getPosition(), vector3df(6.0f, 0.0f, 2.0f));
}

// The egg hangs at height 7, yet its stand is placed at height 0 with the same X and Z: (3, 7, -2)
// becomes (3, 0, -2). Initialize makes the stand at once, with no call to props_.Update().
TEST_F(MonsterModelTest, AnEggGetsItsStandOnTheGroundAndLosesItWhenItHatches) {
    const auto made = drake();
    const auto egg = monsterAt(made, MonsterTemplate::EGG, {3.0f, 7.0f, -2.0f});
    egg->Initialize();
    ASSERT_EQ(props_.GetStandProps().size(), 1u);
    const auto stand = props_.GetStandProps().begin()->second;
    EXPECT_EQ(stand->GetTemplate()->GetName(), "stand");
    ASSERT_NE(stand->GetSceneNode(), nullptr);
    EXPECT_EQ(stand->GetSceneNode()->getParent(), root_.get());
    EXPECT_EQ(stand->GetSceneNode()->getAbsoluteTransformation().getTranslation(),
              vector3df(3.0f, 0.0f, -2.0f));
    EXPECT_EQ(egg->GetSceneNode()->getName(), egg->GetName());

    // The request alone is not checked for an effect; the hatching has happened once Update has
    // run, even with a time step of 0.
    egg->RequestEvolution();
    egg->Update(0.0f);
    EXPECT_EQ(egg->GetEvolutionLevel(), uint32_t(MonsterTemplate::BABY));
    EXPECT_TRUE(props_.GetStandProps().empty());
    // The local copy keeps the stand reachable after the manager has let it go, so the test can
    // see that its node left the scene and its name left the item manager.
    EXPECT_EQ(stand->GetSceneNode()->getParent(), nullptr);
    EXPECT_EQ(items_.FindInstance(stand->GetName()), nullptr);
    ASSERT_EQ(props_.GetQueue().size(), 1u) << "the hatched baby waits for its carrier";
    props_.Update();
    ASSERT_NE(props_.FindProp(egg.get()), nullptr);
    egg->RemoveAllBehaviours();
}

// Reaching the stage's experience, 40 of 40, makes the baby ready but does not change its form;
// that takes ApplyEvolution. Here Initialize alone gives the baby its carrier, where BuildModel
// would leave it in the queue.
TEST_F(MonsterModelTest, AReadyBabyEvolvesIntoTheFirstAdultFormOutOfItsCarrier) {
    const auto made = drake();
    made->SetStageExperience(MonsterTemplate::BABY, 40);
    const auto baby = monsterAt(made, MonsterTemplate::BABY, {});
    baby->Initialize();
    ASSERT_NE(props_.FindProp(baby.get()), nullptr);
    // Created after Initialize, so the list below holds just the events of AddExperience and
    // ApplyEvolution, in the order they were sent.
    testsupport::MonsterEventLog log;
    baby->AddExperience(40);
    EXPECT_EQ(baby->GetEvolutionState(), MonsterInstance::kReadyToEvolve);

    baby->ApplyEvolution();
    EXPECT_EQ(baby->GetEvolutionLevel(), uint32_t(MonsterTemplate::ADULT_1));
    EXPECT_EQ(log.kinds, (std::vector<int32_t>{MonsterEvent::XP_CHANGED, MonsterEvent::LEVEL_RAISED,
                                               MonsterEvent::XP_CHANGED, MonsterEvent::EVOLVED}));
    EXPECT_EQ(props_.FindProp(baby.get()), nullptr);
    EXPECT_TRUE(items_.instances.empty());
    auto* skin = dynamic_cast<lumora::collada::CModularSkinnedMeshSceneNode*>(
        baby->GetSceneNode()->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_MODULAR_MESH).get());
    ASSERT_NE(skin, nullptr);
    // Category 0 holds the unique modules. The selected index is turned into its reference, so the
    // check names the skin itself and doesn't rest on the order of the modules.
    EXPECT_STREQ(
        skin->getModularMesh()->getModuleReference(0, uint32_t(skin->getModularMesh()->getSelectedModule(0))),
        "#unique_1-mesh-skin");
    EXPECT_EQ(skin->getID(), 1) << "the adult's modular mesh takes the touches";
    baby->RemoveAllBehaviours();
}

// A node whose first material is the given one.
class MaterialNode : public lumora::scene::CEmptySceneNode {
public:
    explicit MaterialNode(boost::intrusive_ptr<lumora::video::CMaterial> material)
        : CEmptySceneNode(0), material_(std::move(material)) {}
    boost::intrusive_ptr<lumora::video::CMaterial> getMaterial(uint32_t part) override {
        // Part 0 is the only one with a material; a request for any other part gets null.
        return part == 0 ? material_ : nullptr;
    }

private:
    boost::intrusive_ptr<lumora::video::CMaterial> material_;
};

// Both renderers have two techniques, "Plain" at index 0 and a second at index 1, and differ in
// the second one's name. LoadModel moves the material to index 1 for "skinning_sk" and leaves it
// at 0 for "other", so the name decides and not the position or the count.
TEST_F(MonsterModelTest, ALoadedModelDrawsWithTheSkinningTechniqueWhenItsRendererHasOne) {
    const boost::intrusive_ptr<lumora::video::IShader> shader(
        new testsupport::ShaderDouble(1, "shader", device_->getVideoDriver()));
    for (const bool skinning : {true, false}) {
        SCOPED_TRACE(skinning);
        testsupport::RendererBuilder builder;
        builder.technique("Plain").pass(shader).technique(skinning ? "skinning_sk" : "other").pass(shader);
        const auto material = lumora::video::CMaterial::allocate(
            builder.build(device_->getVideoDriver(), skinning ? "skinned" : "plain"), "m", 0);
        ASSERT_NE(material, nullptr);
        boost::intrusive_ptr<MonsterInstance> monster = new MonsterInstance(MonsterTemplate::Create("drake"));
        monster->SetSceneNode(new MaterialNode(material));
        monster->LoadModel();
        EXPECT_EQ(material->getOwnTechnique(), skinning ? 1 : 0);
        EXPECT_STREQ(monster->GetSceneNode()->getName(), monster->GetName().c_str());
    }
}

// Declared ahead of the type so that googletest finds the printer by argument-dependent lookup; it
// has to stay in the namespace of SkinCase for that.
struct SkinCase;
void PrintTo(const SkinCase& skin, std::ostream* out);

struct SkinCase {
    // The evolution level, one more than the number of the form: level 2 shows "unique_1" and
    // level 4 "unique_3".
    int32_t stage;
    bool share12, share13, share23;
    std::vector<std::string> modules; // unique, share 1-2, share 1-3, share 2-3
};

// The flags print as digits, so the case with level 2 and only the 2-3 share reads "stage 2,
// shares 001".
void PrintTo(const SkinCase& skin, std::ostream* out) {
    *out << "stage " << skin.stage << ", shares " << skin.share12 << skin.share13 << skin.share23;
}

class AdultSkinTest : public MonsterModelTest, public ::testing::WithParamInterface<SkinCase> {};

// A shared module shows only if its flag is set and the form is one of the pair; otherwise the
// category shows its "_empty" module. With all flags set, level 3 is form 2: it shows share_12 and
// share_23, while share_13 stays empty.
TEST_P(AdultSkinTest, EachFormShowsItsUniqueModuleAndTheSharesItKeeps) {
    const SkinCase& skin = GetParam();
    const auto made = drake(std::string("<skinnedMesh evolution12share=\"") + (skin.share12 ? "1" : "0") +
                            "\" evolution13share=\"" + (skin.share13 ? "1" : "0") + "\" evolution23share=\"" +
                            (skin.share23 ? "1" : "0") + "\"/>");
    const auto adult = monsterAt(made, uint32_t(skin.stage), {});
    made->BuildModel(*adult, skin.stage);
    ASSERT_NE(adult->GetSceneNode(), nullptr);
    auto* node = dynamic_cast<lumora::collada::CModularSkinnedMeshSceneNode*>(
        adult->GetSceneNode()->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_MODULAR_MESH).get());
    ASSERT_NE(node, nullptr);
    const lumora::collada::CModularSkinnedMesh& mesh = *node->getModularMesh();
    ASSERT_EQ(mesh.getCategoryCount(), 4);
    for (uint32_t category = 0; category < 4; ++category) {
        const int32_t selected = mesh.getSelectedModule(category);
        // Checked before the cast below, because a negative index would turn into a huge unsigned
        // one.
        ASSERT_GE(selected, 0) << mesh.getCategoryName(category);
        // The expected value is a std::string, so this compares the text and not two character
        // pointers.
        EXPECT_EQ(mesh.getModuleReference(category, uint32_t(selected)), skin.modules[category])
            << mesh.getCategoryName(category);
    }
}

// Each level from 2 to 4 runs with all flags set. The second case sets only the 2-3 share, in
// which form 1 has no part, so all three of its shared categories come out empty.
INSTANTIATE_TEST_SUITE_P(
    Forms, AdultSkinTest,
    ::testing::Values(SkinCase{2,
                               true,
                               true,
                               true,
                               {"#unique_1-mesh-skin", "#share_12-mesh-skin", "#share_13-mesh-skin",
                                "#share_23_empty-mesh-skin"}},
                      SkinCase{2,
                               false,
                               false,
                               true,
                               {"#unique_1-mesh-skin", "#share_12_empty-mesh-skin",
                                "#share_13_empty-mesh-skin", "#share_23_empty-mesh-skin"}},
                      SkinCase{3,
                               true,
                               false,
                               false,
                               {"#unique_2-mesh-skin", "#share_12-mesh-skin", "#share_13_empty-mesh-skin",
                                "#share_23_empty-mesh-skin"}},
                      SkinCase{3,
                               true,
                               true,
                               true,
                               {"#unique_2-mesh-skin", "#share_12-mesh-skin", "#share_13_empty-mesh-skin",
                                "#share_23-mesh-skin"}},
                      SkinCase{4,
                               true,
                               true,
                               true,
                               {"#unique_3-mesh-skin", "#share_12_empty-mesh-skin", "#share_13-mesh-skin",
                                "#share_23-mesh-skin"}}),
    [](const ::testing::TestParamInfo<SkinCase>& info) {
        // Builds names such as "Stage3Shares100". The level and the flags together have to be
        // unique, as googletest refuses two cases of the same name.
        const SkinCase& skin = info.param;
        return "Stage" + std::to_string(skin.stage) + "Shares" + std::to_string(skin.share12) +
               std::to_string(skin.share13) + std::to_string(skin.share23);
    });

// A monster's files as the fixture writes them, with the egg's clips and the baby's idle inside it.
class MonsterFilesTest : public MonsterModelTest {
protected:
    // Runs after the base constructor and adds the two animation files an egg also asks for. The
    // paths have to agree with those in the log lines of the missing-file cases below.
    MonsterFilesTest() {
        writeModel("3D/misc/egg/anims/open.bdae", gametest::skinStripModel());
        writeModel("3D/charactersBabyAnims/idle_egg.bdae", gametest::skinStripModel());
    }
    // The lines the monster's initialisation logged of files it could not load or props it could not make.
    std::vector<std::string> missingLines(uint32_t level) {
        // The capture begins before the template is made, so lines logged while it loads are
        // caught as well as those from Initialize.
        testsupport::LogCapture log;
        const auto monster = monsterAt(drake(), level, {});
        monster->Initialize();
        std::vector<std::string> missing;
        // Keeps a line if it contains either phrase and passes over all other output, so unrelated
        // messages don't disturb the tests.
        for (const std::string& text : log.textsOf(twf::kStandardOutput))
            if (text.find(": not loaded") != std::string::npos || text.find(": no such") != std::string::npos)
                missing.push_back(text);
        monster->RemoveAllBehaviours();
        return missing;
    }
};

// The counterpart to the missing-file cases: as the full set logs nothing, a line seen there comes
// from the one thing that case took away.
TEST_F(MonsterFilesTest, AnEggWithEveryFileItNeedsLogsNothingMissing) {
    EXPECT_EQ(std::vector<std::string>{}, missingLines(MonsterTemplate::EGG));
}

struct MissingFileCase {
    // Also serves as the test's name, so it must be unique and made of letters and digits only.
    const char* what;
    uint32_t level;
    const char* removed; // below the bundle, or null
    // Goes into the stand constant. "stand" has an item template in the fixture and "plinth" has
    // none.
    const char* standTemplate;
    // The whole logged text with its line break, since it is compared for equality and not
    // searched for.
    const char* line;
};

void PrintTo(const MissingFileCase& missing, std::ostream* out) {
    *out << missing.what;
}

class MissingMonsterFileTest : public MonsterFilesTest,
                               public ::testing::WithParamInterface<MissingFileCase> {};

// What does not load is skipped and named in the log, so that a run over damaged data says why a monster
// looks as it does.
TEST_P(MissingMonsterFileTest, IsNamedInTheLog) {
    const MissingFileCase& missing = GetParam();
    // The constructors have written every file by now and no monster exists yet, so the file is
    // gone before anything tries to load it. A null entry leaves the files as they are.
    if (missing.removed) std::remove(sandbox_.file(std::string("bundle/") + missing.removed).c_str());
    constants_.setString(ConstantId::StandPropTemplate, missing.standTemplate);
    const std::vector<std::string> lines = missingLines(missing.level);
    // Looks for the line among all that were logged, so further lines caused by the same gap don't
    // fail the test.
    EXPECT_NE(std::find(lines.begin(), lines.end(), missing.line), lines.end())
        << ::testing::PrintToString(lines);
}

// Each case breaks one thing: a model, an animation file or the stand's template. The egg's shell
// and the animation files are logged with a leading "./" and the other paths without it, so the
// lines have to be kept exactly as the game writes them.
INSTANTIATE_TEST_SUITE_P(
    Files, MissingMonsterFileTest,
    ::testing::Values(MissingFileCase{"Shell", MonsterTemplate::EGG, "3D/misc/egg/egg.bdae", "stand",
                                      "Monster model ./3D/misc/egg/egg.bdae: not loaded\n"},
                      MissingFileCase{"BabyInTheEgg", MonsterTemplate::EGG,
                                      "3D/characters/drake/baby/baby_drake.bdae", "stand",
                                      "Monster model 3D/characters/drake/baby/baby_drake.bdae: not loaded\n"},
                      MissingFileCase{"BabysIdleInTheEgg", MonsterTemplate::EGG,
                                      "3D/charactersBabyAnims/idle_egg.bdae", "stand",
                                      "Animation file ./3D/charactersBabyAnims/idle_egg.bdae: not loaded\n"},
                      MissingFileCase{"EggsClips", MonsterTemplate::EGG, "3D/misc/egg/anims/open.bdae",
                                      "stand", "Animation file ./3D/misc/egg/anims/open.bdae: not loaded\n"},
                      MissingFileCase{"StandsModel", MonsterTemplate::EGG, "3D/props/stand.bdae", "stand",
                                      "Monster prop model 3D/props/stand.bdae: not loaded\n"},
                      MissingFileCase{"StandsTemplate", MonsterTemplate::EGG, nullptr, "plinth",
                                      "Monster prop plinth: no such template\n"},
                      MissingFileCase{"Adult", MonsterTemplate::ADULT_1, "3D/characters/drake/drake.bdae",
                                      "stand", "Monster model 3D/characters/drake/drake.bdae: not loaded\n"}),
    [](const ::testing::TestParamInfo<MissingFileCase>& info) { return std::string(info.param.what); });

// "Sound:Hurt" stands for the sound the template names for being hurt, while a name such as
// EVT_EGG_THERMO_FILLING is played as given. "Sound" with nothing after it plays nothing, so three
// keys fired at the loud egg give two sounds.
TEST_F(MonsterModelTest, SoundEventsPlayTheTemplatesSoundOrTheNamedOneAtTheMonster) {
    const auto made = drake("<skinnedMesh/>", R"(<sounds hurt="SND_DRAKE_HURT"/>)");
    // Loaded from the same path after the first template, which still keeps its hurt sound.
    const auto quiet = drake();
    const auto loud = monsterAt(made, MonsterTemplate::EGG, {1.0f, 2.0f, 3.0f});
    const auto silent = monsterAt(quiet, MonsterTemplate::EGG, {});
    made->BuildModel(*loud, MonsterTemplate::EGG);
    quiet->BuildModel(*silent, MonsterTemplate::EGG);
    // The sounds are placed by the node's absolute position, which must be current for (1, 2, 3)
    // to come out.
    loud->GetSceneNode()->refreshAbsolutePosition(true);

    fire(*silent, "Sound:Hurt");
    EXPECT_TRUE(sounds_.events.empty()) << "a template naming no hurt sound plays nothing";
    fire(*loud, "Sound:EVT_EGG_THERMO_FILLING");
    fire(*loud, "Sound");
    fire(*loud, "Sound:Hurt");
    ASSERT_EQ(sounds_.Names(), (std::vector<std::string>{"EVT_EGG_THERMO_FILLING", "SND_DRAKE_HURT"}));
    for (const ::core::audio::AudioEvent& played : sounds_.events)
        EXPECT_EQ(vector3df(played.GetX(), played.GetY(), played.GetZ()), vector3df(1.0f, 2.0f, 3.0f));
}

// Firing one key, "Sound:Eat", is enough for all six to be in the table, numbered 15 to 20 in
// alphabetical order. The numbers are part of what is checked, so a change to them fails here.
TEST_F(MonsterModelTest, AMonsterSoundEventLeavesTheSixMonsterSoundKeysInTheSharedTable) {
    const auto made = drake();
    const auto egg = monsterAt(made, MonsterTemplate::EGG, {});
    made->BuildModel(*egg, MonsterTemplate::EGG);
    fire(*egg, "Sound:Eat");

    const SoundKeyTable& table = SoundKeyTable::GetInstance();
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"Sound:Attack", 15}, {"Sound:Bored", 16}, {"Sound:Eat", 17},
        {"Sound:Happy", 18},  {"Sound:Hurt", 19},  {"Sound:Ko", 20},
    };
    for (const auto& [name, key] : expected)
        EXPECT_EQ(key, table.Find(name)) << name;
    // A sound named in the key itself gets no entry in the table, even if another test in the same
    // process has fired it.
    EXPECT_EQ(SoundKeyTable::kNoKey, table.Find("Sound:EVT_EGG_THERMO_FILLING"));
}

// The part after the second colon names a node below the monster. The egg stands at (2, 0, 0) and
// "egg_root" 1 above it, which gives (2, 1, 0). An unknown node name spawns nothing and does not
// fall back to the monster's place, so three keys give two effects.
TEST_F(MonsterModelTest, EffectEventsSpawnAtTheMonsterOrAtTheNamedNodeBelowIt) {
    const auto made = drake();
    const auto egg = monsterAt(made, MonsterTemplate::EGG, {2.0f, 0.0f, 0.0f});
    made->BuildModel(*egg, MonsterTemplate::EGG);
    egg->GetSceneNode()->refreshAbsolutePosition(true);

    fire(*egg, "Fx:smoke");
    fire(*egg, "Fx:spark:egg_root");
    fire(*egg, "Fx:spark:nowhere");
    const auto& spawned = effects_.GetSpawnedEffects();
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0].templateName, "smoke");
    EXPECT_EQ(spawned[0].position, vector3df(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(spawned[1].templateName, "spark");
    EXPECT_EQ(spawned[1].position, vector3df(2.0f, 1.0f, 0.0f)) << "the egg's root, 1 up";
}

// A key that is neither a sound nor an effect is passed on whole: "Hit:Left" is not split at its
// colon. The event carries the animation current at that moment, idle after BuildModel and shake
// once SetLoop has switched to it.
TEST_F(MonsterModelTest, OtherEventsReachAMonsterAnimationEventWithTheAnimationPlaying) {
    const auto made = drake();
    const auto egg = monsterAt(made, MonsterTemplate::EGG, {});
    made->BuildModel(*egg, MonsterTemplate::EGG);
    AnimationEventLog log;
    fire(*egg, "Hit:Left");
    egg->GetAnimationPlayer()->SetLoop(ANIM_SHAKE, false, true);
    fire(*egg, "Land");
    ASSERT_EQ(log.seen.size(), 2u);
    EXPECT_EQ(log.seen[0].monster, egg.get());
    EXPECT_EQ(log.seen[0].animation, ANIM_IDLE);
    EXPECT_EQ(log.seen[0].key, "Hit:Left");
    EXPECT_EQ(log.seen[1].animation, ANIM_SHAKE);
    EXPECT_EQ(log.seen[1].key, "Land");
    EXPECT_TRUE(sounds_.events.empty());
}

// The sample data's own models, as the build writes them, in the places the test's template reads.
class SampleMonsterModelTest : public MonsterModelTest {
protected:
    // Writes the built models over the small ones at the same paths. The carrier is not in the
    // list and keeps the base fixture's model.
    SampleMonsterModelTest() {
        const std::pair<const char*, const char*> models[] = {
            {"misc/egg/egg.bdae", "3D/misc/egg/egg.bdae"},
            {"monsters/drake/baby/baby_drake.bdae", "3D/characters/drake/baby/baby_drake.bdae"},
            {"monsters/drake/drake.bdae", "3D/characters/drake/drake.bdae"},
            {"props/stand/stand.bdae", "3D/props/stand.bdae"},
        };
        for (const auto& [built, used] : models) {
            std::ifstream in(std::string(BUNDLE_MODELS "/") + built, std::ios::binary);
            // An EXPECT, because googletest's ASSERT macros return from the function and can't be
            // used in a constructor. If a file can't be opened its name is reported and an empty
            // model is written.
            EXPECT_TRUE(in) << built;
            writeModel(used, std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
};

// Repeats the main egg and adult checks on the sample data, whose node, category and module names
// must match those the game looks for. The 2-3 share is on, yet form 1 still shows its empty
// module, as it is not one of that pair.
TEST_F(SampleMonsterModelTest, TheSampleEggHoldsTheSampleBabyAndTheSampleAdultSwitchesItsModules) {
    const auto made =
        drake(R"(<skinnedMesh evolution12share="1" evolution13share="0" evolution23share="1"/>)");
    const auto egg = monsterAt(made, MonsterTemplate::EGG, {});
    made->BuildModel(*egg, MonsterTemplate::EGG);
    ASSERT_NE(egg->GetSceneNode(), nullptr);
    EXPECT_NE(egg->FindPickNode(), nullptr) << "the egg's bbox";
    const NodePtr eggRoot = egg->GetSceneNode()->getSceneNodeFromName("egg_root");
    ASSERT_NE(eggRoot, nullptr);
    EXPECT_NE(eggRoot->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH), nullptr);

    const auto adult = monsterAt(made, MonsterTemplate::ADULT_1, {});
    made->BuildModel(*adult, MonsterTemplate::ADULT_1);
    ASSERT_NE(adult->GetSceneNode(), nullptr);
    auto* skin = dynamic_cast<lumora::collada::CModularSkinnedMeshSceneNode*>(
        adult->GetSceneNode()->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_MODULAR_MESH).get());
    ASSERT_NE(skin, nullptr);
    const lumora::collada::CModularSkinnedMesh& mesh = *skin->getModularMesh();
    ASSERT_EQ(mesh.getCategoryCount(), 4);
    const char* shown[] = {"#unique_1-mesh-skin", "#share_12-mesh-skin", "#share_13_empty-mesh-skin",
                           "#share_23_empty-mesh-skin"};
    for (uint32_t category = 0; category < 4; ++category) {
        const int32_t selected = mesh.getSelectedModule(category);
        ASSERT_GE(selected, 0) << mesh.getCategoryName(category);
        // Both sides are character pointers here, so the text has to be compared with STREQ.
        EXPECT_STREQ(mesh.getModuleReference(category, uint32_t(selected)), shown[category]);
    }
}

// The render layer of the first mesh node below the node, or -1.
int32_t meshLayer(lumora::scene::ISceneNode& node) {
    // The cast gives null both when no mesh node is found and when the node carries no layer, so
    // both cases end in -1.
    const auto* layered = dynamic_cast<const RenderLayered*>(
        node.getSceneNodeFromType(lumora::scene::ESNT_DATABASE_MESH).get());
    return layered ? layered->GetRenderLayer() : -1;
}

// Needs the sample stand, since the props from propModel hold no mesh whose layer could be read.
TEST_F(SampleMonsterModelTest, TheStandPropsMeshesTakeTheLayerTheZoomAsksFor) {
    const auto egg = monsterAt(drake(), MonsterTemplate::EGG, {});
    egg->Initialize();
    ASSERT_EQ(props_.GetStandProps().size(), 1u);
    // A plain reference, valid because the manager keeps the stand for as long as the egg is not
    // evolved or cleared.
    lumora::scene::ISceneNode& stand = *props_.GetStandProps().begin()->second->GetSceneNode();
    EXPECT_EQ(meshLayer(stand), RenderLayered::kDefaultLayer);
    props_.SetStandPropLayer(egg.get(), RenderLayered::kLastDepthTestedLayer);
    EXPECT_EQ(meshLayer(stand), RenderLayered::kLastDepthTestedLayer);
    // Asks for the default layer through the carrier call. If that call reached the stand, the
    // layer would fall back, so the unchanged value shows that the two kinds of prop are kept
    // apart.
    props_.SetCarrierPropLayer(egg.get(), RenderLayered::kDefaultLayer);
    EXPECT_EQ(meshLayer(stand), RenderLayered::kLastDepthTestedLayer) << "an egg has no carrier";
}

} // namespace
