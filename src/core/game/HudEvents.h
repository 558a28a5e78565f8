#pragma once

#include "core/events/EventSubscriptions.h"

class GameStateChangedEvent;
class Hud;
class MenuManager;
class PlayerResourcesEvent;

// The game events the bars follow: the player's resources refresh the top bars of the HUD and of the
// menus, a change of gameplay state the HUD's mode. The HUD and the menus are asked for at each event:
// either may be replaced or gone in between.
class HudEvents {
public:
    using HudSource = Hud* (*)();
    using MenuSource = MenuManager* (*)();

    HudEvents(HudSource hud, MenuSource menus);
    HudEvents(const HudEvents&) = delete;
    HudEvents& operator=(const HudEvents&) = delete;

private:
    bool OnResources(PlayerResourcesEvent* event);
    bool OnGameStateChanged(GameStateChangedEvent* event);

    HudSource hud_;
    MenuSource menus_;
    EventSubscriptions subscriptions_;
};
