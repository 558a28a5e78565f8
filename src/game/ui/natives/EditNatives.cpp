/*
 * Handles the edit mode's control buttons and the answer to the shared confirmation menu. The menu
 * serves several purposes, so a context text sent with the answer decides what it means. Edits go
 * through the home island's controller, looked up at each use.
 */
#include "game/ui/natives/EditNatives.h"

#include "core/audio/AudioEvent.h"
#include "core/services/GameServices.h"
#include "engine/ui/MenuManager.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/ui/natives/NativeConventions.h"

#include <string>

namespace {

constexpr char kSellContext[] = "SELL_ITEM";
constexpr char kRecoveryContext[] = "MONSTER_RECOVERY";
constexpr char kShopConfirmMenu[] = "menu_shopConfirm";
constexpr int32_t kHomeIsland = 0;

// The home island's edit controller; none in another state.
EditModeController* homeEditController() {
    GameServices* game = GameServices::Get();
    // The kind is tested first, and the cast then confirms the class before the controller is
    // taken from it.
    if (!game || game->GetGameStateKind() != kHomeIsland) return nullptr;
    auto* home = dynamic_cast<MainWorldGameMode*>(game->GetGameMode());
    return home ? &home->GetEditController() : nullptr;
}

void play(const char* sound) {
    core::audio::AudioEvent(sound).Post();
}

} // namespace

void NativeControlButton(const plume::FunctionCall& call) {
    if (EditModeController* editor = homeEditController()) editor->OnControlButton(ArgInt(call, 0));
}

void NativeShopPurchaseConfirm(const plume::FunctionCall& call) {
    // Argument 2 is the context and argument 0 the player's answer.
    const std::string context = ArgText(call, 2);
    if (context == kRecoveryContext) {
        const bool confirmed = ArgBool(call, 0);
        PostReport("GenericPrompt", confirmed ? "Yes" : "No");
        play(confirmed ? "EVT_RECOVER_YES" : "EVT_RECOVER_BACK");
    } else if (context == kSellContext) {
        if (!ArgBool(call, 0)) {
            play("EVT_SHOP_CONFIRM_BACK");
        } else if (EditModeController* editor = homeEditController()) {
            // Off the home island a confirmed sale neither sells nor plays a sound.
            editor->SellSelectedItem();
            play("EVT_SHOP_SELECT");
        }
    }
    GameServices* game = GameServices::Get();
    // The menu is popped for every answer, including one with an unknown context.
    if (MenuManager* menus = game ? game->GetMenuManager() : nullptr) menus->PopMenu(kShopConfirmMenu);
}
