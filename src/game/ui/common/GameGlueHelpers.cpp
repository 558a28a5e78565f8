#include "game/ui/common/GameGlueHelpers.h"

#include "core/native/PlatformNotifications.h"
#include "core/services/GameServices.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"
#include "game/social/FriendManager.h"
#include "game/ui/social/SocialMenus.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"

#include <fstream>
#include <iterator>

namespace {

constexpr char kVersionFile[] = "data/version";
constexpr char kNoVersion[] = "no version found";

using UploadStage = void (GameServices::*)(const GameServices::UploadCallback&);
constexpr UploadStage kUploadStages[] = {&GameServices::UploadIsland, &GameServices::UploadPlayerName,
                                         &GameServices::UploadAvatar};

// A stage not sent ends the chain, and the overlay of a chain that raised one.
void endFailedUpload() {
    if (!IsStartupScoreSyncPending()) return;
    SetStartupScoreSync(false);
    GameServices* game = GameServices::Get();
    if (FriendManager* friends = game ? game->GetFriendManager() : nullptr) friends->GetBusyIndicator().End();
}

// Each stage starts the next from its completion; after the last the hearts entry is read back.
void runUploadStage(size_t stage) {
    GameServices* game = GameServices::Get();
    if (!game) return endFailedUpload();
    if (stage == std::size(kUploadStages)) return SyncOwnLeaderboardEntry();
    (game->*kUploadStages[stage])([stage](bool sent) {
        if (sent)
            runUploadStage(stage + 1);
        else
            endFailedUpload();
    });
}

} // namespace

void ShowNativeAlert(const std::string& message, const std::string& button) {
    if (GameServices* game = GameServices::Get()) game->ShowNativeAlert(message, button);
}

bool TakeMenuMovieLoaded(const char* movie) {
    MenuManager* menus = GetGameMenus();
    return menus && menus->OnMenuMovieLoaded(movie);
}

bool IsMenuOpenOrLoading(const char* movie, const char* clip) {
    const MenuManager* menus = GetGameMenus();
    return menus && (menus->IsLoadPending(movie) || menus->GetMenuIndexInStack(clip) != -1);
}

void OpenUrl(const char* url) {
    nativeOpenURL(url);
}

void OpenGameLink(const char* target) {
    // The game names no in-game destinations, so a link opens nothing; the line tells what was asked.
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "No in-game destination for link \"%s\"\n",
              target ? target : "");
}

std::string ReadVersionFile() {
    // The bundle's file, wherever the process was started from.
    const twf::Fs* fs = twf::Fs::get();
    std::ifstream in(std::string(fs ? fs->getBundlePath() : "") + kVersionFile);
    std::string line;
    if (!in || !std::getline(in, line)) return kNoVersion;
    return line;
}

void UploadSaveToCloud() {
    runUploadStage(0);
}

void UploadSaveToCloudWithBusyIndicator() {
    GameServices* game = GameServices::Get();
    FriendManager* friends = game ? game->GetFriendManager() : nullptr;
    if (!friends) return;
    friends->GetBusyIndicator().Begin();
    SetStartupScoreSync(true);
    UploadSaveToCloud();
}
