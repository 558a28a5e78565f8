/*
 * Gathers small draws into one of two append buffers and draws what has gathered with a single
 * driver call. setMaterial picks the batch binding and copies the source material; draw asks
 * canJoin, lets join convert the vertices, and turns to drawAlone when either refuses. flush
 * issues the gathered draw and moves to the other buffer, whose layout may differ, so
 * layoutChanged_ tells later steps to set up the batch streams again. Three materials are tracked
 * apart: the current one that was asked for, the bound one last committed to the driver, and the
 * copy that joined draws take their values from.
 */
#include "lumora/video/DrawBatcher.h"

#include "lumora/video/AppendMeshBuffer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TriangleList.h"
#include "lumora/video/material/DriverBinding.h"
#include "lumora/video/material/VertexOverride.h"

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kAllAttributes = (1u << EVA_COUNT) - 1;
// The append buffers are created with 16-bit indices, so join keeps each batch's vertex numbers
// within this range.
constexpr uint32_t kLargest16BitIndex = 0xFFFF;
constexpr uint32_t kIndicesPerTriangle = 3;

// Null when there is no renderer, no such technique or no pass in it; setupBatch and canJoin take
// null as "cannot be batched".
const SRenderPass* firstPass(const CMaterial& material, uint8_t technique) {
    const STechnique* record =
        material.getRenderer() ? material.getRenderer()->getTechnique(technique) : nullptr;
    return record && record->PassCount > 0 ? &record->Passes[0] : nullptr;
}

} // namespace

CDrawBatcher::CDrawBatcher(IVideoDriver& driver) : driver_(driver) {}

CDrawBatcher::~CDrawBatcher() = default;

scene::CAppendMeshBuffer* CDrawBatcher::currentBuffer() {
    // Testing slot 0 is enough, because the slots are filled together and emptied together.
    if (!appendBuffers_[0]) createAppendBuffers(kAppendVertexBytes, kAppendIndexBytes, EBU_DYNAMIC);
    return appendBuffers_[currentBufferIndex_].get();
}

void CDrawBatcher::createAppendBuffers(uint32_t vertexBytes, uint32_t indexBytes, E_BUFFER_USAGE usage) {
    // Buffers already in the slots are let go without a flush, so gathered draws have to be
    // flushed before this call.
    for (boost::intrusive_ptr<scene::CAppendMeshBuffer>& buffer : appendBuffers_)
        buffer =
            new scene::CAppendMeshBuffer(vertexBytes, indexBytes, driver_, usage, kAllAttributes, EIT_16BIT);
    currentBufferIndex_ = 0;
    layoutChanged_ = false;
}

// flush and canJoin accept the empty slots. The next currentBuffer call makes new buffers with the
// default capacities, whatever sizes were used before.
void CDrawBatcher::releaseAppendBuffers() {
    for (boost::intrusive_ptr<scene::CAppendMeshBuffer>& buffer : appendBuffers_)
        buffer.reset();
    currentBufferIndex_ = 0;
}

scene::CAppendMeshBuffer* CDrawBatcher::getAppendBuffer(uint32_t index) const {
    return index < kAppendBufferCount ? appendBuffers_[index].get() : nullptr;
}

void CDrawBatcher::setupBatch(const boost::intrusive_ptr<CMaterial>& material, uint8_t technique) {
    // Both are cleared first, so each early return below leaves no binding, and canJoin then
    // refuses every draw.
    batchBinding_.reset();
    batchMaterial_.reset();
    if (!material) return;
    const SRenderPass* pass = firstPass(*material, technique);
    if (!pass || !pass->Shader) return;
    batchBinding_ = pass->Shader->getDriverBinding();
    if (!batchBinding_) return;
    batchMaterial_ = batchBinding_->getBatchMaterial(*material, technique);
    batchBinding_->initBatchStreams(*currentBuffer());
}

