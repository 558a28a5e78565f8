#pragma once

#include <cstdint>

namespace lumora {
namespace collada {

// Field offsets in the data of a skin controller of a resource image.
namespace skinrecord {
constexpr uint32_t kSource = 0x00;              // reference text "#" and the geometry id
constexpr uint32_t kBindShapeMatrix = 0x04;     // 16 floats
constexpr uint32_t kBoneCount = 0x44;           // i32
constexpr uint32_t kInverseBindMatrices = 0x48; // reference to 16 floats per bone
constexpr uint32_t kBoneNames = 0x4C;           // reference to one text reference per bone
constexpr uint32_t kBufferInfluences = 0x50;    // list of buffer entries
constexpr uint32_t kInfluenceVertexCount = 0x58;
constexpr uint32_t kInfluenceData = 0x5C;   // reference to the per-vertex influence block
constexpr uint32_t kMaxInfluences = 0x60;   // u8, 1 to 4
constexpr uint32_t kBoneBoxes = 0x64;       // reference to 6 floats per bone, or 0
constexpr uint32_t kInfluenceBuffer = 0x6C; // the slot of the shared influence buffer
constexpr uint32_t kDataSize = 0x70;

// A buffer entry: the list of its bone lists and the mesh vertex its vertex 0 is; a bone list: the
// list of its influences, whose vertices count from the buffer's vertex 0.
constexpr uint32_t kBufferEntrySize = 12;
constexpr uint32_t kBufferFirstVertex = 8;
constexpr uint32_t kListSize = 8;
// An influence: float weight, u16 vertex, two unused bytes.
constexpr uint32_t kInfluenceSize = 8;
constexpr uint32_t kInfluenceVertex = 4;
constexpr uint32_t kMatrixSize = 64;
constexpr uint32_t kBoxSize = 24;
constexpr uint32_t kMaxInfluenceCount = 4;
constexpr uint32_t kIndexBytes = 4;
} // namespace skinrecord

} // namespace collada
} // namespace lumora
