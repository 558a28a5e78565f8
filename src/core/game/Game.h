#pragma once

#include "core/game/LoadingStepList.h"
#include "core/game/Timer.h"
#include "core/input/InputSources.h"
#include "core/options/GameOptions.h"
#include "core/perf/PerfConfigParser.h"
#include "engine/pack/PackInstaller.h"
#include "engine/pack/PackManager.h"
#include "engine/ui/FlashHost.h"
#include "engine/ui/UsageTimers.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/LevelUnlocks.h"
#include "game/data/ManagerRegistry.h"
#include "game/scripting/ScriptApi.h"
#include "game/social/LanguagePackChecker.h"
#include "game/social/LanguagePackInstaller.h"
#include "game/social/PackPrompts.h"
#include "game/social/PromotionsRefresher.h"
#include "online/store/InGameAppStore.h"
#include "platform/apple/IOSApplication.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

class DlcDownload;
class FriendManager;
class GameAudio;
class GameMode;
class GameProcess;
class Hud;
class MenuManager;
class PackDownloadThread;
class PlayerProfile;
class Shop;
class VersionUpdater;

namespace lumora {
namespace scene {
class CSceneManager;
}
} // namespace lumora

// The game's one application object: owns the game's managers and services for the whole run, brings
// itself up through the loading sequence and runs the per-frame update and drawing.
class Game : public IOSApplication {
public:
    Game();
    ~Game() override;

    static Game* GetInstance();

    bool init(twf::CreationSettings& settings) override;
    void destroy() override;
    void update() override;
    void SuspendSound() override;
    void ResumeSound() override;

    GameMode* GetGameMode() const { return gameMode; }
    Hud* GetHud() const { return hud; }
    MenuManager* GetMenuManager() const { return menuManager; }
    GameOptions& GetOptions() { return options; }
    float GetTimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale; }
    bool HasSaveGame() const { return hasSaveGame; }
    void SetBlockingProcess(GameProcess* process) { blockingProcess = process; }
    std::map<std::string, std::string>& GetDataStrings() { return dataStrings; }
    PackManager& GetPackManager() { return packManager; }
    lumora::scene::CSceneManager* GetSceneManager();
    PackDownloadThread* GetPackDownloader() const { return packDownloadThread; }
    LanguagePackChecker& GetLanguagePackChecker() { return languagePackChecker; }
    PlayerProfile* GetPlayerProfile() const { return playerProfile; }
    FriendManager* GetFriendManager() const { return friendManager; }
    GameAudio* GetGameAudio() const { return gameAudio; }
    int32_t GetGameStateKind() const { return gameStateKind; }
    UsageTimers& GetUsageTimers() { return usageTimers; }
    static VersionUpdater* GetVersionUpdater();
    static bool IsDlcEnabled();

    // Loading sequence.
    bool IsLoaded() const { return mainSteps.IsFinished(); }
    void SkipLoadingStep() { mainSteps.Skip(); }
    void ShowLoadingProgress(const char* text, int32_t percent);

    // Requests carried out at the end of the frame: state change, then wipe, then reset.
    void RequestGameStateChange(int32_t kind, bool flag);
    void RequestReset() { resetPending = true; }
    void RequestReloadItemsBuildings() { reloadItemsBuildingsPending = true; }
    void RequestWipe() { wipePending = true; }

    // Saving.
    void LockSave();
    bool UnlockSave();
    void SaveGame(bool now, bool upload);
    int32_t GetSaveLock() const { return saveLock; }

    // The fog and cloud parameters; the campaign map and the combat reset them when they start.
    void ResetFog();
    void ResetClouds();

    void SetFullScreenMenuOpen(bool open);
    int32_t GetFullScreenMenuCount() const { return fullScreenMenus; }

