/*
 * Drives the lottery's clip in the HUD movie through its script methods and handles the way into
 * and out of the lottery. Most functions reach the clip through hudClip, whose empty handle stands
 * in for a missing movie, so they call on it without a test. ShowLotteryCard does its own checks,
 * because it also needs the shop and the movie's player to build the card.
 */
#include "game/ui/hud/LotteryHud.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ModeId.h"
#include "game/economy/LotteryDraws.h"
#include "game/economy/Shop.h"
#include "game/modes/GameMode.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/shop/ShopItemCard.h"
#include "plume/base/String.h"
#include "plume/fx/FlashFX.h"
#include "plume/script/ASObject.h"

#include <algorithm>

namespace {

constexpr char kLotteryClip[] = "lottery";
constexpr char kLotteryQuitButton[] = "lottery.btn_quit";
constexpr char kMessageText[] = "lottery.lotteryMsg.box.tf_description";
constexpr char kDetail[] = "detail";
constexpr char kVisitEnds[] = "LotteryQuit";

plume::FlashFX* lotteryHudMovie() {
    Hud* hud = GetGameHud();
    return hud ? hud->GetMovie() : nullptr;
}

// The path is looked up again on each call and no handle is kept, so nothing here can outlast the
// movie it came from.
plume::CharacterHandle hudClip(const char* path) {
    plume::FlashFX* movie = lotteryHudMovie();
    return movie ? movie->find(path) : plume::CharacterHandle();
}

// The constants table holds the category, so which items count as cards is a matter of data; the
// item is then matched by its id.
bool isCardCategoryItem(const Shop& shop, const std::string& itemId) {
    const Shop::ItemList listed = shop.GetItemsOfSubcategories(
        ConstantsTable::GetInstance().Get(ConstantId::LotteryCardCategory).GetString());
    return std::any_of(listed.begin(), listed.end(),
                       [&](const ShopItem& item) { return item.GetId() == itemId; });
}

} // namespace

void ShowLotteryMessage(const std::string& text) {
    // The text is set before the script shows the message, so the box doesn't come up with the
    // previous one.
    hudClip(kMessageText).setHtmlText(text.c_str());
    plume::CharacterHandle lottery = hudClip(kLotteryClip);
    lottery.invokeMethod("showLotteryMessage");
    lottery.setVisible(true);
}

void HideLotteryMessage() {
    hudClip(kLotteryClip).invokeMethod("hideLotteryMessage");
}

void ShowLotteryCard(const std::string& itemId) {
    GameServices* game = GameServices::Get();
    Shop* shop = game ? game->GetShop() : nullptr;
    plume::FlashFX* movie = lotteryHudMovie();
    if (!shop || !movie || !movie->getPlayer()) return;
    const ShopItem& item = shop->GetItem(itemId);
    // The smart pointer keeps the card alive until both script calls below are done.
    plume::smart_ptr<plume::ASObject> card(new plume::ASObject(movie->getPlayer()));
    FillShopItemCard(item, *card, false);
    // Set after the general filling, so the won amount stands even if the filling wrote the same
    // member.
    if (isCardCategoryItem(*shop, itemId))
        card->setMember(kDetail, plume::ASValue(game->GetLotteryDraws().GetLastWonAmount()));
    plume::CharacterHandle lottery = movie->find(kLotteryClip);
    const plume::ASValue content(card.get());
    // The content goes in first and the card is shown second; the other way round it would appear
    // with old content.
    lottery.invokeMethod("onCardContent", &content, 1);
    lottery.invokeMethod("showCard");
}

void HideLotteryCard() {
    hudClip(kLotteryClip).invokeMethod("hideCard");
}

void SetLotteryQuitButtonVisible(bool visible) {
    hudClip(kLotteryQuitButton).setVisible(visible);
}

void EnterLotteryMode() {
    GameServices* game = GameServices::Get();
    auto* home = game ? HomeIslandControlsOf(game->GetGameMode()) : nullptr;
    if (home && home->IsLotteryEnabled()) home->ChangeMode(kLotteryMode);
}

void EndLotteryVisit() {
    // The island's mode is not changed directly here: the posted command tells the script, and the
    // second call switches only the bars.
    engine::swf::FlashScriptCommandEvent(kVisitEnds, "", 0).Post();
    SetHudForLottery(false);
}
