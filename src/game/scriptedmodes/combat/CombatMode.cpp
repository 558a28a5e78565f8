/*
 * Carries a battle from entry to exit: Enter builds the selected mission's battlefield, lights it,
 * makes its camera active and starts the script machine, and Exit takes the field away and clears
 * the machine. In between, Update advances the machine, then the characters, then checks whether a
 * camera flight has ended. Touches become picks of scene nodes, which change the selected slot or
 * reach a monster's listeners, while the preparation screen's buttons become named script events.
 * The machine gets this object in the constructor and calls back through the CombatBattlefield
 * interface, so both sides work on the same selection and markers.
 */
#include "game/scriptedmodes/combat/CombatMode.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/input/TouchGesture.h"
#include "core/services/GameServices.h"
#include "engine/camera/CameraEvent.h"
#include "engine/camera/CameraManager.h"
#include "engine/math/Transforms.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/ui/Hud.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/battlefield/BattlefieldInstance.h"
#include "game/data/battlefield/BattlefieldTemplate.h"
#include "game/economy/PickupObjectManager.h"
#include "game/modes/GameMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/scriptedmodes/combat/BattlefieldPlacement.h"
#include "game/uilink/UiCommands.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "twf/event/CoreEvent.h"
#include "twf/input/InputEvents.h"
#include "twf/log/Log.h"

#include <algorithm>

namespace {

constexpr char kCloseCameraNode[] = "close_cam_combat";
constexpr char kCombatCameraNode[] = "cam_combat";
constexpr float kCloseCameraFar = 1000.0f;
// The battle's own save and restore keys; the game's keys 44 and 48 save the island's records and
// visit the first friend.
constexpr int32_t kSaveKey = 'S';
constexpr int32_t kRestoreKey = 'R';
// The drag mask lacks the slot markers' bit 0x80, which the tap mask 0x81 carries.
constexpr int32_t kDragPickMask = 0x1b;
constexpr int32_t kTapPickMask = 0x81;

void LogMissing(const char* what) {
    twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Error: combat without %s\n", what);
}

// The first camera loaded from the scene file within the node of the name; null when either is missing.
lumora::scene::CCameraSceneNode* SceneCameraIn(lumora::scene::ISceneNode* root, const char* nodeName) {
    // A null root or an unknown name falls through as null to the cast, which then gives null. The
    // pointer returned holds no reference of its own: the camera lives on through its scene tree.
    const auto holder = root ? root->getSceneNodeFromName(nodeName) : nullptr;
    const auto camera =
        holder ? holder->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_ORIENTED_CAMERA) : nullptr;
    return dynamic_cast<lumora::scene::CCameraSceneNode*>(camera.get());
}

} // namespace

// The slot vectors get their size from the machine's fight count here, with a negative count taken
// as 0. Setup comes last, when the members the machine can reach through this object are in place.
CombatMode::CombatMode(GameServices& game, std::shared_ptr<CameraManager> cameras,
                       PickupObjectManager* pickups, SceneSource loadScene)
    : WorldInteractionMode(game, std::move(cameras)), pickups_(pickups), loadScene_(std::move(loadScene)),
      machine_(game.GetMissionSelection()) {
    slotFilled_.assign(size_t(std::max(machine_.GetFightCount(), 0)), false);
    slotCards_.assign(slotFilled_.size(), nullptr);
    machine_.Setup(this);
}

// The cards are raw pointers that nothing else here frees, so a mode destroyed without Exit still
// has to release them.
CombatMode::~CombatMode() {
    ReleaseSlotCards();
}

// An injected source takes precedence over the game's loader, and an empty path gives null without
// asking either.
CombatMode::NodePtr CombatMode::LoadScene(const std::string& file) const {
    if (file.empty()) return nullptr;
    if (loadScene_) return loadScene_(file);
    return LoadColladaScene(game_.GetSceneLoader(), file.c_str());
}