void CDrawBatcher::setMaterial(const boost::intrusive_ptr<CMaterial>& material,
                               const boost::intrusive_ptr<CMaterialVertexAttributeMap>& attributeMap) {
    const uint8_t technique = material ? material->getTechnique() : kNoTechnique;
    if (!driver_.isOptionOn(EDO_BATCHING)) {
        // Dropping the binding makes the first call after batching returns go through setupBatch
        // instead of trusting an old batch.
        batchBinding_.reset();
        if (material)
            bindMaterial(material, technique, attributeMap);
        else
            setCurrentMaterial(nullptr, kNoTechnique, nullptr);
        return;
    }
    // The pointer alone is not enough: a material whose values were edited in place since the last
    // copy has to be copied again. Null never counts as the same.
    const bool same = material && material == lastBatchedMaterial_ &&
                      !material->hasValuesChanged(technique) && technique == currentTechnique_;
    if (batchBinding_) {
        if (!same && !batchBinding_->isBatchCompatible(material.get(), technique)) {
            // The flush has to precede setupBatch, since it draws with the old binding's attribute
            // map. A compatible material skips both and keeps filling the same batch with a new
            // copy of its values.
            flush();
            setupBatch(material, technique);
        } else if (layoutChanged_) {
            batchBinding_->initBatchStreams(*currentBuffer());
        }
    } else {
        setupBatch(material, technique);
    }
    if (!same) {
        // Cleared explicitly, since dropping this pointer frees the values only when nothing else
        // holds the copy.
        if (materialCopy_) materialCopy_->clearValues();
        materialCopy_.reset();
        batchedTechnique_ = kNoTechnique;
        if (material) {
            materialCopy_ = driver_.getMaterialRendererManager().storeMaterialCopy(*material);
            // A renderer the manager does not hold has no copy slot: keep a copy of our own.
            if (!materialCopy_) materialCopy_ = CMaterial::allocate(*material);
            batchedTechnique_ = technique;
            // Clearing the changed bits after copying is what lets the next call with this
            // material count as the same.
            material->clearValuesChanged(technique);
        }
        lastBatchedMaterial_ = material;
        batchedAttributeMap_ = attributeMap;
    }
    layoutChanged_ = false;
    // Without a batch material nothing stays current; drawAlone binds the copy itself for each
    // draw.
    if (batchMaterial_)
        bindMaterial(batchMaterial_, 0, attributeMap);
    else
        setCurrentMaterial(nullptr, kNoTechnique, nullptr);
}

void CDrawBatcher::batchingSwitchedOn() {
    // The batch material is current again when batching comes back around a texture priming.
    if (!currentMaterial_ || currentMaterial_ == batchMaterial_) return;
    // Local copies, because setMaterial takes its arguments by reference and overwrites these two
    // members while it still needs them.
    const boost::intrusive_ptr<CMaterial> material = currentMaterial_;
    const boost::intrusive_ptr<CMaterialVertexAttributeMap> attributeMap = currentAttributeMap_;
    // Values committed while batching was off cleared the changed bits: take a fresh copy.
    lastBatchedMaterial_.reset();
    setMaterial(material, attributeMap);
}

void CDrawBatcher::bindMaterial(const boost::intrusive_ptr<CMaterial>& material, uint8_t technique,
                                const boost::intrusive_ptr<CMaterialVertexAttributeMap>& attributeMap) {
    setCurrentMaterial(material, technique, attributeMap);
    if (!material) return;
    const STechnique* record =
        material->getRenderer() ? material->getRenderer()->getTechnique(technique) : nullptr;
    SRenderPass* pass = record && record->PassCount > 0 ? &record->Passes[0] : nullptr;
    const uint8_t effective = material->getTechnique();
    // Short path: the same single-pass material with unchanged values skips setMaterialImpl.
    // Techniques with several passes are committed in full each time.
    if (material == boundMaterial_ && technique == boundTechnique_ && record && record->PassCount <= 1 &&
        !material->hasValuesChanged(effective)) {
        // Render state has its own flag and can change while the parameter values do not, so it is
        // passed on even here.
        if (pass && pass->StateChanged) {
            driver_.passState_ = pass->RenderState;
            driver_.passStateChanged_ = true;
            pass->StateChanged = 0;
        }
        return;
    }
    if (pass) {
        driver_.passState_ = pass->RenderState;
        driver_.passStateChanged_ = true;
        pass->StateChanged = 0;
    }
    driver_.setMaterialImpl();
    if (material->hasValuesChanged(technique)) {
        material->clearValuesChanged(technique);
        const STechnique* current = material->getEffectiveTechnique();
        // The batch hash is computed again only when stale, and only for a one-pass technique with
        // a shader. Without a binding, kPerDrawParameterTypes takes the place of the binding's
        // flags.
        if (material->isHashStale(technique) && current && current->PassCount == 1 && pass && pass->Shader) {
            const boost::intrusive_ptr<CDriverBinding> binding = pass->Shader->getDriverBinding();
            material->computeBatchHash(technique,
                                       binding ? binding->getBatchFlags() : kPerDrawParameterTypes);
        }
    }
    // Set only after the commit, so these name what the driver was last given, while the current
    // material may be merely recorded.
    boundMaterial_ = material;
    boundTechnique_ = technique;
}

