#pragma once

#include <cstdint>

// The kinds of requirement event the game sends: one name each, told to the goals' requirements and
// the tutorial's steps.

constexpr int32_t kEvolvedRequirement = 1;           // a monster evolved
constexpr int32_t kCareDoneRequirement = 3;          // a care action ended
constexpr int32_t kCareInHabitatRequirement = 4;     // a care action ended on a habitat
constexpr int32_t kEggDoneRequirement = 5;           // an egg was warmed
constexpr int32_t kQuickTimeDoneRequirement = 13;    // a quick-time action ended
constexpr int32_t kRecoveryBoughtRequirement = 16;   // a recovery was bought
constexpr int32_t kNeedExperienceRequirement = 18;   // a need paid experience
constexpr int32_t kExitCombatRequirement = 21;       // a battle was left
constexpr int32_t kCoinsCollectedRequirement = 28;   // a coin maker's coins were collected
constexpr int32_t kCurrencyAddedRequirement = 29;    // an account gained currency
constexpr int32_t kCurrencySpentRequirement = 30;    // an account spent currency
constexpr int32_t kCurrencyBalanceRequirement = 31;  // an account's balance changed
constexpr int32_t kLevelReachedRequirement = 32;     // the player reached a level
constexpr int32_t kTilesBoughtRequirement = 33;      // land tiles were bought
constexpr int32_t kPowerupUsedRequirement = 40;      // a powerup was used in battle
constexpr int32_t kMenuButtonRequirement = 45;       // the menu button was touched
constexpr int32_t kShopButtonRequirement = 46;       // the shop or bag button was touched
constexpr int32_t kCombatStartedRequirement = 49;    // a battle started
constexpr int32_t kEditModeRequirement = 50;         // the edit mode was entered
constexpr int32_t kTutorialClickedRequirement = 54;  // the tutorial dialog's button was clicked
constexpr int32_t kMonsterElementRequirement = 55;   // the shop showed a monster's element
constexpr int32_t kMonsterInfoRequirement = 56;      // the shop showed a monster's information
constexpr int32_t kShopInfoRequirement = 57;         // the shop showed an item's information
constexpr int32_t kLeftMapRequirement = 58;          // the campaign map was left
constexpr int32_t kShopPurchaseRequirement = 59;     // a shop item was bought
constexpr int32_t kAnimationEndedRequirement = 61;   // a camera animation ended
constexpr int32_t kLotteryWinRequirement = 63;       // the lottery paid a prize
constexpr int32_t kLotteryPlayRequirement = 64;      // the lottery was played
constexpr int32_t kLotteryZoomInRequirement = 65;    // the lottery's close-up began
constexpr int32_t kNoPickupsLeftRequirement = 67;    // no reward pickup is left to collect
constexpr int32_t kNewFriendRequirement = 68;        // a friend was added
constexpr int32_t kFirstShareRequirement = 75;       // the first share was posted
constexpr int32_t kNeighbourGiftRequirement = 78;    // a neighbour's gift was accepted
constexpr int32_t kStrangerGiftRequirement = 79;     // a stranger's gift was accepted
constexpr int32_t kLikedNeighbourRequirement = 80;   // a neighbour's island was liked
constexpr int32_t kLikedStrangerRequirement = 81;    // a stranger's island was liked
constexpr int32_t kNeighboursOpenedRequirement = 82; // the neighbours list was opened
constexpr int32_t kPushPromptClosedRequirement = 83; // the push notification prompt closed
constexpr int32_t kLevelUpDialogClosed = 84;         // the level-up dialog closed
