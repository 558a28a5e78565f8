#pragma once

#include "plume/shapes/ShapeCharacterDef.h"

#include <cstdint>
#include <memory>

namespace plume {

// A morph shape (DefineMorphShape and DefineMorphShape2): a start and an end shape of the same
// structure. Its own styles and paths are the working copy interpolated at the ratio drawn last, whose
// one mesh set is tessellated again only when the ratio changes. Line widths stay in the file's twips and
// fill matrices are used as read.
class MorphShapeCharacterDef : public ShapeCharacterDef {
public:
    explicit MorphShapeCharacterDef(Player* player);
    ~MorphShapeCharacterDef() override;

    // The tag body after the character id.
    void read(Stream* in, int tagCode, MovieDefinition* movie);
    void display(Character* instance) override;

    const ShapeCharacterDef& startShape() const { return *start_; }
    const ShapeCharacterDef& endShape() const { return *end_; }
    float lastRatio() const { return lastRatio_; }
    // How many times the working copy was tessellated.
    int tessellationCount() const { return tessellations_; }

private:
    void interpolate(float ratio);

    std::unique_ptr<ShapeCharacterDef> start_;
    std::unique_ptr<ShapeCharacterDef> end_;
    uint32_t endEdgesOffset_ = 0;
    int fillStyleCount_ = 0;
    int lineStyleCount_ = 0;
    bool nonScalingStrokes_ = false;
    bool scalingStrokes_ = false;
    float lastRatio_ = -1;
    std::unique_ptr<MeshSet> cachedSet_;
    int tessellations_ = 0;
};

} // namespace plume
