#include "game/data/CharacterUpdater.h"

#include "game/data/CharacterInstance.h"

CharacterUpdater::CharacterUpdater(ManagerRegistry& managers) : managers_(managers) {}

CharacterUpdater::~CharacterUpdater() = default;

void CharacterUpdater::Add(const CharacterInstancePtr& character) {
    characters_.push_back(character);
}

void CharacterUpdater::Clear() {
    characters_.clear();
}

void CharacterUpdater::Update(float seconds) {
    if (paused_) return;
    // A character's update may add characters.
    for (size_t i = 0, count = characters_.size(); i < count; ++i) {
        const CharacterInstancePtr character = characters_[i];
        character->Update(seconds);
    }
}