// Lighting, the world node's move and the close camera all read battlefield_ without a test, so
// they run when CreateBattlefield has succeeded and are skipped together otherwise. The script is
// loaded before its machines are requested.
void CombatMode::Enter() {
    if (CreateBattlefield()) {
        ApplyBattlefieldLighting();
        MoveWorldNodeTo(game_, battlefield_->GetSceneNodeRef()->getAbsolutePosition());
        UseCloseCamera();
    }
    machine_.Init(ConstantsTable::GetInstance().Get(ConstantId::CombatScriptFile).GetString());
    machine_.RequestMachines();
    // The vectors keep the size from the constructor while the fight count is read afresh, so both
    // loops stop at the smaller: with 3 fights and 2 entries, slot 2 is skipped.
    for (int32_t slot = 0; slot < machine_.GetFightCount() && size_t(slot) < slotFilled_.size(); ++slot)
        slotFilled_[size_t(slot)] = false;
    selectedSlot_ = 0;
    CreateSlotMarkers();
    for (int32_t slot = 0; slot < machine_.GetFightCount() && size_t(slot) < slotCards_.size(); ++slot)
        slotCards_[size_t(slot)] = CreateSlotCard();
    SetGlobalParameter(game_, "Cloud_Control", lumora::core::vector3df(0.0f, 0.0f, 0.0f));
    PostCommand(uicommand::ResetMenuButton{false});
    PostCommand(uicommand::HideGoalButton{});
    PostCommand(uicommand::CloseGoalPanel{true});
    SendCameraEvent("zoomChanged", ConstantFloat(ConstantId::CloseUpZoomEventValue));
}

// The instance exists before its model is loaded, so a model or scene manager that is missing must
// take the instance back. After that battlefield_ is null, which Exit and GetCombatCameraNode
// accept.
bool CombatMode::CreateBattlefield() {
    const MissionSelection::MissionPtr mission = machine_.GetSelectedMission();
    if (!mission) {
        LogMissing("a selected mission");
        return false;
    }
    lumora::core::matrix4 transform;
    MakeIdentityTransform(transform);
    transform.setTranslation(
        lumora::core::vector3df(0.0f, ConstantFloat(ConstantId::BattlefieldHeight), 0.0f));
    battlefield_ = CreateBattlefieldInstance(game_, mission->battlefieldId, transform);
    if (!battlefield_) {
        LogMissing(("the battlefield " + mission->battlefieldId).c_str());
        return false;
    }
    const NodePtr node = LoadScene(battlefield_->GetTemplate()->GetModelPath());
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    if (!node || !scene) {
        LogMissing(("the scene of the battlefield " + mission->battlefieldId).c_str());
        RemoveBattlefield();
        return false;
    }
    node->setName(ConstantsTable::GetInstance().Get(ConstantId::BattlefieldRootName).GetString().c_str());
    battlefield_->SetSceneNode(node);
    node->setPosition(transform.getTranslation());
    // The absolute position has to be current before the function returns, because Enter reads it
    // at once to move the world node there.
    node->refreshAbsolutePosition(true);
    battlefield_->Refresh();
    scene->getRootSceneNode()->addChild(node);
    return true;
}

// Needs battlefield_ to be set. closeCamera_ holds a reference to the camera for as long as the
// mode uses it; without such a camera the active one stays as it was.
bool CombatMode::UseCloseCamera() {
    lumora::scene::CCameraSceneNode* camera =
        SceneCameraIn(battlefield_->GetSceneNodeRef().get(), kCloseCameraNode);
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    if (!camera || !scene) {
        LogMissing("a close camera");
        return false;
    }
    closeCamera_ = camera;
    camera->setZFar(kCloseCameraFar);
    scene->setActiveCamera(camera);
    return true;
}

