// What every driver keeps besides its graphics-API objects: the process-buffer pool, the immediate-
// drawing buffers and the draw batch's append buffers; and their release.
#include "lumora/device/DeviceStub.h"
#include "lumora/scene/IMesh.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/IVideoDriver.h"

#include <new>

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kColoredAttributes = 1u << EVA_POSITION | 1u << EVA_COLOR0;
constexpr uint32_t kTexturedAttributes = kColoredAttributes | 1u << EVA_TEXCOORD0;
constexpr uint16_t kPositionComponents = 3;
constexpr uint16_t kColorComponents = 4;
constexpr uint16_t kTexCoordComponents = 2;
// Interleaved layouts of the immediate-drawing vertices.
constexpr uint16_t kColoredStride = 16;  // colour at 0, position at 4
// 8 bytes of texture coordinates, 4 of colour and 12 of position make 24. The offsets in
// createImmediateStreams must follow the same layout.
constexpr uint16_t kTexturedStride = 24; // texture coordinates at 0, colour at 8, position at 12
// In the separate layout positions and colours lie in two buffers, each tightly packed: three
// 4-byte floats and four single bytes.
constexpr uint16_t kSeparatePositionStride = 12;
constexpr uint16_t kSeparateColorStride = 4;

SVertexStreamData streamData(const boost::intrusive_ptr<IBuffer>& buffer, uint32_t offset, uint32_t valueType,
                             uint16_t components, uint16_t stride) {
    SVertexStreamData data;
    data.buffer = buffer;
    data.offset = offset;
    data.valueType = valueType;
    data.componentCount = components;
    data.stride = stride;
    return data;
}

// Sizes a pooled buffer's host block for the bytes; the block is kept when it is large enough.
struct SPooledBufferAllocator {
    boost::intrusive_ptr<IBuffer> buffer;

    boost::intrusive_ptr<IBuffer> allocate(uint32_t bytes) const {
        if (buffer->getSize() >= bytes && buffer->getClientData()) return buffer;
        // A failed allocation becomes a null result, and the buffer keeps the block it had. Old
        // contents are not carried into a larger block.
        auto* block = new (std::nothrow) uint8_t[bytes];
        if (!block) return nullptr;
        buffer->resetClientData(bytes, block, true, false);
        return buffer;
    }
};

} // namespace

boost::intrusive_ptr<IBuffer> IVideoDriver::createProcessBuffer() {
    const E_BUFFER_USAGE usage = isOptionOn(EDO_STREAM_PROCESS_BUFFERS) ? EBU_STREAM : EBU_NONE;
    // Created with size 0 and no data; a pooled buffer gets its host block from
    // SPooledBufferAllocator when it is acquired.
    return createBuffer(EBT_VERTEX, usage, 0, nullptr, true);
}

void IVideoDriver::initCommonResources() {
    // A failure here only leaves the pool empty, and acquireProcessBuffer tries again when a
    // buffer is needed.
    if (boost::intrusive_ptr<IBuffer> buffer = createProcessBuffer()) processBufferPool_.push_back(buffer);
    for (boost::intrusive_ptr<IBuffer>& buffer : immediateVertices_)
        buffer = createBuffer(EBT_VERTEX, EBU_NONE, 0, nullptr, true);
    immediateIndices_ = createBuffer(EBT_INDEX, EBU_NONE, 0, nullptr, true);
    // Has to follow the creation of the vertex buffers, because the stream sets refer to them.
    createImmediateStreams();
    const SDeviceCreationParameters defaults;
    // Without a device the default parameters supply the append buffer sizes. They are a named
    // local so that the reference stays valid to the end.
    const SDeviceCreationParameters& parameters = device_ ? device_->getCreationParameters() : defaults;
    batcher_.createAppendBuffers(parameters.AppendBufferVertexBytes, parameters.AppendBufferIndexBytes,
                                 EBU_NONE);
}

