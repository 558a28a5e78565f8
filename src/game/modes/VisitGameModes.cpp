/*
 * Runs a visit as a game state. The constructor only queues the loading steps; Update runs one of
 * them per frame until the list is finished and from then on drives the effects, the script and
 * the active mode instead. Island view and close-up are two interaction modes owned here, and
 * ChangeMode decides which one gets the updates and the input. An island that cannot be read sets
 * givenUp_, which stops loading and updating while the requested change to the home island is
 * pending. The two subclasses choose the requirement event and tell the modes whether the visit is
 * a random one.
 */
#include "game/modes/VisitGameModes.h"

#include "core/audio/AmbienceMixer.h"
#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/input/GestureManager.h"
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/anim/AnimatorRegistry.h"
#include "engine/camera/CameraManager.h"
#include "engine/save/SaveArchive.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/ScriptEvent.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ModeId.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/economy/PickupObjectManager.h"
#include "game/goals/GoalProgress.h"
#include "game/modes/VisitIslandMode.h"
#include "game/modes/ZoomMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/scripting/GameScript.h"
#include "game/social/DialogQueue.h"
#include "game/social/FriendManager.h"
#include "game/social/NpcFriends.h"
#include "game/uilink/UiCommands.h"
#include "twf/app/App.h"
#include "twf/input/InputEvents.h"
#include "twf/log/Log.h"

namespace {

constexpr int32_t kIslandViewKey = 68;

FriendManager::FriendPtr VisitedFriend(GameServices& game) {
    FriendManager* friends = game.GetFriendManager();
    return friends ? friends->GetVisitedFriend() : nullptr;
}

} // namespace

// The order of the steps carries their dependencies: cameras exist before the modes that take
// them, the island is read before its tiles, models and instances are worked on, and the input
// layer comes after all of these. Sound effects are muted near the start and restored once the
// characters are registered, so loading stays quiet.
VisitGameMode::VisitGameMode(GameServices& game)
    : GameMode(game), script_(std::make_unique<GameScript>(game.GetScriptApi())) {
    // Read once, so the batching setup at the front and the batch update near the end are either
    // both in the list or both left out.
    const bool batching = IsStaticBatchingOn();
    if (batching) steps_.Append(&VisitGameMode::StaticBatchingInit);
    steps_.Append(&VisitGameMode::ShowLoadingScreenStep);
    steps_.Append(&VisitGameMode::MuteSoundEffects);
    steps_.Append(&VisitGameMode::CreateWorldLight);
    steps_.Append(&VisitGameMode::LoadWorldScene);
    steps_.Append(&VisitGameMode::CreateCameras);
    steps_.Append(&VisitGameMode::LoadWorldGrid);
    steps_.Append(&VisitGameMode::CreateModes);
    steps_.Append(&VisitGameMode::ReadVisitedIsland);
    steps_.Append(&VisitGameMode::OpenLandTiles);
    steps_.Append(&VisitGameMode::LoadLayouts);
    steps_.Append(&VisitGameMode::BindPickingCollision);
    steps_.Append(&VisitGameMode::LoadItemModels);
    steps_.Append(&VisitGameMode::InitScriptStep);
    steps_.Append(&VisitGameMode::NeutraliseIsland);
    steps_.Append(&VisitGameMode::RegisterCharacters);
    steps_.Append(&VisitGameMode::RestoreSoundVolume);
    steps_.Append(&VisitGameMode::PushInputLayer);
    steps_.Append(&VisitGameMode::HideLoadingScreenStep);
    if (batching) steps_.Append(&VisitGameMode::UpdateBatch);
    steps_.Append(&VisitGameMode::UnlockAndUploadSave);
    steps_.Append(&VisitGameMode::EnableInputStep);
    PostCommand(uicommand::CollapseMiniShop{});
}

// The close-up's layer goes with its mode, before the state's own layer.
VisitGameMode::~VisitGameMode() {
    // activeMode_ is a plain pointer to a mode owned by islandView_ or zoomView_. The mode must
    // exit and the pointer be cleared before those two are reset, or it would point at a destroyed
    // object.
    if (activeMode_) activeMode_->Exit();
    activeMode_ = nullptr;
    LeaveInputLayer();
    ClearIslandContents();
    islandView_.reset();
    zoomView_.reset();
    ClearScene();
    script_.reset();
}