// Needs battlefield_ and its template. The light and fog values set here belong to the whole game
// and not to the field's node, so removing the field does not undo them; Exit resets them.
void CombatMode::ApplyBattlefieldLighting() const {
    const BattlefieldTemplate& field = *battlefield_->GetTemplate();
    PlaceWorldLight(game_, field);
    SetGlobalParameter(game_, "Fog_StartEnd",
                       lumora::core::vector2df(field.GetFogStart(), field.GetFogEnd()));
    const lumora::video::SColorf& colour = field.GetFogColor();
    SetGlobalParameter(game_, "Fog_Color", lumora::core::vector4df(colour.r, colour.g, colour.b, colour.a));
    const lumora::video::SColorf& tweak = field.GetFogTweak();
    SetGlobalParameter(game_, "Fog_Tweak", lumora::core::vector4df(tweak.r, tweak.g, tweak.b, tweak.a));
}

// Works after an Enter that stopped half way, since RemoveBattlefield returns at once without a
// field. The world node goes back to the origin, and clouds, fog and world light are reset one by
// one because Enter changed them outside the battlefield.
void CombatMode::Exit() {
    closeCamera_ = nullptr;
    RemoveBattlefield();
    RemoveSlotMarkers();
    MoveWorldNodeTo(game_, lumora::core::vector3df(0.0f, 0.0f, 0.0f));
    ReleaseSlotCards();
    machine_.ClearBattlefield();
    machine_.SetTutorialCombat(false);
    game_.ResetClouds();
    game_.ResetFog();
    if (GameMode* state = game_.GetGameMode()) state->ResetWorldLight();
    RequirementEvent(kExitCombatRequirement).Send();
    PostCommand(uicommand::SetHudMapMode{true});
    PostCommand(uicommand::ShowGoalButton{});
}

// battlefield_ keeps the instance alive while it is removed by name, so its node can still be read
// and detached afterwards. The pointer is cleared last, which makes a second call do nothing.
void CombatMode::RemoveBattlefield() {
    if (!battlefield_) return;
    RemoveBattlefieldInstance(game_, battlefield_->GetName());
    if (const NodePtr& node = battlefield_->GetSceneNodeRef()) node->remove();
    battlefield_ = nullptr;
}

void CombatMode::Update(float seconds) {
    machine_.Update(seconds);
    game_.GetCharacterUpdater().Update(seconds);
    // A one-shot request: the list is loaded by the next update after the flag is set, and the
    // flag is lowered so that later updates do not load it again.
    if (resumeFlag) {
        PostCommand(uicommand::LoadBottomBarMonsterList{});
        resumeFlag = false;
    }
    // flying_ is lowered before the callback runs, so a callback that starts another flight leaves
    // it raised and that flight's end is noticed as well. The callback stays set and answers the
    // next flight unless it is replaced.
    if (flying_ && cameras_ && !cameras_->IsTransitionActive()) {
        flying_ = false;
        if (flightEnd_) flightEnd_();
    }
}

// True comes back for a drag or a touch's beginning that was taken by the pickups. A tap gives
// false even when it selected a slot, and so does a key.
bool CombatMode::HandleInput(twf::CoreEvent* record) {
    if (!record) return false;
    if (record->type == twf::IET_KEY_RELEASED && developmentKeys_) {
        const int32_t key = static_cast<const twf::KeyEvent*>(record)->key;
        if (key == kSaveKey) machine_.Save();
        if (key == kRestoreKey) machine_.Restore();
    }
    // The cast to TouchGesture below relies on this test; a key release, handled or not, leaves
    // here.
    if (record->type != twf::IET_TOUCHPAD_BEGAN && record->type != twf::IET_TOUCHPAD_MOVED &&
        record->type != twf::IET_TOUCHPAD_ENDED)
        return false;
    const auto& touch = *static_cast<const TouchGesture*>(record);
    // Taking the delta off gives the point the movement came from: x 120 with deltaX 20 picks at
    // 100.
    if (touch.dragging) return HandleDrag(touch.x - touch.deltaX, touch.y - touch.deltaY);
    if (touch.kind == TouchGesture::TAP) {
        TapNode(Pick(touch.x, touch.y, kTapPickMask));
        return false;
    }
    return record->type == twf::IET_TOUCHPAD_BEGAN && CollectPickupUnder(touch, pickups_);
}

