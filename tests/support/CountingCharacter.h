#pragma once

#include "game/data/CharacterInstance.h"

namespace testsupport {

// A plain character that counts its updates.
class CountingCharacter : public CharacterInstance {
public:
    CountingCharacter() : CharacterInstance(1) {}
    void Update(float seconds) override {
        CharacterInstance::Update(seconds);
        ++updates;
    }
    int updates = 0;
};

} // namespace testsupport
