/*
 * Runs social shares and follows as log-in requests with a completion attached. A share button
 * leads to PostSocialRequest, which picks the completion by kind and hands it to the log-in; once
 * that reports success, the completion gathers the story's text and posts it. Because the
 * completion may run later, it looks up the services, the zoomed monster and the achievement again
 * at that moment. The file also fills, opens and closes the monster's share dialog.
 */
#include "game/ui/levelup/LevelUpSharing.h"

#include "core/audio/GameSounds.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "core/strings/ReplaceAll.h"
#include "core/strings/SharedStrings.h"
#include "engine/ui/FriendProviders.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MovieRecord.h"
#include "engine/ui/TextFormatting.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ShopItemName.h"
#include "game/economy/PlayerProfile.h"
#include "game/goals/Achievement.h"
#include "game/goals/AchievementAccess.h"
#include "game/modes/GameMode.h"
#include "game/modes/ZoomMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/social/FriendManager.h"
#include "game/ui/common/MenuQueries.h"
#include "game/ui/common/PopupDialogs.h"
#include "game/ui/social/LoginContinuation.h"
#include "game/ui/social/SocialMenus.h"
#include "plume/fx/FlashFX.h"

#include <memory>
#include <string>

namespace {

constexpr char kMonsterShare[] = "monster_info.levelUpShare";
constexpr char kPlayerConnect[] = "LevelUpDialogPlayer.networkConnect";
constexpr char kMonsterConnect[] = "monster_info.levelUpShare.box.networkConnect";
constexpr char kAchievementConnect[] = "achievementShare.box.networkConnect";
constexpr char kShowLabel[] = "show";
constexpr char kHideLabel[] = "hide";
constexpr char kMonsterPlaceholder[] = "#Monster#";
constexpr uint32_t kMonsterShareText = TextId(kMenusTexts, 133);

using Completion = std::function<void(bool ok)>;

FriendManager* friendManager() {
    GameServices* game = GameServices::Get();
    return game ? game->GetFriendManager() : nullptr;
}

// The sound and the refresh of the dialog's connect buttons follow even when there is no friend
// manager to post with.
void postStory(int32_t kind, const std::string& text, uint32_t providers, const char* connectClip) {
    if (FriendManager* friends = friendManager()) friends->PostStory(kind, text, providers);
    PlaySoundEvent(strings::EVT_LEVELUP_SPLASH_SHARE);
    SetNetworkConnectionStatus(connectClip);
}

void followMaker(uint32_t provider) {
    FriendManager* friends = friendManager();
    if (!friends) return;
    friends->OpenMakerPage(provider);
    // The follow check needs the user's name on that provider, which is why this runs only from
    // completions that reported a successful log-in.
    friends->CheckMakerPageFollow(provider, friends->GetUserName(provider));
}

// Null for a kind without a completion.
Completion completionOf(int32_t kind, uint32_t providers, int32_t value) {
    // The lambdas capture the provider mask and value by copy, since they can outlive the call
    // that made them. The follow completions need neither: each is tied to one provider.
    switch (kind) {
    case kPlayerLevelUpShare:
        return [providers](bool ok) { OnPlayerLevelUpShareDone(ok, providers); };
    case kMonsterLevelUpShare:
        return [providers](bool ok) { OnMonsterLevelUpShareDone(ok, providers); };
    case kAchievementShare:
        return [providers, value](bool ok) { OnAchievementShareDone(ok, providers, value); };
    case kFacebookFollow:
        return &OnFacebookFollowDone;
    case kTwitterFollow:
        return &OnTwitterFollowDone;
    default:
        return nullptr;
    }
}

// Only the three share kinds have a dialog with connect buttons; the follow kinds give null and
// callers must check for it.
const char* connectClipOf(int32_t kind) {
    switch (kind) {
    case kPlayerLevelUpShare:
        return kPlayerConnect;
    case kMonsterLevelUpShare:
        return kMonsterConnect;
    case kAchievementShare:
        return kAchievementConnect;
    default:
        return nullptr;
    }
}

// Here the kind is the friend manager's log-in kind, not a SocialRequestKind. An empty completion
// stops the request before any log-in starts.
void logInThenRun(int32_t kind, uint32_t providers, Completion completion) {
    FriendManager* friends = friendManager();
    if (!friends || !completion) return;
    auto request = std::make_shared<LoginContinuation>();
    request->providers = providers;
    request->loginKind = kind;
    request->completion = std::make_shared<Completion>(std::move(completion));
    LogInThenContinue(*friends, request);
}

} // namespace

MovieRecord BuildMonsterLevelUpShareContent(const MonsterInstance& monster) {
    GameServices* game = GameServices::Get();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    // A monster without a template gives an empty species, so the placeholder is replaced by
    // nothing.
    const std::string species =
        monster.GetTemplate() ? GetShopItemName(monster.GetTemplate()->GetName()) : "";
    std::string text =
        ReplaceAll(texts ? texts->GetString(kMonsterShareText) : "", kMonsterPlaceholder, species);
    // Formatting comes after the replacement, so it works on the final text with the species
    // already in it.
    FormatHtmlFontTags(text);
    MovieRecord content;
    content.Set("uid", species).Set("text", text);
    return content;
}

