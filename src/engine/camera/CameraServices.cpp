/*
 * Gathers the cameras' outside services from the running game, leaving out those it lacks. The
 * menu check is stored as a function, so each call reads the menu stack as it is then.
 */
#include "engine/camera/CameraServices.h"

#include "core/audio/GameAudio.h"
#include "core/services/GameServices.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"

CameraServices CameraServices::FromGame() {
    CameraServices services;
    GameServices* game = GameServices::Get();
    if (!game) return services;
    if (GameAudio* audio = game->GetGameAudio()) services.ambience = &audio->GetAmbienceMixer();
    services.gestures = game->GetGestureManager();
    services.isMenuOpen = [] {
        const MenuManager* menus = GetGameMenus();
        return menus && menus->GetNumMenusInStack() != 0;
    };
    return services;
}
