/*
 * Runs the social actions between friends: likes, gifts and help given on a visit, with their
 * cool-downs, rewards and on-screen feedback. The timestamp store holds the shared state: one like
 * time for the player, and gift and help times per friend under keys that begin with the friend's
 * uid. A like goes through a leaderboard request, whose callbacks raise the hearts, pay the reward
 * and refresh the social bar. Gifts and finished help cycles pay at once and send mail. Rewards
 * pass through AddPendingFriendCurrency, which books the amount and shows the floating text.
 */
#include "game/ui/social/LikesGiftsHelp.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/input/GestureManager.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "core/settings/TimestampStore.h"
#include "core/strings/ReplaceAll.h"
#include "engine/gameLoader/TrackingActions.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/FriendProviders.h"
#include "engine/ui/MenuManager.h"
#include "game/data/ScenePicking.h"
#include "game/economy/GiftTable.h"
#include "game/economy/PlayerProfile.h"
#include "game/social/FriendManager.h"
#include "game/social/LeaderboardRequest.h"
#include "game/social/MailInbox.h"
#include "game/ui/social/SocialMenus.h"
#include "lumora/scene/SceneManager.h"
#include "twf/log/Log.h"

namespace {

constexpr uint32_t kCannotLikeText = TextId(kMenusTexts, 214);
constexpr uint32_t kCannotGiftText = TextId(kMenusTexts, 73);
constexpr int32_t kNoTrackingKind = -1;
constexpr int32_t kAnyGift = -1;
constexpr int32_t kHourSeconds = 3600;
constexpr int32_t kMinuteSeconds = 60;
constexpr int32_t kTenMinutes = 600;
constexpr int32_t kLastSingleDigit = 9;

// Stays null until SetGenericPromptHandler is called; until then prompts go to the log.
GenericPromptHandler promptHandler = nullptr;
// Counts the gifts granted since the last reset, for all recipients together. It lives in memory
// and is not written to the store.
int32_t giftsThisRun = 0;

const Constant& constant(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id);
}

int32_t intConstant(ConstantId id) {
    return constant(id).GetInt();
}

// Putting the uid first gives each friend separate timers. The bare uid, without a suffix, is
// itself a key: markLiked keeps the liked marker there, so a suffix must not be empty.
std::string keyOf(const Friend& entry, ConstantId suffix) {
    return entry.GetUid() + constant(suffix).GetString();
}

TimestampStore& store() {
    return TimestampStore::GetInstance();
}

FriendManager* helpFriendManager() {
    GameServices* game = GameServices::Get();
    return game ? game->GetFriendManager() : nullptr;
}

std::shared_ptr<Friend> visitedFriend() {
    FriendManager* friends = helpFriendManager();
    return friends ? friends->GetVisitedFriend() : nullptr;
}

std::string likesText(uint32_t id) {
    GameServices* game = GameServices::Get();
    LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    return texts ? texts->GetString(id) : std::string();
}

void showPrompt(const char* uid, const std::string& message) {
    const std::string button = likesText(kOkButtonText);
    const std::string title = constant(ConstantId::PromptTitle).GetString();
    if (promptHandler) {
        promptHandler(uid, message, button, title);
        return;
    }
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Prompt %s: %s\n", uid, message.c_str());
}

// The seconds left of a cool-down that started at the key's time.
int32_t remainingSeconds(const std::string& key, int32_t cooldown) {
    // With a cool-down of 86400, a start at 1000 and the time now 4600, 82800 seconds are left,
    // which FormatHoursMinutes turns into "23:00".
    return cooldown - TimestampStore::Now() + store().GetTime(key);
}

void markLiked(const Friend& entry) {
    store().Set(entry.GetUid(), constant(ConstantId::LikedMarker).GetString());
}

// The friend of the entry's key, else the visited friend when it is a stranger of that uid.
std::shared_ptr<Friend> likedFriend(const LeaderboardEntry& entry, bool* known) {
    // The out parameter is written on each path, so it must not be null. It tells a friend the
    // manager knows from a stranger who is merely being visited; OnLikeSucceeded tracks just the
    // former.
    const std::string uid = FriendKeyUser(entry.key);
    FriendManager* friends = helpFriendManager();
    if (std::shared_ptr<Friend> found = friends ? friends->GetFriend(uid) : nullptr) {
        *known = true;
        return found;
    }
    *known = false;
    std::shared_ptr<Friend> visited = visitedFriend();
    // The uid must match as well, because the player may have moved on to another visit by the
    // time the request answers.
    if (visited && !visited->IsNpc() && !visited->IsNeighbour() && visited->GetUid() == uid) return visited;
    return nullptr;
}

