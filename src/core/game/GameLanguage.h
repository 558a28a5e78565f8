#pragma once

#include "core/localization/LocalizationService.h"

#include <cstdint>
#include <string>

class Game;
class OffensiveWordFilter;

// What the Game does around a language change: the language pack check and prompt, the options
// record that keeps the language, the HUD's texts.
class GameLanguageHost : public LocalizationHost {
public:
    GameLanguageHost(Game& game, OffensiveWordFilter& offensiveWords)
        : game_(game), offensiveWords_(offensiveWords) {}

    bool IsLanguageAvailable(int32_t language) override;
    void ShowLanguagePackPrompt() override;
    // The HUD's player context, then the menus'.
    void FlushGlyphCaches() override;
    void StoreLanguage(int32_t language) override;
    void RefreshHudStrings() override;

private:
    Game& game_;
    OffensiveWordFilter& offensiveWords_;
};
