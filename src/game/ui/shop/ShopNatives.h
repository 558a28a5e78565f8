#pragma once

#include <cstdint>
#include <string>

namespace plume {
struct FunctionCall;
}

// The shop's natives: opening it from the HUD, its movie loading, buying, closing, its promotions, the
// category and card reports, item backgrounds and the close-up's mini store.
void NativeMenuShopOnUp(const plume::FunctionCall& call);
// Also the shop's close button: the shop timer stops, the close-up's timer runs again in the zoom view.
void NativeMenuShopOnDown(const plume::FunctionCall& call);
void NativeShopSwfWasLoaded(const plume::FunctionCall& call);
// Answers whether the purchase is accepted for an item that closes the shop; never spends.
void NativeShopBuyItem(const plume::FunctionCall& call);
// (category index, confirmed, item id): a cancel closes the shop; a purchase asks to confirm a priced
// monster, opens the lottery or starts placing what the item contains.
void NativeShopClosed(const plume::FunctionCall& call);
void NativeShopHasPromos(const plume::FunctionCall& call);
void NativeCategoryItemsLoading(const plume::FunctionCall& call);
void NativeCardFlips(const plume::FunctionCall& call);
void NativeLoadShopItemBG(const plume::FunctionCall& call);
void NativeGetMiniStoreContent(const plume::FunctionCall& call);

// The category index the shop movie opens at.
int32_t GetShopStartIndex();
// The start index becomes the sort key of the category of that id; an unknown id changes nothing.
void SelectShopCategoryInMenu(const std::string& categoryId);
