#pragma once

#include "plume/display/SpriteInstance.h"

namespace plume {

// The ActionScript 3 stage: a clip of one empty frame named "stage" whose only child is the root clip
// ("root1"). It reads the movie's size, the viewport and the scale mode, and takes the alignment.
// Class ids 25, those of a clip and 0.
class ASStage : public SpriteInstance {
public:
    static constexpr int kRootDepth = 1;

    explicit ASStage(Player* player);

    bool is(int classId) const override;
    bool getStandardMember(int id, ASValue* out) override;
    bool setStandardMember(int id, const ASValue& value) override;
    // The root clip becomes "root1", the stage's child at depth 1.
    void addRootMovie(SpriteInstance* rootClip);
};

// Alignment text as the Root's flags: "B" anywhere bottom, else "T" top; "L" left, else "R" right.
int parseStageAlign(const char* text);

ASObject* createStage(Player* player);

} // namespace plume
