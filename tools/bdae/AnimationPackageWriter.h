#pragma once

#include "bdae/ImageWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bdae {

// A blend grid of two or three axes (the count of cellCounts): per simplex its payload and the
// coefficients of its weight functions (the constants, then one gradient per axis, each Dimension + 1
// floats), the cells (first entry, entry count) and the cell entries.
struct SGridSource {
    struct SSimplex {
        uint32_t clipsIndex = 0;
        uint32_t weightsIndex = 0;
        std::vector<float> coefficients;
    };
    std::vector<int32_t> cellCounts;
    std::vector<float> minimum;
    std::vector<float> maximum;
    std::vector<SSimplex> simplices;
    std::vector<std::array<uint32_t, 2>> cells;
    std::vector<uint16_t> entries;
};

// A parametric controller: type 0 (one-dimensional) uses the axes, vertices and segments; types 1 and 2
// the axes, clip sets, weight vectors, weight sets and grid; type 3 the same without axes. Clip
// indices are positions in the package's clip table.
struct SParametricControllerSource {
    struct SVertex {
        uint32_t clip = 0;
        std::array<float, 3> vector = {0.0f, 0.0f, 0.0f};
        float parameter = -1.0f;
    };
    std::string name;
    int32_t type = 0;
    std::array<float, 6> axes = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    std::vector<SVertex> vertices;
    std::vector<std::array<uint16_t, 2>> segments;
    std::vector<std::vector<uint32_t>> clipSets;
    std::vector<std::vector<float>> weightVectors;
    std::vector<std::vector<uint32_t>> weightSets;
    SGridSource grid;
};

struct SAnimationPackageSource {
    struct SLibrary {
        std::string name;
        std::string path; // relative to the folder of the file
    };
    struct SClip {
        std::string library;
        std::string clip; // empty: the library's first clip
    };
    std::string name;
    std::vector<SLibrary> libraries;
    std::vector<SClip> clips;
    std::vector<SParametricControllerSource> controllers;
    int32_t graphCount = 0;
};

// An IK description: the target's kind and name, the chain's kind and joint-axis table (an IK record
// index), the disabling word and the constraints.
struct SIKDescriptionSource {
    struct SConstraint {
        uint8_t enabled = 1;
        uint8_t flag = 0;
        uint8_t joint = 0;
        uint8_t axis = 0;
        float minimum = 0.0f;
        float maximum = 0.0f;
    };
    uint32_t targetKind = 1;
    std::string targetName;
    uint32_t chainKind = 1;
    int32_t chainTable = 0;
    uint32_t disabled = 0;
    std::vector<SConstraint> constraints;
};

// Writes the packages and the IK descriptions into the image and lists them in the root record.
void writeAnimationPackages(CImageWriter& image, SPlace root,
                            const std::vector<SAnimationPackageSource>& packages);
void writeIKDescriptions(CImageWriter& image, SPlace root,
                         const std::vector<SIKDescriptionSource>& descriptions);

} // namespace bdae