// The tests run in order, so the pickup layer is pushed just when a node lies under the point and
// carries a pickup bit.
bool CombatMode::HandleDrag(int32_t x, int32_t y) const {
    const NodePtr node = Pick(x, y, kDragPickMask);
    return node && (node->getID() & kPickAnyPickup) && PushLayer(pickups_);
}

// A marker does not know its slot. It hangs under the spawn spot of the slot it marks, so the slot
// is found by comparing its parent with each slot's spot. Nodes without the marker bit are treated
// as possible monsters.
void CombatMode::TapNode(const NodePtr& node) {
    if (!node) return;
    if (!(node->getID() & kPickSlotMarker)) return TapMonster(node);
    for (int32_t slot = 0; slot < machine_.GetFightCount(); ++slot) {
        // The parent is tested for null first, as a slot without a spawn spot would otherwise
        // match a node without a parent.
        if (!node->getParent() || PlayerSpawnSpotOfSlot(slot) != node->getParent()) continue;
        const int32_t previous = selectedSlot_;
        selectedSlot_ = slot;
        const int32_t free = RefreshSlotMarkers(machine_.GetFightCount());
        machine_.ShowSlotCards(slot);
        // Tapping the selected slot again shows its cards but makes no sound.
        if (slot != previous && free < machine_.GetFightCount())
            core::audio::AudioEvent("EVT_MOVE_SELECTOR").Post();
        return;
    }
}

// Listeners hear the touch before the slot is looked up, so a monster that holds no slot (-1) is
// still announced but changes no selection. The local pointer keeps the monster alive while they
// run.
void CombatMode::TapMonster(const NodePtr& node) {
    if (!(node->getID() & kPickMonster)) return;
    const boost::intrusive_ptr<MonsterInstance> monster = MonsterAt(node);
    if (!monster) return;
    monster->GetTouchListeners().Notify(MonsterTouchedEvent{monster.get()});
    const int32_t slot = machine_.FindSlotOfMonster(monster);
    if (slot == -1) return;
    selectedSlot_ = slot;
    RefreshSlotMarkers(machine_.GetFightCount());
}

lumora::scene::ISceneNode* CombatMode::GetCombatCameraNode() const {
    return battlefield_ ? SceneCameraIn(battlefield_->GetSceneNodeRef().get(), kCombatCameraNode) : nullptr;
}

// A node that is no camera, or a mode without a camera manager, starts no flight. flying_ is then
// not raised, so the end callback does not run for that request.
void CombatMode::FlyCameraTo(lumora::scene::ISceneNode* node, const std::array<float, 3>& tuning) {
    auto* goal = dynamic_cast<lumora::scene::CCameraSceneNode*>(node);
    if (!goal || !cameras_) return;
    cameras_->StartTransition(*goal, tuning[0], tuning[1], tuning[2]);
    flying_ = true;
}

void CombatMode::SetCameraFlightEndCallback(std::function<void()> onArrived) {
    flightEnd_ = std::move(onArrived);
}

// This handler and the two below change nothing themselves: the click goes to the machine as a
// FlashEvent named after it, and the script decides what follows.
void CombatMode::OnStartFightClicked(int32_t) {
    machine_.SendEvent("FlashEvent", "StartFightClicked");
}

void CombatMode::OnMonsterAddedClicked(const std::string& monsterId) {
    machine_.SendEvent("FlashEvent", "MonsterAddedClicked", monsterId);
}

void CombatMode::OnMonsterRemovedClicked(const std::string& copyId) {
    machine_.SendEvent("FlashEvent", "MonsterRemovedClicked", copyId);
}

void CombatMode::RefreshPowerupsIfRunning() {
    if (!machine_.IsCombatRunning()) return;
    for (int32_t index = 0; index < CombatStateMachine::kPowerupCount; ++index)
        machine_.RefreshPowerupButton(index);
}

// The flag makes the fights started later load the tutorial's script, and it holds until Exit
// lowers it.
void CombatMode::StartTutorialCombat() {
    machine_.SetTutorialCombat(true);
    RefreshSlotMarkers(machine_.GetFightCount());
}