CurrencyAccount* friendAccount() {
    GameServices* game = GameServices::Get();
    game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    return profile ? &profile->friendAccount : nullptr;
}

// Falls back to the origin cell when gestures, scene or collision manager are missing, so the
// floating text still has a position.
lumora::core::vector3df lastTouchOnGround(GameServices& game) {
    lumora::core::vector3df cell(0, 0, 0);
    GestureManager* gestures = game.GetGestureManager();
    lumora::scene::CSceneManager* scene = game.GetSceneManager();
    if (!gestures || !scene || !scene->getSceneCollisionManager()) return cell;
    const GestureManager::Position touch = gestures->GetLastTouchPosition();
    ScreenToGroundCell(*scene->getSceneCollisionManager(), touch.x, touch.y, cell);
    return cell;
}

std::string twoDigits(int32_t value, bool padded) {
    return (padded ? "0" : "") + std::to_string(value);
}

} // namespace

void SetGenericPromptHandler(GenericPromptHandler handler) {
    promptHandler = handler;
}

std::string FormatHoursMinutes(int32_t seconds) {
    const int32_t withinHour = seconds % kHourSeconds;
    // Hours are not padded, minutes are. 3900 seconds leave 300 within the hour, which is under
    // ten minutes, so the result is "1:05"; 4200 leave 600 and give "1:10".
    return std::to_string(seconds / kHourSeconds) + ":" +
           twoDigits(withinHour / kMinuteSeconds, withinHour < kTenMinutes);
}

std::string FormatHoursMinutesSeconds(int32_t seconds) {
    const int32_t withinMinute = seconds % kMinuteSeconds;
    // 3909 seconds give "1:05" from the call and 9 left within the minute, so "1:05:09".
    return FormatHoursMinutes(seconds) + ":" + twoDigits(withinMinute, withinMinute <= kLastSingleDigit);
}

// The like cool-down is shared by all friends, as its key holds no uid. Once it is over, the
// visited friend receives the like, and the callbacks below finish the work when the leaderboard
// answers.
void SendLike() {
    const std::string likeKey = constant(ConstantId::LastLikeTimeKey).GetString();
    const int32_t cooldown = intConstant(ConstantId::LikeCooldownSeconds);
    if (!store().HasElapsed(likeKey, cooldown)) {
        showPrompt("GenericCannotLikeMoreToday",
                   ReplaceAll(likesText(kCannotLikeText), "#time#",
                              FormatHoursMinutes(remainingSeconds(likeKey, cooldown))));
        return;
    }
    const std::shared_ptr<Friend> visited = visitedFriend();
    if (!visited) return;
    // A friend who already carries the liked marker causes no new request and spends no cool-down,
    // yet the requirement event further down is still sent.
    if (!IsFriendLiked(visited)) {
        // The day's like is spent only on a request that is under way: a busy or unreachable
        // leaderboard leaves it for later.
        const bool started = LeaderboardRequest::Start(GetFriendKey(*visited), true, true, OnLikeEntry,
                                                       OnLikeSucceeded, OnLikeFailed);
        if (!started || !LeaderboardRequest::IsRunning()) return;
        store().SetTime(likeKey, TimestampStore::Now());
        SendSocialMessage(kLikeMessage);
        ShowSocialBarContent(visited, true);
    }
    // Built-in characters count as neighbours for the requirement; other visited players count as
    // strangers.
    RequirementEvent(visited->IsNeighbour() || visited->IsNpc() ? kLikedNeighbourRequirement
                                                                : kLikedStrangerRequirement)
        .Send();
}

// The entry is changed in place through the reference: a score of 41 becomes 42, and the friend's
// hearts are set to the same number so that both agree. If nobody matches the key, the score is
// left as it was.
void OnLikeEntry(LeaderboardEntry& entry) {
    bool known = false;
    const std::shared_ptr<Friend> liked = likedFriend(entry, &known);
    if (!liked) return;
    entry.score += 1;
    liked->SetHearts(entry.score);
    liked->SetLevel(entry.level);
}

void OnLikeSucceeded(const LeaderboardEntry& entry) {
    // The reward is paid before the friend is looked up, so it does not depend on the visit still
    // being open.
    const int32_t reward = intConstant(ConstantId::LikeFriendCurrency);
    AddPendingFriendCurrency(reward, false);
    bool known = false;
    const std::shared_ptr<Friend> liked = likedFriend(entry, &known);
    if (!liked) return;
    markLiked(*liked);
    if (known) TrackingEvents::TrackSocialAction(int32_t(liked->GetProvider()), kLikeAction, reward);
    ShowSocialBarContent(liked, true);
}

