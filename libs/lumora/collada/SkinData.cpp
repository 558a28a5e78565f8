/*
 * Copies a skin controller out of its resource record into plain vectors, checking counts and list
 * sizes before the data behind them is used. readSkinData reads the fixed fields and the bones
 * first, because the bone count bounds both the per-buffer lists and the per-vertex block read
 * after them. Whether the influences suit a mesh is left to fitsBuffer, as the vertex count of a
 * buffer is not known while reading.
 */
#include "lumora/collada/SkinData.h"

#include "lumora/collada/SkinRecords.h"

#include <cstring>

namespace lumora {
namespace collada {

using namespace skinrecord;

namespace {

core::matrix4 readMatrix(const SResRecord& record, uint32_t offset) {
    core::matrix4 matrix;
    for (int i = 0; i < 16; ++i)
        matrix[i] = record.f32(offset + 4u * static_cast<uint32_t>(i));
    return matrix;
}

// Returns false so that a caller can store the reason and leave in one statement.
bool fail(std::string& error, const char* reason) {
    error = reason;
    return false;
}

bool readBufferInfluences(const SResRecord& data, uint32_t boneCount, SSkinData& out, std::string& error) {
    const int32_t declared = data.i32(kBufferInfluences);
    const SResList buffers = SResList::of(data, kBufferInfluences, kBufferEntrySize);
    // The list is accepted only if its size equals the count written in the record, so a list that
    // comes out shorter is an error and not silently cut.
    if (declared < 0 || buffers.size() != declared) return fail(error, "buffer list outside its block");
    out.bufferInfluences.resize(static_cast<size_t>(buffers.size()));
    for (int32_t b = 0; b < buffers.size(); ++b) {
        const SResList bones = SResList::of(buffers[b], 0, kListSize);
        // A buffer may list fewer bones than the skin has, but not more, as position k in the list
        // stands for bone k.
        if (buffers[b].i32(0) != bones.size() || static_cast<uint32_t>(bones.size()) > boneCount)
            return fail(error, "bone count of a buffer out of range");
        SSkinData::SBufferInfluences& entry = out.bufferInfluences[static_cast<size_t>(b)];
        entry.firstVertex = buffers[b].u32(kBufferFirstVertex);
        auto& lists = entry.bones;
        lists.resize(static_cast<size_t>(bones.size()));
        for (int32_t k = 0; k < bones.size(); ++k) {
            const SResList influences = SResList::of(bones[k], 0, kInfluenceSize);
            if (bones[k].i32(0) != influences.size()) return fail(error, "influence list outside its block");
            auto& list = lists[static_cast<size_t>(k)];
            list.reserve(static_cast<size_t>(influences.size()));
            for (int32_t i = 0; i < influences.size(); ++i)
                list.push_back({influences[i].f32(0), influences[i].u16(kInfluenceVertex)});
        }
    }
    return true;
}

bool readInfluenceData(const SResRecord& data, uint32_t boneCount, SSkinData& out, std::string& error) {
    out.maxInfluences = data.u8(kMaxInfluences);
    // Checked before the stride is computed from it.
    if (out.maxInfluences < 1 || out.maxInfluences > kMaxInfluenceCount)
        return fail(error, "influence count per vertex out of range");
    const int32_t vertices = data.i32(kInfluenceVertexCount);
    if (vertices < 0) return fail(error, "influence vertex count out of range");
    out.influenceVertexCount = static_cast<uint32_t>(vertices);
    const SResRecord block = data.ref(kInfluenceData);
    // Multiplied in 64 bits, so a large vertex count can't wrap and pass the room test. With 3
    // influences the stride is 4 * 3 + 4 = 16, and 100 vertices need 1600 bytes. A count of 0
    // needs no block at all.
    const uint64_t bytes = uint64_t(out.influenceVertexCount) * out.getInfluenceStride();
    if (bytes > 0 && (!block || bytes > block.room()))
        return fail(error, "influence block outside its block");
    out.influenceData.assign(block.getAddress(), block.getAddress() + bytes);
    // The scan of a vertex ends at its first zero weight: for weights 0.7, 0.3, 0, 0 it compares
    // two index bytes with the bone count.
    for (uint32_t v = 0; v < out.influenceVertexCount; ++v)
        for (uint32_t slot = 0; slot < out.maxInfluences && out.weight(v, slot) != 0.0f; ++slot)
            if (out.boneIndex(v, slot) >= boneCount) return fail(error, "bone index out of range");
    return true;
}

} // namespace

float SSkinData::weight(uint32_t vertex, uint32_t slot) const {
    float value;
    // The weights lie in a byte vector, so the float is copied out instead of read through a cast
    // pointer. With 3 influences, slot 1 of vertex 2 starts at 2 * 16 + 4 + 4 = byte 40.
    std::memcpy(&value, &influenceData[vertex * getInfluenceStride() + kIndexBytes + 4u * slot],
                sizeof(value));
    return value;
}

bool SSkinData::fitsBuffer(uint32_t buffer, uint32_t vertexCount) const {
    if (buffer >= bufferInfluences.size()) return false;
    const SBufferInfluences& entry = bufferInfluences[buffer];
    // The sum is taken in 64 bits so it can't wrap. A buffer starting at mesh vertex 90 with 20
    // vertices needs 110 entries and is refused if the block has 100.
    if (uint64_t(entry.firstVertex) + vertexCount > influenceVertexCount) return false;
    for (const auto& list : entry.bones)
        for (const SInfluence& influence : list)
            if (influence.vertex >= vertexCount) return false;
    return true;
}

// Bones and boxes are appended, so out has to arrive empty. After a failure it may be partly
// filled.
bool readSkinData(const SResRecord& data, SSkinData& out, std::string& error) {
    if (!data.holds(0, kDataSize)) return fail(error, "skin record outside its block");
    const char* source = data.text(kSource);
    if (!source || !*source) return fail(error, "skin names no geometry");
    // "#body" is stored as "body"; a text without the mark is taken whole.
    out.source = source[0] == '#' ? source + 1 : source;
    out.bindShape = readMatrix(data, kBindShapeMatrix);
    const int32_t boneCount = data.i32(kBoneCount);
    const SResRecord matrices = data.ref(kInverseBindMatrices);
    const SResRecord names = data.ref(kBoneNames);
    const uint32_t bones = static_cast<uint32_t>(boneCount);
    // The sign is tested first, so the unsigned copy is not used for a negative count. For 50
    // bones the matrices need 3200 bytes and the name references 200.
    if (boneCount < 0 || uint64_t(bones) * kMatrixSize > matrices.room() ||
        uint64_t(bones) * 4 > names.room())
        return fail(error, "bone count out of range");
    for (uint32_t i = 0; i < bones; ++i) {
        out.inverseBindMatrices.push_back(readMatrix(matrices, i * kMatrixSize));
        const char* name = names.text(4 * i);
        // A missing name becomes an empty string, which keeps names and matrices at the same
        // index.
        out.boneNames.emplace_back(name ? name : "");
    }
    const SResRecord boxes = data.ref(kBoneBoxes);
    // Boxes are optional: a block too small for all bones leaves the list empty and is no error.
    if (boxes && uint64_t(bones) * kBoxSize <= boxes.room())
        for (uint32_t i = 0; i < bones; ++i) {
            const uint32_t at = i * kBoxSize;
            out.boneBoxes.emplace_back(boxes.f32(at), boxes.f32(at + 4), boxes.f32(at + 8),
                                       boxes.f32(at + 12), boxes.f32(at + 16), boxes.f32(at + 20));
        }
    out.influenceBufferSlot = data.at(kInfluenceBuffer);
    return readBufferInfluences(data, bones, out, error) && readInfluenceData(data, bones, out, error);
}

} // namespace collada
} // namespace lumora
