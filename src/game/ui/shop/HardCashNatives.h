#pragma once

#include <cstdint>
#include <string>

class InGameAppStore;
namespace plume {
struct FunctionCall;
}

// The natives of the cash shop, which sells packs of the three currencies through the store, and of
// its free-cash prompt.

// The tab's packs (0 soft, 1 hard, any other the friend currency) with the header and the balance;
// while the store still asks for its catalogue only an empty label, the shop filled once it came.
void NativeGetHardCashShopContent(const plume::FunctionCall& call);
void NativeHardCashShopBuyItem(const plume::FunctionCall& call);
void NativeExitHardCashShop(const plume::FunctionCall& call);
void NativeGetCurrencyPromos(const plume::FunctionCall& call);
void NativeBuyCash(const plume::FunctionCall& call);
// -1 (also without an argument) back, 0 the offers, 1 the like on Facebook, 2 the follow on Twitter;
// a like or follow already rewarded does nothing.
void NativeQuitFreeCash(const plume::FunctionCall& call);
void NativeHardCashSwfWasLoaded(const plume::FunctionCall& call);

// The store's hooks into the cash shop: the shop fills its tab again (the catalogue it waited for came);
// the loading animation hidden and the store's message (0: it cannot sell now) shown.
void RefreshHardCashShop(int32_t tab);
void ShowHardCashStoreMessage(int32_t index);

// How long the store's first promotion still runs: days from 72 hours on (its own text from 120),
// hours and minutes, then minutes and seconds in red; empty without a promotion or its end.
std::string GetPromoTimeText(const InGameAppStore& store);
