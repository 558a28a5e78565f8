/*
 * Passes player-resource and game-state events on to the HUD and the menus. Both handlers get
 * their target from the source functions at each event and skip it when the answer is null.
 */
#include "core/game/HudEvents.h"

#include "core/game/GameStateChangedEvent.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/economy/PlayerResourcesEvents.h"

// subscriptions_ is declared last, so it is destroyed before the two sources its handlers read.
HudEvents::HudEvents(HudSource hud, MenuSource menus) : hud_(hud), menus_(menus) {
    subscriptions_.Subscribe<PlayerResourcesEvent>(MakeGameEventDelegate(this, &HudEvents::OnResources));
    subscriptions_.Subscribe<GameStateChangedEvent>(
        MakeGameEventDelegate(this, &HudEvents::OnGameStateChanged));
}

bool HudEvents::OnResources(PlayerResourcesEvent* event) {
    if (Hud* hud = hud_())
        hud->RefreshTopBar(event->hardBalance, event->friendBalance, event->softBalance, event->xpPercent,
                           event->level);
    if (MenuManager* menus = menus_())
        menus->RefreshTopBarOfMenu(event->hardBalance, event->friendBalance, event->softBalance,
                                   event->xpPercent, event->level);
    return false;
}

// Game::ChangeGameState sends this event even for a kind that made no game mode, so SetMode can
// receive such a number too.
bool HudEvents::OnGameStateChanged(GameStateChangedEvent* event) {
    if (Hud* hud = hud_()) hud->SetMode(event->kind);
    return false;
}
