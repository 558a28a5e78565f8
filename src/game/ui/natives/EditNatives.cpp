#include "game/ui/natives/EditNatives.h"

#include "core/audio/AudioEvent.h"
#include "core/services/GameServices.h"
#include "engine/ui/MenuManager.h"
#include "game/modes/MainWorldGameMode.h"
#include "plume/FunctionCall.h"
#include "plume/base/String.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char kSellContext[] = "SELL_ITEM";
constexpr char kShopConfirmMenu[] = "menu_shopConfirm";
constexpr int32_t kHomeIsland = 0;

// The home island's edit controller; none in another state.
EditModeController* homeEditController() {
    GameServices* game = GameServices::Get();
    if (!game || game->GetGameStateKind() != kHomeIsland) return nullptr;
    auto* home = dynamic_cast<MainWorldGameMode*>(game->GetGameMode());
    return home ? &home->GetEditController() : nullptr;
}

void play(const char* sound) {
    core::audio::AudioEvent(sound).Post();
}

} // namespace

void NativeControlButton(const plume::FunctionCall& call) {
    const double index = call.arg(0).toNumber();
    if (!std::isfinite(index)) return;
    if (EditModeController* editor = homeEditController())
        editor->OnControlButton(int32_t(std::trunc(index)));
}

void NativeShopPurchaseConfirm(const plume::FunctionCall& call) {
    plume::String context;
    if (std::strcmp(call.arg(2).toString(context).c_str(), kSellContext) == 0) {
        if (!call.arg(0).toBool()) {
            play("EVT_SHOP_CONFIRM_BACK");
        } else if (EditModeController* editor = homeEditController()) {
            editor->SellSelectedItem();
            play("EVT_SHOP_SELECT");
        }
    }
    GameServices* game = GameServices::Get();
    if (MenuManager* menus = game ? game->GetMenuManager() : nullptr) menus->PopMenu(kShopConfirmMenu);
}
