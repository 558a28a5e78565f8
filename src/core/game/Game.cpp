#include "core/game/Game.h"
#include "core/game/HudEvents.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "engine/gameLoader/DlcStartupCheck.h"
#include "engine/gameLoader/DownloadPrompts.h"
#include "engine/gameLoader/PackDownloadThread.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/modes/GameMode.h"
#include "game/social/FriendManager.h"
#include "game/social/GameProcess.h"
#include "game/social/NetworkStatus.h"
#include "game/social/OnlineServices.h"
#include "game/social/SocialConnection.h"
#include "game/social/SocialNetworks.h"
#include "game/social/VersionUpdater.h"
#include "game/ui/hud/ZoomedMonsterRename.h"
#include "game/ui/shop/HardCashNatives.h"
#include "game/ui/shop/StoreHooks.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/PlayerTwins.h"
#include "online/twlive/TrackingSender.h"
#include "online/twlive/native/NativePortalController.h"
#include "online/twlive/native/PortalScreen.h"
#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"
#include "twwebtools/TwWebTools.h"

#include <cstdio>
#include <cstring>
#include <memory>

Game::Game()
    : packDownloadTimer(this, &Game::StartPackDownload, 10.0f),
      adStartupTimer(this, &Game::AdStartupStep, 10.0f),
      perfConfig(ConstantsTable::GetInstance(),
                 [this](const std::string& pack) { packManager.AddBackgroundPackFirst(pack); }),
      socialConnection(std::make_shared<SocialConnection>()), mainSteps(this), postLoadSteps(this),
      packInstaller(packManager, [this](int32_t percent) { ShowInstallProgress(percent); }),
      languagePackChecker(*NetworkStatus::GetInstance(), packManager, languagePackInstaller, packPrompts) {
    lastPackCheckTime = 0;
    pendingSaves = 0;
    lastSaveTime = 0;
    saveLock = -1; // held until the last loading step
    store.SetHooks({&RefreshHardCashShop, &ShowHardCashStoreMessage, nullptr});
    BuildMainLoadingSteps();
    BuildPostLoadSteps();
    InstallMonsterRenameHooks();
    usageTimers.Start(0);
    usageTimers.Start(5);
    usageTimers.Start(4);
}

Game::~Game() {
    StopThreads();
    // As the reset does: their requirements leave the event manager while it still exists.
    tutorialSequence.Clear();
    goals.Clear();
    achievements.Clear();
    delete playerProfile;
    delete friendManager;
    delete gameAudio;
    hudEvents.reset();
    popups.Clear();
    delete hud;
    delete menuManager;
    delete gameMode;
    delete blockingProcess;
    delete packDownloadThread;
    delete dlcStartupCheck;
    delete shop;
}

GameplayState* Game::GetGameplayState() const {
    return gameMode;
}

// destroy() lets the scene manager go before the Game is deleted, so a scene manager held elsewhere
// never keeps a lister of a Game that is gone.
void Game::OnSceneManagerChanged(lumora::scene::CSceneManager* previous) {
    if (auto* scene = dynamic_cast<GameSceneManager*>(previous)) scene->SetMonsterNodeLister(nullptr);
    if (auto* scene = dynamic_cast<GameSceneManager*>(GetSceneManager()))
        scene->SetMonsterNodeLister([this] { return managers.GetMonsterManager()->GetSceneNodes(); });
}

Game* Game::GetInstance() {
    return dynamic_cast<Game*>(twf::App::getInstance());
}

namespace {

// The bundle's folder of data files, where the player client's own files ("oconf.bar") lie.
constexpr char kBundleDataFolder[] = "data";

// The player clients read their bundle files from the bundle's data folder (the prefix is put before
// a bare name, so it ends in a slash); their documents folder is ours.
void SetPlayerClientPaths() {
    char bundle[twf::kMaxPath];
    twf::Fs::resolve("", twf::FS_LOCATION_BUNDLE, bundle);
    char data[twf::kMaxPath];
    twf::Fs::resolve(kBundleDataFolder, twf::FS_LOCATION_BUNDLE, data);
    DataDirectoryPrefix = std::string(data) + "/";
    const twf::Fs* fs = twf::Fs::get();
    std::string documents = fs ? fs->getDocumentsPath() : "";
    while (documents.size() > 1 && documents.back() == '/')
        documents.pop_back();
    PlayerUtility::SetDocumentsDirectory(documents);
    twlive::SetPathPrefixes(twlive::ResourcePrefix<twlive::PhoneTwin>(bundle), documents + "/");
    twliveViewController::sharedSingleton()->screen().setInvitationSentHook(Game::OnPortalInvitationSent);
    twliveViewControllerIPad::sharedSingleton()->screen().setInvitationSentHook(Game::OnPortalInvitationSent);
}

} // namespace

