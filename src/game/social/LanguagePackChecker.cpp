/*
 * Starts the installer when the network is reachable, and otherwise shows a prompt.
 */
#include "game/social/LanguagePackChecker.h"

#include "engine/pack/PackManager.h"
#include "game/social/LanguagePackInstaller.h"
#include "game/social/NetworkStatus.h"
#include "game/social/PackPrompts.h"

void LanguagePackChecker::Start() {
    if (network_.IsReachable(true)) {
        installer_.Start(packs_.GetLanguagePackName());
        busy_ = false;
        return;
    }
    prompts_.Show(PackPrompts::NO_CONNECTION);
    busy_ = true;
}

// The flag stays set after the prompt is answered; idleness then follows from what is shown.
bool LanguagePackChecker::IsIdle() const {
    return !busy_ || prompts_.GetShown() != PackPrompts::NO_CONNECTION;
}
