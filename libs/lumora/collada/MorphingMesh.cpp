/*
 * Blends a base mesh and weighted target meshes into output buffers that hold their own positions
 * and normals and take the other streams from the base. The constructor loads the base as target 0
 * and the morph targets after it; setupProcessingBuffers must then create the output buffers
 * before anything can be blended. When a buffer is prepared for rendering, the base is prepared
 * first, output storage is obtained from the driver, and the weighted sum is recomputed if that
 * storage is new or the buffer is marked dirty. The prepare mask records which buffers already
 * hold storage.
 */
#include "lumora/collada/MorphingMesh.h"

#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/collada/TechniqueAttributes.h"
#include "lumora/collada/WeightedVertices.h"
#include "lumora/video/IVideoDriver.h"

#include <cmath>

namespace lumora {
namespace collada {

namespace {

using dbrecord::kMorphBase;
using dbrecord::kMorphMethod;
constexpr uint32_t kMorphTargets = dbrecord::kControllerGeometries; // count, then the geometry references
constexpr uint32_t kMorphWeights = dbrecord::kControllerWeights;
constexpr uint32_t kWordBytes = 4;

// Weights at or below this before the first contributor are skipped.
constexpr float kNegligibleWeight = 0.000001f;

// The base's buffers keep their own process buffers for what they compute.
constexpr SBufferPolicy kBasePolicy = {video::EBU_STREAM, 2, false};

const core::aabbox3df kNoBox;

// A read or write mapping of vertices [first, first + count) of a stream, given back when it goes.
class CStreamMapping {
public:
    CStreamMapping() = default;
    // A copy would unmap the same buffer a second time when it is destroyed.
    CStreamMapping(const CStreamMapping&) = delete;
    CStreamMapping& operator=(const CStreamMapping&) = delete;
    ~CStreamMapping() {
        if (bytes_) stream_->buffer->unmap();
    }

    // False, mapping nothing, when the stream has no buffer or the vertices pass its end.
    bool map(const video::SVertexStream* stream, video::E_BUFFER_MAP_ACCESS access, uint32_t first,
             uint32_t count, uint32_t flags) {
        if (!stream || !stream->buffer || count == 0) return false;
        const uint32_t stride = stride_ = stream->stride ? stream->stride : kVertexValueBytes;
        // Computed in 64 bits so that large offsets cannot wrap past the check. The end counts
        // only the value bytes of the last vertex, not its whole stride: at offset 0 and stride
        // 32, vertices 10 to 14 span byte 320 to 320 + 4 * 32 + kVertexValueBytes. A count of 0
        // was refused above, as count - 1 would wrap. The check is left out for a buffer that
        // reports size 0.
        const uint64_t start = stream->offset + static_cast<uint64_t>(stride) * first;
        const uint64_t end = start + static_cast<uint64_t>(stride) * (count - 1) + kVertexValueBytes;
        if (stream->buffer->getSize() != 0 && end > stream->buffer->getSize()) return false;
        bytes_ = static_cast<uint8_t*>(stream->buffer->map(access, static_cast<uint32_t>(start),
                                                           static_cast<uint32_t>(end - start), flags));
        // The stream is kept as a plain pointer and used again by the destructor, so it has to
        // outlive the mapping. Use each object for one successful map call; a second would lose
        // track of the first.
        stream_ = stream;
        return bytes_ != nullptr;
    }

