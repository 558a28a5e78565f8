#pragma once

#include "engine/anim/AnimationSet.h"

#include <string>

// The animations of the three adult forms, files of the monster's own animation folder: one file per
// identifier, and the weighted idles, attacks and criticals its info.xml lists.
class AdultAnimationSet : public AnimationSet {
public:
    AdultAnimationSet();
    // Adds the idles, attacks and criticals of the file's "animations", or their default files.
    void Load(const std::string& infoPath) override;
};