bool Game::init(twf::CreationSettings& settings) {
    const bool result = IOSApplication::init(settings);
    if (result) GetFrameTimer().StopTimer(); // the loading step "Loading time service" starts it
    if (GestureManager* gestures = GetGestureManager()) gestures->SetTouchInputGate(&hudTouchGate);
    twwt::TwWebTools* webTools = twwt::TwWebTools::GetInstance();
    webTools->AddRef();
    if (!twwt::TwWebTools::IsInitialized()) {
        twwt::TwWebTools::CreationSettings webSettings;
        webTools->Initialize(webSettings);
    }
    DownloadPrompts::GetInstance().Attach(getEventManager());
    if (NetworkStatus* network = NetworkStatus::GetInstance()) network->Refresh();
    SetPlayerClientPaths();
    TrackingEvents::Init(1);
    store.SetHooks(MakeStoreHooks(store));
    store.Init();
    return result;
}

void Game::destroy() {
    // The threads use the objects the teardown frees, and their destructors join: stop them first.
    StopThreads();
    // The services client that the loading or a push token started goes with the game.
    ReleaseOnlineServices();
    TearDown();
    DownloadPrompts::GetInstance().Detach();
    IOSApplication::destroy(); // deletes the Game
    TrackingEvents::Shutdown();
}

// The Game is never deleted; its background download and a start-up check still running are, so
// that a transfer cut by the exit removes its temporary file and no thread outlives the frames.
void Game::OnProcessEnd() {
    StopThreads();
    sendInfoInterface::endAll();
    delete dlcStartupCheck;
    dlcStartupCheck = nullptr;
}

void Game::SuspendSound() {
    GetSoundManager().Suspend();
    if (gameAudio) gameAudio->DisableSoundEffects();
}

void Game::ResumeSound() {
    if (gameAudio) gameAudio->LoadSoundVolume();
    GetSoundManager().Resume();
}

VersionUpdater* Game::GetVersionUpdater() {
    static VersionUpdater updater;
    return updater.IsDisabled() ? nullptr : &updater;
}

void Game::SetFullScreenMenuOpen(bool open) {
    fullScreenMenus += open ? 1 : -1;
    const int32_t group = ConstantsTable::GetInstance().Get(ConstantId::WorldSoundGroup).GetInt();
    if (fullScreenMenus >= 1) {
        GetSoundManager().FadeOutGroup(
            group, ConstantsTable::GetInstance().Get(ConstantId::WorldSoundFadeSeconds).GetFloat());
        if (gameAudio) gameAudio->GetAmbienceMixer().SetMuted(true);
    } else {
        GetSoundManager().UnduckGroup(group);
        if (gameAudio) gameAudio->GetAmbienceMixer().SetMuted(false);
    }
}

void Game::ShowLoadingProgress(const char* text, int32_t percent) {
    SetLoadingScreenDlcName(text);
    SetLoadingScreenDlcProgress(percent);
    loadingTextSet = true;
}

bool Game::HudTouchGate::BlocksTouches() const {
    return game_.hud && !game_.hud->inputEnabled;
}

char* ReadTextFile(const char* path, char* buffer, size_t size, int32_t location) {
    if (size == 0) return buffer;
    buffer[0] = '\0';
    twf::FileStream stream;
    if (!stream.open(path, location == 0 ? 2049 : 2050)) return buffer;
    std::string text;
    char chunk[1024];
    int32_t count = 0;
    while ((count = stream.read(chunk, static_cast<int32_t>(sizeof(chunk)))) > 0)
        text.append(chunk, static_cast<size_t>(count));
    stream.close();
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return buffer;
}
