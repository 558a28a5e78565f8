/*
 * Runs the home island as a gameplay state. The constructor queues member functions as load steps;
 * Update runs one per call until they are done, then drives cameras, sound, script, production and
 * the active interaction mode. The modes are owned here and chosen by id through ChangeMode, and
 * OnInput hands input records to the active one. Events and prompt answers arrive through OnEvent.
 * Step order matters, since later steps use what earlier ones made, and calls meant for a mode are
 * dropped until CreateModes has run.
 */
#include "game/modes/MainWorldGameMode.h"

#include "core/audio/AmbienceMixer.h"
#include "core/audio/AudioEvent.h"
#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/EventDispatcher.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/input/GestureManager.h"
#include "core/localization/FormatLocalizedString.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/options/GameOptions.h"
#include "core/services/GameServices.h"
#include "core/settings/DevelopmentSetting.h"
#include "engine/anim/AnimatorRegistry.h"
#include "engine/camera/CameraManager.h"
#include "engine/camera/ZoomCamera.h"
#include "engine/gameLoader/GenericPromptShowEvent.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/GameRootSceneNode.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/ScriptEvent.h"
#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ModeId.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/TouchPickDispatcher.h"
#include "game/data/items/WorldItems.h"
#include "game/economy/LotteryBell.h"
#include "game/economy/LotteryDraws.h"
#include "game/economy/PickupObjectManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/goals/GoalProgress.h"
#include "game/modes/CareMode.h"
#include "game/modes/EditControls.h"
#include "game/modes/EditMode.h"
#include "game/modes/NewItemPlacement.h"
#include "game/modes/ZoomMode.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/scriptedmodes/campaign/CampaignMapMode.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/scriptedmodes/lottery/LotteryMode.h"
#include "game/scripting/GameScript.h"
#include "game/scripting/ScriptLists.h"
#include "game/social/MonsterNotifications.h"
#include "game/social/PromotionLinks.h"
#include "game/tutorial/TutorialActions.h"
#include "game/tutorial/TutorialProgress.h"
#include "game/uilink/UiCommands.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/LightSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "twf/app/App.h"
#include "twf/input/InputEvents.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kBellPickNodeId = 512;
constexpr char kBellPickNode[] = "bbox";
// The bell scene's node that its widget floats above.
constexpr char kBellAnchorNode[] = "bell_root";
constexpr int32_t kFightFromKey = -1;
constexpr char kMissionFromKey[] = "MAP01_02_01";
constexpr int32_t kGiftLevelFromKey = 0;
// A script's request to hand the island over to another script file.
constexpr char kLandPurchaseMenu[] = "menu_purchase";
// These values arrive as plain integers with the "MoneyPurchase" command, so they must stay equal
// to what the menu sends.
enum LandPurchaseAnswer : int32_t {
    kCloseLandPurchase = 0,
    kPayWithSoftCurrency = 1,
    kPayWithFriendPoints = 2
};
constexpr uint32_t kRatingLevelStep = 4;
constexpr char kRatingPrompt[] = "PromptRating";
constexpr int32_t kRatingAccepted = 1;
constexpr int32_t kRatingPutOff = 0;
constexpr int32_t kRatingClosed = -1;
// Levels below this count as low, so 5 is low and 6 is not.
constexpr uint32_t kRatingLowLevel = 6;
constexpr uint32_t kRatingPromptTexts[] = {TextId(kMenusTexts, 175), kConfirmText, TextId(kMenusTexts, 159)};
// Shop tabs and tracking values happen to be equal, 0 and 2, but go to different receivers: the
// tabs to the shop, the others to the purchase tracking. Changing one must not change the other.
constexpr int32_t kSoftCurrencyTab = 0;
constexpr int32_t kSoftCurrencyTracking = 0;
constexpr int32_t kFriendPointsTracking = 2;
constexpr int32_t kFriendPointsTab = 2;
// Texts of the missing amount of soft currency and of friend points.
constexpr uint32_t kMissingSoftCurrencyText = TextId(kStoreTexts, 9);
constexpr uint32_t kMissingFriendPointsText = TextId(kStoreTexts, 8);

// The values are character codes compared with the key of a key event, so letters match in upper
// case only.
enum DevelopmentKey : int32_t {
    kKeyNeighbours = '/',
    kKeyGift = 'B',
    kKeyFight = 'C',
    kKeyCare = 'D',
    kKeyMission = 'E'
};

