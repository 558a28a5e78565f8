/*
 * Handles the bag movie's calls into the game, from the end of its loading to its closing. Loading
 * sets the start tab and pushes the menu. The inbox handlers then change the MailInbox and ask the
 * bag to reload, while the inventory handlers act only in the home island state and only on an
 * item that heldItem confirms. No state is kept here: each handler looks up the services it needs
 * and copes with missing ones.
 */
#include "game/ui/baginbox/InboxBagNatives.h"

#include "core/audio/GameSounds.h"
#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "core/strings/SharedStrings.h"
#include "engine/gameLoader/TrackingActions.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/pack/PackManager.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UsageTimers.h"
#include "game/data/HomeIslandControls.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/modes/EditModeController.h"
#include "game/modes/GameMode.h"
#include "game/social/MailInbox.h"
#include "game/ui/baginbox/InboxEntries.h"
#include "game/ui/common/GameGlueHelpers.h"
#include "game/ui/common/MenuMovies.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/common/NativeObjects.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/social/SocialMenus.h"
#include "plume/FunctionCall.h"
#include "plume/fx/CharacterHandle.h"
#include "plume/script/ASArray.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr char kBagMenu[] = "menu_Bag";
constexpr char kShopList[] = "shop_all";
// Compared with the tab index the movie sends; it is the position of "inbox" in kBagTabs.
constexpr int32_t kInboxTab = 2;
constexpr int32_t kReloadInboxTab = 0;
constexpr int32_t kKeepTab = -1;

bool atHome(const GameServices& game) {
    return game.GetGameStateKind() == kHomeIslandState;
}

// The shop item of the id when the bag holds at least one; null otherwise.
const ShopItem* heldItem(GameServices& game, const std::string& id) {
    const Shop* shop = game.GetShop();
    const game::player::PlayerProfile* player = game.GetPlayerProfile();
    if (!shop || !player || player->GetInventory().GetCount(id) < 1) return nullptr;
    const ShopItem& item = shop->GetItem(id);
    // The shop returns a default item of another id for one it does not list, so a bag entry
    // unknown to the shop counts as not held. The pointer refers to the item GetItem returned; the
    // caller does not own it.
    return item.GetId() == id ? &item : nullptr;
}

// Whole currency units given back for a price.
int32_t sellValue(int32_t price) {
    // floor drops the fraction. With a factor of 0.25, a price of 10 gives 2.5 and pays 2, and a
    // price of 3 pays 0.
    return int32_t(
        std::floor(price * ConstantsTable::GetInstance().Get(ConstantId::SellPriceFactor).GetFloat()));
}

void giveBack(CurrencyAccount& account, int32_t amount) {
    // An item without a price in one currency has a sell value of 0 there, and that account is
    // then left untouched.
    if (amount >= 1) account.Add(amount, false);
}

} // namespace

void NativeBagSwfWasLoaded(const plume::FunctionCall&) {
    GameServices* game = GameServices::Get();
    // Nothing below runs unless TakeMenuMovieLoaded confirms the bag movie, so a callback it turns
    // down pushes no menu.
    if (!game || !TakeMenuMovieLoaded(kBagMenuMovie)) return;
    // The start tab goes onto the clip before PushMenu, so the value is already there when the
    // menu comes up.
    MenuClip(kBagMenu).setMember(plume::String("indexToStartAt"), plume::ASValue(GetBagTab()));
    if (MenuManager* menus = game->GetMenuManager()) menus->PushMenu(kBagMenu);
    game->SetFullScreenMenuOpen(true);
    if (Hud* hud = game->GetHud()) hud->inputEnabled = true;
    ResetMenuButton(true);
    ShowMenuButton();
}

