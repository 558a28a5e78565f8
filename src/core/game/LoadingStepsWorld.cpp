// Main loading steps 35-52: effects, the gameplay state, the online features and the music.
#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"
#include "core/files/DlcSwitch.h"
#include "core/game/Game.h"
#include "core/memory/GameNew.h"
#include "core/services/GameStateKind.h"
#include "core/strings/SharedStrings.h"
#include "core/version/VersionStrings.h"
#include "engine/gameLoader/PackDownloadThread.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/data/FxManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/GameMode.h"
#include "game/social/FriendManager.h"
#include "game/social/MailInbox.h"
#include "game/social/MessagingMailService.h"
#include "game/social/OnlineServices.h"
#include "game/social/PushNotificationManager.h"
#include "game/social/SocialNetworks.h"
#include "game/ui/levelup/LevelUpSharing.h"
#include "game/ui/social/SocialLogin.h"
#include "game/ui/social/SocialMenus.h"
#include "lumora/scene/SceneManager.h"
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "twf/thread/Time.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t kBackgroundThreadPriority = 31;

// Sounds are converted during loading until it has taken 30 seconds, at least the configured budget and
// at most 6 seconds (microseconds).
constexpr int64_t kBankLoaderTarget = 30000000;
constexpr int64_t kBankLoaderMaxDelay = 6000000;

} // namespace

bool Game::LoadPostEffects() {
    Log("Loading post effects");
    if (ConstantsTable::GetInstance().Get(ConstantId::PostEffects).GetInt() > 0) InitPostEffect();
    return true;
}

bool Game::LoadFog() {
    Log("Loading fog");
    if (ConstantsTable::GetInstance().Get(ConstantId::Fog).GetInt() > 0) InitFog();
    return true;
}

bool Game::LoadFxManager() {
    Log("Loading FX manager");
    effects.Init(managers.GetFxManager(), &GetSceneLoader(), GetSceneManager());
    return true;
}

bool Game::CreatePackDownloader() {
    if (!IsDlcEnabled()) return true;
    StopPackDownload();
    packDownloadThread = GAME_NEW PackDownloadThread(BuildClientId(), packManager);
    packManager.SetDownloadThread(packDownloadThread);
    return true;
}

bool Game::LoadGameMode() {
    Log("Loading game mode");
    ChangeGameState(kHomeIslandState, false);
    return true;
}

bool Game::LoadSocialNetwork() {
    Log("Loading social network");
    delete friendManager;
    friendManager = GAME_NEW FriendManager(socialConnection);
    friendManager->SetVersionUpdater(GetVersionUpdater());
    // The built-in neighbours' islands follow the player's level and installed packs.
    friendManager->SetUnlockedName([this](int32_t kind) {
        const uint32_t level = playerProfile ? playerProfile->GetLevel() : 0;
        return levelUnlocks.GetUnlocked(
            kind, level, [this](const std::string& pack) { return packManager.IsPackAvailable(pack); });
    });
    // The facade reads "snsConfig.xml" here, after the data directories are searched.
    ClientSNSInterface* networks = socialLib::CSingleton<ClientSNSInterface>::getInstance();
    std::string offered = "Social networks offered:";
    for (int network = 0; network < kSNSCount; ++network)
        if (networks->isSNSSupported(network)) offered += " " + std::to_string(network);
    Log(offered.c_str());
    socialNetworks = std::make_unique<SocialNetworks>(*networks, socialConnection);
    socialNetworks->Start();
    friendManager->SetSocialNetworks(socialNetworks.get());
    // The built-in friends' log-in is the step's first, through the log-ins just set up.
    RequestNpcFriends();
    RegisterSocialLoginListener();
    InstallSocialMenus();
    WelcomeBackTWLive();
    return true;
}

bool Game::LoadInbox() {
    Log("Loading Inbox");
    // The inbox's mail goes through the services platform for the rest of the run.
    static MessagingMailService messaging;
    inbox.SetService(&messaging);
    InitOnlineServices();
    return true;
}

bool Game::LoadScriptApi() {
    Log("Loading script API");
    scriptApi.Bind(this);
    return true;
}

bool Game::InitializeGameMode() {
    Log("Initializing game mode");
    if (!gameMode || gameMode->IsLoaded()) return true;
    gameMode->LoadStep();
    return false;
}

bool Game::LoadShopPromo() {
    Log("Loading shop promo");
    promotionsRefresher.Start(kBackgroundThreadPriority);
    return true;
}

bool Game::LoadClouds() {
    InitClouds();
    return true;
}

bool Game::LoadPostLoad() {
    Log("Loading post load");
    if (gameMode) {
        gameMode->Update(timeAway);
        if (playerProfile) playerProfile->Update(timeAway);
    }
    TrackingEvents::TrackGameStart(hasSaveGame, timeAway,
                                   playerProfile ? int32_t(playerProfile->GetLevel()) : 0, usageTimers);
    return true;
}

bool Game::EnableRemoteNotifications() {
    Log("EnableRemoteNotifications");
    if (PushNotificationManager* push = PushNotificationManager::GetInstance()) push->Register();
    return true;
}

bool Game::StartGameMusic() {
    Log("Starting game music");
    StartMusic(strings::EVT_MUSIC_CARE, false);
    return true;
}

bool Game::StartBankLoader() {
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    // Seconds from the constants file: a value past the longest budget is held there before it is
    // converted, so that no size of it converts to an undefined value.
    const double seconds = std::min(double(constants.Get(ConstantId::BankLoaderDelaySeconds).GetFloat()),
                                    kBankLoaderMaxDelay / 1e6);
    const auto budget = seconds > 0 ? static_cast<int64_t>(seconds * 1e6) : int64_t(0);
    if (budget > 0) {
        const int64_t loading = twf::getMicroseconds() - static_cast<int64_t>(loadingStartTime);
        const int64_t remaining = kBankLoaderTarget - loading;
        GetSoundManager().ProcessPendingDecodes(std::min(std::max(budget, remaining), kBankLoaderMaxDelay));
    }
    GetSoundManager().StartLoader();
    return true;
}

bool Game::LoadSoundVolume() {
    if (gameAudio) gameAudio->LoadSoundVolume();
    return true;
}

bool Game::UnlockSaveAfterLoading() {
    return UnlockSave();
}