// The names the script's "onEvent" gets for monster event kinds 0 to 4.
const char* const kMonsterEventNames[] = {"xp_changed", "added", "level_changed", "evolution_level_changed",
                                          "moved"};

// The ambience of a mode; the edit mode keeps the current one (-1).
int32_t AmbienceOf(uint32_t id) {
    switch (id) {
    case kCombatMode:
        return AmbienceMixer::kSilent;
    case kCampaignMapMode:
        return AmbienceMixer::kCampaignMap;
    case kLotteryMode:
        return AmbienceMixer::kLottery;
    case kEditMode:
        // Any negative value tells ChangeMode to leave the ambience alone.
        return -1;
    default:
        return AmbienceMixer::kZoomLayers;
    }
}

} // namespace

MainWorldGameMode::MainWorldGameMode(GameServices& game)
    : GameMode(game), developmentKeys_(IsDevelopmentEnabled()),
      script_(std::make_unique<GameScript>(game.GetScriptApi())) {
    // Tracking stays off during loading until PushInputLayer turns it on again.
    TrackingEvents::SetEnabled(false);
    // If the game is already loaded, this state must bring its own loading screen, so the longer
    // list wraps the world steps in input, sound and screen handling.
    if (game_.IsLoaded())
        BuildFullLoadSteps();
    else
        BuildLoadSteps();
    PostCommand(uicommand::CollapseMiniShop{});
}

// The next state finds an empty scene and none of the island's instances, effects or texts.
MainWorldGameMode::~MainWorldGameMode() {
    ClearScene();
    LeaveInputLayer();
    ClearIslandContents();
    // This is a plain pointer to one of the modes destroyed next, so it is cleared before they go.
    activeMode_ = nullptr;
    careMode_.reset();
    zoomMode_.reset();
    editMode_.reset();
    combatMode_.reset();
    campaignMapMode_.reset();
    lotteryMode_.reset();
    game_.GetLotteryBell().ReleaseBellWidget();
    // The subscriptions end before the script is released, because OnMonsterEvent calls into
    // script_.
    worldSubscriptions_.UnsubscribeAll();
    bellScenes_.clear();
    script_.reset();
}

void MainWorldGameMode::AppendWorldSteps() {
    // Read once, so that the list has both batching steps or neither, even if the setting changes
    // later.
    const bool batching = IsStaticBatchingOn();
    if (batching) AppendStep(&MainWorldGameMode::StaticBatchingInit);
    AppendStep(&MainWorldGameMode::CreateWorldLight);
    AppendStep(&MainWorldGameMode::SubscribeWorldEvents);
    AppendStep(&MainWorldGameMode::LoadWorldScene);
    AppendStep(&MainWorldGameMode::CreateCameras);
    AppendStep(&MainWorldGameMode::LoadWorldGrid);
    // The modes are made before the save is loaded, so calls that reach them through this class
    // during loading find them in place.
    AppendStep(&MainWorldGameMode::CreateModes);
    AppendStep(&MainWorldGameMode::LoadSaveStep);
    AppendStep(&MainWorldGameMode::RefreshLandTiles);
    AppendStep(&MainWorldGameMode::LoadLayouts);
    AppendStep(&MainWorldGameMode::BindPickingCollision);
    AppendStep(&MainWorldGameMode::LoadItemModels);
    AppendStep(&MainWorldGameMode::CreateLotteryBell);
    AppendStep(&MainWorldGameMode::InitScriptStep);
    // Runs after the save and layout steps, so that it walks the instances those have brought in.
    AppendStep(&MainWorldGameMode::InitInstances);
    AppendStep(&MainWorldGameMode::RegisterCharacters);
    AppendStep(&MainWorldGameMode::PushInputLayer);
    AppendStep(&MainWorldGameMode::StartGoalsOrTutorial);
    if (batching) AppendStep(&MainWorldGameMode::UpdateBatch);
    AppendStep(&MainWorldGameMode::PauseStaticParts);
    AppendStep(&MainWorldGameMode::UnlockAndUploadSave);
    AppendStep(&MainWorldGameMode::EnableInputStep);
}

void MainWorldGameMode::BuildLoadSteps() {
    AppendWorldSteps();
}

