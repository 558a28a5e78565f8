#pragma once

#include "core/constants/ConstantId.h"
#include "core/game/GameLanguage.h"
#include "core/game/LoadingStepList.h"
#include "core/game/Timer.h"
#include "core/input/InputSources.h"
#include "core/memory/GameNew.h"
#include "core/options/GameOptions.h"
#include "core/perf/PerfConfigParser.h"
#include "core/services/GameServices.h"
#include "engine/pack/PackInstaller.h"
#include "engine/pack/PackManager.h"
#include "engine/ui/FlashHost.h"
#include "engine/ui/UsageTimers.h"
#include "engine/ui/WorldOcclusion.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/CloudSaveGlue.h"
#include "game/data/ElementTable.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/LevelUnlockLists.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/world/LandExpansionPrices.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/GiftTable.h"
#include "game/economy/Lottery.h"
#include "game/goals/AchievementList.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalManager.h"
#include "game/goals/ShopAccess.h"
#include "game/modes/StrokeGuard.h"
#include "game/monsters/MonsterPropManager.h"
#include "game/scripting/ScriptApi.h"
#include "game/social/LanguagePackChecker.h"
#include "game/social/LanguagePackInstaller.h"
#include "game/social/LocalNotificationManager.h"
#include "game/social/MailInbox.h"
#include "game/social/NotificationScheduler.h"
#include "game/social/OffensiveWordFilter.h"
#include "game/social/PackPrompts.h"
#include "game/social/PopupQueue.h"
#include "game/social/PromotionsRefresher.h"
#include "game/social/RefreshScheduler.h"
#include "game/social/SocialNews.h"
#include "game/tutorial/TutorialSequence.h"
#include "game/tutorial/TutorialSwitches.h"
#include "game/ui/common/GameUi.h"
#include "lumora/math/Vector2d.h"
#include "lumora/math/Vector3d.h"
#include "online/store/InGameAppStore.h"
#include "platform/apple/IOSApplication.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

class DlcStartupCheck;
struct DownloadProgressEvent;
struct PackEvent;
class FriendManager;
class SocialConnection;
class SocialNetworks;
class GameAudio;
class GameMode;
class GameProcess;
class Hud;
class Inventory;
class HudEvents;
class MenuManager;
class PackDownloadThread;
namespace plume {
class FlashFX;
}
namespace game::player {
class PlayerProfile;
}
using game::player::PlayerProfile;
class SaveArchive;
class Shop;
class VersionUpdater;

// The game's one application object: owns the game's managers and services for the whole run, brings
// itself up through the loading sequence and runs the per-frame update and drawing.
class Game : public IOSApplication, public GameServices {
public:
    Game();
    ~Game() override;

    static Game* GetInstance();

    bool onEvent(twf::CoreEvent& event) override;
    bool init(twf::CreationSettings& settings) override;
    void destroy() override;
    // Stops the downloads and the refresher: a download ended so removes its temporary file.
    void OnProcessEnd() override;
    void update() override;
    // Inactive: saved, silenced, the pause counted, the frame buffer and the driver's resources given
    // up. Active again: all restored, then the promotion check.
    void Pause() override;
    void Resume() override;
    void SuspendSound() override;
    void ResumeSound() override;
    // A desktop run's questions about the interface (GameCommands.cpp): "bounds hud|menus PATH", where
    // a clip lies on the picture as held; "text hud|menus PATH", the text a field shows.
    bool runCommand(const std::string& line) override;
    // The interface's movie a command names: "hud" or "menus"; null for another name or before it loads.
    plume::FlashFX* GetMovieNamed(const std::string& name) const;

    // The application's services, named again for the seam.
    GestureManager* GetGestureManager() const override { return IOSApplication::GetGestureManager(); }
    LocalizationService* GetLocalizationService() const override {
        return IOSApplication::GetLocalizationService();
    }
    ColladaSceneLoader& GetSceneLoader() override { return IOSApplication::GetSceneLoader(); }
    lumora::scene::CSceneManager* GetSceneManager() const override {
        return IOSApplication::GetSceneManager();
    }
    bool IsRunningOnIPad() override { return IOSApplication::IsRunningOnIPad(); }

