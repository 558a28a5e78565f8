#pragma once

namespace plume {
struct FunctionCall;
}

// The HUD's buttons that act on the island: the top bar's currency buttons, the bag button, the care
// icons over world objects and the close-up's mini shop.
// 0 hard currency (tab 1), 1 soft currency (tab 0), 2 friend currency (tab 2); any other button
// only sounds.
void NativeGoToShop(const plume::FunctionCall& call);
void NativeMenuBagOnUp(const plume::FunctionCall& call);
// The object's id and the icon's kind: 0 a monster, 1 a coin maker, 2 a monster of the battle team,
// 3 the lottery bell.
void NativeCareIconPressed(const plume::FunctionCall& call);
// One care item for the monster in close-up per opening of the mini shop: from the bag, or bought at
// the monster's price factor.
void NativeActionShopOnUp(const plume::FunctionCall& call);