// Looks among the known friends only, so a visited stranger's bar is not refreshed here.
void OnLikeFailed(const LeaderboardEntry& entry) {
    FriendManager* friends = helpFriendManager();
    if (std::shared_ptr<Friend> found = friends ? friends->GetFriend(FriendKeyUser(entry.key)) : nullptr)
        ShowSocialBarContent(found, false);
}

// Mails the visited friend the gift that belongs to a like or to a finished help cycle. It answers
// false without a visited friend or for another kind; true does not prove that mail went out,
// since a missing inbox is passed over.
bool SendSocialMessage(int32_t kind) {
    const std::shared_ptr<Friend> visited = visitedFriend();
    if (!visited) return false;
    ConstantId name = ConstantId::LikeGiftName;
    ConstantId quantity = ConstantId::LikeGiftQuantity;
    if (kind == kHelpMessage) {
        name = ConstantId::HelpCycleGiftName;
        quantity = ConstantId::HelpCycleGiftQuantity;
    } else if (kind != kLikeMessage) {
        return false;
    }
    if (MailInbox* inbox = MailInbox::GetInstance())
        inbox->SendGift(*visited, constant(name).GetString(), intConstant(quantity), false, kNoTrackingKind,
                        0);
    return true;
}

// Checks the recipient's own cool-down and, if it is over, restarts it and grants the gift. A
// refusal shows a prompt with the name and the time left only when asked for, so callers can also
// try silently.
bool SendGiftToFriend(const std::shared_ptr<Friend>& recipient, bool showRefusal, int32_t trackingKind) {
    if (!recipient) return false;
    const std::string key = keyOf(*recipient, ConstantId::GiftTimeKeySuffix);
    const int32_t cooldown = intConstant(ConstantId::GiftCooldownSeconds);
    if (!store().HasElapsed(key, cooldown)) {
        if (showRefusal) {
            std::string message = ReplaceAll(likesText(kCannotGiftText), "#username#", recipient->GetName());
            message = ReplaceAll(message, "#time#", FormatHoursMinutes(remainingSeconds(key, cooldown)));
            showPrompt("GenericCannotSendMoreGiftToday", message);
        }
        return false;
    }
    // The time is stored before the reward is granted, so a second call straight afterwards meets
    // the running cool-down.
    store().SetTime(key, TimestampStore::Now());
    GrantGiftReward(recipient, true, trackingKind);
    return true;
}

// Does not look at the cool-down itself; a caller that needs the limit goes through
// SendGiftToFriend.
bool GrantGiftReward(const std::shared_ptr<Friend>& recipient, bool firstGift, int32_t trackingKind) {
    if (!recipient) return false;
    ++giftsThisRun;
    // The count already includes this gift. With a limit of 5, gifts 1 to 5 earn the normal amount
    // and the 6th is the first to earn the further-gift amount.
    const int32_t amount = giftsThisRun > intConstant(ConstantId::RewardedGiftsPerRun)
                               ? intConstant(ConstantId::FurtherGiftFriendCurrency)
                               : intConstant(ConstantId::GiftFriendCurrency);
    AddPendingFriendCurrency(amount, true);
    const GiftTable::Gift gift = GiftTable::GetInstance().Pick(kAnyGift);
    if (MailInbox* inbox = MailInbox::GetInstance())
        inbox->SendGift(*recipient, gift.name, gift.count, firstGift, trackingKind, amount);
    return true;
}

void ResetRunGiftCount() {
    giftsThisRun = 0;
}

bool IsGiftCooldownOver(const std::shared_ptr<Friend>& recipient) {
    return recipient && store().HasElapsed(keyOf(*recipient, ConstantId::GiftTimeKeySuffix),
                                           intConstant(ConstantId::GiftCooldownSeconds));
}

bool CanGiftAnyNeighbour() {
    FriendManager* friends = helpFriendManager();
    if (!friends) return false;
    // Stops at the first neighbour whose cool-down is over, so the answer tells that one exists,
    // not which.
    for (const std::shared_ptr<Friend>& neighbour : friends->GetNeighbours())
        if (IsGiftCooldownOver(neighbour)) return true;
    return false;
}

