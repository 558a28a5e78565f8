/*
 * Runs the lottery as a mode: Enter sets up the machine, starts its script, switches the HUD and
 * clears the view, and Exit undoes the scene changes. The view is cleared by picking along a grid
 * of vertical segments, mapping each hit to the item or monster that owns it and hiding that
 * model. The hidden nodes are kept in a list, which is what Exit shows again. In between, Update
 * drives the script and the characters, and HandleInput turns touches on the bell into rings.
 */
#include "game/scriptedmodes/lottery/LotteryMode.h"

#include "core/audio/GameAudio.h"
#include "core/audio/GameSounds.h"
#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/input/TouchGesture.h"
#include "core/services/GameServices.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ScenePicking.h"
#include "game/data/items/ItemInstance.h"
#include "game/economy/LotteryBell.h"
#include "game/economy/LotteryDraws.h"
#include "game/monsters/MonsterInstance.h"
#include "game/uilink/UiCommands.h"
#include "lumora/scene/SceneCollider.h"
#include "twf/input/InputEvents.h"

#include <algorithm>

namespace {

using NodePtr = LotteryStateMachine::NodePtr;

// The lottery area: vertical segments over the ground points x = -10..-6, z = 0..6.
constexpr int32_t kAreaFirstX = -10;
constexpr int32_t kAreaLastX = -6;
constexpr int32_t kAreaFirstZ = 0;
constexpr int32_t kAreaLastZ = 6;
constexpr float kSegmentTop = 20.0f;
constexpr float kSegmentBottom = -5.0f;
constexpr int32_t kAreaPickMask = 0x11;
constexpr int32_t kBellPickMask = 0x200;
constexpr bool kSkipDebugNodes = false;

int32_t ConstantInt(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetInt();
}

} // namespace

// A scene manager of another type leaves sceneManager null: no models are hidden and bell touches
// are ignored, but the script still runs.
LotteryMode::LotteryMode(GameServices& owner)
    : game(&owner), managers(&owner.GetManagers()), characters(&owner.GetCharacterUpdater()),
      sceneManager(dynamic_cast<GameSceneManager*>(owner.GetSceneManager())),
      machine(owner.GetLotteryDraws(), owner.GetLotteryBell()) {}

// Defined here because the header only forward-declares GameSceneManager, and releasing the
// intrusive pointer needs the complete type.
LotteryMode::~LotteryMode() = default;

void LotteryMode::Enter() {
    // Setup goes before Init so that the camera scene, the boat and the bell are already in place
    // when the script file is started.
    machine.Setup();
    machine.Init(ConstantsTable::GetInstance().Get(ConstantId::LotteryScriptFile).GetString());
    PostCommand(uicommand::SetHudForLottery{true});
    PostCommand(uicommand::HideGoalButton{});
    PostCommand(uicommand::CloseGoalPanel{true});
    PostCommand(uicommand::ResetMenuButton{false});
    LotteryBell& lottery = game->GetLotteryBell();
    // Exit sets the normal widget scale again.
    lottery.SetBellWidgetScale(ConstantInt(ConstantId::CloseUpWidgetScale));
    lottery.SetBellIconHidden(false);
    HideLotteryArea();
    RequirementEvent(kLotteryZoomInRequirement).Send();
    PlaySoundEvent("EVT_CARE_SCREEN_ZOOMIN");
}

// Tests 5 x 7 = 35 ground points, each with a segment from height 20 down to -5. Anything between
// two points can be missed, so the step of 1 limits how small a model may be.
void LotteryMode::HideLotteryArea() {
    lumora::scene::CSceneCollider* collider =
        sceneManager ? sceneManager->getSceneCollisionManager() : nullptr;
    if (!collider) return;
    for (int32_t x = kAreaFirstX; x <= kAreaLastX; ++x) {
        for (int32_t z = kAreaFirstZ; z <= kAreaLastZ; ++z) {
            const lumora::core::line3df segment(lumora::core::vector3df(float(x), kSegmentTop, float(z)),
                                                lumora::core::vector3df(float(x), kSegmentBottom, float(z)));
            const NodePtr owner =
                OwnerOf(collider->pickNodeOnRay(segment, kAreaPickMask, kSkipDebugNodes, nullptr));
            // A model wider than one step is hit by several segments; the search keeps it in the
            // list once.
            if (owner && std::find(hiddenNodes.begin(), hiddenNodes.end(), owner) == hiddenNodes.end())
                hiddenNodes.push_back(owner);
        }
    }
    // Hiding waits until all picks are done, so no pick depends on what an earlier one hid. Each
    // node is switched twice, on itself and in the scene manager's batches, and Exit has to mirror
    // both.
    for (const NodePtr& node : hiddenNodes) {
        node->setVisible(false);
        sceneManager->SetBatchedNodeVisible(node.get(), false);
    }
}

// A pick returns some node inside a model, while hiding needs the model's own node. Items are
// asked before monsters, and a hit on anything else, such as the ground, gives null and stays
// visible.
NodePtr LotteryMode::OwnerOf(const NodePtr& hit) const {
    if (!hit) return nullptr;
    if (const boost::intrusive_ptr<ItemInstance> item = managers->FindItemAtNode(hit.get()))
        return item->GetSceneNodeRef();
    if (const boost::intrusive_ptr<MonsterInstance> monster = managers->FindMonsterAtNode(hit.get()))
        return monster->GetSceneNodeRef();
    return nullptr;
}

void LotteryMode::Exit() {
    PostCommand(uicommand::HideLotteryCard{});
    PostCommand(uicommand::ClosePrompt{});
    machine.Teardown();
    for (const NodePtr& node : hiddenNodes) {
        node->setVisible(true);
        if (sceneManager) sceneManager->SetBatchedNodeVisible(node.get(), true);
    }
    // Emptied so that the next Enter starts from a fresh list and no removed model is kept alive
    // by it.
    hiddenNodes.clear();
    game->GetLotteryBell().SetBellWidgetScale(ConstantInt(ConstantId::WidgetScale));
    if (GameAudio* audio = game->GetGameAudio())
        audio->GetSoundManager().SetGroupVolume(
            ConstantInt(ConstantId::LotterySoundGroup),
            ConstantsTable::GetInstance().Get(ConstantId::WorldSoundFadeSeconds).GetFloat(), false);
    PlaySoundEvent("EVT_CARE_SCREEN_ZOOMOUT");
}

void LotteryMode::Update(float seconds) {
    machine.Update(seconds);
    characters->Update(seconds);
    // The time to the free pick is posted again once after each resume; clearing the flag below
    // stops it from being posted on every frame.
    if (!resumeFlag) return;
    PostCommand(uicommand::FillChestPrompt{game->GetLotteryDraws().GetSecondsToFreePick()});
    resumeFlag = false;
}

bool LotteryMode::HandleInput(twf::CoreEvent* event) {
    if (!event || (event->type != twf::IET_TOUCHPAD_BEGAN && event->type != twf::IET_TOUCHPAD_ENDED))
        return false;
    lumora::scene::CSceneCollider* collider =
        sceneManager ? sceneManager->getSceneCollisionManager() : nullptr;
    if (!collider) return false;
    // The cast relies on the type test above, which lets only touch records through.
    const auto& touch = *static_cast<const twf::TouchEvent*>(event);
    const NodePtr bell = PickSceneNodeAt(*collider, touch.x, touch.y, kBellPickMask);
    // The node's id is used as a set of bits: 0x201 contains the bell bit 0x200 and rings, 0x011
    // does not.
    if (bell && (bell->getID() & kBellPickMask) != 0) RingBell();
    return false;
}