void VisitGameMode::LoadStep() {
    // The step that gave up is still the current one, so without this test the next call would
    // read the damaged island again.
    if (givenUp_) return;
    steps_.RunNext(*this);
    // While loading, Update returns before its own audio call, so the sound manager is served here
    // after each step.
    if (GameAudio* audio = game_.GetGameAudio()) audio->GetSoundManager().UpdateDuringLoading();
    ShowLoadingProgress(steps_.GetPercent());
}

// The loading screen takes the input while it shows.
bool VisitGameMode::ShowLoadingScreenStep() {
    PostCommand(uicommand::CloseNeighboursMenu{});
    if (FriendManager* friends = game_.GetFriendManager()) friends->GetBusyIndicator().End();
    ShowLoadingScreen();
    SetLoadingScreenSplash(ConstantText(ConstantId::IslandLoadingPicture).c_str(), false);
    ShowLoadingScreenDlcPanel();
    SetLoadingScreenDlcProgress(0);
    SetLoadingScreenDlcName("");
    return true;
}

// Has to be a step and not part of the constructor: IsRandomVisit is pure virtual in this class
// and can be answered only once the subclass is built. Both views are made before ChangeMode,
// which ignores an id whose mode does not exist yet.
bool VisitGameMode::CreateModes() {
    islandView_ =
        std::make_unique<VisitIslandMode>(game_, *this, cameraManager_, &GetPickups(), IsRandomVisit());
    zoomView_ = std::make_unique<VisitZoomMode>(game_, cameraManager_, &GetPickups(), &GetTouchFollow(),
                                                IsRandomVisit());
    ChangeMode(kCareMode);
    return true;
}

// An island the friend manager cannot give reads as one without bought tiles.
bool VisitGameMode::ReadVisitedIsland() {
    SaveArchive archive(false);
    if (FriendManager* friends = game_.GetFriendManager())
        friends->LoadFriendIsland(friends->GetVisitedFriend(), archive);
    // Returning false keeps the step unfinished, so IsLoaded stays false and none of the later
    // steps touches a half-read island.
    if (game_.LoadVisitedIsland(archive)) return true;
    GiveUp();
    return false;
}

// Runs right after the island is read, so the models are built from the visited owner's tiles.
bool VisitGameMode::OpenLandTiles() {
    tiles_.BuildModels();
    return true;
}

bool VisitGameMode::LoadLayouts() {
    LoadIslandScenery();
    return true;
}

bool VisitGameMode::InitScriptStep() {
    script_->Init(ConstantText(ConstantId::GameplayScriptFile));
    return true;
}

// Works on the instances that the island read created, so it must come after that step. Items lose
// their generators and monsters their behaviours, which leaves nothing producing for the visitor.
bool VisitGameMode::NeutraliseIsland() {
    ManagerRegistry& managers = game_.GetManagers();
    for (const auto& entry : managers.GetItemManager()->instances) {
        PlaceItemOnGrid(entry.second);
        if (entry.second) entry.second->ClearGenerators();
    }
    // A monster's refresh may file or drop monsters: walk a copy. The owner's behaviours never run
    // on a visit.
    const auto monsters = managers.GetMonsterManager()->instances;
    for (const auto& entry : monsters)
        if (auto* monster = dynamic_cast<MonsterInstance*>(entry.second.get())) {
            // The look is refreshed first and the behaviours dropped second, so behaviours that
            // the refresh may bring in do not survive it.
            monster->RefreshAppearance();
            monster->DropLoadedBehaviours();
        }
    return true;
}

// The event waits for the input layer, and because it runs as a step the virtual SendVisitEvent
// reaches the subclass.
bool VisitGameMode::PushInputLayer() {
    PushStateInputLayer();
    SendVisitEvent();
    return true;
}

// The flag is set before the request, so further frames do nothing while the old state waits to be
// replaced.
void VisitGameMode::GiveUp() {
    givenUp_ = true;
    twf::log(twf::kStandardError, twf::LogSeverity::Error,
             "Visit given up: the visited island is damaged; back to the home island\n");
    game_.RequestGameStateChange(kHomeIslandState, true);
}