void CDrawBatcher::setCurrentMaterial(const boost::intrusive_ptr<CMaterial>& material, uint8_t technique,
                                      const boost::intrusive_ptr<CMaterialVertexAttributeMap>& attributeMap) {
    // Null also forgets the bound material, so binding the same one again later makes a full
    // commit. A material that is not null is only recorded here; bindMaterial does the committing.
    if (!material) {
        driver_.unsetMaterialImpl();
        boundMaterial_.reset();
        boundTechnique_ = kNoTechnique;
        currentMaterial_.reset();
        currentTechnique_ = kNoTechnique;
        currentAttributeMap_.reset();
        return;
    }
    currentMaterial_ = material;
    currentTechnique_ = technique;
    currentAttributeMap_ = attributeMap;
}

bool CDrawBatcher::canJoin(const CVertexStreams* streams, const CPrimitiveStream& primitives) const {
    // Read straight from the slot, because this const test must not create buffers as
    // currentBuffer would. The vertex size must not be zero, as it is a divisor further down.
    const scene::CAppendMeshBuffer* buffer = appendBuffers_[currentBufferIndex_].get();
    if (!buffer || !batchBinding_ || !materialCopy_ || !streams || buffer->getVertexSize() == 0) return false;
    const uint32_t vertices =
        primitives.endVertex > primitives.firstVertex ? primitives.endVertex - primitives.firstVertex : 0;
    // Quads make two triangles each; unindexed quads are drawn alone.
    const uint32_t triangles = getTriangleCount(primitives.primitiveType, primitives.indexCount);
    const bool indexed = primitives.indexBuffer != nullptr;
    // Widening to a signed 64-bit value keeps the comparison signed: a limit of 0 or -1 refuses
    // every draw instead of becoming a huge unsigned number.
    if (vertices == 0 || int64_t(vertices) > batchVertexLimit_ || triangles == 0) return false;
    // This test and the next rely on the order of the enumerators: types before EPT_TRIANGLE_STRIP
    // are refused, and those from EPT_QUAD_STRIP on need an index buffer.
    if (primitives.primitiveType < EPT_TRIANGLE_STRIP) return false;
    if (!indexed && primitives.primitiveType >= EPT_QUAD_STRIP) return false;
    if (indexed && primitives.indexType != EIT_16BIT) return false;
    // Compares with the whole capacity, not the room left, since join can flush to make room. With
    // 65536 bytes and 24-byte vertices, up to 2730 vertices pass.
    if (buffer->getVertexCapacity() / buffer->getVertexSize() < vertices) return false;
    if (buffer->getIndexCapacity() / buffer->getIndexSize() < kIndicesPerTriangle * triangles) return false;
    // Attribute types the conversion does not read would leave old bytes in the batch.
    const SRenderPass* pass = firstPass(*materialCopy_, batchedTechnique_);
    if (!pass || !pass->Shader) return false;
    const boost::intrusive_ptr<CVertexAttributeMap> map = CVertexAttributeMap::create(streams);
    return map && core::canOverrideVertexStreams(map->getSlots(), *streams, *pass->Shader);
}