void MainWorldGameMode::BuildFullLoadSteps() {
    // The steps ahead of the world steps are undone behind them: the loading screen is hidden, the
    // sound volume restored and the input enabled last, when the island can be seen.
    AppendStep(&MainWorldGameMode::DisableInputStep);
    AppendStep(&MainWorldGameMode::MuteSoundEffects);
    AppendStep(&MainWorldGameMode::ShowLoadingScreenStep);
    AppendWorldSteps();
    AppendStep(&MainWorldGameMode::HideLoadingScreenStep);
    AppendStep(&MainWorldGameMode::RestoreSoundVolume);
    AppendStep(&MainWorldGameMode::EnableInputStep);
}

void MainWorldGameMode::LoadStep() {
    steps_.RunNext(*this);
    // The normal sound update in Update is not reached while loading, so the sound manager gets
    // its own call after each step.
    if (GameAudio* audio = game_.GetGameAudio()) audio->GetSoundManager().UpdateDuringLoading();
    // The percentage is a whole number rounded down: of the 26 steps in the full list without
    // batching, one done shows 3 and 13 show 50.
    if (game_.IsLoaded()) ShowLoadingProgress(steps_.GetPercent());
}

bool MainWorldGameMode::DisableInputStep() {
    if (GestureManager* gestures = game_.GetGestureManager()) gestures->DisableInput();
    return true;
}

// The loading screen takes the input while it shows.
bool MainWorldGameMode::ShowLoadingScreenStep() {
    ShowLoadingScreen();
    ShowLoadingScreenDlcPanel();
    SetLoadingScreenDlcProgress(0);
    SetLoadingScreenDlcName("");
    return true;
}

bool MainWorldGameMode::SubscribeWorldEvents() {
    // The script hears of monster events only if there was no save when this step ran. The
    // listener that marks the monster's cell is subscribed in both cases.
    if (!game_.HasSaveGame())
        worldSubscriptions_.Subscribe<MonsterEvent>(
            MakeGameEventDelegate(this, &MainWorldGameMode::OnMonsterEvent));
    worldSubscriptions_.Subscribe<MonsterEvent>(
        MakeGameEventDelegate(this, &MainWorldGameMode::OnMonsterAdded));
    return true;
}

// Modes made again replace the earlier ones, which are left first.
bool MainWorldGameMode::CreateModes() {
    if (activeMode_) activeMode_->Exit();
    // The assignments below destroy the mode this points to, so it must not keep the old address.
    // Id 0 belongs to no mode.
    activeMode_ = nullptr;
    currentModeId_ = 0;
    careMode_ =
        std::make_unique<CareMode>(game_, *this, cameraManager_, &GetPickups(), &tiles_, moveController_);
    zoomMode_ = std::make_unique<ZoomMode>(game_, cameraManager_, &GetPickups(), &GetTouchFollow());
    editMode_ =
        std::make_unique<EditMode>(game_, cameraManager_, &GetPickups(), editController_, moveController_);
    combatMode_ = std::make_unique<CombatMode>(game_, cameraManager_, &GetPickups());
    // A newly made combat mode does not know the setting, so the value kept here is passed on.
    combatMode_->SetDevelopmentKeysEnabled(developmentKeys_);
    campaignMapMode_ = std::make_unique<CampaignMapMode>(game_);
    lotteryMode_ = std::make_unique<LotteryMode>(game_);
    // Last, because ChangeMode looks the mode up among those just made and enters it at once.
    ChangeMode(kCareMode);
    return true;
}

bool MainWorldGameMode::LoadSaveStep() {
    if (game_.HasSaveGame()) game_.LoadGame();
    return true;
}

bool MainWorldGameMode::RefreshLandTiles() {
    tiles_.OpenHomeIsland();
    return true;
}

bool MainWorldGameMode::LoadLayouts() {
    LoadIslandScenery();
    // The test asks for a saved island, not for a save game as LoadSaveStep does. Only without one
    // is the starting layout read.
    if (!game_.HasSavedIsland()) LoadIslandLayout(ConstantText(ConstantId::NewIslandLayoutFile));
    return true;
}

