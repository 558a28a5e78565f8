#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Friend;
struct LeaderboardEntry;

// Likes, gifts and help towards friends, rationed by the times of the timestamp store and paid in
// friend currency.

// The like button of a visit's social bar: one like per cool-down over all friends.
void SendLike();
// The callbacks of the like's leaderboard request.
void OnLikeEntry(LeaderboardEntry& entry);
void OnLikeSucceeded(const LeaderboardEntry& entry);
void OnLikeFailed(const LeaderboardEntry& entry);

// The gift message of a like (kLikeMessage) or of a completed help cycle (kHelpMessage) to the
// visited friend; false when no friend is visited or the kind is neither.
constexpr int32_t kLikeMessage = 71;
constexpr int32_t kHelpMessage = 69;
bool SendSocialMessage(int32_t kind);

bool SendGiftToFriend(const std::shared_ptr<Friend>& recipient, bool showRefusal, int32_t trackingKind);
bool GrantGiftReward(const std::shared_ptr<Friend>& recipient, bool firstGift, int32_t trackingKind);
bool IsGiftCooldownOver(const std::shared_ptr<Friend>& recipient);
bool CanGiftAnyNeighbour();
bool IsFriendLiked(const std::shared_ptr<Friend>& candidate);
// The gifts of this program run start again from none.
void ResetRunGiftCount();

// One help action on the visited friend's island; true when it counted.
bool RegisterVisitHelp();
int32_t GetVisitHelpCount();
int32_t GetSecondsSinceHelpReward();

void AddPendingFriendCurrency(int32_t amount, bool delayed);
void ShowFriendCurrencyGain(int32_t amount, bool delayed);

// "3:05" for 3 h 5 min; "1:01:01" with the seconds.
std::string FormatHoursMinutes(int32_t seconds);
std::string FormatHoursMinutesSeconds(int32_t seconds);

// The generic prompt: its uid, message, one button's caption and title. Unset, refusals are logged.
using GenericPromptHandler = void (*)(const std::string& uid, const std::string& message,
                                      const std::string& button, const std::string& title);
void SetGenericPromptHandler(GenericPromptHandler handler);
