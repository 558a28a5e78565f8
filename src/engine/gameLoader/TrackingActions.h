#pragma once

#include <cstdint>

// The actions the game records for tracking (`TrackingEvents::TrackUiAction`, and the like of
// `TrackSocialAction`), one name each.

constexpr int32_t kPromotionOpenedAction = 24869;     // a promotion was opened
constexpr int32_t kFacebookLoginAction = 24870;       // the log-in to the first social network was chosen
constexpr int32_t kCommunityLoginAction = 24871;      // the log-in to the community was chosen
constexpr int32_t kShopOpenedAction = 24872;          // the shop was opened
constexpr int32_t kHardCashButtonAction = 24873;      // the top bar's hard-currency button
constexpr int32_t kSoftCashButtonAction = 24874;      // the top bar's soft-currency button
constexpr int32_t kBagOpenedAction = 24876;           // the bag was opened
constexpr int32_t kMonstersTabAction = 24877;         // the shop's monsters tab
constexpr int32_t kDecorationsTabAction = 24878;      // the shop's decorations tab
constexpr int32_t kHabitatsTabAction = 24879;         // the shop's habitats tab
constexpr int32_t kCoinMakersTabAction = 24880;       // the shop's coin makers tab
constexpr int32_t kCustomerCareAction = 35363;        // the customer care page was opened
constexpr int32_t kLotterySetupAction = 35365;        // the lottery was set up
constexpr int32_t kGiftAllAction = 35366;             // every gift of the inbox was accepted
constexpr int32_t kSoftCurrencyTabAction = 35367;     // the cash shop's soft-currency tab
constexpr int32_t kHardCurrencyTabAction = 35368;     // the cash shop's hard-currency tab
constexpr int32_t kFriendCurrencyTabAction = 35369;   // the cash shop's friend-currency tab
constexpr int32_t kOnlineButtonAction = 35370;        // the online button
constexpr int32_t kFriendCashButtonAction = 35371;    // the top bar's friend-currency button
constexpr int32_t kNeighboursListedAction = 35372;    // the neighbours list was shown
constexpr int32_t kConnectionRequestedAction = 35397; // a connection was asked for
constexpr int32_t kLikeAction = 35402;                // an island was liked (a social action)
constexpr int32_t kLotteryBellAction = 36485;         // the lottery's bell was tapped