    GameMode* GetGameMode() const override { return gameMode; }
    GameplayState* GetGameplayState() const override;
    Hud* GetHud() const override { return hud; }
    MenuManager* GetMenuManager() const override { return menuManager; }
    GameOptions& GetOptions() override { return options; }
    float GetTimeScale() const override { return timeScale; }
    void SetTimeScale(float scale) override { timeScale = scale; }
    bool HasSaveGame() const override { return hasSaveGame; }
    bool HasSavedIsland() const override { return hasSaveGame && hasSavedIsland; }
    void SetBlockingProcess(GameProcess* process) { blockingProcess = process; }
    void ShowPushNotificationPrompt() override;
    // The shop, gift and lottery tables the game database gave.
    void LogShop() const;
    // The goals, achievements and tutorial steps the game database gave.
    void LogGoals() const;
    // The monster values, powerups, elements, levels, level-unlock entries and data strings it gave.
    void LogTables() const;
    std::map<std::string, std::string>& GetDataStrings() { return dataStrings; }
    ElementTable& GetElementTable() override { return elementTable; }
    LotteryBell& GetLotteryBell() override { return lottery; }
    LotteryDraws& GetLotteryDraws() override { return lottery; }
    CampaignMissions& GetCampaign() override { return campaign; }
    MissionSelection& GetMissionSelection() override { return campaign; }
    ShopAccess& GetShopAccess() override { return *shopAccess; }
    FriendMail& GetFriendMail() override { return inbox; }
    SocialConnection& GetSocialConnection() override { return *socialConnection; }
    const FriendGifts& GetFriendGifts() const override { return giftTable; }
    const LandExpansionPrices& GetLandPrices() const override { return landPrices; }
    TutorialProgress& GetTutorial() override { return tutorialSequence; }
    TutorialSwitches& GetTutorialSwitches() override { return tutorialSwitches; }
    GoalProgress& GetGoals() override { return goals; }
    AchievementAccess& GetAchievements() override { return achievements; }
    DialogQueue& GetDialogQueue() override { return popups; }
    UiQueries& GetUiQueries() override { return ui; }
    HelpPopupBlocker& GetHelpPopupBlocker() override { return helpBlocker; }
    InputReceiver& GetStrokeGuard() override { return strokeGuard; }
    MonsterProps& GetMonsterProps() override { return monsterProps; }
    WorldEffects& GetEffects() override { return effects; }
    MonsterNotifications* GetMonsterNotifications() override {
        return monsterNotifications.IsEnabled() ? &monsterNotifications : nullptr;
    }
    const NameCensor& GetNameCensor() const override { return offensiveWords; }
    PackManager& GetPackManager() override { return packManager; }
    PackDownloadThread* GetPackDownloader() const { return packDownloadThread; }
    LanguagePackChecker& GetLanguagePackChecker() { return languagePackChecker; }
    PackPrompts& GetPackPrompts() { return packPrompts; }
    PlayerProfile* GetPlayerProfile() const override { return playerProfile; }
    Shop* GetShop() const override { return shop; }
    CharacterUpdater& GetCharacterUpdater() override { return characterUpdater; }
    FriendManager* GetFriendManager() const override { return friendManager; }
    GameAudio* GetGameAudio() const override { return gameAudio; }
    ManagerRegistry& GetManagers() override { return managers; }
    int32_t GetGameStateKind() const override { return gameStateKind; }
    UsageTimers& GetUsageTimers() override { return usageTimers; }
    static VersionUpdater* GetVersionUpdater();
    // The native community portal saw a page report a sent invitation, just before it closes; the game
    // takes nothing from it.
    static void OnPortalInvitationSent(int32_t /*kind*/, const char* /*friendName*/) {}

    // Loading sequence.
    bool IsLoaded() const override { return mainSteps.IsFinished(); }
    void SkipLoadingStep() override { mainSteps.Skip(); }
    void ShowLoadingProgress(const char* text, int32_t percent);

    // Requests carried out at the end of the frame: state change, then wipe, then reset.
    void RequestGameStateChange(int32_t kind, bool flag) override;
    void RequestReset() override { resetPending = true; }
    void RequestReloadItemsBuildings() override { reloadItemsBuildingsPending = true; }
    void RequestWipe() override { wipePending = true; }

    // Content packs the player asks for: the prompt for the pack's state; an installed pack that was
    // asked for is offered again.
    void RequestPack(const std::string& name) override;
    void OnPackInstalled(const std::string& name);
    // Developer acceleration: the gameplay state and the profile advance by the seconds.
    void SkipTime(float seconds) override;

    // Saving.
    void LockSave() override;
    bool UnlockSave() override;
    bool IsSaveLocked() const override { return saveLock != 0; }
    // Now, or merged with the other deferred requests into one save after SaveDelaySeconds (a constant) of
    // seconds.
    void SaveGame(bool now, bool upload) override;
    int32_t GetSaveLock() const { return saveLock; }
    int32_t GetPendingSaves() const { return pendingSaves; }
    // The home island's loader reads the save into the game.
    void LoadGame() override;
    // A friend's island for the visit states.
    bool LoadVisitedIsland(SaveArchive& archive) override;
    ScriptApi& GetScriptApi() override { return scriptApi; }
    // On termination and on pause: the home island is saved once loaded.
    void SaveOnExit();
    void SaveItemsBuildings();
    // The player's island, name and picture for friends; the callback learns whether it was sent.
    void UploadIsland(const UploadCallback& callback) override;
    void UploadPlayerName(const UploadCallback& callback) override;
    void UploadAvatar(const UploadCallback& callback) override;

