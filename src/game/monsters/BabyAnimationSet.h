#pragma once

#include "engine/anim/AnimationSet.h"

#include <string>

// The animations of every baby, one file each in the babies' shared animation folder.
class BabyAnimationSet : public AnimationSet {
public:
    BabyAnimationSet();
    // Babies list nothing of their own.
    void Load(const std::string&) override {}
};