void IVideoDriver::createImmediateStreams() {
    const boost::intrusive_ptr<IBuffer>& a = immediateVertices_[0];
    const boost::intrusive_ptr<IBuffer>& b = immediateVertices_[1];
    if (!a || !b) return;
    // Records are in attribute order: position, texture coordinates, colour.
    const SVertexStreamData colored[] = {streamData(a, 4, EVAVT_FLOAT, kPositionComponents, kColoredStride),
                                         streamData(a, 0, EVAVT_UBYTE, kColorComponents, kColoredStride)};
    const SVertexStreamData separate[] = {
        streamData(a, 0, EVAVT_FLOAT, kPositionComponents, kSeparatePositionStride),
        streamData(b, 0, EVAVT_UBYTE, kColorComponents, kSeparateColorStride)};
    // The record order is not the byte order: position comes first here although it lies last in
    // the vertex, at byte 12.
    const SVertexStreamData textured[] = {
        streamData(a, 12, EVAVT_FLOAT, kPositionComponents, kTexturedStride),
        streamData(a, 0, EVAVT_FLOAT, kTexCoordComponents, kTexturedStride),
        streamData(a, 8, EVAVT_UBYTE, kColorComponents, kTexturedStride)};
    // Rows are matched to the immediate streams by index, so they must keep the order of the EIS
    // values. Each array needs one record per bit of its mask: two for the coloured sets, three
    // for the textured one.
    const struct {
        uint32_t mask;
        const SVertexStreamData* data;
    } sets[EIS_COUNT] = {
        {kColoredAttributes, colored}, {kColoredAttributes, separate}, {kTexturedAttributes, textured}};
    for (uint32_t i = 0; i < EIS_COUNT; ++i) {
        immediateStreams_[i] = CVertexStreams::create(sets[i].mask);
        if (immediateStreams_[i]) immediateStreams_[i]->setStreamData(sets[i].data, sets[i].mask, false);
    }
}

void IVideoDriver::releaseDriverResources() {
    // Comes first because unsetting the material can still flush a gathered batch, which needs the
    // batch binding and the append buffers released further down.
    if (getCurrentMaterial() || getCurrentAttributeMap()) setMaterial(nullptr, nullptr);
    batcher_.releaseBatchMaterials();
    lookupTables_.clear();
    for (boost::intrusive_ptr<IScreenRenderTarget>& target : screenTargets_)
        target.reset();
    priming_.reset();
    depthOnly_.reset();
    for (boost::intrusive_ptr<CVertexStreams>& streams : immediateStreams_)
        streams.reset();
    processBufferPool_.clear();
    for (boost::intrusive_ptr<IBuffer>& buffer : immediateVertices_)
        buffer.reset();
    immediateIndices_.reset();
    renderTargets_.clear();
    batcher_.releaseAppendBuffers();
    releaseGlobalParameters();
    // Shared managers still serve another user, so their textures and shaders are cleared only
    // when they are not shared.
    if (sharesManagers()) return;
    textureManager_->clear();
    if (shaderManager_) shaderManager_->unloadAll();
}

uint32_t IVideoDriver::processBuffer(uint32_t vertexCount, uint32_t mask, CVertexStreams& streams,
                                     CProcessBufferRing*& ring, E_BUFFER_USAGE usage, uint32_t bufferCount,
                                     bool keepClientCopy) {
    // The ring is made on the first request and handed back through the reference, so the caller
    // must keep the pointer for later calls.
    if (!ring) ring = createProcessBufferContext();
    return ring->allocate(vertexCount, mask, streams, usage, bufferCount, keepClientCopy);
}

