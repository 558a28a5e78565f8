#include "engine/ui/PromptMenu.h"

#include "core/game/Game.h"
#include "engine/ui/MenuManager.h"

void ClosePromptMenu() {
    Game* game = Game::GetInstance();
    if (game && game->GetMenuManager()) game->GetMenuManager()->PopMenu("menu_prompt");
}