// The boat's and the bell's clips are played by the lottery mode; the bell's widget shows
// when the free pick is ready.
bool MainWorldGameMode::CreateLotteryBell() {
    LotteryBell& lottery = game_.GetLotteryBell();
    boost::intrusive_ptr<MonsterInfoWidget> widget = new MonsterInfoWidget();
    lottery.SetBellWidget(widget);
    lottery.RestartCountdown();
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    // Without a scene the step still reports that it is done, or the loading would repeat it
    // forever. The widget and the countdown are already set up by then.
    if (!scene || !scene->getRootSceneNode()) return true;
    const std::pair<ConstantId, ConstantId> bells[] = {{ConstantId::BoatScene, ConstantId::BoatNodeName},
                                                       {ConstantId::BellScene, ConstantId::BellNodeName}};
    for (const auto& bell : bells) {
        const std::string file = ConstantText(bell.first);
        boost::intrusive_ptr<lumora::scene::ISceneNode> root =
            file.empty() ? nullptr : LoadColladaScene(game_.GetSceneLoader(), file.c_str());
        // A scene that fails to load is logged and left out; the other one is still tried and
        // loading goes on.
        if (!root) {
            twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Error: lottery scene %s not loaded\n",
                      file.c_str());
            continue;
        }
        root->setName(ConstantText(bell.second).c_str());
        if (bell.first == ConstantId::BellScene) {
            // The id goes on the bell's inner box node, not on the scene root. A scene without
            // that node is still shown.
            if (const auto pick = root->getSceneNodeFromName(kBellPickNode)) pick->setID(kBellPickNodeId);
            widget->SetNode(root->getSceneNodeFromName(kBellAnchorNode));
        }
        scene->getRootSceneNode()->addChild(root);
        // The reference kept here lets LogScreenPoints find the scenes again; the destructor drops
        // it.
        bellScenes_.push_back(root);
    }
    return true;
}

bool MainWorldGameMode::InitScriptStep() {
    script_->Init(ConstantText(ConstantId::GameplayScriptFile));
    return true;
}

bool MainWorldGameMode::InitInstances() {
    ManagerRegistry& managers = game_.GetManagers();
    // Items are placed on the grid first, and the monsters are initialized after them.
    for (const auto& entry : managers.GetItemManager()->instances)
        PlaceItemOnGrid(entry.second);
    managers.GetMonsterManager()->InitializeInstances();
    return true;
}

bool MainWorldGameMode::PushInputLayer() {
    PushStateInputLayer();
    TrackingEvents::SetEnabled(true);
    return true;
}

// A new player gets the tutorial, which starts the goals when it ends; without steps there is none.
bool MainWorldGameMode::StartGoalsOrTutorial() {
    if (!game_.HasSaveGame() && game_.GetTutorial().GetStepCount() > 0)
        game_.GetTutorial().Start();
    else
        tutorial::StartGoals();
    return true;
}

bool MainWorldGameMode::PauseStaticParts() {
    SetStaticSkinningOfRootNodes(false);
    PauseAnimatedNodes(true);
    return true;
}

namespace {
// Kept outside the object, so a request made while one state is ending is still there for the
// next. Update takes it once loading is done.
bool reopenNeighboursMenu = false;
} // namespace

void MainWorldGameMode::SetReopenNeighboursMenu(bool reopen) {
    reopenNeighboursMenu = reopen;
}

bool MainWorldGameMode::IsReopeningNeighboursMenu() {
    return reopenNeighboursMenu;
}

void MainWorldGameMode::Update(float seconds) {
    if (!IsLoaded()) {
        LoadStep();
        // Nothing below runs during loading, since cameras, script and modes may not be ready yet.
        return;
    }
    if (reopenNeighboursMenu) {
        // Cleared before the command is posted, so one request opens the menu once. The rest of
        // this frame is skipped.
        reopenNeighboursMenu = false;
        PostCommand(uicommand::LoginForNeighboursMenu{});
        return;
    }
    UpdateCameras(seconds);
    UpdateMusic(seconds);
    game_.GetLotteryBell().Update(seconds);
    UpdateListenerAndWorldSounds();
    // The pause holds back only the world effects here; script, production and the active mode are
    // still updated.
    if (!IsSimulationPaused()) UpdateWorldEffects(seconds);
    RemoveFinishedTasks(pendingTasks_);
    script_->Update(seconds);
    if (productionEnabled_) game_.GetManagers().GetItemManager()->UpdateProduction(seconds);
    if (activeMode_) activeMode_->Update(seconds);
    // The goals count what the mode's frame did.
    game_.GetGoals().Update(seconds);
    CreditPendingFriendCurrency();
}