bool CDrawBatcher::join(const boost::intrusive_ptr<CVertexStreams>& streams,
                        const CPrimitiveStream& primitives) {
    scene::CAppendMeshBuffer* buffer = currentBuffer();
    // Relies on canJoin having passed: it refuses an empty or reversed vertex range, which would
    // wrap around here.
    const uint32_t vertices = primitives.endVertex - primitives.firstVertex;
    const uint32_t indices =
        kIndicesPerTriangle * getTriangleCount(primitives.primitiveType, primitives.indexCount);
    // Captures buffer by reference, so the second call below measures the buffer that flush
    // switched to. Both byte limits and the index range must hold: with 65530 vertices used, 5
    // more fit and 6 do not.
    auto roomLeft = [&]() {
        const uint32_t firstFree = buffer->getUsedVertexBytes() / buffer->getVertexSize();
        return buffer->getUsedVertexBytes() + vertices * buffer->getVertexSize() <=
                   buffer->getVertexCapacity() &&
               buffer->getUsedIndexBytes() + indices * buffer->getIndexSize() <= buffer->getIndexCapacity() &&
               firstFree + vertices <= kLargest16BitIndex;
    };
    if (!roomLeft()) {
        flush();
        buffer = currentBuffer();
        if (layoutChanged_) {
            layoutChanged_ = false;
            batchBinding_->initBatchStreams(*buffer);
        }
        // The other buffer may have a different vertex size, so an empty one can still be too
        // small; the draw is then made alone.
        if (!roomLeft()) return false;
    }
    if (!buffer->mapBuffers()) return false;
    // The map given with the material wins. Otherwise one is made from this draw's streams and
    // used for this draw only.
    boost::intrusive_ptr<CMaterialVertexAttributeMap> sourceMaps = batchedAttributeMap_;
    if (!sourceMaps)
        sourceMaps = CMaterialVertexAttributeMap::create(materialCopy_->getRenderer(), streams.get());
    const CVertexAttributeMap* sourceMap = sourceMaps ? sourceMaps->get(batchedTechnique_, 0) : nullptr;
    const boost::intrusive_ptr<CMaterialVertexAttributeMap> batchMaps =
        batchBinding_->getBatchAttributeMap(nullptr);
    const CVertexAttributeMap* destinationMap = batchMaps ? batchMaps->get(0, 0) : nullptr;
    if (!sourceMap || !destinationMap) return false;
    SBatchDraw draw;
    draw.Streams = streams.get();
    draw.Primitives = &primitives;
    draw.Values = materialCopy_.get();
    draw.Technique = batchedTechnique_;
    draw.SourceMap = sourceMap;
    draw.Destination = buffer->getVertexStreams().get();
    draw.IndexDestination = &buffer->getPrimitiveStream();
    draw.DestinationMap = destinationMap;
    // Append positions follow from the bytes used: 480 bytes of 24-byte vertices put the next one
    // at 20, and 60 bytes of 2-byte indices put the next triangle at 10.
    draw.DestinationFirst = buffer->getUsedVertexBytes() / buffer->getVertexSize();
    draw.DestinationTriangle = buffer->getUsedIndexBytes() / (kIndicesPerTriangle * buffer->getIndexSize());
    const uint32_t written = batchBinding_->processBatchVertices(draw, driver_);
    // Vertex use grows by the whole range, index use only by the triangles the binding reports as
    // written.
    buffer->setUsedBytes(buffer->getUsedVertexBytes() + vertices * buffer->getVertexSize(),
                         buffer->getUsedIndexBytes() +
                             written * kIndicesPerTriangle * buffer->getIndexSize());
    CPrimitiveStream& covered = buffer->getPrimitiveStream();
    // Restated from the used bytes after each join, so flush can draw the stream as it stands.
    // Strips and quads have become plain triangles by now.
    covered.indexCount = buffer->getUsedIndexBytes() / buffer->getIndexSize();
    covered.firstVertex = 0;
    covered.endVertex = buffer->getUsedVertexBytes() / buffer->getVertexSize();
    covered.primitiveType = EPT_TRIANGLES;
    return true;
}

