#pragma once

#include "engine/anim/AnimationSet.h"

#include <string>

// The animations of the egg: clips of its one opening file.
class EggAnimationSet : public AnimationSet {
public:
    EggAnimationSet();
    // Every egg is the same.
    void Load(const std::string&) override {}
};
