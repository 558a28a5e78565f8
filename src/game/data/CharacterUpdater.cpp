#include "game/data/CharacterUpdater.h"

void CharacterUpdater::Update(float seconds) {
    if (paused_) return;
    // A character's update may add characters.
    for (size_t i = 0, count = characters_.size(); i < count; ++i) {
        const CharacterInstancePtr character = characters_[i];
        character->Update(seconds);
    }
}