void CDrawBatcher::drawAlone(const boost::intrusive_ptr<CVertexStreams>& streams,
                             const CPrimitiveStream& primitives, IDriverData* data, IDriverData** outData) {
    const bool keepBatchMaterial = driver_.isOptionOn(EDO_KEEP_BATCH_MATERIAL);
    if (!keepBatchMaterial) {
        // Draws gathered earlier have to reach the driver before this one to keep the order. With
        // the option on they stay waiting, and the batch material is made current again
        // afterwards.
        flush();
        if (layoutChanged_ && batchBinding_) {
            layoutChanged_ = false;
            batchBinding_->initBatchStreams(*currentBuffer());
        }
    }
    // The source streams were not converted, so they need the copy of the source material rather
    // than the batch material.
    bindMaterial(materialCopy_, batchedTechnique_, currentAttributeMap_);
    driver_.drawImpl(streams, primitives, data, outData);
    if (keepBatchMaterial && batchMaterial_) bindMaterial(batchMaterial_, 0, currentAttributeMap_);
}

void CDrawBatcher::draw(const boost::intrusive_ptr<CVertexStreams>& streams,
                        const CPrimitiveStream& primitives, IDriverData* data, IDriverData** outData) {
    if (primitives.indexCount == 0) return;
    if (!driver_.isOptionOn(EDO_BATCHING)) {
        driver_.drawImpl(streams, primitives, data, outData);
        return;
    }
    if (canJoin(streams.get(), primitives) && join(streams, primitives)) return;
    drawAlone(streams, primitives, data, outData);
}

void CDrawBatcher::flush() {
    scene::CAppendMeshBuffer* buffer = appendBuffers_[currentBufferIndex_].get();
    if (!buffer) return;
    // Comes before the emptiness test so that a buffer mapped by a join that then gave up is
    // unmapped too.
    buffer->unmapBuffers();
    if (buffer->getUsedVertexBytes() == 0 || buffer->getUsedIndexBytes() == 0) return;
    buffer->getVertexStreams()->setVertexCount(buffer->getPrimitiveStream().endVertex);
    const core::matrix4 world = driver_.getTransform(ETS_WORLD);
    // Gathered vertices are in world space already; the caller's world transform would move them
    // twice, so it is set aside until the draw is done.
    driver_.setTransform(ETS_WORLD, core::matrix4());
    // The saved map describes the source streams; the batch's own map replaces it for this one
    // draw.
    const boost::intrusive_ptr<CMaterialVertexAttributeMap> savedMap = currentAttributeMap_;
    if (currentMaterial_ && batchBinding_)
        currentAttributeMap_ = batchBinding_->getBatchAttributeMap(nullptr);
    const CPrimitiveStream primitives = buffer->getPrimitiveStream();
    driver_.drawImpl(buffer->getVertexStreams(), primitives, nullptr, nullptr);
    if (currentMaterial_) currentAttributeMap_ = savedMap;
    driver_.setTransform(ETS_WORLD, world);
    buffer->rewind();
    // Alternates 0, 1, 0, so the next batch is not written into the buffer just drawn from.
    currentBufferIndex_ = (currentBufferIndex_ + 1) % kAppendBufferCount;
    // Only raised here; setMaterial, join and drawAlone set up the streams for the new buffer and
    // lower it.
    if (appendBuffers_[currentBufferIndex_]->getLayout() != buffer->getLayout()) layoutChanged_ = true;
}

void CDrawBatcher::releaseBatchMaterials() {
    // With binding and copy gone, canJoin refuses draws until setMaterial builds a new batch.
    // Nothing is flushed here, and the current and bound materials stay.
    batchBinding_.reset();
    batchMaterial_.reset();
    if (materialCopy_) materialCopy_->clearValues();
    materialCopy_.reset();
    lastBatchedMaterial_.reset();
    batchedTechnique_ = kNoTechnique;
}

} // namespace video
} // namespace lumora
