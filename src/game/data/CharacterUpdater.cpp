/*
 * Runs the frame update of the listed characters in two passes. The first hides the widgets of own
 * monsters and runs even while paused; the second, skipped when paused, updates each character and
 * then takes dead monsters' nodes out of the scene. A dead monster stays in the list and is still
 * updated.
 */
#include "game/data/CharacterUpdater.h"

#include "core/services/GameServices.h"
#include "game/data/CharacterInstance.h"
#include "game/monsters/MonsterInstance.h"

namespace {

// The monster a character is, or null.
MonsterInstance* AsMonster(CharacterInstance& character) {
    // Both tests must pass: a character of monster kind that is not a MonsterInstance also gives
    // null.
    if (character.GetKind() != CharacterInstance::kMonsterKind) return nullptr;
    return dynamic_cast<MonsterInstance*>(&character);
}

} // namespace

CharacterUpdater::CharacterUpdater() = default;

CharacterUpdater::~CharacterUpdater() = default;

void CharacterUpdater::Add(const CharacterInstancePtr& character) {
    characters_.push_back(character);
}

void CharacterUpdater::Clear() {
    characters_.clear();
}

void CharacterUpdater::Update(float seconds) {
    // The player's own monsters keep their widgets hidden, paused or not.
    for (const CharacterInstancePtr& character : characters_) {
        MonsterInstance* monster = character ? AsMonster(*character) : nullptr;
        if (monster && monster->IsOwn()) monster->ShowWidget(false);
    }
    if (paused_) return;
    // A character's update may add characters.
    for (size_t i = 0, count = characters_.size(); i < count; ++i) {
        // Copied rather than referenced, since an Add during the update can reallocate the vector.
        // The count is taken beforehand, so with three listed, a fourth added meanwhile waits for
        // the next frame.
        const CharacterInstancePtr character = characters_[i];
        if (!character) continue;
        character->Update(seconds);
        MonsterInstance* monster = AsMonster(*character);
        // Tested after the update, so a monster that dies in it loses its node in the same frame.
        if (monster && monster->IsDead() && monster->GetSceneNodeRef()) monster->GetSceneNodeRef()->remove();
    }
}

void SetSimulationPaused(bool paused) {
    if (GameServices* game = GameServices::Get()) game->GetCharacterUpdater().SetPaused(paused);
}
