/*
 * Builds the scene model and the animation player a monster shows at each stage, from the paths
 * and animation sets its template holds. BuildModel takes the loader and the props from
 * MonsterScene::Current, loads the egg, baby or adult scene, gives the node and a new player to
 * the monster, and then queues or removes the baby's carrier. The three adult forms share one
 * model file and differ only in the skin modules switched on, so that file goes through the
 * modular loader while egg and baby use the layered one.
 */
#include "game/monsters/MonsterTemplate.h"

#include "core/services/GameServices.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "game/data/ManagerRegistry.h"
#include "game/monsters/AdultAnimationSet.h"
#include "game/monsters/BabyAnimationSet.h"
#include "game/monsters/EggAnimationSet.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterProps.h"
#include "game/monsters/MonsterScene.h"
#include "lumora/collada/ModularSkinnedMeshSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/collada/SceneNodeAnimator.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "twf/log/Log.h"

namespace {

using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

constexpr char kEggRootNode[] = "egg_root";
// How far the baby sits below the egg's root inside the shell.
constexpr float kBabyInEggHeight = -0.27f;
constexpr int32_t kMonsterLayer = 3;

// While null, Current gathers the scene from the game's services. The pointer is kept, not a copy,
// so the scene it names must live until the override is replaced or reset to null.
const MonsterScene* sceneOverride = nullptr;

// The four skin categories of an adult and the module each shows, "_empty" when the share is off.
constexpr char kUniqueCategory[] = "TW_MSkin_Unique";
constexpr char kShare12Category[] = "TW_MSkin_Share12";
constexpr char kShare13Category[] = "TW_MSkin_Share13";
constexpr char kShare23Category[] = "TW_MSkin_Share23";
constexpr const char* kUniqueModules[] = {"#unique_1-mesh-skin", "#unique_2-mesh-skin",
                                          "#unique_3-mesh-skin"};

// For "12" this gives "#share_12-mesh-skin" when on and "#share_12_empty-mesh-skin" when off.
std::string shareModule(const char* share, bool on) {
    return std::string("#share_") + share + (on ? "" : "_empty") + "-mesh-skin";
}

// Null when the scene does not load, after a warning with its path, so callers test the result.
// The NodePtr conversions give both branches of the conditional one type.
NodePtr loadScene(const ColladaSceneLoader& loader, const std::string& path, int32_t layer, bool modular) {
    NodePtr model = modular ? NodePtr(LoadColladaSceneModular(loader, path.c_str(), layer))
                            : NodePtr(LoadColladaSceneWithLayers(loader, path.c_str(), layer));
    if (!model)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Monster model %s: not loaded\n",
                  path.c_str());
    return model;
}

// The egg with the baby curled up inside under its "egg_root", idling on its own animator.
NodePtr buildEgg(const MonsterTemplate& made, const ColladaSceneLoader& loader, int32_t layer) {
    const NodePtr egg = loadScene(loader, made.GetEggModelPath(), layer, false);
    const NodePtr baby = loadScene(loader, made.GetBabyModelPath(), layer, false);
    const NodePtr root = egg ? egg->getSceneNodeFromName(kEggRootNode) : nullptr;
    // Without the baby or the root node the shell is returned alone; when the egg itself did not
    // load, root is null too and the result is null.
    if (!baby || !root) return egg;
    const boost::intrusive_ptr<lumora::collada::CAnimationSet> set = new lumora::collada::CAnimationSet();
    AnimationLibrary::FileLoads(made.GetEggIdleAnimationPath());
    set->addAnimationLibrary(made.GetEggIdleAnimationPath());
    set->build();
    // The baby idles on this animator of its own, apart from the player that BuildModel gives the
    // monster for the egg's animations.
    baby->addAnimator(new lumora::collada::CSceneNodeAnimator(set));
    baby->setPosition(lumora::core::vector3df(0.0f, kBabyInEggHeight, 0.0f));
    // The height set above is relative to this parent, so the baby moves and turns with the shell.
    root->addChild(baby);
    return egg;
}

} // namespace

// Without an override or running game services the fields keep their defaults, so users check the
// pointers they need before working with them.
MonsterScene MonsterScene::Current() {
    if (sceneOverride) return *sceneOverride;
    MonsterScene scene;
    if (GameServices* game = GameServices::Get()) {
        scene.loader = &game->GetSceneLoader();
        scene.root = game->GetSceneManager() ? game->GetSceneManager()->getRootSceneNode() : nullptr;
        scene.items = game->GetManagers().GetItemManager().get();
        scene.props = &game->GetMonsterProps();
        scene.effects = &game->GetEffects();
    }
    return scene;
}

