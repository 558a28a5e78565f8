#pragma once

namespace plume {
struct FunctionCall;
}

// The natives of the bag movie: its loading, the inbox list and answers, the tab timer, and placing or
// selling an item the bag holds.
void NativeBagSwfWasLoaded(const plume::FunctionCall& call);
void NativeGetInboxContent(const plume::FunctionCall& call);
void NativeSendGift(const plume::FunctionCall& call);
void NativeInboxGiftAll(const plume::FunctionCall& call);
void NativeInboxAcceptAll(const plume::FunctionCall& call);
// Argument 1 is the shop item's id; an item the bag does not hold is neither placed nor sold.
void NativeInventoryPlaceItem(const plume::FunctionCall& call);
void NativeInventorySellItem(const plume::FunctionCall& call);
void NativeBagCategoryChanged(const plume::FunctionCall& call);
void NativeCloseBags(const plume::FunctionCall& call);