    // The fog and cloud parameters; the campaign map and the combat reset them when they start.
    void ResetFog() override;
    void ResetClouds() override;

    // The screen pixel at which the active camera sees a world position (through the scene's
    // collider); (-1000, -1000) without a camera, (-10000, -10000) behind it.
    void WorldToScreen(lumora::core::vector2di& out, const lumora::core::vector3df& position) override;
    void BuildPromotionLink(std::string& result, const std::string& linkTemplate, const std::string& category,
                            const std::string& promotedGame) override;
    void StartEditingMonsterName(const std::string& name) override;
    void OpenPromotionBrowser(int32_t languageIndex) override;
    void StartAds() override;
    void EndAds() override;
    void HideAdBanner() override;
    void ShowAdBanner() override;
    void RestartAdBanner() override;
    InGameAppStore& GetAppStore() override { return store; }
    bool HasFreeCash() override;
    void ShowFreeCashOffers() override;
    void EndEditingMonsterName() override;

    void ShowNativeAlert(const std::string& message, const std::string& button) override {
        ShowAlert(message, button);
    }
    void ShowTitledAlert(const std::string& message, const std::string& title) override {
        ShowMessage(message, title);
    }
    uint64_t GetFrameTime() override { return GetFrameTimer().GetElapsed(); }

    void SetFullScreenMenuOpen(bool open) override;
    int32_t GetFullScreenMenuCount() const { return fullScreenMenus; }

protected:
    // The game's scene manager leaves the monsters out of the static batch: it lists their nodes.
    void OnSceneManagerChanged(lumora::scene::CSceneManager* previous) override;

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
    // Answers true when the step finished.
    bool RunLoadingStep();
    void RunLoadingFrame();
    void RunPostLoadStep();
    void OnMainStepsFinished();

    // Frame.
    virtual void Draw();
    // The 3D scene, kept out from under the interface's opaque fills when `occlude` allows; true when it
    // was, and the scene's lists are kept then.
    bool DrawWorld(bool occlude);
    // The scene (`again`: its kept lists, not culled anew) and the game mode's drawing, to the scene's end.
    void DrawSceneLists(bool again, bool clearLists);
    void DrawInterface();
    void UpdateLoaded(uint64_t ms);
    void RunDeferredRequests();
    void StartPackDownload(float seconds);
    void AdStartupStep(float seconds);
    void SelectFogTechniqueMap(bool combat, bool wave);
    int32_t GetActiveInteractionMode() const;

    // Events.
    void OnSystemEvent(int32_t code);
    void OnDeveloperKey(int32_t key);
    void SendSystemEvent(int32_t code);
    void VisitBuiltInFriend(ConstantId friendConstant, int32_t kind);
    void OnPackEvent(const PackEvent& event);
    void OnDownloadProgress(const DownloadProgressEvent& event);
    // The installer's percentage, under the localized installing text.
    void ShowInstallProgress(int32_t percent);
    void OnLanguageChanged();
    // Ends the program with a failure status after a prompt it cannot go on from.
    [[noreturn]] void QuitAfterFatalPrompt();
    [[noreturn]] static void QuitOnDamagedData(const char* file);
    // On resume: a running battle posts the "Pause" command for its menu.
    void PauseRunningCombat();
    // Ends a promotion that is over, or sets refresh timer 4 to the end when it is less than a day
    // away; then asks for new promotions.
    void OnPromotionCheck();
    void CheckPromotionEnd(const boost::posix_time::ptime& now);
    // On the frame thread: what the refresher's last pass found goes to the shop and the options.
    void ApplyRefreshedPrices();

