/*
 * Carries the HUD's edit buttons and the answers of the confirm dialog to the home island. The
 * dialog is shared by shopping, selling and monster recovery, and the context text it sends back
 * chooses the branch. A purchase hands the item's object over for placing and takes the shop down;
 * a sale acts on what is selected in the editor.
 */
#include "game/ui/hud/EditNatives.h"

#include "core/audio/AudioEvent.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"
#include "game/data/HomeIslandControls.h"
#include "game/economy/Shop.h"
#include "game/modes/EditModeController.h"
#include "game/ui/common/MenuMovies.h"
#include "game/ui/common/NativeConventions.h"

#include <list>
#include <string>

namespace {

constexpr char kShopContext[] = "SHOP";
constexpr char kSellContext[] = "SELL_ITEM";
constexpr char kRecoveryContext[] = "MONSTER_RECOVERY";
constexpr char kShopConfirmMenu[] = "menu_shopConfirm";
constexpr int32_t kBoughtPlacement = 1;

// The home island's edit controller; none in another state.
EditModeController* homeEditController() {
    HomeIslandControls* home = HomeIsland();
    return home ? &home->GetEditController() : nullptr;
}

void play(const char* sound) {
    core::audio::AudioEvent(sound).Post();
}

// The bought item's first object goes to be placed and the shop closes; an item holding nothing
// buys nothing.
void confirmShopPurchase(GameServices& game, const std::string& itemId) {
    Shop* shop = game.GetShop();
    const std::list<std::string> contents =
        shop ? shop->GetItem(itemId).GetContents() : std::list<std::string>();
    // Leaves before anything is sent or closed: the shop stays open and no purchase requirement
    // goes out.
    if (contents.empty()) return;
    if (HomeIslandControls* home = HomeIsland()) home->PlaceNewItem(contents.front(), kBoughtPlacement);
    RequirementEvent::Send(kShopPurchaseRequirement, itemId);
    MenuManager* menus = game.GetMenuManager();
    // The menu leaves the stack and the full-screen flag is cleared before the shop's movie is
    // unloaded.
    if (menus) menus->PopMenu("shop_all");
    game.SetFullScreenMenuOpen(false);
    if (menus) menus->RootUnLoadSwf(kShopMenuMovie);
    play("EVT_SHOP_SELECT");
}

void answerShop(bool confirmed, const std::string& itemId) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    if (confirmed) {
        confirmShopPurchase(*game, itemId);
        return;
    }
    // A refusal takes back the pending purchase and leaves the shop open for another choice.
    if (Shop* shop = game->GetShop()) shop->SetPurchasePending(false);
    play("EVT_SHOP_CONFIRM_BACK");
}

} // namespace

void NativeControlButton(const plume::FunctionCall& call) {
    if (EditModeController* editor = homeEditController()) editor->OnControlButton(ArgInt(call, 0));
}

void NativeShopPurchaseConfirm(const plume::FunctionCall& call) {
    const std::string context = ArgText(call, 2);
    if (context == kShopContext) {
        answerShop(ArgBool(call, 0), ArgText(call, 1));
    } else if (context == kRecoveryContext) {
        // The recovery answer is reported and given its sound; nothing is recovered in this
        // branch.
        const bool confirmed = ArgBool(call, 0);
        PostReport("GenericPrompt", confirmed ? "Yes" : "No");
        play(confirmed ? "EVT_RECOVER_YES" : "EVT_RECOVER_BACK");
    } else if (context == kSellContext) {
        // A confirmed sale without the home island's editor sells nothing and makes no sound.
        if (!ArgBool(call, 0)) {
            play("EVT_SHOP_CONFIRM_BACK");
        } else if (EditModeController* editor = homeEditController()) {
            editor->SellSelectedItem();
            play("EVT_SHOP_SELECT");
        }
    }
    // Reached from every branch, so an unknown context does nothing except close the dialog.
    if (MenuManager* menus = GetGameMenus()) menus->PopMenu(kShopConfirmMenu);
}
