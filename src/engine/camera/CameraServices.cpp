#include "engine/camera/CameraServices.h"

#include "core/audio/GameAudio.h"
#include "core/game/Game.h"
#include "engine/ui/MenuManager.h"

CameraServices CameraServices::FromGame() {
    CameraServices services;
    Game* game = Game::GetInstance();
    if (!game) return services;
    if (GameAudio* audio = game->GetGameAudio()) services.ambience = &audio->GetAmbienceMixer();
    services.gestures = game->GetGestureManager();
    services.isMenuOpen = [] {
        Game* current = Game::GetInstance();
        return current && current->GetMenuManager() && current->GetMenuManager()->GetNumMenusInStack() != 0;
    };
    return services;
}