// A frame does exactly one of three things: nothing after giving up, one loading step, or the full
// update. The frame that finishes the last step still returns early, so the first full update
// comes one frame later.
void VisitGameMode::Update(float seconds) {
    if (givenUp_) return;
    if (!IsLoaded()) {
        LoadStep();
        return;
    }
    if (FriendManager* friends = game_.GetFriendManager()) friends->Update();
    UpdateCameras(seconds);
    UpdateAudio(seconds);
    // A paused island keeps its effects, animators, props and pickups still; the rest goes on.
    if (!IsSimulationPaused()) UpdateWorldEffects(seconds);
    RemoveFinishedTasks(pendingTasks_);
    // The pause test above covers only the world effects; the script, the active mode and the
    // goals keep running on a paused island.
    script_->Update(seconds);
    if (activeMode_) activeMode_->Update(seconds);
    game_.GetGoals().Update(seconds);
    CreditPendingFriendCurrency();
}

// Returns false even for a script request it has acted on, so the event is not consumed.
bool VisitGameMode::OnEvent(twf::CoreEvent& event) {
    twf::App* app = twf::App::getInstance();
    // The script event's type comes from the app's event manager, so without an app nothing can be
    // matched. The cast below is valid only because the types were compared here.
    if (!app || event.type != engine::swf::ScriptEvent::GetType(app->getEventManager())) return false;
    const auto& request = static_cast<const engine::swf::ScriptEvent&>(event);
    if (request.value == engine::swf::ScriptEvent::kChangeScript) script_->Init(request.GetText());
    return false;
}

int32_t VisitGameMode::OnInput(twf::CoreEvent* record) {
    if (!record) return 0;
    // The record's type is tested before the cast, as only a key record may be read as a KeyEvent.
    // The key release is not swallowed: it goes on to the island view that has just become active.
    if (record->type == twf::IET_KEY_RELEASED &&
        static_cast<const twf::KeyEvent*>(record)->key == kIslandViewKey)
        ChangeMode(kCareMode);
    return activeMode_ && activeMode_->HandleInput(record) ? 1 : 0;
}

// Gives null for an unknown id, and also for a known one before CreateModes has run; ChangeMode
// treats both as a request to ignore.
InteractionMode* VisitGameMode::ModeOf(uint32_t id) const {
    switch (id) {
    case kCareMode:
        return islandView_.get();
    case kZoomMode:
        return zoomView_.get();
    default:
        return nullptr;
    }
}

void VisitGameMode::ChangeMode(uint32_t id) {
    InteractionMode* chosen = ModeOf(id);
    if (!chosen) return;
    currentModeId_ = id;
    SetAmbience(AmbienceMixer::kZoomLayers);
    // The next queued dialog appears only when SwitchInteractionMode reports true.
    if (SwitchInteractionMode(chosen)) game_.GetDialogQueue().ShowNext();
}

void VisitGameMode::ZoomOnMonster(const boost::intrusive_ptr<MonsterInstance>& monster) {
    if (!zoomView_) return;
    // The target is set before the switch, so the close-up is entered with this monster and not
    // with an earlier one.
    zoomView_->SetCloseUpTarget(monster);
    ChangeMode(kZoomMode);
}

// The base constructor has only queued its steps by now, so the panel would otherwise wait for
// ShowLoadingScreenStep, which sets the same empty state again when its turn comes.
NeighbourVisitGameMode::NeighbourVisitGameMode(GameServices& game) : VisitGameMode(game) {
    ShowLoadingScreenDlcPanel();
    SetLoadingScreenDlcProgress(0);
    SetLoadingScreenDlcName("");
}

void NeighbourVisitGameMode::SendVisitEvent() {
    const FriendManager::FriendPtr visited = VisitedFriend(game_);
    if (!visited) return;
    // The name doubles as the test for a built-in neighbour: a uid without one gives an empty
    // string, and the visit is then neither logged nor announced.
    const std::string name = BuiltInNeighbourName(visited->GetUid());
    if (name.empty()) return;
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Visiting the built-in neighbour %s\n",
              name.c_str());
    RequirementEvent::Send(kNeighbourVisitedRequirement, RequirementParam(name));
}

RandomVisitGameMode::RandomVisitGameMode(GameServices& game) : VisitGameMode(game) {}

void RandomVisitGameMode::SendVisitEvent() {
    const FriendManager::FriendPtr visited = VisitedFriend(game_);
    // A random visit can still land on a neighbour, and that one does not count as meeting a
    // stranger.
    if (visited && !visited->IsNeighbour())
        RequirementEvent::Send(kStrangerVisitedRequirement, RequirementParam());
}