void ShowMonsterLevelUpShare(const MonsterInstance& monster) {
    Hud* shown = GetGameHud();
    // Both the HUD and its movie are needed, since the dialog clip is looked up in the movie.
    if (!shown || !shown->GetMovie()) return;
    // The content goes in and sharing is enabled before the dialog is queued, so it is already
    // filled when the queue shows it.
    CallWithRecord(shown->GetMovie(), kMonsterShare, "onContent", {},
                   BuildMonsterLevelUpShareContent(monster));
    plume::CharacterHandle dialog = shown->GetMovie()->find(kMonsterShare);
    const plume::ASValue enabled(true);
    dialog.invokeMethod("enableShare", &enabled, 1);
    OpenQueuedDialog(dialog, kShowLabel, "", nullptr, nullptr);
}

void HideMonsterLevelUpShare() {
    Hud* shown = GetGameHud();
    if (!shown || !shown->GetMovie()) return;
    CloseQueuedDialog(shown->GetMovie()->find(kMonsterShare), kHideLabel, "", "");
}

void ShareOnAnyNetwork(int32_t kind, int32_t value) {
    FriendManager* friends = friendManager();
    // The order of this list is the priority. A player logged in to the community service and
    // Twitter posts to the community service only, because the loop returns at the first match.
    for (const uint32_t provider : {kFacebookProviderBit, kCommunityProviderBit, kTwitterProviderBit}) {
        if (friends && friends->IsLoggedIn(int32_t(provider), FriendManager::kNetworksLogin)) {
            PostSocialRequest(kind, provider, value);
            return;
        }
    }
    // Reached when no network is logged in or there is no friend manager. Kinds without connect
    // buttons do nothing here.
    if (const char* clip = connectClipOf(kind)) SetNetworkConnectionStatus(clip);
}

void PostSocialRequest(int32_t kind, uint32_t providers, int32_t value) {
    // The providers are used twice: the log-in request carries them, and the completion keeps them
    // so that the story goes to the same networks.
    logInThenRun(FriendManager::kNetworksLogin, providers, completionOf(kind, providers, value));
}

void OnPlayerLevelUpShareDone(bool ok, uint32_t providers) {
    // The level is read at completion, so the story names the level the player has by then.
    if (ok)
        postStory(FriendManager::kPlayerLevelUpStory, std::to_string(GetPlayerLevel()), providers,
                  kPlayerConnect);
}

void OnMonsterLevelUpShareDone(bool ok, uint32_t providers) {
    if (!ok) return;
    GameServices* game = GameServices::Get();
    auto* home = game ? HomeIslandControlsOf(game->GetGameMode()) : nullptr;
    ZoomMode* zoom = home ? home->GetZoomMode() : nullptr;
    // The story is about the monster zoomed in on when the log-in completes, not the one shown
    // when the button was pressed. If the zoom view has been left by then, nothing is posted and
    // the connect buttons are not refreshed.
    const MonsterInstance* monster = zoom ? zoom->GetMonster().get() : nullptr;
    if (!monster || !monster->GetTemplate()) return;
    postStory(FriendManager::kMonsterLevelUpStory, monster->GetTemplate()->GetName(), providers,
              kMonsterConnect);
}

void OnAchievementShareDone(bool ok, uint32_t providers, int32_t achievement) {
    if (!ok) return;
    GameServices* game = GameServices::Get();
    const AchievementAccess* list = game ? &game->GetAchievements() : nullptr;
    // The sign is tested before the cast, as -1 would turn into a huge size_t. With 10
    // achievements, 0 to 9 are known; -1 and 10 are not, and their story is posted with an empty
    // text.
    const bool known = list && achievement >= 0 && size_t(achievement) < list->GetCount();
    const std::string text = known ? list->GetAt(size_t(achievement))->GetShareKey() : std::string();
    postStory(FriendManager::kAchievementStory, text, providers, kAchievementConnect);
}

void OnFacebookFollowDone(bool ok) {
    if (ok) followMaker(kFacebookProviderBit);
}

void OnTwitterFollowDone(bool ok) {
    if (ok) followMaker(kTwitterProviderBit);
}

void FollowMakerOnFacebook() {
    FriendManager* friends = friendManager();
    // When LogIn returns true the completion is run here directly; otherwise it is left to the
    // callback passed to LogIn.
    if (friends && friends->LogIn(FriendManager::kNetworksLogin, &OnFacebookFollowDone))
        OnFacebookFollowDone(true);
}

void RequestNpcFriends() {
    logInThenRun(FriendManager::kNeighboursLogin, kNpcProviderBit, [](bool ok) {
        // The friend manager is fetched again because the lambda captures nothing and may run
        // after this function has returned.
        FriendManager* friends = friendManager();
        if (ok && friends) friends->ActivateProvider(kNpcProviderBit);
    });
}
