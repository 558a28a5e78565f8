/*
 * Gives behaviours their owner as a monster, and their own removal.
 */
#include "game/behaviors/MonsterBehaviour.h"

#include "game/monsters/MonsterInstance.h"

MonsterInstance* MonsterBehaviour::GetOwner() const {
    return dynamic_cast<MonsterInstance*>(CharacterComponent::GetOwner());
}

void MonsterBehaviour::RemoveFromOwner() {
    // Keeps this object alive until the removal returns.
    const CharacterComponentPtr self(this);
    if (CharacterInstance* owner = CharacterComponent::GetOwner()) owner->RemoveBehaviour(self);
}
