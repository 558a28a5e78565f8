#include "game/modes/CareMode.h"

#include "game/data/CharacterUpdater.h"

void CareMode::Update(float seconds) {
    characters_.Update(seconds);
}
