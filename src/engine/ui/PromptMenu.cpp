/*
 * Pops the prompt menu by its name, or does nothing without a menu manager.
 */
#include "engine/ui/PromptMenu.h"

#include "core/services/GameServices.h"
#include "engine/ui/MenuManager.h"

void ClosePromptMenu() {
    GameServices* game = GameServices::Get();
    if (game && game->GetMenuManager()) game->GetMenuManager()->PopMenu("menu_prompt");
}