protected:
    // The loading steps, in table order: post-load steps 0-5, then the main steps 6-52.
    bool PopLoadingMenus();
    bool EnableInputAfterLoading();
    bool ClearXmlCache();
    bool UnloadLanguageMenu();
    bool ReleaseLoadingPictures();
    bool InitializeAdController();
    bool InitPackList();
    bool LoadPerfConfig();
    bool LoadTimeService();
    bool LoadLocalization();
    bool CheckDiskSpace();
    bool LoadSaveFile();
    bool LoadFlash();
    bool LoadSounds();
    bool LoadAudioPlayer();
    bool DisableSoundEffects();
    bool StartLoadingMusic();
    bool LoadLoadingScreen();
    bool WaitForPlayer();
    bool CheckLanguagePackConnection();
    bool LoadSavedLanguage();
    bool DisableInputWhileLoading();
    bool LoadDlc();
    bool InstallPacks();
    bool ReloadConstants();
    bool ReloadSounds();
    bool ReloadPerfConfig();
    bool LoadRemainingMenus();
    bool LoadHud();
    bool InitVersionUpdater();
    bool CheckGameVersion();
    bool LoadPlayer();
    bool InitializeShop();
    bool LoadGameAssets();
    bool LoadDataBin();
    bool LoadPostEffects();
    bool LoadFog();
    bool LoadFxManager();
    bool CreatePackDownloader();
    bool LoadGameMode();
    bool LoadSocialNetwork();
    bool LoadInbox();
    bool LoadScriptApi();
    bool InitializeGameMode();
    bool LoadTechniqueMap();
    bool LoadShopPromo();
    bool LoadClouds();
    bool LoadPostLoad();
    bool EnableRemoteNotifications();
    bool StartGameMusic();
    bool StartBankLoader();
    bool LoadSoundVolume();
    bool UnlockSaveAfterLoading();

    static const LoadingStep::Operation* StepTable();
    void StartMusic(const char* event, bool ambienceMuted);
    void BuildMainLoadingSteps();
    void BuildPostLoadSteps();
    void RunLoadingStep();
    void RunPostLoadStep();
    void OnMainStepsFinished();

    // Frame.
    virtual void Draw();
    void UpdateLoaded(uint64_t ms);
    void RunDeferredRequests();
    void StartPackDownload(float seconds);
    void AdStartupStep(float seconds);
    void SelectFogTechniqueMap(bool combat, bool wave);
    int32_t GetActiveInteractionMode() const;

    // State changes, reset and wipe.
    virtual void ChangeGameState(int32_t kind, bool flag);
    virtual void Wipe();
    virtual void Reset();
    void TearDown();
    void StopThreads();
    void StopPackDownload();
    void CheckSaveGame();
    bool ReadSavedOptions(GameOptions& options);

    void InitPostEffect();
    void InitFog();
    void InitClouds();

    // Members, in construction order.
    Shop* shop = nullptr;
    bool quitAfterMessageBox = false;
    bool restoreCloudSaveOnLoad = false;
    std::map<std::string, std::string> dataStrings;
    int32_t pendingSaves = 0;
    int32_t saveLock = -1;
    time_t lastSaveTime = 0;
    bool loadingTextSet = false;
    UsageTimers usageTimers;
    DlcDownload* dlcDownload = nullptr;
    PackDownloadThread* packDownloadThread = nullptr;
    Timer<Game> packDownloadTimer;
    Timer<Game> adStartupTimer;
    GameOptions options;
    GameProcess* blockingProcess = nullptr;
    bool hasSaveGame = false;
    ManagerRegistry managers;
    CharacterUpdater characterUpdater;
    GameMode* gameMode = nullptr;
    int32_t gameStateKind = 0;
    FlashHost flashHost;
    MenuManager* menuManager = nullptr;
    Hud* hud = nullptr;
    float timeAway = 0.0f;
    time_t pauseTime = 0;
    GameAudio* gameAudio = nullptr;
    ScriptApi scriptApi;
    PerfConfigParser perfConfig;
    FriendManager* friendManager = nullptr;
    PlayerProfile* playerProfile = nullptr;
    InGameAppStore store;
    float timeScale = 1.0f;
    LoadingStepList mainSteps;
    LoadingStepList postLoadSteps;
    std::string requestedPackName;
    LevelUnlocks levelUnlocks;
    bool hideFlashUi = false;
    int32_t stateChangeKind = 0;
    bool stateChangeFlag = false;
    bool stateChangePending = false;
    bool wipePending = false;
    bool resetPending = false;
    bool reloadItemsBuildingsPending = false;
    bool wentToBackground = false;
    int32_t fullScreenMenus = 0;
    PromotionsRefresher promotionsRefresher;
    int32_t fogMapIds[4] = {-1, -1, -1, -1};
    bool fogWave = false;
    int32_t activeFogMap = -1; // the map the fog picks for the frame
    PackManager packManager;
    PackInstaller packInstaller;
    LanguagePackInstaller languagePackInstaller;
    PackPrompts packPrompts;
    LanguagePackChecker languagePackChecker;
    uint64_t lastPackCheckTime = 0;
    uint64_t loadingStartTime = 0;

    // Holds touches back while the HUD exists and does not accept input.
    class HudTouchGate : public TouchInputGate {
    public:
        explicit HudTouchGate(const Game& game) : game_(game) {}
        bool BlocksTouches() const override;

    private:
        const Game& game_;
    };
    HudTouchGate hudTouchGate{*this};

    // Once-per-run flags of the steps and timer callbacks.
    bool languageCheckStarted = false;
    bool dlcLogged = false;
    bool installLogged = false;
    bool packDownloadStarted = false;
    bool adStartupDone = false;
    bool mainStepsReported = false;
    bool hadGameModeLastFrame = false;
};

inline Game* GetGame() {
    return Game::GetInstance();
}

// Reads a small configuration file of the bundle (location flag 0) or of Documents (flag 1) into the
// caller's buffer, cut to its size and always terminated; an unreadable file gives the empty text.
char* ReadTextFile(const char* path, char* buffer, size_t size, int32_t location = 0);
