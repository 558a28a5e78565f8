/*
 * Runs start-up as one table of 53 steps, split into a main list and a list that runs after
 * loading. RunLoadingFrame drives the main list through RunLoadingStep until a step asks to be
 * called again, and each such call also updates the sound manager and the loading text. When the
 * main list ends, OnMainStepsFinished runs once; RunPostLoadStep then serves the second list.
 */
#include "core/app/StartupLog.h"
#include "core/audio/SoundManager.h"
#include "core/game/Game.h"
#include "core/localization/LocalizationService.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "game/social/LocalNotificationManager.h"
#include "platform/apple/CrossPromotion.h"
#include "twf/thread/Time.h"

namespace {

constexpr int kFirstMainStep = 6;
// Steps 6-19 are left out of the progress, so 33 steps count (20-52): after 10 of them the display
// shows 100 * 10 / 33 = 30 percent.
constexpr int kFirstCountedMainStep = 20;
constexpr int kStepCount = 53;

// The language code the cross-promotion tracker expects.
int32_t CrossPromotionLanguageCode(const LocalizationService* localization) {
    if (!localization) return 0;
    const int32_t language = localization->GetCurrentLanguage();
    // Language 7 is sent as 10; the other languages go through the portal index. Without a
    // localization service the code is 0.
    return language == 7 ? 10 : LocalizationService::GetPortalLanguageIndex(language);
}

} // namespace

// Every loading step in table order: entries 0-5 run after loading, 6-52 are the main list.
const LoadingStep::Operation* Game::StepTable() {
    // The position decides when a step runs and whether it counts, so an inserted or moved entry
    // shifts the bounds 6 and 20 above. Order matters as well: LoadDataBin uses the player and the
    // shop that LoadPlayer and InitializeShop create.
    static constexpr LoadingStep::Operation steps[] = {

        &Game::PopLoadingMenus,
        &Game::EnableInputAfterLoading,
        &Game::ClearXmlCache,
        &Game::UnloadLanguageMenu,
        &Game::ReleaseLoadingPictures,
        &Game::InitializeAdController,
        &Game::InitPackList,
        &Game::LoadPerfConfig,
        &Game::LoadTimeService,
        &Game::LoadLocalization,
        &Game::CheckDiskSpace,
        &Game::LoadSaveFile,
        &Game::LoadFlash,
        &Game::LoadSounds,
        &Game::LoadAudioPlayer,
        &Game::DisableSoundEffects,
        &Game::StartLoadingMusic,
        &Game::LoadLoadingScreen,
        &Game::WaitForPlayer,
        &Game::CheckLanguagePackConnection,
        &Game::LoadSavedLanguage,
        &Game::DisableInputWhileLoading,
        &Game::LoadDlc,
        &Game::InstallPacks,
        &Game::ReloadConstants,
        &Game::ReloadSounds,
        &Game::ReloadPerfConfig,
        &Game::LoadRemainingMenus,
        &Game::LoadHud,
        &Game::InitVersionUpdater,
        &Game::CheckGameVersion,
        &Game::LoadPlayer,
        &Game::InitializeShop,
        &Game::LoadGameAssets,
        &Game::LoadDataBin,
        &Game::LoadPostEffects,
        &Game::LoadFog,
        &Game::LoadFxManager,
        &Game::CreatePackDownloader,
        &Game::LoadGameMode,
        &Game::LoadSocialNetwork,
        &Game::LoadInbox,
        &Game::LoadScriptApi,
        &Game::InitializeGameMode,
        &Game::LoadTechniqueMap,
        &Game::LoadShopPromo,
        &Game::LoadClouds,
        &Game::LoadPostLoad,
        &Game::EnableRemoteNotifications,
        &Game::StartGameMusic,
        &Game::StartBankLoader,
        &Game::LoadSoundVolume,
        &Game::UnlockSaveAfterLoading,
    };
    // This catches a changed number of entries but not a changed order; kStepCount has to be kept
    // equal to it by hand.
    static_assert(sizeof(steps) / sizeof(steps[0]) == 53, "the loading sequence has 53 steps");
    return steps;
}

// Meant to run once per Game: Append adds to what is there, and Game::Reset rewinds the list
// rather than building it again.
void Game::BuildMainLoadingSteps() {
    for (int step = kFirstMainStep; step < kStepCount; ++step)
        mainSteps.Append(StepTable()[step], step < kFirstCountedMainStep);
    loadingStartTime = static_cast<uint64_t>(twf::getMicroseconds());
}

void Game::BuildPostLoadSteps() {
    for (int step = 0; step < kFirstMainStep; ++step)
        postLoadSteps.Append(StepTable()[step], false);
}

bool Game::RunLoadingStep() {
    const bool finished = mainSteps.RunStep();
    GetSoundManager().UpdateDuringLoading();
    // A set loadingTextSet keeps the text and progress already on the screen for one call; it is
    // cleared below, so the next call writes the general loading text again.
    if (menuManager && !loadingTextSet) {
        const LocalizationService* localization = GetLocalizationService();
        const std::string text =
            localization ? localization->GetStringByTableName("Menus", "SOCIAL_LOADING") : "";
        SetLoadingScreenDlcName(text.c_str());
        SetLoadingScreenDlcProgress(mainSteps.GetProgress());
    }
    loadingTextSet = false;
    // The flag limits the report to one per loading, however often this is called on a finished
    // list; Game::Reset clears it.
    if (mainSteps.IsFinished() && !mainStepsReported) {
        mainStepsReported = true;
        OnMainStepsFinished();
    }
    return finished;
}

// A step that finishes at its first call does not hold the loading screen for a frame of its own: the
// frame goes on to the next step until one has to be called again. The frames a loading takes depend on
// the steps alone, not on the machine's speed.
void Game::RunLoadingFrame() {
    // The body is empty because the condition does the work. The loop ends when a step answers
    // false or the list is done.
    while (RunLoadingStep() && !mainSteps.IsFinished()) {
    }
}

void Game::OnMainStepsFinished() {
    IGPSendGameInfo(CrossPromotionLanguageCode(GetLocalizationService()), 0);
    if (LocalNotificationManager* notifications = LocalNotificationManager::GetInstance())
        notifications->ScheduleComebackReminders();
}

// Makes one call to one step, with no loop as in RunLoadingFrame; once the list is finished, only
// the sound update remains.
void Game::RunPostLoadStep() {
    postLoadSteps.RunStep();
    GetSoundManager().UpdateDuringLoading();
}
