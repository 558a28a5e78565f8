/*
 * Handlers for the buttons of the level-up and achievement dialogs. The share buttons meet in one
 * helper that plays the sound and then picks the networks, while the continue buttons close their
 * own dialog before their sound. Nothing is posted here directly: a share becomes a social request
 * that posts its story on completion.
 */
#include "game/ui/levelup/LevelUpNatives.h"

#include "core/audio/GameSounds.h"
#include "core/services/GameServices.h"
#include "game/goals/Achievement.h"
#include "game/goals/AchievementAccess.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/common/PopupDialogs.h"
#include "game/ui/levelup/LevelUpSharing.h"
#include "game/ui/social/FriendNatives.h"
#include "game/ui/social/SocialMenus.h"
#include "plume/FunctionCall.h"

namespace {

constexpr int32_t kFirstLoggedInNetwork = -1;
constexpr int32_t kNoAchievement = -1;
constexpr int32_t kLevelUpInboxTab = 2;
constexpr char kShareSound[] = "EVT_LEVELUP_SPLASH_SHARE";
constexpr char kContinueSound[] = "EVT_LEVELUP_SPLASH_CONTINUE";

void share(int32_t kind, int32_t choice, int32_t achievement) {
    PlaySoundEvent(kShareSound);
    // The choice -1 must be caught before NetworkOfChoice, because it asks for a search over the
    // networks and names none itself.
    if (choice == kFirstLoggedInNetwork)
        ShareOnAnyNetwork(kind, achievement);
    else
        PostSocialRequest(kind, NetworkOfChoice(choice), achievement);
}

} // namespace

int32_t FindSharedAchievement(const std::string& reference) {
    const size_t separator = reference.find('_');
    // The id is the part before the first underscore, so "12_3" looks for "12". A reference
    // without an underscore gives an empty id, not the whole text.
    const std::string id = separator == std::string::npos ? std::string() : reference.substr(0, separator);
    GameServices* game = GameServices::Get();
    if (!game) return kNoAchievement;
    const AchievementAccess& list = game->GetAchievements();
    // The first match wins, and its position in the list is the value the share request carries.
    for (size_t index = 0; index < list.GetCount(); ++index)
        if (list.GetAt(index)->GetId() == id) return int32_t(index);
    return kNoAchievement;
}

void NativeLevelUpPlayerDialogShareBtn(const plume::FunctionCall& call) {
    // The 0 only fills the achievement parameter, which the completion for this kind does not use.
    share(kPlayerLevelUpShare, ArgInt(call, 0), 0);
}

void NativeLevelUpMonsterDialogShareBtn(const plume::FunctionCall& call) {
    share(kMonsterLevelUpShare, ArgInt(call, 0), 0);
}

void NativeAchievementDialogShareBtn(const plume::FunctionCall& call) {
    // An unknown achievement passes -1 on, and the completion then posts its story with an empty
    // text.
    share(kAchievementShare, ArgInt(call, 0), FindSharedAchievement(ArgText(call, 1)));
}

void NativeAchievementNotificationContinue(const plume::FunctionCall& call) {
    HideAchievementShare(ArgText(call, 0), true);
    PlaySoundEvent(kContinueSound);
}

void NativeMonsterLevelUpContinue(const plume::FunctionCall&) {
    HideMonsterLevelUpShare();
    PlaySoundEvent(kContinueSound);
}

void NativeLevelUpPlayerDialogContinueBtn(const plume::FunctionCall&) {
    CloseLevelUpDialogPlayer();
    PlaySoundEvent(kContinueSound);
}

void NativeOnOpenMail(const plume::FunctionCall&) {
    OpenBagMenu(kLevelUpInboxTab);
    PlaySoundEvent("EVT_MAIL_BUTTON");
}
