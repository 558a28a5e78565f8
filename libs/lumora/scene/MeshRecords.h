#pragma once

#include <cstdint>

namespace lumora {
namespace collada {

// Byte offsets of the mesh records of a database image (shared by the reader and the writer): the
// mesh record a geometry holds, its primitives, the source description of each vertex attribute and
// the streamed block that holds a mesh record outside the image.
namespace meshrecord {

// Mesh record.
constexpr uint32_t kSingleStream = 0x00; // non-zero: all vertex data is one interleaved stream
constexpr uint32_t kVertexCount = 0x04;
constexpr uint32_t kStreamCount = 0x08;
constexpr uint32_t kStrides = 0x0C;      // reference to one u32 per stream
constexpr uint32_t kSources = 0x2C;      // reference to one source-description reference per source
constexpr uint32_t kVertexData = 0x30;   // reference
constexpr uint32_t kVertexBuffer = 0x34; // run-time slot
constexpr uint32_t kPrimitives = 0x38;   // count, then the reference
constexpr uint32_t kBoundingBox = 0x40;  // min x, y, z, max x, y, z
constexpr uint32_t kMeshSize = 0x58;

// Primitive record.
constexpr uint32_t kPrimitiveType = 0x00;
constexpr uint32_t kFirstSlots = 0x0C;    // four i8 source indices
constexpr uint32_t kTexCoordSlots = 0x10; // reference to four i8 source indices
constexpr uint32_t kFurtherSlots = 0x14;  // reference to ten i8 source indices
constexpr uint32_t kLowestIndex = 0x20;
constexpr uint32_t kHighestIndex = 0x24;
constexpr uint32_t kIndexCount = 0x28;
constexpr uint32_t kIndexData = 0x2C;   // reference; 16-bit indices below a range of 65535, else 32-bit
constexpr uint32_t kIndexBuffer = 0x30; // run-time slot
constexpr uint32_t kMeshBuffer = 0x34;  // run-time slot
constexpr uint32_t kPrimitiveSize = 0x38;
constexpr uint32_t kFirstSlotCount = 4;
constexpr uint32_t kTexCoordSlotCount = 4;
constexpr uint32_t kFurtherSlotCount = 10;

// The attribute slots in the order the primitive holds them: the first four, the four texture
// coordinate sets, then the ten further ones.
enum EAttributeSlot : uint32_t {
    EAS_POSITION = 0,
    EAS_NORMAL = 1,
    EAS_COLOR0 = 2,
    EAS_COLOR1 = 3,
    EAS_TEXCOORD0 = 4,  // up to four
    EAS_TANGENT0 = 8,   // up to four
    EAS_BINORMAL0 = 12, // up to four
    EAS_SKIN_WEIGHTS = 16,
    EAS_SKIN_INDICES = 17,
    EAS_COUNT = 18,
};

// Primitive types of the image.
enum EPrimitiveKind : int32_t {
    EPK_TRIANGLES = 0,
    EPK_TRIANGLE_STRIP = 1,
    EPK_LINES = 2,
    EPK_LINE_STRIP = 3,
    EPK_LINE_LOOP = 4,
};

// Source description: which stream holds the attribute, where in the stream's vertex, how it is stored,
// and for quantized values a reference to six floats (scale x, y, z, offset x, y, z).
constexpr uint32_t kSourceStream = 0x00;
constexpr uint32_t kSourceOffset = 0x04;
constexpr uint32_t kSourceValueType = 0x08;  // u16
constexpr uint32_t kSourceComponents = 0x0A; // u16
constexpr uint32_t kSourceDecode = 0x0C;
constexpr uint32_t kSourceSize = 0x10;
constexpr uint32_t kDecodeSize = 0x18;

// Streamed block record; in the streamed file, n i32 relocation entries come first, then the data.
constexpr uint32_t kBlockReferences = 0x00; // run-time
constexpr uint32_t kBlockRelocationCount = 0x04;
constexpr uint32_t kBlockFileOffset = 0x08;
constexpr uint32_t kBlockDataSize = 0x0C;
constexpr uint32_t kBlockResident = 0x10; // run-time
constexpr uint32_t kBlockSize = 0x14;

} // namespace meshrecord
} // namespace collada
} // namespace lumora
