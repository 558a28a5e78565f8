/*
 * Lays out a skin controller's data record and the arrays it refers to, with one set of templates
 * for both destinations: a whole image, or a block streamed by itself. The record's place exists
 * first; the helpers then reserve each array and store a reference to it in the record. Bones are
 * written first, then the influences twice over: listed by bone for each buffer, and packed by
 * vertex.
 */
#include "bdae/SkinWriter.h"

#include "bdae/BlockWriter.h"
#include "lumora/collada/SkinRecords.h"

namespace bdae {
namespace {

namespace skinrecord = lumora::collada::skinrecord;

constexpr uint32_t kSkinFloatSize = 4;
constexpr uint32_t kReferenceSize = 4;

template <class Writer> void skinFloats(Writer& writer, SPlace at, const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        writer.setF32(at + static_cast<uint32_t>(kSkinFloatSize * i), values[i]);
}

// A list field of one record per item, each filled by fill (record place, item).
template <class Writer, class Item, class Fill>
void skinRecords(Writer& writer, SPlace at, const std::vector<Item>& items, uint32_t size, Fill fill) {
    // The room for all records is made before the first is filled, so they stay contiguous even
    // when fill reserves lists of its own.
    const SPlace first = writer.setList(at, items.size(), size);
    for (size_t i = 0; i < items.size(); ++i)
        fill(first + static_cast<uint32_t>(i * size), items[i]);
}

template <class Writer> void writeBones(Writer& writer, SPlace data, const SSkinSource& skin) {
    const uint32_t bones = static_cast<uint32_t>(skin.boneNames.size());
    // A negative boneCount means the number of names, so two names and -1 write 2. Other values
    // are written as given, while the arrays below still follow the names.
    writer.setI32(data + skinrecord::kBoneCount,
                  skin.boneCount < 0 ? static_cast<int32_t>(bones) : skin.boneCount);
    const SPlace matrices = writer.reserve(bones * skinrecord::kMatrixSize);
    writer.setReference(data + skinrecord::kInverseBindMatrices, matrices);
    const SPlace names = writer.reserve(kReferenceSize * bones);
    writer.setReference(data + skinrecord::kBoneNames, names);
    for (uint32_t i = 0; i < bones; ++i) {
        // A bone without a matrix keeps its place in the array with nothing written to it;
        // matrices beyond the number of names are left out.
        if (i < skin.inverseBindMatrices.size())
            skinFloats(writer, matrices + i * skinrecord::kMatrixSize, skin.inverseBindMatrices[i].data(),
                       16);
        writer.setText(names + kReferenceSize * i, skin.boneNames[i]);
    }
    // Without boxes the record's box reference is not written at all.
    if (skin.boneBoxes.empty()) return;
    const SPlace boxes = writer.reserve(static_cast<uint32_t>(skin.boneBoxes.size()) * skinrecord::kBoxSize);
    writer.setReference(data + skinrecord::kBoneBoxes, boxes);
    for (size_t i = 0; i < skin.boneBoxes.size(); ++i)
        skinFloats(writer, boxes + static_cast<uint32_t>(i * skinrecord::kBoxSize), skin.boneBoxes[i].data(),
                   6);
}

template <class Writer> void writeInfluences(Writer& writer, SPlace data, const SSkinSource& skin) {
    skinRecords(writer, data + skinrecord::kBufferInfluences, skin.buffers, skinrecord::kBufferEntrySize,
                [&writer](SPlace entry, const SSkinBufferSource& buffer) {
                    writer.setU32(entry + skinrecord::kBufferFirstVertex, buffer.firstVertex);
                    // Three levels of lists: buffer, bone in the buffer, influence of the bone.
                    // The bone list sits at the very start of the buffer entry.
                    skinRecords(writer, entry, buffer.bones, skinrecord::kListSize,
                                [&writer](SPlace list, const std::vector<SSkinInfluenceSource>& influences) {
                                    skinRecords(writer, list, influences, skinrecord::kInfluenceSize,
                                                [&writer](SPlace at, const SSkinInfluenceSource& influence) {
                                                    writer.setF32(at, influence.weight);
                                                    writer.setU16(at + skinrecord::kInfluenceVertex,
                                                                  influence.vertex);
                                                });
                                });
                });
    writer.setI32(data + skinrecord::kInfluenceVertexCount, static_cast<int32_t>(skin.vertices.size()));
    writer.setU8(data + skinrecord::kMaxInfluences, skin.maxInfluences);
    // Each vertex takes the index bytes plus 4 bytes per allowed weight, so a maxInfluences of 2
    // adds 8 bytes.
    const uint32_t stride = skinrecord::kIndexBytes + kSkinFloatSize * skin.maxInfluences;
    const SPlace block = writer.reserve(static_cast<uint32_t>(skin.vertices.size()) * stride);
    writer.setReference(data + skinrecord::kInfluenceData, block);
    for (size_t v = 0; v < skin.vertices.size(); ++v) {
        const SPlace at = block + static_cast<uint32_t>(v * stride);
        for (uint32_t b = 0; b < skinrecord::kIndexBytes; ++b)
            writer.setU8(at + b, skin.vertices[v].bones[b]);
        // Weights past maxInfluences are dropped, since they would run into the next vertex; a
        // vertex with fewer leaves the rest unwritten.
        for (uint32_t w = 0; w < skin.maxInfluences && w < skin.vertices[v].weights.size(); ++w)
            writer.setF32(at + skinrecord::kIndexBytes + kSkinFloatSize * w, skin.vertices[v].weights[w]);
    }
}

template <class Writer> void writeSkin(Writer& writer, SPlace data, const SSkinSource& skin) {
    writer.setText(data + skinrecord::kSource, skin.source);
    skinFloats(writer, data + skinrecord::kBindShapeMatrix, skin.bindShape.data(), skin.bindShape.size());
    writeBones(writer, data, skin);
    writeInfluences(writer, data, skin);
}

} // namespace

void writeSkinRecord(CImageWriter& image, SPlace data, const SSkinSource& skin) {
    writeSkin(image, data, skin);
}

std::string streamedSkinBlock(const SSkinSource& skin, uint32_t& dataSize, uint32_t& relocationCount) {
    CBlockWriter block;
    // The record has to be the block's first reservation, because the data must start with it;
    // finish comes after all writing.
    writeSkin(block, block.reserve(skinrecord::kDataSize), skin);
    return block.finish(dataSize, relocationCount);
}

} // namespace bdae