// Leaving the edit mode turns the HUD back to care, which calls here again while the switch runs.
void MainWorldGameMode::OnEditModeSwitch(bool edit) {
    const uint32_t target = edit ? kEditMode : kCareMode;
    // The comparison ends the nested call: ChangeMode has already stored the care id when the HUD
    // reports the switch, so nothing more happens.
    if (currentModeId_ != target) ChangeMode(target);
}

InteractionMode* MainWorldGameMode::ModeOf(uint32_t id) const {
    switch (id) {
    case kCareMode:
        return careMode_.get();
    case kZoomMode:
        return zoomMode_.get();
    case kEditMode:
        return editMode_.get();
    case kCombatMode:
        return combatMode_.get();
    case kCampaignMapMode:
        return campaignMapMode_.get();
    case kLotteryMode:
        return lotteryMode_.get();
    // Id 6 and other unknown ids give null, as does a known mode that has not been made yet.
    default:
        return nullptr;
    }
}

void MainWorldGameMode::ChangeMode(uint32_t id) {
    InteractionMode* chosen = ModeOf(id);
    // An unknown or unmade mode leaves the current one, its id and the ambience untouched.
    if (!chosen) return;
    // Stored before the switch, because leaving the edit mode calls OnEditModeSwitch from inside
    // it. With the old id still here that call would start a second switch.
    currentModeId_ = id;
    const int32_t ambience = AmbienceOf(id);
    if (ambience >= 0) SetAmbience(ambience);
    SwitchInteractionMode(chosen);
    // A pop-up held back for the care view may come now.
    PostCommand(uicommand::ShowNextQueuedPopup{});
}

void MainWorldGameMode::ZoomOnMonster(const boost::intrusive_ptr<MonsterInstance>& monster) {
    if (!zoomMode_) return;
    // The target is set before the mode is entered, so the zoom mode knows its monster from the
    // start.
    zoomMode_->SetCloseUpTarget(monster);
    ChangeMode(kZoomMode);
}

ListenerSet<ZoomMode*>* MainWorldGameMode::GetZoomExitListeners() {
    // The set lives inside the zoom mode, so the pointer is good only as long as that mode.
    // Callers must handle null before the modes are made.
    return zoomMode_ ? &zoomMode_->GetUnzoomListeners() : nullptr;
}

void MainWorldGameMode::PlaceNewItem(const std::string& templateId, int32_t action) {
    ::PlaceNewItem(*this, editController_, templateId, action);
}

bool MainWorldGameMode::PlaceNewMonster(const std::string& templateId, int32_t payment) {
    // The leading :: calls the free function; the plain name would find this member.
    return ::PlaceNewMonster(*this, templateId, payment);
}

bool MainWorldGameMode::HasNoFreeNest() const {
    return ::HasNoFreeNest(grid_);
}

MonsterInstance* MainWorldGameMode::GetZoomedMonster() const {
    return zoomMode_ ? zoomMode_->GetMonster().get() : nullptr;
}

void MainWorldGameMode::OnMonsterTapped(MonsterInstance* monster) {
    if (!monster) return;
    switch (currentModeId_) {
    case kCombatMode:
    case kZoomMode:
        // In combat any interactive monster may react; in the zoom mode only the one being zoomed
        // on. Taps on others are ignored and do not change the target.
        if (!monster->IsInteractive() || (currentModeId_ == kZoomMode && monster != GetZoomedMonster()))
            return;
        monster->GetTouchListeners().Notify(MonsterTouchedEvent{monster});
        return;
    case kCareMode:
        // With zooming switched off, a tap in the care mode does nothing.
        if (zoomEnabled_) ZoomOnMonster(monster);
        return;
    // The edit, campaign map and lottery modes take no monster taps from here.
    default:
        return;
    }
}

void MainWorldGameMode::SetIslandLotteryEnabled(bool enabled) {
    lotteryEnabled_ = enabled;
    if (careMode_) careMode_->SetLotteryEnabled(enabled);
}

void MainWorldGameMode::SetDevelopmentKeysEnabled(bool enabled) {
    // Kept here as well, so that CreateModes can give it to a combat mode made later.
    developmentKeys_ = enabled;
    if (combatMode_) combatMode_->SetDevelopmentKeysEnabled(enabled);
}

