#pragma once

#include "bdae/ImageWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bdae {

// Where one vertex attribute's values lie: its stream, the byte offset in the stream's vertex, the
// component type (E_VERTEX_ATTRIBUTE_VALUE_TYPE) and count.
struct SAttributeSource {
    uint32_t stream = 0;
    uint32_t offset = 0;
    uint16_t valueType = 6;
    uint16_t components = 3;
    std::vector<float> decode = {}; // quantized: scale x, y, z, then offset x, y, z
};

// One primitive: its type, the source index of each of the 18 attribute slots (-1 none; slots 0-3
// position, normal, colours, 4-7 texture coordinates, 8-17 tangents, binormals, skin weights and
// indices), its index range and its indices (16-bit below a range of 65535, else 32-bit).
struct SPrimitiveSource {
    int32_t type = 0;
    std::array<int8_t, 18> slots = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint32_t lowest = 0;
    uint32_t highest = 0;
    std::vector<uint32_t> indices;
};

struct SMeshSource {
    bool singleStream = true;
    uint32_t vertexCount = 0;
    std::vector<uint32_t> strides;
    std::vector<SAttributeSource> sources;
    std::string vertexData;
    std::vector<SPrimitiveSource> primitives;
    std::array<float, 6> box = {0, 0, 0, 0, 0, 0};
};

// A mesh of float positions, one interleaved stream of three floats, the primitives over it.
SMeshSource positionMesh(const std::vector<std::array<float, 3>>& positions,
                         std::vector<SPrimitiveSource> primitives);

// Lays out a mesh record in the image's data; answers its place. Extra empty primitive records
// follow the mesh's own when a count above theirs is asked for.
SPlace writeMeshRecord(CImageWriter& image, const SMeshSource& mesh, size_t primitiveCount);

// The bytes of a streamed block holding the mesh record: the relocation entries, then the data,
// whose references are offsets from their own words. The data's size and the entry count come back
// through the arguments.
std::string streamedMeshBlock(const SMeshSource& mesh, uint32_t& dataSize, uint32_t& relocationCount);

} // namespace bdae
