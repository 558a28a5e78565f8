#pragma once

#include "lumora/math/Aabbox3d.h"
#include "lumora/math/Matrix4.h"
#include "lumora/scene/ResRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace collada {

// A skin controller as the skin techniques read it, taken out of the resource image and checked: every
// bone index names a bone, every list fits its block, at most four influences a vertex.
struct SSkinData {
    struct SInfluence {
        float weight;
        uint16_t vertex;
    };
    // Per bone of a mesh buffer, the vertices it moves (counted from the buffer's vertex 0, which is
    // mesh vertex firstVertex of the per-vertex block).
    struct SBufferInfluences {
        std::vector<std::vector<SInfluence>> bones;
        uint32_t firstVertex = 0;
    };

    std::string source; // the geometry id, without the reference's '#'
    core::matrix4 bindShape;
    std::vector<core::matrix4> inverseBindMatrices;
    std::vector<std::string> boneNames;
    std::vector<core::aabbox3df> boneBoxes; // empty when the record has none
    std::vector<SBufferInfluences> bufferInfluences;
    uint32_t influenceVertexCount = 0;
    uint8_t maxInfluences = 0;
    // Per vertex: four bone-index bytes, then maxInfluences float weights.
    std::vector<uint8_t> influenceData;
    // The image's slot of the shared influence buffer.
    SResRecord influenceBufferSlot;

    uint32_t getBoneCount() const { return static_cast<uint32_t>(inverseBindMatrices.size()); }
    uint32_t getInfluenceStride() const { return 4u * maxInfluences + 4u; }
    // Whether the influences of buffer i stay inside its vertex range [0, vertexCount) and the
    // per-vertex block covers that range.
    bool fitsBuffer(uint32_t buffer, uint32_t vertexCount) const;
    uint8_t boneIndex(uint32_t vertex, uint32_t slot) const {
        return influenceData[vertex * getInfluenceStride() + slot];
    }
    float weight(uint32_t vertex, uint32_t slot) const;
};

// Reads the data record of a skin controller; false with the reason when it is damaged (a bone index
// or count out of range, more than four influences, a list outside its block).
bool readSkinData(const SResRecord& data, SSkinData& out, std::string& error);

} // namespace collada
} // namespace lumora