bool IsFriendLiked(const std::shared_ptr<Friend>& candidate) {
    // Having something stored under the uid is not enough: the value must also equal the marker
    // that markLiked writes.
    if (!candidate || !store().Has(candidate->GetUid())) return false;
    return store().Get(candidate->GetUid()) == constant(ConstantId::LikedMarker).GetString();
}

// Counts one helping action for the visited friend and answers whether it was counted. With a
// limit of 5, a stored 2 becomes 3 and the cycle goes on; a stored 4 becomes 5, which ends the
// cycle, pays the reward and sends the help mail. After that, actions are refused until the help
// cool-down has passed.
bool RegisterVisitHelp() {
    const std::shared_ptr<Friend> visited = visitedFriend();
    if (!visited) return false;
    const std::string cycleEnd = keyOf(*visited, ConstantId::HelpCycleEndKeySuffix);
    if (!store().HasElapsed(cycleEnd, intConstant(ConstantId::HelpCooldownSeconds))) return false;
    const int32_t perCycle = intConstant(ConstantId::VisitorInteractionLimit);
    int32_t count = GetVisitHelpCount() + 1;
    // A count past a finished cycle starts the next one: this action is its first.
    if (uint32_t(count) > uint32_t(perCycle)) count = 1;
    // The count is a plain number kept through the store's time functions; GetVisitHelpCount reads
    // it back the same way, so the two must change together.
    store().SetTime(keyOf(*visited, ConstantId::HelpCountKeySuffix), count);
    const std::string lastHelp = keyOf(*visited, ConstantId::LastHelpKeySuffix);
    if (count < perCycle) {
        store().SetTime(lastHelp, TimestampStore::Now());
        return true;
    }
    store().SetTime(cycleEnd, TimestampStore::Now());
    // With the last help time gone, GetVisitHelpCount uses the present moment instead and keeps
    // answering the full count, which is how the next cycle is recognised and starts again at 1.
    store().Remove(lastHelp);
    AddPendingFriendCurrency(intConstant(ConstantId::HelpCycleFriendCurrency), false);
    SendSocialMessage(kHelpMessage);
    return true;
}

int32_t GetVisitHelpCount() {
    const std::shared_ptr<Friend> visited = visitedFriend();
    if (!visited) return 0;
    const std::string lastHelp = keyOf(*visited, ConstantId::LastHelpKeySuffix);
    const int32_t now = TimestampStore::Now();
    const int32_t last = store().Has(lastHelp) ? store().GetTime(lastHelp) : now;
    if (uint32_t(last) > uint32_t(now) + uint32_t(intConstant(ConstantId::HelpCooldownSeconds))) return 0;
    const std::string countKey = keyOf(*visited, ConstantId::HelpCountKeySuffix);
    return store().Has(countKey) ? store().GetTime(countKey) : 0;
}

// Without a visited friend or a finished cycle the full cool-down is returned, which reads as a
// wait that is already over.
int32_t GetSecondsSinceHelpReward() {
    const std::shared_ptr<Friend> visited = visitedFriend();
    const int32_t cooldown = intConstant(ConstantId::HelpCooldownSeconds);
    if (!visited) return cooldown;
    const std::string cycleEnd = keyOf(*visited, ConstantId::HelpCycleEndKeySuffix);
    return store().Has(cycleEnd) ? TimestampStore::Now() - store().GetTime(cycleEnd) : cooldown;
}

// The amount is booked as pending even if no text can be shown, and the text appears even without
// a profile.
void AddPendingFriendCurrency(int32_t amount, bool delayed) {
    if (CurrencyAccount* account = friendAccount()) account->AddPending(amount);
    ShowFriendCurrencyGain(amount, delayed);
}

void ShowFriendCurrencyGain(int32_t amount, bool delayed) {
    GameServices* game = GameServices::Get();
    MenuManager* menus = game ? game->GetMenuManager() : nullptr;
    // A menu manager can only come from existing game services, so game is not null below this
    // test.
    if (amount <= 0 || !menus) return;
    const lumora::core::vector3df position = lastTouchOnGround(*game);
    FloatingTextContainer& texts = menus->GetFloatingTexts();
    if (!delayed) {
        texts.Spawn(FloatingTextKind::Social, position, amount);
        return;
    }
    // A gift shows two texts at the same spot: the gift at once and the currency after the
    // feedback delay, so that they do not start on top of each other.
    texts.AddDelayed(FloatingTextKind::Gift, position, 0, 0);
    texts.AddDelayed(FloatingTextKind::Social, position, amount,
                     intConstant(ConstantId::GiftFeedbackDelayMs));
}