    // State changes, reset and wipe.
    virtual void ChangeGameState(int32_t kind, bool flag);
    virtual void Wipe();
    virtual void Reset();
    void TearDown();
    void StopThreads();
    void StopPackDownload();
    void CheckSaveGame();
    bool ReadSavedOptions(GameOptions& options);
    // The records of the save in their streams, in the order the load reads them.
    void WriteRecords(SaveArchive& archive);
    // False when the island's records do not read; the other records are read all the same.
    bool ReadRecords(SaveArchive& archive, time_t& savedTime);
    // After the save's island did not read: the backup's records when its island reads, else the
    // save's own with no island; each read starts from the bag as it was before the first. False in
    // the second case.
    bool ReadBackupRecords(SaveArchive& save, const Inventory& bagBefore, time_t& savedTime);
    bool WriteSave(const SaveArchive& archive, bool upload);
    // The save file's glue, made at the first save or load.
    CloudSaveGlue& SaveFiles();
    // Up to five attempts; false when none succeeded.
    bool ReadSaveFile(SaveArchive& archive);
    // The same, ending the program when the save cannot be read.
    void ReadSave(SaveArchive& archive);
    void ReloadItemsBuildings();

    void InitPostEffect();
    void InitFog();
    void InitClouds();

    // Members, in construction order.
    // First, so that the screens carry out the game's commands until the last member is gone.
    GameUi ui;
    // Next, so that the mail and the community service hear the profile's and the achievements' news
    // as long as the screens hear the commands.
    SocialNews socialNews;
    // Emptied by the reset and the end before the movies of its clips go.
    PopupQueue popups{ui};
    // Lives through resets: the free pick's countdown goes on.
    Lottery lottery;
    // Its lists come from the game database once and live through resets; before the goals, whose
    // requirements ask it.
    CampaignProgress campaign;
    // Refilled from the game database at every start.
    GiftTable giftTable;
    LandExpansionPrices landPrices;
    MailInbox inbox{ui};
    std::optional<CloudSaveGlue> saveFiles;
    // Through the application's local notifications, which outlive it.
    NotificationScheduler monsterNotifications{*LocalNotificationManager::GetInstance()};
    // The requirements' queue of the goals, the achievements and the tutorial, made before them and
    // gone after them; cleared by the reset after the tutorial, whose steps' requirements it queues too.
    GoalManager goals;
    // Emptied by the reset after the goals, as their requirements leave the queue.
    AchievementList achievements{goals};
    HelpPopupBlocker helpBlocker;
    StrokeGuard strokeGuard;
    TutorialSequence tutorialSequence{goals};
    // Kept through resets, as the tutorial last left them.
    TutorialSwitches tutorialSwitches;
    Shop* shop = nullptr;
    // Over the shop of the moment; tests put a listing of their own in its place.
    std::unique_ptr<ShopAccess> shopAccess{GAME_NEW ShopAccess(*this)};
    bool quitAfterMessageBox = false;
    bool restoreCloudSaveOnLoad = false;
    std::map<std::string, std::string> dataStrings;
    int32_t pendingSaves = 0;
    int32_t saveLock = -1;
    time_t lastSaveTime = 0;
    bool loadingTextSet = false;
    UsageTimers usageTimers;
    RefreshScheduler refreshTimers;
    DlcStartupCheck* dlcStartupCheck = nullptr;
    PackDownloadThread* packDownloadThread = nullptr;
    Timer<Game> packDownloadTimer;
    Timer<Game> adStartupTimer;
    GameOptions options;
    GameProcess* blockingProcess = nullptr;
    bool hasSaveGame = false;
    bool hasSavedIsland = true; // false once a load found no island that reads
    ManagerRegistry managers;
    // After the managers: the props let their items and monsters go first.
    MonsterPropManager monsterProps;
    // Made anew by the tear-down; its effects go with the scene they play in.
    FxInstanceManager effects;
    CharacterUpdater characterUpdater;
    GameMode* gameMode = nullptr;
    int32_t gameStateKind = 0;
    FlashHost flashHost;
    MenuManager* menuManager = nullptr;
    Hud* hud = nullptr;
    std::unique_ptr<HudEvents> hudEvents; // dropped before the HUD
    float timeAway = 0.0f;
    time_t pauseTime = 0;
    GameAudio* gameAudio = nullptr;
    ScriptApi scriptApi;
    PerfConfigParser perfConfig;
    // Lives through resets; shared with the platform's answers in flight, which may come after the Game
    // went. Before the networks, which take their log-ins out of it as they go.
    std::shared_ptr<SocialConnection> socialConnection;
    FriendManager* friendManager = nullptr;
    std::unique_ptr<SocialNetworks> socialNetworks; // the facade's finished requests, each frame
    PlayerProfile* playerProfile = nullptr;
    InGameAppStore store;
    float timeScale = 1.0f;
    LoadingStepList mainSteps;
    LoadingStepList postLoadSteps;
    std::string requestedPackName;
    LevelUnlockLists levelUnlocks;
    ElementTable elementTable;
    bool hideFlashUi = false;
    WorldOcclusion worldOcclusion;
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
    OffensiveWordFilter offensiveWords;
    GameLanguageHost languageHost{*this, offensiveWords};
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
