#pragma once

#include "bdae/AnimationPackageWriter.h"

#include <array>
#include <vector>

namespace testsupport {

// Makes a blend grid from simplices given by their corner points, as a resource tool would: each
// simplex gets the linear functions of its barycentric weights in the coordinates normalised to the
// box ((x - minimum) / extent per axis), and each cell lists, in simplex order, the simplices whose
// bounding boxes touch it.
class BlendGridMaker {
public:
    BlendGridMaker(std::vector<float> minimum, std::vector<float> maximum, std::vector<int32_t> cellCounts);

    // Corners in weight order: three points of two coordinates, or four of three.
    BlendGridMaker& simplex(const std::vector<std::vector<float>>& corners, uint32_t clipsIndex = 0,
                            uint32_t weightsIndex = 0);
    bdae::SGridSource make() const;

private:
    std::vector<float> minimum_;
    std::vector<float> maximum_;
    std::vector<int32_t> cellCounts_;
    std::vector<std::vector<std::vector<float>>> corners_;
    bdae::SGridSource grid_;
};

} // namespace testsupport