    // Reader and writer begin at the first mapped vertex, so their element 0 is vertex first of
    // the stream.
    SVertexReader reader() const { return {bytes_, stride_}; }
    SVertexWriter writer() const { return {bytes_, stride_}; }

private:
    const video::SVertexStream* stream_ = nullptr;
    uint8_t* bytes_ = nullptr;
    uint32_t stride_ = 0;
};

const video::SVertexStream* streamOf(const scene::CMeshBuffer* buffer, uint32_t attribute) {
    if (!buffer || !buffer->getVertexStreams()) return nullptr;
    const video::SVertexStream* stream = buffer->getVertexStreams()->getStream(attribute);
    return stream && stream->buffer ? stream : nullptr;
}

} // namespace

// Target 0 is the base even when it could not be loaded, so the morph targets start at index 1.
// Without a base buffers_ stays empty, and the index checks in the other methods then also keep
// them from using a null base.
CMorphingMesh::CMorphingMesh(const CColladaDatabase& database, video::IVideoDriver* driver,
                             const SResRecord& controller, CRootSceneNode* root)
    : IMesh(database), record_(controller.ref(dbrecord::kControllerData)), root_(root) {
    setUID(controller.text(dbrecord::kControllerId));
    const int32_t count = record_.i32(kMorphTargets);
    const SResRecord geometries = record_.ref(kMorphTargets + kWordBytes);
    const SResRecord weights = record_.ref(kMorphWeights);
    targets_.reserve(count > 0 ? static_cast<size_t>(count) + 1 : 1);

    const char* reference = record_.text(kMorphBase);
    // The first character of the reference is dropped to get the id. The id is tried as a geometry
    // and then as a controller, so the base may itself be a mesh that is computed each frame.
    const char* baseId = reference && *reference ? reference + 1 : nullptr;
    boost::intrusive_ptr<IMesh> baseMesh = database.constructGeometry(driver, baseId);
    if (!baseMesh) baseMesh = database.constructControllerById(driver, baseId, root);
    targets_.push_back({baseMesh, 1.0f});

    // The loop stops where the geometry record ends, even if the stored count is larger. Reference
    // and weight of a target sit at the same byte position in their records: target 3 of the list
    // is at 12.
    for (int32_t t = 0; t < count && geometries.holds(kWordBytes * static_cast<uint32_t>(t), kWordBytes);
         ++t) {
        const uint32_t at = kWordBytes * static_cast<uint32_t>(t);
        targets_.push_back({database.constructGeometryRecord(driver, geometries.ref(at)), weights.f32(at)});
    }
    buffers_.resize(baseMesh ? baseMesh->getMeshBufferCount() : 0);
}

CMorphingMesh::~CMorphingMesh() {
    // The root is told first, so that it does not go on holding a mesh that is being destroyed.
    // The rings are owned here through plain pointers; deleting one that was not created does
    // nothing.
    if (root_) root_->removeMorphingMesh(this);
    for (SBuffer& buffer : buffers_)
        delete buffer.ring;
}

uint32_t CMorphingMesh::getMeshBufferCount() const {
    return base() ? base()->getMeshBufferCount() : 0;
}

boost::intrusive_ptr<scene::CMeshBuffer> CMorphingMesh::getMeshBuffer(uint32_t index) const {
    return index < buffers_.size() ? buffers_[index].meshBuffer : nullptr;
}

boost::intrusive_ptr<video::CMaterial> CMorphingMesh::getMaterial(uint32_t index) const {
    return index < buffers_.size() ? buffers_[index].material : nullptr;
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
CMorphingMesh::getMaterialVertexAttributeMap(uint32_t index) const {
    return index < buffers_.size() ? buffers_[index].attributeMap : nullptr;
}

void CMorphingMesh::setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                                const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
    if (index >= buffers_.size()) return;
    // The base gets the material too, since it prepares its own buffer with the same index in
    // onPrepareBufferForRendering.
    base()->setMaterial(index, material, map);
    buffers_[index].material = material;
    buffers_[index].attributeMap = map;
}

const core::aabbox3df& CMorphingMesh::getBoundingBox() const {
    return base() ? base()->getBoundingBox() : kNoBox;
}

SResRecord CMorphingMesh::getMeshData() const {
    return base() ? base()->getMeshData() : SResRecord();
}

IMesh* CMorphingMesh::getTargetMesh(uint32_t target) const {
    return target < targets_.size() ? targets_[target].mesh.get() : nullptr;
}

void CMorphingMesh::setPrepareBit(uint32_t index, bool on) {
    const uint32_t bit = 1u << index;
    setPrepareMask(on ? getPrepareMask() | bit : getPrepareMask() & ~bit);
}

void CMorphingMesh::setupProcessingBuffers(video::IVideoDriver* driver, int32_t flag,
                                           const SBufferPolicy& policy) {
    IMesh* baseMesh = base();
    if (!baseMesh) return;
    baseMesh->setupProcessingBuffers(driver, flag, kBasePolicy);
    for (uint32_t i = 0; i < buffers_.size(); ++i) {
        const boost::intrusive_ptr<scene::CMeshBuffer> source = baseMesh->getMeshBuffer(i);
        if (!source || !source->getVertexStreams()) continue;
        const video::CVertexStreams& sourceStreams = *source->getVertexStreams();
        SBuffer& buffer = buffers_[i];
        // The output buffer is created once and kept over later calls, while its streams are set
        // up again each time. Positions and normals are cleared to three floats without a buffer,
        // since writing through the base's streams would destroy the input of the next blend.
        if (!buffer.meshBuffer)
            buffer.meshBuffer =
                new scene::CMeshBuffer(video::CVertexStreams::create(sourceStreams.getAttributeMask()),
                                       source->getPrimitiveStream());
        video::CVertexStreams& streams = *buffer.meshBuffer->getVertexStreams();
        streams.setVertexCount(sourceStreams.getVertexCount());
        streams.copyStreams(sourceStreams, ~kMorphedAttributes, 0, false);
        for (uint32_t attribute : {uint32_t(video::EVA_POSITION), uint32_t(video::EVA_NORMAL)})
            if (video::SVertexStream* stream = streams.getStream(attribute)) {
                stream->clear();
                stream->valueType = video::EVAVT_FLOAT;
                stream->componentCount = 3;
            }
        // With the flag set or no driver, no storage is requested here. The cleared bit makes
        // stage 0 acquire ring storage when the buffer is prepared.
        if (flag || !driver) {
            setPrepareBit(i, false);
            continue;
        }
        const uint32_t status = driver->processBuffer(
            sourceStreams.getVertexCount(), kMorphedAttributes & streams.getAttributeMask(), streams,
            buffer.ring, static_cast<video::E_BUFFER_USAGE>(policy.usage), policy.secondUsage, policy.flag);
        setPrepareBit(i, (status & EPBS_DRAW_AND_FINISH) != 0);
    }
}

// Asks just for those of positions and normals that the first pass of the material reads. The
// driver and the output buffer must exist, which the caller checks.
uint32_t CMorphingMesh::acquire(uint32_t kind, video::IVideoDriver* driver, uint32_t index) {
    SBuffer& buffer = buffers_[index];
    const video::CPrimitiveStream& primitives = buffer.meshBuffer->getPrimitiveStream();
    const uint32_t mask = kMorphedAttributes & firstPassAttributeMask(buffer.material.get());
    return driver->acquireProcessBuffer(kind, primitives.firstVertex, primitives.endVertex, mask,
                                        *buffer.meshBuffer->getVertexStreams(), buffer.ring);
}

uint32_t CMorphingMesh::onPrepareBufferForRendering(uint32_t stage, video::IVideoDriver* driver,
                                                    uint32_t index) {
    IMesh* baseMesh = base();
    // The base goes first because its vertices are the input of the blend; if it is computed
    // itself, blending earlier would use its previous state.
    const uint32_t baseAnswer =
        baseMesh ? baseMesh->onPrepareBufferForRendering(stage, driver, index) : EPBS_DRAW;
    if (index >= buffers_.size() || !buffers_[index].meshBuffer || !driver) return baseAnswer;
    const uint32_t bit = 1u << index;
    if (stage == 0) {
        // A set bit means the output already has storage, so blending is needed only after a
        // change that marked the buffer dirty. Without the bit, ring storage is acquired and
        // filled whenever the driver answers that it has to be.
        if (getPrepareMask() & bit) {
            if (dirtyMask_ & bit) {
                recomputeBuffer(index, baseAnswer == EPBS_SOURCE);
                dirtyMask_ &= ~bit;
            }
            return baseAnswer;
        }
        const uint32_t answer = acquire(video::EPBK_RING, driver, index);
        if (answer & EPBS_DRAW_AND_FINISH) recomputeBuffer(index, answer == EPBS_SOURCE);
        return answer;
    }
    const uint32_t answer = acquire(video::EPBK_POOLED, driver, index);
    if (answer & EPBS_DRAW_AND_FINISH) {
        // Marks the pooled storage as held, so stage 0 does not acquire ring storage over it until
        // onFinishBufferRendering gives it back and clears the bit.
        setPrepareBit(index, true);
        recomputeBuffer(index, answer == EPBS_SOURCE);
    }
    return answer;
}

void CMorphingMesh::onFinishBufferRendering(video::IVideoDriver* driver, uint32_t index) {
    if (index >= buffers_.size() || !buffers_[index].meshBuffer || !driver) return;
    SBuffer& buffer = buffers_[index];
    driver->releaseProcessBuffer(video::EPBK_POOLED, *buffer.meshBuffer->getVertexStreams(),
                                 kMorphedAttributes, buffer.ring);
    setPrepareBit(index, false);
}

void CMorphingMesh::recomputeBuffer(uint32_t index, bool refresh) {
    IMesh* baseMesh = base();
    if (!baseMesh || index >= buffers_.size() || !buffers_[index].meshBuffer) return;
    const boost::intrusive_ptr<scene::CMeshBuffer> source = baseMesh->getMeshBuffer(index);
    if (!source) return;
    const uint32_t first = source->getPrimitiveStream().firstVertex;
    const uint32_t end = source->getPrimitiveStream().endVertex;
    const uint32_t count = end > first ? end - first : 0;

    // The base weight is set afresh on each call, as the subtraction below would otherwise add up
    // over calls. With EMM_NORMALIZED, target weights of 0.3 and 0.2 leave 0.5 for the base; with
    // any other method it stays 1.
    targets_[0].weight = 1.0f;
    if (record_.i32(kMorphMethod) == EMM_NORMALIZED && targets_.size() >= 2)
        for (size_t t = 1; t < targets_.size(); ++t)
            targets_[0].weight -= targets_[t].weight;

    const scene::CMeshBuffer* output = buffers_[index].meshBuffer.get();
    CStreamMapping outPositions;
    CStreamMapping outNormals;
    const uint32_t writeFlags = refresh ? uint32_t(video::EBMF_IMMEDIATE_UPLOAD) : 0u;
    // The first usable target overwrites the output and later ones add to it, so the output needs
    // no clearing. If no target is usable, the output is not touched.
    bool started = false;
    bool normals = false;
    for (const STarget& target : targets_) {
        // A target is skipped without a buffer here, or when the vertices pass its end.
        const boost::intrusive_ptr<scene::CMeshBuffer> buffer =
            target.mesh ? target.mesh->getMeshBuffer(index) : nullptr;
        // Declared after the buffer reference and therefore destroyed before it, so the buffer is
        // still there when the mapping is given back.
        CStreamMapping positions;
        if (!started) {
            if (std::fabs(target.weight) <= kNegligibleWeight) continue;
            if (!positions.map(streamOf(buffer.get(), video::EVA_POSITION), video::EBMA_READ, first, count,
                               0))
                continue;
            if (!outPositions.map(streamOf(output, video::EVA_POSITION), video::EBMA_WRITE, first, count,
                                  writeFlags))
                return;
            setWeightedVertex(outPositions.writer(), positions.reader(), target.weight, count);
            CStreamMapping sourceNormals;
            // The first contributor decides about normals for the whole blend: if it has none, or
            // the output has none, normals stays false and those of later targets are ignored, as
            // there would be nothing to add them to.
            if (sourceNormals.map(streamOf(buffer.get(), video::EVA_NORMAL), video::EBMA_READ, first, count,
                                  0) &&
                outNormals.map(streamOf(output, video::EVA_NORMAL), video::EBMA_WRITE, first, count,
                               writeFlags)) {
                setWeightedVertex(outNormals.writer(), sourceNormals.reader(), target.weight, count);
                normals = true;
            }
            started = true;
            continue;
        }
        // After the start only a weight of exactly 0 is skipped; very small ones still count. A
        // target whose positions cannot be mapped is left out together with its normals.
        if (target.weight == 0.0f) continue;
        if (!positions.map(streamOf(buffer.get(), video::EVA_POSITION), video::EBMA_READ, first, count, 0))
            continue;
        addWeightedVertex(outPositions.writer(), positions.reader(), target.weight, count);
        CStreamMapping sourceNormals;
        if (normals &&
            sourceNormals.map(streamOf(buffer.get(), video::EVA_NORMAL), video::EBMA_READ, first, count, 0))
            addWeightedVertex(outNormals.writer(), sourceNormals.reader(), target.weight, count);
    }
}

} // namespace collada
} // namespace lumora
