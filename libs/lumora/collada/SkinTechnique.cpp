/*
 * Holds what the skinning techniques have in common: looking up the bones, building the matrix
 * palette and giving a mesh buffer its skinned twin. The flags in the shared state decide what is
 * recomputed, so techniques working on the same state don't repeat each other's work.
 * setUpSkinnedBuffer checks the buffer against the skin record, builds a new set of streams from
 * the source's, and attaches the influence data, which lives in one driver buffer kept in the
 * resource file.
 */
#include "lumora/collada/SkinTechnique.h"

#include "lumora/collada/ResFile.h"
#include "lumora/collada/SkinRecords.h"
#include "lumora/core/Printer.h"
#include "lumora/math/RowMatrixProduct.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/Buffer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/VertexAttributes.h"
#include "twf/thread/SpinLock.h"

#include <cstring>
#include <mutex>

namespace lumora {
namespace collada {

namespace {

// Creation of the influence buffer a skin record's meshes share.
twf::SpinLock influenceBufferLock;

constexpr uint32_t kSkinMask = 1u << video::EVA_SKIN_WEIGHTS | 1u << video::EVA_SKIN_INDICES;

// The first stream of the set whose vertices 0 to vertexCount - 1 do not all lie inside its buffer;
// null when every one does.
const video::SVertexStream* streamPastItsBuffer(const video::CVertexStreams& streams, uint32_t vertexCount) {
    // Without this return, vertexCount - 1 would wrap around for an empty buffer.
    if (vertexCount == 0) return nullptr;
    for (const video::SVertexStream& stream : streams) {
        if (!stream.buffer) continue;
        // One past the last byte read. The last vertex counts with its value, not a whole stride:
        // offset 12, stride 32, 100 vertices and three 4-byte components end at 12 + 3168 + 12 =
        // 3192. The sum is taken in 64 bits so that it can't wrap.
        const uint64_t end =
            uint64_t{stream.offset} + uint64_t{stream.stride} * (vertexCount - 1) +
            uint64_t{video::getVertexValueTypeSize(stream.valueType)} * stream.componentCount;
        if (end > stream.buffer->getSize()) return &stream;
    }
    return nullptr;
}

} // namespace

SSkinBuffer::SSkinBuffer(SSkinBuffer&& other) noexcept
    : skinnedBuffer(std::move(other.skinnedBuffer)), sourceBuffer(std::move(other.sourceBuffer)),
      material(std::move(other.material)), attributeMap(std::move(other.attributeMap)),
      technique(other.technique), materialTechnique(other.materialTechnique),
      preparedTechnique(other.preparedTechnique), skin(other.skin), bufferIndex(other.bufferIndex),
      frameStamp(other.frameStamp), ring(other.ring), byVertex(std::move(other.byVertex)) {
    // The ring is a raw owning pointer, and without this both destructors would delete it.
    other.ring = nullptr;
}

SSkinBuffer::~SSkinBuffer() {
    delete ring;
}

namespace detail {

// Stores the address of a bone's transformation, so later movements are seen without a new lookup.
// These pointers keep no node alive, so ESF_BIND_BONES has to be set again when the skeleton's
// nodes change.
void ISkinTechnique::bindBones() {
    state_->boneMatrices.assign(skin_->getBoneCount(), nullptr);
    for (uint32_t i = 0; i < skin_->getBoneCount(); ++i)
        if (const boost::intrusive_ptr<scene::ISceneNode> bone =
                skeletonRoot_ ? skeletonRoot_->getSceneNodeFromName(skin_->boneNames[i].c_str()) : nullptr)
            state_->boneMatrices[i] = &bone->getAbsoluteTransformation();
    state_->flags &= ~SSkinningState::ESF_BIND_BONES;
}

void ISkinTechnique::updatePalette() {
    if (!(state_->flags & SSkinningState::ESF_PALETTE)) return;
    // Binding comes before the products, which read the bone pointers. ESF_FRAME (0xFFFF) includes
    // the palette flag but not ESF_BIND_BONES (0x10000), so marking a new frame causes no lookup
    // by name.
    if (state_->flags & SSkinningState::ESF_BIND_BONES) bindBones();
    state_->palette.resize(skin_->getBoneCount(), core::matrix4());
    // Entry i is the bone's absolute transformation combined with its inverse bind matrix. A bone
    // without a node keeps the matrix its entry already has.
    for (uint32_t i = 0; i < skin_->getBoneCount() && i < state_->boneMatrices.size(); ++i)
        if (const core::matrix4* bone = state_->boneMatrices[i])
            core::rowMatrixProduct34(state_->palette[i], *bone, skin_->inverseBindMatrices[i]);
    state_->flags &= ~SSkinningState::ESF_PALETTE;
}

bool ISkinTechnique::setUpSkinnedBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver,
                                        uint32_t extraAttributes) {
    const scene::CMeshBuffer* source = buffer.sourceBuffer.get();
    const video::CVertexStreams* sourceStreams = source ? source->getVertexStreams().get() : nullptr;
    if (!sourceStreams || !driver) return false;
    const video::CPrimitiveStream& primitives = source->getPrimitiveStream();
    // Both range checks come before the buffer is touched, so a refusal leaves its skinned buffer
    // and skin pointer as they were.
    if (!skin_->fitsBuffer(buffer.bufferIndex, primitives.endVertex)) {
        os::Printer::logf(ELL_ERROR, "skin %s: influences of buffer %u do not fit its %u vertices",
                          skin_->source.c_str(), buffer.bufferIndex, primitives.endVertex);
        return false;
    }
    if (const video::SVertexStream* stream = streamPastItsBuffer(*sourceStreams, primitives.endVertex)) {
        os::Printer::logf(ELL_ERROR,
                          "skin %s: stream of attribute %u of buffer %u lies past its vertex buffer",
                          skin_->source.c_str(), stream->attribute, buffer.bufferIndex);
        return false;
    }
    const boost::intrusive_ptr<video::CVertexStreams> streams =
        video::CVertexStreams::create(sourceStreams->getAttributeMask() | kSkinMask | extraAttributes);
    if (!streams) return false;
    // Skin attributes of the source are left out because their streams are set from the influence
    // block further down. Extra attributes the source lacks stay empty.
    streams->copyStreams(*sourceStreams, sourceStreams->getAttributeMask() & ~kSkinMask, 0, false);
    for (uint32_t attribute = 0;
         attribute < sourceStreams->getDecodeLimit() && attribute < streams->getDecodeLimit(); ++attribute)
        if (sourceStreams->isDecoded(attribute))
            streams->setDecode(attribute, sourceStreams->getDecode(attribute));
    streams->setVertexCount(sourceStreams->getVertexCount());

    // The influence block goes to the driver once per skin record, whoever asks first.
    const uint32_t stride = skin_->getInfluenceStride();
    const uint32_t bytes = skin_->influenceVertexCount * stride;
    CResFile* file = const_cast<CResFile*>(skin_->influenceBufferSlot.getFile());
    boost::intrusive_ptr<video::IBuffer> influences;
    {
        // The lock spans lookup, creation and storing, so two meshes prepared at the same time
        // can't both create the buffer. A stored buffer that is too small is replaced.
        std::lock_guard<twf::SpinLock> guard(influenceBufferLock);
        influences = file ? file->getBuffer(skin_->influenceBufferSlot) : nullptr;
        if ((!influences || influences->getSize() < bytes) && bytes > 0) {
            uint8_t* copy = new uint8_t[bytes];
            std::memcpy(copy, skin_->influenceData.data(), bytes);
            influences = driver->createBuffer(video::EBT_VERTEX, video::EBU_STATIC, bytes, copy, true);
            // The copy is freed here only if creation failed; otherwise it stays with the new
            // buffer.
            if (!influences) delete[] copy;
            if (influences && file) file->setBuffer(skin_->influenceBufferSlot, influences);
        }
    }
    if (influences) {
        video::SVertexStream* indices = streams->getStream(video::EVA_SKIN_INDICES);
        video::SVertexStream* weights = streams->getStream(video::EVA_SKIN_WEIGHTS);
        indices->buffer = weights->buffer = influences;
        // Indices and weights are interleaved in one buffer and share its stride. With 4
        // influences the stride is 20, so a mesh buffer starting at vertex 10 has its indices at
        // byte 200 and its weights at 204.
        indices->offset = skin_->bufferInfluences[buffer.bufferIndex].firstVertex * stride;
        weights->offset = indices->offset + skinrecord::kIndexBytes;
        indices->valueType = video::EVAVT_UBYTE;
        indices->componentCount = skinrecord::kIndexBytes;
        weights->valueType = video::EVAVT_FLOAT;
        weights->componentCount = skin_->maxInfluences;
        indices->stride = weights->stride = static_cast<uint16_t>(stride);
        streams->updateFlags(false);
    }
    buffer.skinnedBuffer = new scene::CMeshBuffer(streams, primitives);
    // Points into the skin record, which therefore has to outlive the buffer's use of it and keep
    // its influence list unchanged.
    buffer.skin = &skin_->bufferInfluences[buffer.bufferIndex];
    return true;
}

} // namespace detail
} // namespace collada
} // namespace lumora
