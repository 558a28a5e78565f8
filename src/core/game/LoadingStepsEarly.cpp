// Main loading steps 6-19: services, the loading screen and the player's language choice. The
// progress display does not count them.
#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "core/input/GestureManager.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/memory/GameNew.h"
#include "core/strings/SharedStrings.h"
#include "engine/ui/DiskSpace.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "game/social/PushNotificationManager.h"
#include "game/ui/common/NativeRegistration.h"
#include "platform/apple/DeviceInfo.h"

#include <string>

// A list that cannot be read is only logged, and loading goes on.
bool Game::InitPackList() {
    Log("InitializaPackList()");
    if (!packManager.LoadFromDataBin()) Log("The pack list of data.bin could not be read");
    return true;
}

// Neither a missing file nor a device without a section of its own holds loading up.
bool Game::LoadPerfConfig() {
    Log("Loading Perf. config. file");
    const int32_t model = GetDeviceModelCode();
    const char* section = PerfConfigSectionFor(model);
    if (!section) Log(("No performance section for device model " + std::to_string(model)).c_str());
    if (!perfConfig.Load(section ? section : "")) Log("No game_perf.cfg could be read");
    // ReloadPerfConfig calls this step again after packs were installed and passes its answer on,
    // so false here would hold up that step as well.
    return true;
}

// Game::Reset stops the frame timer, and this step starts it again for the next loading.
bool Game::LoadTimeService() {
    Log("Loading time service");
    GetFrameTimer().StartTimer();
    return true;
}

bool Game::LoadLocalization() {
    Log("Loading localization");
    LocalizationService* localization = GAME_NEW LocalizationService();
    SetLocalizationService(localization);
    localization->SetFileSystem(GetDeviceWrapper().GetFileSystem());
    localization->SetHost(&languageHost);
    // The file system and the host are set before the first language is loaded. Language 0 serves
    // the early steps until LoadSavedLanguage can load the player's own.
    localization->LoadLanguage(0);
    if (PushNotificationManager* push = PushNotificationManager::GetInstance()) push->HandleLaunchPromotion();
    return true;
}

// Too little space does not hold the list: the step sets quitAfterMessageBox, shows the alert and
// is done. It follows LoadLocalization because the alert's text comes from there.
bool Game::CheckDiskSpace() {
    Log("CheckDiskSpace");
    if (!HasEnoughDiskSpace()) {
        quitAfterMessageBox = true;
        LocalizationService* localization = GetLocalizationService();
        ShowAlert(localization ? localization->GetString(TextId(kMenusTexts, 187)) : std::string(),
                  std::string());
    }
    return true;
}

bool Game::LoadSaveFile() {
    CheckSaveGame();
    return true;
}

// Has to come before LoadLoadingScreen, which loads the first movie; TearDown shuts the host down.
bool Game::LoadFlash() {
    Log("Loading flash");
    flashHost.InitFlashPlayer(GetDeviceWrapper().GetFileSystem(), GetVideoDriver());
    return true;
}

// The bank file's name is read from the constants at each call, so the second call, from
// ReloadSounds, can load a different file.
bool Game::LoadSounds() {
    Log("Loading sounds");
    GetSoundManager().LoadBanks(ConstantsTable::GetInstance().Get(ConstantId::SoundPackFile).GetString());
    return true;
}

// Game::Reset deletes the old player in TearDown, where the delete here then meets a null pointer
// and does nothing.
bool Game::LoadAudioPlayer() {
    Log("Loading audio player");
    delete gameAudio;
    gameAudio = GAME_NEW GameAudio(GetSoundManager());
    return true;
}

// Works on the player made one step earlier, so the order of the two must stay.
bool Game::DisableSoundEffects() {
    if (gameAudio) gameAudio->DisableSoundEffects();
    return true;
}

// Does nothing without an audio player. The flag sets the ambience to muted or audible along with
// the new music; the loading music mutes it.
void Game::StartMusic(const char* event, bool ambienceMuted) {
    if (!gameAudio) return;
    gameAudio->GetMusicPlayer().Play(event);
    gameAudio->GetAmbienceMixer().SetMuted(ambienceMuted);
}

bool Game::StartLoadingMusic() {
    Log("Starting loading music");
    StartMusic(strings::EVT_MUSIC_TITLE, true);
    return true;
}

bool Game::LoadLoadingScreen() {
    Log("Loading loading screen");
    delete menuManager;
    menuManager = GAME_NEW MenuManager(&RegisterMenuNatives);
    menuManager->RootLoadSwf("Loading");
    // The menus receive input from here on, since the loading movie has to react to the player in
    // WaitForPlayer.
    if (GestureManager* gestures = GetGestureManager())
        gestures->AddReceiver(menuManager->GetInputReceiver());
    // ReleaseLoadingPictures later swaps this picture for a small one.
    SetLoadingScreenSplash(
        ConstantsTable::GetInstance().Get(ConstantId::LoadingSplashPicture).GetString().c_str(), true);
    return true;
}

// The loading movie ends the wait through NativeSkipNextLoadingStep.
bool Game::WaitForPlayer() {
    // The step never finishes by itself, so RunLoadingFrame ends here in each frame until the list
    // is moved on from outside.
    return false;
}

bool Game::CheckLanguagePackConnection() {
    if (!languageCheckStarted) {
        Log("LanguagePackCheckForConnection : begin");
        languageCheckStarted = true;
        // The checker starts only for a pending language. With none, an idle checker lets the step
        // finish at its first call.
        if (packManager.GetPendingLanguage() != PackManager::kNoLanguage) languagePackChecker.Start();
    }
    if (!languagePackChecker.IsIdle()) return false;
    // The checker and the flag return to their starting state, so a loading after a reset runs the
    // check again.
    languagePackChecker.Reset();
    languageCheckStarted = false;
    return true;
}