void MainWorldGameMode::SetZoomModeEnabled(bool enabled) {
    // OnMonsterTapped reads this copy, so the switch acts on taps even apart from the care mode's
    // own setting.
    zoomEnabled_ = enabled;
    if (careMode_) careMode_->SetZoomEnabled(enabled);
}

void MainWorldGameMode::SetIslandLandPurchaseEnabled(bool enabled) {
    if (careMode_) careMode_->SetLandPurchaseEnabled(enabled);
}

void MainWorldGameMode::SetWorldInteractionEnabled(bool enabled) {
    // One switch governs moving monsters in both modes that allow it; a mode that does not exist
    // is passed over.
    if (careMode_) careMode_->SetMoveMonsterEnabled(enabled);
    if (editMode_) editMode_->SetMoveMonsterEnabled(enabled);
}

void MainWorldGameMode::SetItemEditingEnabled(bool enabled) {
    if (editMode_) editMode_->SetItemEditingEnabled(enabled);
}

bool MainWorldGameMode::OnEvent(twf::CoreEvent& event) {
    twf::App* app = twf::App::getInstance();
    if (!app) return false;
    // Event types are numbers looked up in the event manager at run time, so they are compared one
    // by one and can't be switch labels.
    if (event.type == engine::swf::ScriptEvent::GetType(app->getEventManager())) {
        const auto& request = static_cast<const engine::swf::ScriptEvent&>(event);
        // The same script object is initialized again with the file named in the event's text.
        if (request.value == engine::swf::ScriptEvent::kChangeScript) script_->Init(request.GetText());
    } else if (event.type == engine::swf::FlashScriptCommandEvent::GetType(app->getEventManager())) {
        const auto& command = static_cast<const engine::swf::FlashScriptCommandEvent&>(event);
        if (command.GetCommand() == "MoneyPurchase") OnMoneyPurchase(command.value);
        // Prompt answers share one command, and the text tells which prompt was answered. Answers
        // to other prompts must not count as a rating.
        if (command.GetCommand() == command.kPromptAnswer && command.GetText() == kRatingPrompt)
            OnRatingAnswer(command.value);
    } else if (event.type == RequirementEvent::GetType(app->getEventManager())) {
        const int32_t kind = static_cast<const RequirementEvent&>(event).GetKind();
        if (kind == kLevelUpDialogClosed) OfferRating();
        if (kind == kCoinsCollectedRequirement)
            if (MonsterNotifications* scheduler = game_.GetMonsterNotifications())
                scheduler->ReplanCoinMakers(game_.GetManagers().GetItemManager()->GetCoinMakers());
    }
    // False is returned even for events handled above.
    return false;
}

// After a level-up, at most once per threshold: the next chance comes four levels later.
void MainWorldGameMode::OfferRating() {
    GameOptions& options = game_.GetOptions();
    const game::player::PlayerProfile* profile = game_.GetPlayerProfile();
    // optionFlagB becomes 0 once the player agrees to rate, and optionCount is the lowest level at
    // which to ask next.
    if (!options.optionFlagB || !profile || profile->GetLevel() < options.optionCount) return;
    // The threshold grows from its own value, not from the level: with a threshold of 4 a player
    // at level 9 is asked, the threshold becomes 8, and the next level-up asks again.
    options.optionCount += kRatingLevelStep;
    // Saved before the prompt is shown, so the raised threshold holds even if the prompt is never
    // answered.
    game_.SaveGame(false, false);
    twf::App* app = twf::App::getInstance();
    GenericPromptShowEvent prompt{};
    prompt.type = uint16_t(GenericPromptShowEvent::GetType(app->getEventManager()));
    // The prompt was zeroed when made, and copying at most size minus one characters keeps the
    // last byte zero, so a longer text is cut but still terminated.
    std::strncpy(prompt.promptId, kRatingPrompt, sizeof(prompt.promptId) - 1);
    std::copy(std::begin(kRatingPromptTexts), std::end(kRatingPromptTexts), prompt.textIds);
    std::strncpy(prompt.extra, ConstantText(ConstantId::RatingPromptText).c_str(), sizeof(prompt.extra) - 1);
    app->getEventManager().postEvent(prompt);
}

