// Gameplay-state changes, the reset that loads everything again, the wipe of the player's data and
// the teardown that both the reset and the shutdown use.
#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/game/Game.h"
#include "core/game/GameStateChangedEvent.h"
#include "core/game/HudEvents.h"
#include "core/input/GestureManager.h"
#include "core/memory/GameNew.h"
#include "core/services/GameStateKind.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/TimestampStore.h"
#include "engine/gameLoader/PackDownloadThread.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/pack/PackFiles.h"
#include "engine/postfx/PostEffects.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UsageTimers.h"
#include "game/data/CloudSaveGlue.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/HomeIslandControls.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/goals/AchievementList.h"
#include "game/goals/GoalManager.h"
#include "game/modes/GameMode.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/modes/VisitGameModes.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/social/FriendManager.h"
#include "game/social/PopupQueue.h"
#include "game/tutorial/TutorialSequence.h"

namespace {

constexpr int32_t kGestureReceiverPriority = 200;

} // namespace

void Game::RequestGameStateChange(int32_t kind, bool flag) {
    stateChangeKind = kind;
    stateChangeFlag = flag;
    stateChangePending = true;
}

void Game::ChangeGameState(int32_t kind, bool flag) {
    if (GestureManager* gestures = GetGestureManager()) gestures->DisableInput();
    if (gameMode) {
        GameMode* old = gameMode;
        gameMode = nullptr;
        delete old;
    }
    switch (kind) {
    case kHomeIslandState:
        characterUpdater.Clear();
        gameMode = GAME_NEW MainWorldGameMode(*this);
        gameStateKind = kHomeIslandState;
        usageTimers.Stop(kSocialTimer);
        break;
    case kNeighbourVisitState:
    case kRandomVisitState:
        characterUpdater.Clear();
        gameMode = kind == kNeighbourVisitState
                       ? static_cast<GameMode*>(GAME_NEW NeighbourVisitGameMode(*this))
                       : static_cast<GameMode*>(GAME_NEW RandomVisitGameMode(*this));
        gameStateKind = kind;
        TrackingEvents::TrackVisit();
        usageTimers.Start(kSocialTimer);
        break;
    default:
        break;
    }
    // Saving waits until the new state has loaded; a kind that makes no state takes no lock.
    if (gameMode) gameMode->HoldSaveLock();
    CheckSaveGame();
    GameStateChangedEvent event(kind, flag);
    EventDispatcher::GetInstance().Dispatch(&event);
}

void Game::StopPackDownload() {
    if (!packDownloadThread) return;
    if (!packDownloadThread->GetTask().IsFinished()) packDownloadThread->Stop();
    packDownloadThread->join();
    packManager.SetDownloadThread(nullptr);
    delete packDownloadThread;
    packDownloadThread = nullptr;
    packDownloadStarted = false;
}

void Game::StopThreads() {
    StopPackDownload();
    promotionsRefresher.Stop();
    promotionsRefresher.join();
    if (auto* home = HomeIslandControlsOf(gameMode))
        if (CombatMode* combat = home->GetCombatMode()) combat->GetMachine().StopWorker();
}

void Game::TearDown() {
    LockSave();
    // Their requirements leave the event manager and their input layers while both still exist.
    tutorialSequence.Clear();
    goals.Clear();
    achievements.Clear();
    delete playerProfile;
    playerProfile = nullptr;
    if (gameAudio) {
        gameAudio->GetMusicPlayer().Stop();
        delete gameAudio;
        gameAudio = nullptr;
    }
    delete friendManager;
    friendManager = nullptr;
    delete shop;
    shop = nullptr;
    scriptApi.Clear();
    delete gameMode;
    gameMode = nullptr;
    characterUpdater.Clear();
    managers.ClearInstances();
    managers.ClearTemplates();
    // The queued dialogs are clips of the movies that go here; a later game starts with none waiting.
    popups.Clear();
    if (menuManager) getEventManager().removeEventReceiver(menuManager->GetEventReceiver());
    if (hud) getEventManager().removeEventReceiver(hud->GetEventReceiver());
    delete menuManager;
    menuManager = nullptr;
    hudEvents.reset();
    delete hud;
    hud = nullptr;
    flashHost.Shutdown();
    effects = FxInstanceManager();
    PostEffects::Destroy();
}

void Game::Reset() {
    StopThreads();
    TearDown();
    // Locked as at construction until the last loading step, whatever locks the torn-down objects held.
    saveLock = -1;
    mainSteps.Rewind();
    postLoadSteps.Rewind();
    mainStepsReported = false;
    hadGameModeLastFrame = false;
    levelUnlocks.Clear();
    if (GestureManager* gestures = GetGestureManager()) {
        gestures->ResetInputLayers();
        getEventManager().addEventReceiver(gestures, kGestureReceiverPriority, {});
    }
    GetFrameTimer().StopTimer();
    GetSoundManager().StopLoader();
}

void Game::Wipe() {
    // The backup goes too: the next start would load it in place of the missing save.
    SaveFiles().Wipe();
    SettingsStore::GetInstance().Reset();
    TimestampStore::GetInstance().Reset();
    for (const PackManager::PackList& list :
         {packManager.GetStartupPacks(), packManager.GetBackgroundPacks()}) {
        for (const std::string& name : list)
            twf::Fs::remove(GetPackFilePath(name).c_str()); // a pack never downloaded has no file
    }
    resetPending = true;
}
