// CModularSkinnedMesh, part: grouping module buffers into modular buffers, filling the merged ones and
// skinning into them.
#include "lumora/collada/ModularSkinnedMesh.h"

#include "lumora/collada/TechniqueAttributes.h"
#include "lumora/core/Printer.h"
#include "lumora/scene/DrawInfoOrder.h"
#include "lumora/video/IVideoDriver.h"

#include <cstdio>
#include <cstring>

namespace lumora {
namespace collada {

namespace {

constexpr uint32_t kIndexBytes = 2;
constexpr uint16_t kComponents = 3;
constexpr uint32_t kFixedTooSmall = 2;
constexpr size_t kMessageBytes = 96;
// The streams a module's skinning is pointed at.
constexpr uint32_t kComposedAttributes[] = {video::EVA_POSITION, video::EVA_NORMAL, video::EVA_TANGENT0,
                                            video::EVA_BINORMAL0};
constexpr size_t kComposedCount = sizeof(kComposedAttributes) / sizeof(kComposedAttributes[0]);

// Vertex ranges are half open: 10 to 25 gives 15. An empty or reversed range gives 0 instead of
// wrapping to a huge unsigned count, which would upset the grouping limit and the buffer sizes.
uint32_t vertexCountOf(const scene::CMeshBuffer& buffer) {
    const video::CPrimitiveStream& primitives = buffer.getPrimitiveStream();
    return primitives.endVertex > primitives.firstVertex ? primitives.endVertex - primitives.firstVertex : 0;
}

} // namespace

// A reserve buffer alone is not enough; driver data must be attached to it. Grouping, counting,
// filling and composing all ask this and need the same answer for one build, or counts and offsets
// no longer agree. The category is not range checked.
bool CModularSkinnedMesh::drawsThroughReserve(uint32_t category) const {
    const SCategory& entry = categories_[category];
    return entry.reserveBuffer && entry.reserveBuffer->getDriverData();
}

// Walks categories and their mesh buffers in order, so the order of sources is also the order of
// vertices in the merged storage. Buffers of software-skinned meshes share an entry when their
// materials are batch compatible; any other buffer gets its own entry with merged unset. Entries
// are appended, so buffers_ has to be empty beforehand, which updateBuffer sees to.
void CModularSkinnedMesh::groupSources() {
    for (uint32_t c = 0; c < categories_.size(); ++c) {
        IMesh* mesh = categories_[c].mesh.get();
        if (!mesh) continue;
        const ISkinnedMesh* skinnedMesh = skinned(mesh);
        const bool software = skinnedMesh && skinnedMesh->isSoftwareSkinned();
        for (uint32_t b = 0; b < mesh->getMeshBufferCount(); ++b) {
            const boost::intrusive_ptr<scene::CMeshBuffer> source = mesh->getMeshBuffer(b);
            if (!source) continue;
            const boost::intrusive_ptr<video::CMaterial> material = mesh->getMaterial(b);
            const uint32_t vertices = drawsThroughReserve(c) ? 0 : vertexCountOf(*source);
            SModularBuffer* target = nullptr;
            // A merged buffer takes sources up to what its 16-bit indices reach; past that a new one starts.
            for (SModularBuffer& candidate : buffers_)
                if (software && candidate.merged && candidate.vertexCount + vertices <= kMaxMergedVertices &&
                    scene::areBatchCompatible(candidate.material.get(), material.get())) {
                    target = &candidate;
                    break;
                }
            // The first entry with room wins, so a small source can still join an early entry
            // after a later one was started. The target pointer must not be kept past this turn,
            // as the next emplace_back may move the entries.
            if (!target) {
                buffers_.emplace_back();
                target = &buffers_.back();
                target->material = material;
                target->merged = software;
            }
            target->sources.emplace_back(c, b);
            target->vertexCount += vertices;
        }
    }
}

// The prepare mask and EF_MERGED describe the old groups, so both are cleared and then set again
// as merged buffers are built. Returns 0, or kFixedTooSmall at the first buffer the size policy
// refuses; merged buffers after that one stay without a mesh buffer, and
// onPrepareBufferForRendering answers EPBS_DRAW for them without composing.
uint32_t CModularSkinnedMesh::updateBuffer(bool frameStreams) {
    // The storage of the merged buffers is kept for the new ones in the same places.
    std::vector<SModularBuffer> previous;
    previous.swap(buffers_);
    setPrepareMask(0);
    groupSources();
    flags_ &= ~uint32_t(EF_MERGED);
    for (uint32_t i = 0; i < buffers_.size(); ++i) {
        if (!buffers_[i].merged) continue;
        flags_ |= EF_MERGED;
        // Storage is matched by position alone, whatever the group holds now, and resize adapts it
        // afterwards. An earlier entry without a mesh buffer has no index buffer to hand on, so
        // new buffers are created.
        const SModularBuffer* earlier =
            i < previous.size() && previous[i].meshBuffer ? &previous[i] : nullptr;
        if (buildMergedBuffer(i, earlier, frameStreams) != 0) return kFixedTooSmall;
    }
    return 0;
}

// Makes the client storage large enough under the size policy. With 1000 bytes present, a request
// for 600 leaves the buffer alone under ESP_FIXED and the default, while ESP_EXACT reallocates to
// 600. A request for 1200 fails under ESP_FIXED and reallocates under the others. Old contents are
// not carried over, so the caller has to fill the buffer again.
bool CModularSkinnedMesh::resize(video::IBuffer& buffer, uint32_t bytes) const {
    const uint32_t size = buffer.getSize();
    const bool missing = !buffer.getClientData() && bytes != 0;
    switch (sizePolicy_) {
    case ESP_FIXED:
        if (size < bytes) {
            char text[kMessageBytes];
            std::snprintf(text, sizeof(text), "failed to allocate buffer of size %u (max set to %u)", bytes,
                          size);
            os::Printer::logWithHint(text, "updateBuffer", ELL_ERROR);
            return false;
        }
        return true;
    case ESP_EXACT:
        if (missing || size != bytes)
            buffer.resetClientData(bytes, bytes ? new uint8_t[bytes] : nullptr, true, true);
        return true;
    default:
        if (missing || size < bytes) buffer.resetClientData(bytes, new uint8_t[bytes], true, true);
        return true;
    }
}

// Counts the sources first, sizes the storage once, then fills it. Without a driver, or when the
// streams or a buffer cannot be created, it returns 0 with no mesh buffer set, so a result of 0
// does not prove that there is one to draw.
uint32_t CModularSkinnedMesh::buildMergedBuffer(uint32_t index, const SModularBuffer* earlier,
                                                bool frameStreams) {
    SModularBuffer& buffer = buffers_[index];
    if (!driver_) return 0;
    uint32_t mask = firstPassAttributeMask(buffer.material.get());
    uint32_t sourceMask = 0;
    uint32_t vertices = 0;
    uint32_t indices = 0;
    flags_ &= ~uint32_t(EF_RESERVE_SOURCES | EF_COPIED_SOURCES);
    // The skips here must match those in fillMergedBuffer, since these totals size the storage
    // filled there. Reserve sources add their attributes to the mask but no vertices: modules of
    // 100 and 50 vertices with a reserve one of 80 between them need 150.
    for (const auto& source : buffer.sources) {
        const IMesh* mesh = getModuleMesh(source.first);
        const boost::intrusive_ptr<scene::CMeshBuffer> module =
            mesh ? mesh->getMeshBuffer(source.second) : nullptr;
        if (!module || !module->getVertexStreams()) continue;
        sourceMask |= module->getVertexStreams()->getAttributeMask();
        if (drawsThroughReserve(source.first)) {
            flags_ |= EF_RESERVE_SOURCES;
            continue;
        }
        vertices += vertexCountOf(*module);
        indices += module->getPrimitiveStream().indexCount;
        flags_ |= EF_COPIED_SOURCES;
    }
    // Without a shader to ask, the attributes the modules have.
    if (mask == ~0u) mask = sourceMask;
    boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::create(mask);
    buffer.vertexBuffer = earlier
                              ? earlier->vertexBuffer
                              : driver_->createBuffer(video::EBT_VERTEX, video::EBU_STATIC, 0, nullptr, true);
    boost::intrusive_ptr<video::IBuffer> indexBuffer =
        earlier ? earlier->meshBuffer->getPrimitiveStream().indexBuffer
                : driver_->createBuffer(video::EBT_INDEX, video::EBU_STATIC, 0, nullptr, true);
    if (earlier) buffer.ring = earlier->ring;
    if (!streams || !buffer.vertexBuffer || !indexBuffer) return 0;
    streams->setVertexCount(vertices);
    video::CPrimitiveStream primitives;
    primitives.indexBuffer = indexBuffer;
    primitives.indexCount = indices;
    primitives.endVertex = vertices;
    primitives.indexType = video::EIT_16BIT;
    primitives.primitiveType = video::EPT_TRIANGLES;
    buffer.meshBuffer = new scene::CMeshBuffer(streams, primitives);

    // Only the static attributes are laid out in the vertex buffer, and the stride covers just
    // these: 150 vertices at a stride of 20 need 3000 bytes. The dynamic ones get their storage
    // from the process buffer ring, so the loop below clears them and describes them as three
    // floats.
    const uint16_t stride = streams->setStreams(buffer.vertexBuffer, mask & kStaticAttributes, true, false);
    for (video::SVertexStream& stream : *streams)
        if (kDynamicAttributes >> stream.attribute & 1u) {
            stream.clear();
            stream.valueType = video::EVAVT_FLOAT;
            stream.componentCount = kComponents;
        }
    if (buffer.material && buffer.material->getRenderer())
        buffer.attributeMap =
            video::CMaterialVertexAttributeMap::create(buffer.material->getRenderer(), streams);
    // Without per-frame streams the dynamic storage is requested now and the prepare bit set.
    // Otherwise this is left to onPrepareBufferForRendering, which creates the ring on first need.
    // The bit is 1 shifted by the index, so the index has to stay below 32.
    if (!frameStreams) {
        if (!buffer.ring) buffer.ring.reset(driver_->createProcessBufferContext());
        video::CProcessBufferRing* ring = buffer.ring.get();
        driver_->processBuffer(vertices, mask & kDynamicAttributes, *streams, ring,
                               static_cast<video::E_BUFFER_USAGE>(streamPolicy_.usage),
                               streamPolicy_.secondUsage, streamPolicy_.flag);
        setPrepareMask(getPrepareMask() | 1u << index);
    }
    // A refusal of either size drops the mesh buffer, which keeps later passes from skinning into
    // storage that is too small.
    if (!resize(*buffer.vertexBuffer, uint32_t{stride} * vertices) ||
        !resize(*indexBuffer, kIndexBytes * indices)) {
        buffer.meshBuffer = nullptr;
        return kFixedTooSmall;
    }
    fillMergedBuffer(buffer);
    const uint32_t bindFlags = streamPolicy_.flag ? 0 : 1;
    indexBuffer->bind(bindFlags, 0);
    buffer.vertexBuffer->bind(bindFlags, 0);
    return 0;
}

// Lays the static attributes and indices of the sources one after another; the dynamic attributes
// are written later by compose. If the index buffer cannot be mapped, the vertices are still
// copied.
void CModularSkinnedMesh::fillMergedBuffer(SModularBuffer& buffer) {
    video::CVertexStreams& streams = *buffer.meshBuffer->getVertexStreams();
    video::IBuffer& indexBuffer = *buffer.meshBuffer->getPrimitiveStream().indexBuffer;
    auto* out = static_cast<uint16_t*>(indexBuffer.map(video::EBMA_WRITE, 0, indexBuffer.getSize(), 0));
    uint32_t base = 0;
    for (const auto& source : buffer.sources) {
        const IMesh* mesh = getModuleMesh(source.first);
        const boost::intrusive_ptr<scene::CMeshBuffer> module =
            mesh ? mesh->getMeshBuffer(source.second) : nullptr;
        if (!module || !module->getVertexStreams()) continue;
        if (drawsThroughReserve(source.first)) {
            // The reserve buffer's driver data keeps the static attributes; it adds no vertices here.
            const boost::intrusive_ptr<video::CMaterial> material = mesh->getMaterial(source.second);
            categories_[source.first].reserveBuffer->getDriverData()->updateVertexData(
                *module->getVertexStreams(), module->getPrimitiveStream(), kStaticAttributes, material.get(),
                mesh->getMaterialVertexAttributeMap(source.second).get(),
                material && material->getRenderer() ? material->getRenderer()->getDriver() : driver_);
            continue;
        }
        const video::CPrimitiveStream& primitives = module->getPrimitiveStream();
        streams.copyVertexData(*module->getVertexStreams(), primitives.firstVertex, primitives.endVertex,
                               base, kStaticAttributes);
        video::IBuffer* sourceIndices = primitives.indexBuffer.get();
        const uint32_t size = video::getIndexTypeSize(primitives.indexType);
        const auto* in = sourceIndices && out && size
                             ? static_cast<const uint8_t*>(sourceIndices->map(
                                   video::EBMA_READ, primitives.indexOffset, primitives.indexCount * size, 0))
                             : nullptr;
        // Indices of different widths go through a zeroed 32-bit value, as memcpy fills only the
        // bytes the type has. For a module whose vertices start at 100, placed at base 40, index
        // 103 becomes 103 - 100 + 40 = 43.
        for (uint32_t i = 0; in && i < primitives.indexCount; ++i) {
            uint32_t value = 0;
            std::memcpy(&value, in + i * size, size);
            // The module's indices count from its first vertex; the merged ones from its place here.
            *out++ = static_cast<uint16_t>(value - primitives.firstVertex + base);
        }
        if (in) sourceIndices->unmap();
        base += vertexCountOf(*module);
    }
    if (out) indexBuffer.unmap();
}

// Stage 0 asks the driver for ring storage and any other stage for pooled storage; a merged buffer
// is skinned in full when the answer has a bit of EPBS_DRAW_AND_FINISH. A mesh that is neither
// animated nor counting down returns early and skins nothing.
uint32_t CModularSkinnedMesh::onPrepareBufferForRendering(uint32_t stage, video::IVideoDriver* driver,
                                                          uint32_t index) {
    // A pending rebuild replaces buffers_, so it has to run before the index is checked and the
    // reference is taken.
    if (flags_ & EF_REBUILD) {
        updateBuffer(rebuildsWithFrameStreams());
        flags_ &= ~uint32_t(EF_REBUILD);
    }
    if (!animated_ && animationCountdown_ < 1) return EPBS_DRAW;
    if (index >= buffers_.size() || !driver) return EPBS_DRAW;
    SModularBuffer& buffer = buffers_[index];
    uint32_t result = EPBS_DRAW;
    if (!buffer.merged) {
        if (stage != 1) return EPBS_DRAW;
        compose(index, false);
    } else {
        if (!buffer.meshBuffer) return EPBS_DRAW;
        if (!buffer.ring) buffer.ring.reset(driver->createProcessBufferContext());
        video::CProcessBufferRing* ring = buffer.ring.get();
        const video::CPrimitiveStream& primitives = buffer.meshBuffer->getPrimitiveStream();
        result = driver->acquireProcessBuffer(
            stage == 0 ? video::EPBK_RING : video::EPBK_POOLED, primitives.firstVertex, primitives.endVertex,
            kDynamicAttributes & firstPassAttributeMask(buffer.material.get()),
            *buffer.meshBuffer->getVertexStreams(), ring);
        if (result & EPBS_DRAW_AND_FINISH) {
            setPrepareMask(getPrepareMask() | 1u << index);
            compose(index, false);
        } else if (flags_ & EF_RESERVE_SOURCES) {
            compose(index, true);
            if (!(flags_ & EF_COPIED_SOURCES)) result = EPBS_SOURCE;
        }
        if (stage != 1) return result;
    }
    // Calls for stages other than 1 have returned by now, so the countdown falls on stage 1 alone,
    // by one for each buffer that gets here.
    if (animationCountdown_ >= 1) --animationCountdown_;
    return result;
}

// An unmerged entry has its sources skinned in their own meshes. For a merged one, each module's
// streams point at its place in the merged streams during skinBuffer, which spares a copy
// afterwards. The merged entry's mesh buffer is used without a test, so the caller must have
// checked it.
void CModularSkinnedMesh::compose(uint32_t index, bool reserveOnly) {
    SModularBuffer& buffer = buffers_[index];
    if (!buffer.merged) {
        for (const auto& source : buffer.sources)
            if (ISkinnedMesh* mesh = skinned(getModuleMesh(source.first))) mesh->skinBuffer(source.second);
        return;
    }
    video::CVertexStreams& targets = *buffer.meshBuffer->getVertexStreams();
    const video::SVertexStream* position = targets.getStream(video::EVA_POSITION);
    video::IBuffer* positions = position ? position->buffer.get() : nullptr;
    const bool mapped = positions && positions->map(video::EBMA_WRITE, 0, positions->getSize(), 0);
    uint32_t offset = 0;
    for (const auto& source : buffer.sources) {
        ISkinnedMesh* mesh = skinned(getModuleMesh(source.first));
        if (!mesh) continue;
        mesh->updateSkinTechnique(source.second);
        if (!mesh->isSoftwareSkinned()) {
            mesh->skinBuffer(source.second);
            continue;
        }
        const bool reserve = drawsThroughReserve(source.first);
        if (reserveOnly && !reserve) continue;
        const boost::intrusive_ptr<scene::CMeshBuffer> module = mesh->getMeshBuffer(source.second);
        if (!module || !module->getVertexStreams() || !position) continue;
        // The module's skinning writes straight into the merged storage, then its streams come back.
        video::CVertexStreams& own = *module->getVertexStreams();
        // The copies hold the stream descriptions with their buffer references, and moved marks
        // which were replaced. An attribute missing on either side keeps its own stream and must
        // not be overwritten from an empty copy.
        video::SVertexStream saved[kComposedCount];
        bool moved[kComposedCount] = {};
        for (size_t a = 0; a < kComposedCount; ++a) {
            video::SVertexStream* stream = own.getStream(kComposedAttributes[a]);
            const video::SVertexStream* target = targets.getStream(kComposedAttributes[a]);
            if (!stream || !target) continue;
            saved[a] = *stream;
            moved[a] = true;
            stream->buffer = target->buffer;
            stream->offset = target->offset + offset;
            stream->valueType = target->valueType;
            stream->componentCount = target->componentCount;
            stream->stride = target->stride;
        }
        mesh->skinBuffer(source.second);
        // One byte offset serves all four attributes and grows by the position stride, which
        // relies on the composed streams sharing that stride. At a stride of 24, a module of 100
        // vertices puts the next one 2400 bytes further on.
        if (!reserve) offset += uint32_t{position->stride} * vertexCountOf(*module);
        for (size_t a = 0; a < kComposedCount; ++a)
            if (moved[a]) *own.getStream(kComposedAttributes[a]) = saved[a];
    }
    if (mapped) positions->unmap();
}

} // namespace collada
} // namespace lumora
