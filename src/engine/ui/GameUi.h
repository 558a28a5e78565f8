#pragma once

#include <cstdint>
#include <string>

class Hud;
class LocalizationService;
class MenuManager;

// The running game's HUD, menu manager and texts for the menu glue; null (empty) without a game.
Hud* GetGameHud();
MenuManager* GetGameMenus();
const LocalizationService* GetGameTexts();
std::string GetLocalizedText(uint32_t id);
