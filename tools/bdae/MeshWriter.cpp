/*
 * Lays out a mesh record and what hangs off it (strides, vertex sources, vertex bytes, primitives
 * with their slots and indices) through a writer that hands out space and takes down references.
 * The layout code is a template, so the same steps fill a resource image or a streamed block of
 * its own. A record is reserved first, then the data it points at, and the reference is set once
 * the data has its place. A reference whose data is empty is left unset.
 */
#include "bdae/MeshWriter.h"

#include "bdae/BlockWriter.h"
#include "lumora/scene/MeshRecords.h"

#include <algorithm>
#include <cstring>

namespace bdae {
namespace {

namespace meshrecord = lumora::collada::meshrecord;

constexpr uint32_t kWideIndexRange = 65535;
constexpr uint32_t kMeshFloatSize = 4;
constexpr uint16_t kMeshFloatType = 6;
constexpr uint16_t kPositionComponents = 3;

// Copies the memory as it lies, byte by byte, into newly reserved space and answers its place.
template <class Writer> SPlace bytes(Writer& writer, const void* data, size_t size) {
    const SPlace place = writer.reserve(static_cast<uint32_t>(size));
    for (size_t i = 0; i < size; ++i)
        writer.setU8(place + static_cast<uint32_t>(i), static_cast<const uint8_t*>(data)[i]);
    return place;
}

// Slots are signed, and -1 (no source) is stored as the byte 0xFF.
template <class Writer> void writeSlots(Writer& writer, SPlace at, const int8_t* slots, size_t count) {
    const SPlace place = writer.reserve(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i)
        writer.setU8(place + static_cast<uint32_t>(i), static_cast<uint8_t>(slots[i]));
    writer.setReference(at, place);
}

template <class Writer>
void writePrimitive(Writer& writer, SPlace record, const SPrimitiveSource& primitive) {
    writer.setI32(record + meshrecord::kPrimitiveType, primitive.type);
    for (uint32_t s = 0; s < meshrecord::kFirstSlotCount; ++s)
        writer.setU8(record + meshrecord::kFirstSlots + s, static_cast<uint8_t>(primitive.slots[s]));
    // The one array of 18 slots is split in three: the first part lies in the record itself, the
    // other two in blocks of their own behind references.
    writeSlots(writer, record + meshrecord::kTexCoordSlots,
               primitive.slots.data() + meshrecord::kFirstSlotCount, meshrecord::kTexCoordSlotCount);
    writeSlots(writer, record + meshrecord::kFurtherSlots,
               primitive.slots.data() + meshrecord::kFirstSlotCount + meshrecord::kTexCoordSlotCount,
               meshrecord::kFurtherSlotCount);
    writer.setU32(record + meshrecord::kLowestIndex, primitive.lowest);
    writer.setU32(record + meshrecord::kHighestIndex, primitive.highest);
    writer.setU32(record + meshrecord::kIndexCount, static_cast<uint32_t>(primitive.indices.size()));
    if (primitive.indices.empty()) return;
    SPlace indices;
    // With lowest 0, a highest of 65534 still gives 16-bit indices and 65535 gives 32-bit ones. No
    // width is written to the record here, so it has to follow from the two bounds.
    if (primitive.highest - primitive.lowest < kWideIndexRange) {
        std::vector<uint16_t> narrow(primitive.indices.begin(), primitive.indices.end());
        indices = bytes(writer, narrow.data(), 2 * narrow.size());
    } else {
        indices = bytes(writer, primitive.indices.data(), 4 * primitive.indices.size());
    }
    writer.setReference(record + meshrecord::kIndexData, indices);
}

template <class Writer> SPlace writeMesh(Writer& writer, const SMeshSource& mesh, size_t primitiveCount) {
    const SPlace record = writer.reserve(meshrecord::kMeshSize);
    writer.setU32(record + meshrecord::kSingleStream, mesh.singleStream ? 1 : 0);
    writer.setU32(record + meshrecord::kVertexCount, mesh.vertexCount);
    writer.setU32(record + meshrecord::kStreamCount, static_cast<uint32_t>(mesh.strides.size()));
    if (!mesh.strides.empty())
        writer.setReference(record + meshrecord::kStrides,
                            bytes(writer, mesh.strides.data(), 4 * mesh.strides.size()));
    if (!mesh.sources.empty()) {
        // The table of references is reserved whole before the source records, so its entries lie
        // side by side at 4 * i.
        const SPlace table = writer.reserve(static_cast<uint32_t>(4 * mesh.sources.size()));
        for (size_t i = 0; i < mesh.sources.size(); ++i) {
            const SPlace source = writer.reserve(meshrecord::kSourceSize);
            writer.setU32(source + meshrecord::kSourceStream, mesh.sources[i].stream);
            writer.setU32(source + meshrecord::kSourceOffset, mesh.sources[i].offset);
            writer.setU16(source + meshrecord::kSourceValueType, mesh.sources[i].valueType);
            writer.setU16(source + meshrecord::kSourceComponents, mesh.sources[i].components);
            if (!mesh.sources[i].decode.empty())
                writer.setReference(
                    source + meshrecord::kSourceDecode,
                    bytes(writer, mesh.sources[i].decode.data(), 4 * mesh.sources[i].decode.size()));
            writer.setReference(table + static_cast<uint32_t>(4 * i), source);
        }
        writer.setReference(record + meshrecord::kSources, table);
    }
    if (!mesh.vertexData.empty())
        writer.setReference(record + meshrecord::kVertexData,
                            bytes(writer, mesh.vertexData.data(), mesh.vertexData.size()));
    // A larger count asked for adds records after the mesh's own: with 3 asked for and 2 present,
    // the third stays as it was reserved, which in an image means zeroed.
    const size_t count = std::max(primitiveCount, mesh.primitives.size());
    writer.setI32(record + meshrecord::kPrimitives, static_cast<int32_t>(count));
    if (count > 0) {
        // The records are reserved in one go because writePrimitive reserves slots and indices of
        // its own, which would otherwise land between them and break the fixed step of
        // kPrimitiveSize.
        const SPlace first = writer.reserve(static_cast<uint32_t>(count) * meshrecord::kPrimitiveSize);
        writer.setReference(record + meshrecord::kPrimitives + 4, first);
        for (size_t p = 0; p < mesh.primitives.size(); ++p)
            writePrimitive(writer, first + static_cast<uint32_t>(p * meshrecord::kPrimitiveSize),
                           mesh.primitives[p]);
    }
    for (uint32_t i = 0; i < mesh.box.size(); ++i)
        writer.setF32(record + meshrecord::kBoundingBox + kMeshFloatSize * i, mesh.box[i]);
    return record;
}

} // namespace

SMeshSource positionMesh(const std::vector<std::array<float, 3>>& positions,
                         std::vector<SPrimitiveSource> primitives) {
    SMeshSource mesh;
    mesh.vertexCount = static_cast<uint32_t>(positions.size());
    mesh.strides = {kMeshFloatSize * kPositionComponents};
    mesh.sources = {{0, 0, kMeshFloatType, kPositionComponents}};
    // The three-float arrays are taken as raw bytes, one vertex every 4 * 3 = 12 bytes, as the
    // stride says. The box is not worked out from the positions and keeps its zeros.
    mesh.vertexData.assign(reinterpret_cast<const char*>(positions.data()),
                           positions.size() * sizeof(positions[0]));
    mesh.primitives = std::move(primitives);
    return mesh;
}

SPlace writeMeshRecord(CImageWriter& image, const SMeshSource& mesh, size_t primitiveCount) {
    return writeMesh(image, mesh, primitiveCount);
}

std::string streamedMeshBlock(const SMeshSource& mesh, uint32_t& dataSize, uint32_t& relocationCount) {
    CBlockWriter block;
    // A count of 0 asks for no extra records: the larger of 0 and the mesh's own count is its own.
    // The block is finished only after the whole mesh is laid out.
    writeMesh(block, mesh, 0);
    return block.finish(dataSize, relocationCount);
}

} // namespace bdae