uint32_t IVideoDriver::acquireProcessBuffer(uint32_t kind, uint32_t first, uint32_t end, uint32_t mask,
                                            CVertexStreams& streams, CProcessBufferRing*& ring) {
    // A reversed range counts as zero vertices instead of wrapping to a huge number.
    const uint32_t vertexCount = end > first ? end - first : 0;
    if (kind == EPBK_RING) {
        if (!ring) ring = createProcessBufferContext();
        // A ring with a source mesh lends out the mesh's own streams and does not advance.
        if (ring->getSourceMesh()) return serveFromSourceMesh(*ring, first, mask, streams);
        return ring->advance(vertexCount, mask, streams);
    }
    // Other kinds need no buffer: the answer is EPBS_DONE and the streams stay untouched.
    if (kind != EPBK_POOLED) return EPBS_DONE;
    // A ring that already has a buffer or a source mesh makes a pooled buffer needless, so nothing
    // is taken from the pool.
    if (ring && (ring->getBuffer(0) || ring->getSourceMesh())) return EPBS_EMPTY;
    if (processBufferPool_.empty()) {
        boost::intrusive_ptr<IBuffer> buffer = createProcessBuffer();
        if (!buffer) return EPBS_FAILED;
        processBufferPool_.push_back(buffer);
    }
    SPooledBufferAllocator allocator{processBufferPool_.back()};
    uint16_t vertexSize = 0;
    if (!allocateProcessBuffer(vertexCount, mask, streams, allocator, vertexSize)) return EPBS_FAILED;
    // Taken out only after the allocation succeeded, so a failure leaves the buffer in the pool.
    // The allocator's own reference keeps it alive across the pop.
    processBufferPool_.pop_back();
    return EPBS_DONE;
}

uint32_t IVideoDriver::serveFromSourceMesh(CProcessBufferRing& ring, uint32_t first, uint32_t mask,
                                           CVertexStreams& streams) {
    ring.reset();
    const boost::intrusive_ptr<scene::CMeshBuffer> buffer =
        ring.getSourceMesh()->getMeshBuffer(ring.getSourceBufferIndex());
    const CVertexStreams* source = buffer ? buffer->getVertexStreams().get() : nullptr;
    if (!source) return EPBS_FAILED;
    const uint32_t bufferFirst = buffer->getPrimitiveStream().firstVertex;
    // Each stream moves by its own stride; the offsets wrap as unsigned 32-bit values.
    for (uint32_t attribute = 0; attribute < EVA_COUNT; ++attribute) {
        const uint32_t bit = 1u << attribute;
        if (!(mask & bit)) continue;
        const SVertexStream* stream = source->getStream(attribute);
        // An attribute the mesh lacks is skipped, leaving the caller's stream as it was; the
        // result does not report it.
        if (!stream) continue;
        // Shifts the data so that the caller's vertex first lands on the mesh buffer's first
        // vertex. With bufferFirst 100, first 20 and stride 16 the shift is 1280 bytes; with the
        // two swapped it wraps to 4294966016, which in 32-bit addition moves back by 1280.
        const uint32_t delta = (bufferFirst - first) * uint32_t(stream->stride);
        streams.copyStreams(*source, bit, delta, false);
    }
    return EPBS_FROM_SOURCE_MESH;
}

// The kind must be the one the streams were acquired with, since it decides whether the buffer
// goes back to the pool or stays with the ring.
void IVideoDriver::releaseProcessBuffer(uint32_t kind, CVertexStreams& streams, uint32_t mask,
                                        CProcessBufferRing* ring) {
    if (kind == EPBK_RING) {
        // Streams served from a source mesh show the mesh's own data, which stays as it is.
        if (ring && ring->getSourceMesh())
            detail::detachStreams(mask, streams);
        else if (ring)
            detail::releaseRingStreams(*ring, &streams, mask);
        return;
    }
    if (kind != EPBK_POOLED) return;
    boost::intrusive_ptr<IBuffer> buffer = detail::detachStreams(mask, streams);
    if (!buffer) return;
    // Unmapped first, because the next call takes away the host block.
    if (buffer->isMapped()) buffer->unmap();
    // The block is given up before pooling, so an idle buffer holds no vertex memory and the next
    // acquire allocates a new block.
    buffer->resetClientData(0, nullptr, true, false);
    processBufferPool_.push_back(buffer);
}

} // namespace video
} // namespace lumora