// A player who agreed to rate is not asked again. The store's rating page and the answer's tracking
// belong to the platform and the tracking service, which this build does not have.
void MainWorldGameMode::OnRatingAnswer(int32_t answer) {
    bool lowLevel = false;
    // Only the first answer given to this state looks at the level; later ones are tracked with
    // lowLevel false.
    if (!ratingLevelTaken_) {
        ratingLevelTaken_ = true;
        const game::player::PlayerProfile* profile = game_.GetPlayerProfile();
        lowLevel = profile && profile->GetLevel() < kRatingLowLevel;
    }
    // Closing the prompt counts as putting it off. The flag is left as it is, so the player can be
    // asked again at the next threshold.
    if (answer == kRatingPutOff || answer == kRatingClosed) {
        TrackingEvents::TrackRatingAnswer(false, lowLevel);
        return;
    }
    if (answer != kRatingAccepted) return;
    TrackingEvents::TrackRatingAnswer(true, lowLevel);
    OpenReviewLink();
    // This makes OfferRating stop at its first test from now on, and the save below keeps it so.
    game_.GetOptions().optionFlagB = 0;
    game_.SaveGame(false, false);
}

void MainWorldGameMode::CloseLandPurchase() {
    if (MenuManager* menus = game_.GetMenuManager()) menus->PopMenu(kLandPurchaseMenu);
    core::audio::AudioEvent("EVT_EXPAND_LAND_HIDE").Post();
}

// The prompt's answer: 0 closes it, 1 pays the pending tile in soft currency, 2 in friend points; a
// balance short of the price opens the hard-currency shop on the missing amount instead.
void MainWorldGameMode::OnMoneyPurchase(int32_t value) {
    if (value == kCloseLandPurchase) {
        CloseLandPurchase();
        return;
    }
    if (value != kPayWithSoftCurrency && value != kPayWithFriendPoints) return;
    game::player::PlayerProfile* profile = game_.GetPlayerProfile();
    if (!profile) return;
    const bool soft = value == kPayWithSoftCurrency;
    CurrencyAccount& account = soft ? profile->softAccount : profile->friendAccount;
    // A copy, because the pending purchase is cleared below while its prices, tile set and
    // coordinates are still needed.
    const PendingLandPurchase purchase = pendingLandPurchase_;
    // A second answer to a prompt already paid finds nothing pending.
    if (!purchase.tiles) return;
    const int32_t price = soft ? purchase.softPrice : purchase.friendPrice;
    const int32_t balance = account.GetBalance();
    // A balance equal to the price is enough.
    if (balance >= price) {
        // Cleared before anything is spent, so a repeated answer finds no tiles and can't charge
        // twice.
        pendingLandPurchase_ = PendingLandPurchase{};
        account.Spend(price);
        // The count is taken before UnlockAt, so it covers the tiles bought earlier and not this
        // one.
        TrackingEvents::TrackLandPurchase(purchase.tiles->CountPurchasedTiles() -
                                              LandTileMap::kStartingTileCount,
                                          soft ? kSoftCurrencyTracking : kFriendPointsTracking, price);
        purchase.tiles->UnlockAt(purchase.tileX, purchase.tileZ);
        core::audio::AudioEvent("EVT_SPEND_CONFIRM").Post();
        CloseLandPurchase();
        // The tile is paid for, as a placed item is: saved at once, so that a process ended before the
        // delayed save keeps it.
        game_.SaveGame(true, false);
        return;
    }
    // The pending purchase stays set here, so the player can get more currency and answer again.
    // With a price of 500 and a balance of 320 the text names 180.
    const uint32_t missingText = soft ? kMissingSoftCurrencyText : kMissingFriendPointsText;
    const std::string text =
        FormatLocalizedString(game_.GetLocalizationService(), missingText, price - balance);
    OpenHardCashShop(soft ? kSoftCurrencyTab : kFriendPointsTab, text);
}

int32_t MainWorldGameMode::OnInput(twf::CoreEvent* record) {
    if (!record) return 0;
    // Development keys act on release, and the record still goes on to the active mode below.
    if (record->type == twf::IET_KEY_RELEASED)
        RunDevelopmentKey(static_cast<const twf::KeyEvent*>(record)->key);
    // With no active mode the record counts as not consumed.
    return activeMode_ && activeMode_->HandleInput(record) ? 1 : 0;
}

