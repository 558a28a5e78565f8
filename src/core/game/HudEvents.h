#pragma once

#include "core/events/EventSubscriptions.h"

class GameStateChangedEvent;
class Hud;
class MenuManager;
class PlayerResourcesEvent;

// The game events the bars follow: the player's resources refresh the top bars of the HUD and of the
// menus, a change of gameplay state the HUD's mode. Made with the HUD and dropped before it.
class HudEvents {
public:
    HudEvents(Hud& hud, MenuManager* menus);
    HudEvents(const HudEvents&) = delete;
    HudEvents& operator=(const HudEvents&) = delete;

private:
    bool OnResources(PlayerResourcesEvent* event);
    bool OnGameStateChanged(GameStateChangedEvent* event);

    Hud& hud_;
    MenuManager* menus_;
    EventSubscriptions subscriptions_;
};
