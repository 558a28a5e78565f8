#pragma once

#include "game/behaviors/CharacterComponent.h"

class MonsterInstance;

// A component whose owner is a monster, which can take itself out of the owner's list. It saves nothing.
class MonsterBehaviour : public CharacterComponent {
public:
    void Save(SaveArchive&) const override {}
    void Load(SaveArchive&) override {}

    MonsterInstance* GetOwner() const;
    // Asks the owner to remove this behaviour (its OnDetach follows); the behaviour outlives the call.
    void RemoveFromOwner();
};