// The island's keys act under the development setting only.
void MainWorldGameMode::RunDevelopmentKey(int32_t key) {
    if (!developmentKeys_) return;
    switch (key) {
    case kKeyNeighbours:
        PostCommand(uicommand::LoginForNeighboursMenu{});
        return;
    case kKeyCare:
        ChangeMode(kCareMode);
        return;
    case kKeyGift:
        // The draw grants its gift itself.
        game_.GetLotteryDraws().PickGift(kGiftLevelFromKey);
        return;
    case kKeyFight:
        if (combatMode_) combatMode_->OnStartFightClicked(kFightFromKey);
        return;
    case kKeyMission:
        // The mission is chosen before the combat mode is entered, as the fight depends on it.
        if (campaignMapMode_) campaignMapMode_->SelectMission(kMissionFromKey);
        ChangeMode(kCombatMode);
        return;
    default:
        return;
    }
}

void MainWorldGameMode::OnMonsterAdded(MonsterEvent* event) {
    // A monster without a scene node is not standing on the island yet, so no cell is marked.
    if (!event || event->kind != MonsterEvent::ADDED || !event->monster || !event->monster->GetSceneNodeRef())
        return;
    const lumora::core::vector3df at = event->monster->GetPosition();
    // The position is rounded to its cell; outside the grid there is no record and nothing is
    // marked.
    if (GridCell* cell = grid_.FindCell({WorldGrid::RoundToCell(at.X), WorldGrid::RoundToCell(at.Z)}))
        cell->SetStateFlag(GSF_MONSTER_HERE, true);
}

void MainWorldGameMode::OnMonsterEvent(MonsterEvent* event) {
    if (!event || !event->monster) return;
    // The kind is used as an index into the five names, so anything outside 0 to 4 is dropped
    // before the lookup.
    if (event->kind < 0 || event->kind >= int32_t(std::size(kMonsterEventNames))) return;
    ScriptArgs args;
    // The script gets its arguments in this order: the subject, the event name, then the monster
    // itself.
    args.AddString("monster");
    args.AddString(kMonsterEventNames[event->kind]);
    args.AddExportable(event->monster.get());
    script_->GetScript().Call("onEvent", args);
}

void MainWorldGameMode::SaveLandTiles(SaveArchive& archive) const {
    tiles_.Save(archive);
}

void MainWorldGameMode::LoadLandTiles(SaveArchive& archive) {
    tiles_.Load(archive);
}

void MainWorldGameMode::RemovePickups() {
    // Pickups are removed by collecting them all.
    GetPickups().CollectAll();
}

void MainWorldGameMode::DrawScene() {
    // The points are logged once, at the first draw after loading, when the island's objects are
    // in place.
    if (!IsLoaded() || tilePointsLogged_) return;
    tilePointsLogged_ = true;
    LogScreenPoints();
}

void MainWorldGameMode::LogScreenPoints() const {
    tiles_.LogScreenPoints(game_);
    LogItemScreenPoints(*game_.GetManagers().GetItemManager(), game_);
    game_.GetManagers().GetMonsterManager()->LogScreenPoints(game_);
    for (const auto& scene : bellScenes_) {
        const auto pick = scene->getSceneNodeFromName(kBellPickNode);
        // Of the loaded scenes only those with the pick node get a log line; its box centre is
        // projected to a pixel.
        if (!pick) continue;
        lumora::core::vector2di pixel;
        game_.WorldToScreen(pixel, pick->getAbsoluteBoundingBox().getCenter());
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Trace, "Lottery bell on screen at %d %d\n", pixel.X,
                  pixel.Y);
    }
}

void MainWorldGameMode::SelectCampaignMission(const std::string& nodeId) {
    // Like the setters below, this has no effect and remembers nothing until the modes have been
    // made.
    if (campaignMapMode_) campaignMapMode_->SelectMission(nodeId);
}

void MainWorldGameMode::SetCampaignMarkerNode(const std::string& nodeId) {
    if (campaignMapMode_) campaignMapMode_->SetDummyId(nodeId);
}

void MainWorldGameMode::SetCareIconsShown(bool shown) {
    // The care mode stores the opposite sense: shown true becomes hidden false.
    if (careMode_) careMode_->SetCareIconsHidden(!shown);
}

void MainWorldGameMode::StartTutorialCombat() {
    if (combatMode_) combatMode_->StartTutorialCombat();
}

void MainWorldGameMode::ResumeCombatTutorial() {
    if (combatMode_) combatMode_->ResumeTutorial();
}
