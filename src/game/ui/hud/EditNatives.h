#pragma once

namespace plume {
struct FunctionCall;
}

// The natives through which the HUD's edit controls reach the home island's edit controller.
// A control button's press: its index, the first argument truncated to a whole number.
void NativeControlButton(const plume::FunctionCall& call);
// The answer of "menu_shopConfirm": confirmed (boolean), item id, context; the context "SHOP" places
// the bought item's object and closes the shop, "SELL_ITEM" sells the selected item. The dialog
// closes whatever the answer.
void NativeShopPurchaseConfirm(const plume::FunctionCall& call);
