// The Game's frame: services, framework, loading or the gameplay state, drawing, then the deferred
// requests.
#include "core/app/StartupLog.h"
#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/files/DlcSwitch.h"
#include "core/game/Game.h"
#include "core/game/PushRegistrationProcess.h"
#include "core/memory/GameNew.h"
#include "engine/gameLoader/DownloadPrompts.h"
#include "engine/gameLoader/PackDownloadThread.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/data/ModeId.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/GameMode.h"
#include "game/social/FriendManager.h"
#include "game/social/GameProcess.h"
#include "game/social/MailInbox.h"
#include "game/social/NetworkStatus.h"
#include "game/social/RefreshScheduler.h"
#include "game/social/SocialNetworks.h"
#include "game/tutorial/TutorialSequence.h"
#include "game/ui/common/MenuQueries.h"
#include "game/ui/common/PopupDialogs.h"
#include "lumora/scene/SceneManager.h"
#include "platform/apple/NativeBridges.h"

#include <cstdint>
#include <ctime>

namespace {

constexpr int32_t kBackgroundThreadPriority = 31;

// The frame's milliseconds as an int; a step past its range (a resume after weeks away adds the time
// away) is held at its top instead of converting to an undefined value.
int32_t wholeMilliseconds(float msf) {
    return msf < 2147483648.0f ? static_cast<int32_t>(msf) : INT32_MAX;
}

} // namespace

void Game::update() {
    if (IsPaused()) return;
    const uint64_t ms = GetFrameTimer().GetElapsed();
    const auto msf = static_cast<float>(ms);
    const int32_t msi = wholeMilliseconds(msf);
    refreshTimers.Update(msi);
    if (NetworkStatus* network = NetworkStatus::GetInstance()) network->Update(msi);
    TrackingEvents::Tick(msi);
    usageTimers.Update(msf);
    if (tutorialSequence.IsRunning()) tutorialSequence.AddFrameTime(ms);
    if (mainSteps.IsFinished() && !postLoadSteps.IsFinished()) RunPostLoadStep();
    // The movie queries last: they look clips up by name, and the cheap tests mostly settle it.
    if (!splashLaunched && mainSteps.IsFinished() && playerProfile && playerProfile->GetLevel() >= 2 &&
        !tutorialSequence.IsRunning() && !IsSplashScreenOpen() && !IsLevelUpDialogPlayerShown()) {
        splashLaunched = true;
        LaunchSplashScreen();
    }

    if (blockingProcess) {
        blockingProcess->Update(0.0f);
        if (blockingProcess->IsFinished()) {
            delete blockingProcess;
            blockingProcess = nullptr;
        }
        twf::App::update();
        IOSApplication::update();
    } else if (quitAfterMessageBox) {
        twf::App::update();
        IOSApplication::update();
    } else {
        const bool loading = !mainSteps.IsFinished();
        twf::App::update();
        IOSApplication::update();
        if (loading) {
            RunLoadingFrame();
            if (menuManager) menuManager->Update(msi);
            if (gameAudio) gameAudio->GetMusicPlayer().Update(msf / 1000.0f);
        } else {
            UpdateLoaded(ms);
        }
    }
    // The download machines' input and menu calls, carried out here on the frame's thread.
    if (DownloadPrompts::GetInstance().Apply(GetGestureManager())) ClosePrompt();
    if (friendManager) friendManager->Update(); // a portal that has closed itself is let go
    if (socialNetworks) socialNetworks->Update();
    Draw();
    RunDeferredRequests();
}

void Game::UpdateLoaded(uint64_t ms) {
    const auto msf = static_cast<float>(ms);
    const int32_t msi = wholeMilliseconds(msf);
    const float s = msf / 1000.0f;
    if (IsDlcEnabled()) {
        packDownloadTimer.Update(s);
        if (packDownloadThread && packDownloadThread->GetTask().IsFinished()) {
            const FrameTimer& timer = GetFrameTimer();
            const uint64_t t = (timer.GetLastTime() - timer.GetStartTime()) / 1000;
            const auto interval = static_cast<uint64_t>(static_cast<int64_t>(
                ConstantsTable::GetInstance().Get(ConstantId::PackCheckIntervalSeconds).GetInt()));
            if (t - lastPackCheckTime > interval) {
                lastPackCheckTime = t;
                packDownloadThread->Restart();
            }
        }
    }
    adStartupTimer.Update(s);
    ApplyRefreshedPrices();
    if (gameMode) {
        gameMode->Update(s);
        if (playerProfile) playerProfile->Update(s);
    }
    if (gameMode && !hadGameModeLastFrame) Log("Game mode started");
    hadGameModeLastFrame = gameMode != nullptr;
    languagePackInstaller.Update();
    if (hud) {
        hud->Update(msi);
        hud->GetFloatingTexts().Update(msi);
    }
    if (menuManager) menuManager->Update(msi);
    store.Update(msi);
    inbox.Update(msi);
    if (menuManager) menuManager->GetFloatingTexts().Update(msi);
    if (pendingSaves != 0 &&
        std::time(nullptr) >
            lastSaveTime + ConstantsTable::GetInstance().Get(ConstantId::SaveDelaySeconds).GetInt())
        SaveGame(true, false);
    // The scene stands still under a full-screen menu and while the state holds its characters.
    lumora::scene::CSceneManager* scene = GetSceneManager();
    if (scene && gameMode && !gameMode->IsSimulationPaused() && fullScreenMenus < 1)
        scene->animate(msf, false);
    SelectFogTechniqueMap(gameStateKind == 0 && GetActiveInteractionMode() == kCombatMode, fogWave);
}

void Game::RunDeferredRequests() {
    if (stateChangePending) {
        stateChangePending = false;
        ChangeGameState(stateChangeKind, stateChangeFlag);
    }
    if (wipePending) {
        wipePending = false;
        Wipe();
    }
    if (resetPending) {
        resetPending = false;
        Reset();
    }
}

void Game::StartPackDownload(float) {
    if (packDownloadStarted || tutorialSequence.IsRunning() || !packDownloadThread) return;
    packDownloadStarted = true;
    packDownloadThread->start(kBackgroundThreadPriority);
}

void Game::AdStartupStep(float) {
    if (tutorialSequence.IsRunning() || adStartupDone) return;
    if (!nativeInitAdControllerStep()) adStartupDone = true;
}

int32_t Game::GetActiveInteractionMode() const {
    return gameMode ? gameMode->GetActiveInteractionModeId() : -1;
}

// Offered once: the options' flag says the player has been asked; a running prompt is not replaced.
void Game::ShowPushNotificationPrompt() {
    if (options.optionFlagA != 0 || blockingProcess) return;
    blockingProcess = GAME_NEW PushRegistrationProcess();
}