void NativeGetInboxContent(const plume::FunctionCall& call) {
    if (!call.result) return;
    const MailInbox* inbox = MailInbox::GetInstance();
    std::vector<MovieRecord> entries;
    for (const InboxMessage& message : ReadInboxMessages())
        entries.push_back(BuildInboxEntry(message));
    plume::Player* player = CallingPlayer(call);
    // A script array is also an object, so it can carry named members. It gets no elements of its
    // own; the messages sit in a second array under "inbox_messages".
    plume::ASArray* content = plume::ASArray::create(player);
    content->setMember(plume::String("inbox_accept_all_label"), plume::ASValue("Accept All"));
    // Each of the two "all" buttons shows only when the inbox has a message it can act on. Without
    // an inbox both are hidden.
    content->setMember(plume::String("inbox_accept_all_visible"),
                       plume::ASValue(inbox && inbox->HasAcceptable()));
    content->setMember(plume::String("inbox_gift_all_label"), plume::ASValue("Gift All"));
    content->setMember(plume::String("inbox_gift_all_visible"),
                       plume::ASValue(inbox && inbox->HasGiftable()));
    content->setMember(plume::String("inbox_messages"), plume::ASValue(MakeRecordArray(player, entries)));
    call.result->setObject(content);
}

void NativeSendGift(const plume::FunctionCall& call) {
    const int32_t id = ArgInt(call, 0);
    MailInbox* inbox = MailInbox::GetInstance();
    // Only a message that was processed successfully causes a reload.
    if (inbox && inbox->ProcessMessage(inbox->FindMessage(id), false)) ReloadBagAndInbox(kKeepTab);
    PlaySoundEvent(strings::EVT_SOCIAL_GIFT);
}

void NativeInboxGiftAll(const plume::FunctionCall&) {
    if (MailInbox* inbox = MailInbox::GetInstance()) inbox->GiftAll();
    ReloadBagAndInbox(kReloadInboxTab);
    PlaySoundEvent(strings::EVT_SOCIAL_GIFT_ALL);
    TrackingEvents::TrackUiAction(kGiftAllAction);
}

void NativeInboxAcceptAll(const plume::FunctionCall&) {
    if (MailInbox* inbox = MailInbox::GetInstance()) inbox->AcceptAll();
    ReloadBagAndInbox(kReloadInboxTab);
    PlaySoundEvent(strings::EVT_SOCIAL_ACCEPT_ALL);
}

void NativeInventoryPlaceItem(const plume::FunctionCall& call) {
    const std::string id = ArgText(call, 1);
    GameServices* game = GameServices::Get();
    if (!game || !atHome(*game)) return;
    const ShopItem* item = heldItem(*game, id);
    // PlaceNewItem below takes the first of the contents, and front() on an empty list is
    // undefined, so an item without contents ends here.
    if (!item || item->GetContents().empty()) return;
    // When the item's content pack is not available, it is requested and the call ends with
    // nothing placed and the bag left open. Nothing here resumes the placement, so it takes
    // another call.
    if (!game->GetPackManager().IsPackAvailable(item->GetPackName())) {
        game->RequestPack(item->GetPackName());
        return;
    }
    if (auto* world = HomeIslandControlsOf(game->GetGameMode()))
        world->PlaceNewItem(item->GetContents().front(), EditModeController::EA_FROM_BAG);
    // The item is not taken out of the inventory in this function; EA_FROM_BAG tells the placement
    // where it came from.
    CloseBagMenu();
}

void NativeInventorySellItem(const plume::FunctionCall& call) {
    const std::string id = ArgText(call, 1);
    GameServices* game = GameServices::Get();
    if (!game) return;
    game::player::PlayerProfile* player = game->GetPlayerProfile();
    if (atHome(*game) && player)
        if (const ShopItem* item = heldItem(*game, id)) {
            // One copy is sold per call, and heldItem has just confirmed that there is at least
            // one to remove. An item priced in both currencies pays back both.
            giveBack(player->softAccount, sellValue(item->GetSoftPrice()));
            giveBack(player->hardAccount, sellValue(item->GetHardPrice()));
            player->GetInventory().Remove(id, 1);
        }
    // The list is reloaded whether or not something was sold.
    const plume::ASValue first(0);
    MenuClip(kShopList).invokeMethod("reloadShop", &first, 1);
}

void NativeBagCategoryChanged(const plume::FunctionCall& call) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    // The social timer runs while the inbox tab is selected. Going from tab 2 to tab 1 stops it,
    // and going back starts it.
    if (ArgInt(call, 0) == kInboxTab)
        game->GetUsageTimers().Start(kSocialTimer);
    else
        game->GetUsageTimers().Stop(kSocialTimer);
}

void NativeCloseBags(const plume::FunctionCall&) {
    PlaySoundEvent(strings::EVT_QUIT_BAG);
    CloseBagMenu();
}