void MonsterScene::Override(const MonsterScene* scene) {
    sceneOverride = scene;
}

int32_t MonsterTemplate::GetModelRenderLayer(const MonsterInstance&) {
    // The close-up's layer is set by the zoom mode when it shows a monster.
    return kMonsterLayer;
}

// The node must be set before the props are touched: removing a carrier moves the monster's
// current node to the carrier's place, and the queued carrier is later positioned by that node.
void MonsterTemplate::BuildModel(MonsterInstance& monster, int32_t stage) {
    const MonsterScene scene = MonsterScene::Current();
    NodePtr model;
    if (scene.loader) {
        const int32_t layer = GetModelRenderLayer(monster);
        if (stage == EGG) {
            model = buildEgg(*this, *scene.loader, layer);
        } else if (stage == BABY) {
            model = loadScene(*scene.loader, babyModelPath_, layer, false);
        } else if (stage >= ADULT_1 && stage <= ADULT_3) {
            model = loadScene(*scene.loader, adultModelPath_, layer, true);
            // One row per adult form, in the order 12, 13, 23. A share is on only for the two
            // forms it names, and then only if the template has it. ADULT_2 takes the middle row,
            // so its 13 module is always the empty one.
            const bool shares[3][3] = {{evolution12share_, evolution13share_, false},
                                       {evolution12share_, false, evolution23share_},
                                       {false, evolution13share_, evolution23share_}};
            const bool* flags = shares[stage - ADULT_1];
            if (model) ApplyEvolutionSkins(model.get(), stage, flags[0], flags[1], flags[2]);
        }
    }
    // A model that does not load leaves the monster the node it had.
    if (model) monster.SetSceneNode(model);
    // The player is replaced even when no model was loaded, and becomes null when the template has
    // no animation set for the stage.
    monster.SetAnimationPlayer(CreateAnimationController(stage));
    if (const std::shared_ptr<AnimationPlayer> player = monster.GetAnimationPlayer()) {
        player->SetLoop(ANIM_IDLE, true, true);
        // The monster goes along as a raw pointer, which does not keep it alive for the callback.
        player->SetEventCallback(&MonsterTemplate::OnAnimationEvent, &monster);
    }
    MonsterProps* props = scene.props;
    if (stage == BABY && props) props->QueueCarrierProp(&monster);
    if (stage == ADULT_1 && props) props->RemoveCarrierProp(&monster);
}

// Any stage other than egg and baby takes the adult set and folder. The set is shared with the
// template, while the library, controller and player are new on each call, so monsters of one
// template do not share playback.
std::shared_ptr<AnimationPlayer> MonsterTemplate::CreateAnimationController(int32_t stage) const {
    std::shared_ptr<AnimationSet> set;
    std::string folder;
    if (stage == EGG) {
        set = eggAnimations_;
        folder = kEggAnimationFolder;
    } else if (stage == BABY) {
        set = babyAnimations_;
        folder = kBabyAnimationFolder;
    } else {
        set = adultAnimations_;
        folder = adultAnimationFolder_;
    }
    if (!set) return nullptr;
    const auto library = std::make_shared<AnimationLibrary>(set);
    library->LoadLibraries(folder);
    return std::make_shared<AnimationPlayer>(AnimationController::Create(library));
}

void MonsterTemplate::ApplyEvolutionSkins(lumora::scene::ISceneNode* model, int32_t stage, bool share12,
                                          bool share13, bool share23) {
    if (!model) return;
    auto* skin = dynamic_cast<lumora::collada::CModularSkinnedMeshSceneNode*>(
        model->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_MODULAR_MESH).get());
    if (!skin) return;
    if (stage >= ADULT_1 && stage <= ADULT_3)
        skin->setModule(kUniqueCategory, kUniqueModules[stage - ADULT_1], true);
    // The share modules are set when off as well, to their empty variant, so a share shown earlier
    // on this model does not stay visible.
    skin->setModule(kShare12Category, shareModule("12", share12).c_str(), true);
    skin->setModule(kShare13Category, shareModule("13", share13).c_str(), true);
    skin->setModule(kShare23Category, shareModule("23", share23).c_str(), true);
}
