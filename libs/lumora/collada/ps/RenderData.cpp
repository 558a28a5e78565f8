/*
 * Prepares the buffers particles are drawn from and, in each update, works out their bounding box,
 * distance fade and drawing order. A reset lays out the vertex streams after the template geometry
 * and then reserves the process buffer, which depends on those streams. An update carries its
 * running box and precomputed squares in an SUpdate from beginUpdate through the particles to
 * endUpdate. Filling goes through the object's own ring if there is one and otherwise through a
 * pooled buffer, taken before the fill and given back after it.
 */
#include "lumora/collada/ps/RenderData.h"

#include "lumora/collada/ps/ParticleParameters.h"
#include "lumora/collada/ps/ParticleRenderers.h"
#include "lumora/collada/ps/ParticleSystem.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <algorithm>

namespace lumora {
namespace collada {
namespace ps {
PRenderData::PRenderData() {
    axisFixed[0] = axisFixed[1] = 0;
    billboardAxes[0].set(0.5f, 0.0f, 0.0f);
    billboardAxes[1].set(0.0f, 0.5f, 0.0f);
    alignToVelocity = 0;
    alignToDirection = 0;
    primitives.indexType = video::EIT_NONE;
    primitives.primitiveType = video::EPT_TRIANGLES;
}

PRenderData::~PRenderData() {
    delete renderer;
    if (vertexMemory && ownsVertexMemory) EngineFree(vertexMemory);
    // This resets the ring itself, not the unique_ptr, which deletes the ring when the members are
    // destroyed.
    if (processBuffer) processBuffer->reset();
}

// Returns the address of the field itself, so the caller must read and write it with the field's
// exact type. New geometry or material set this way reaches the streams at the next reset.
void* PRenderData::findParameter(int id) {
    switch (id) {
    case EPSP_ALPHA_SORT:
        return &alphaSort;
    case EPSP_OWNS_VERTEX_MEMORY:
        return &ownsVertexMemory;
    case EPSP_PARTICLE_GEOMETRY:
        return &particleGeometry;
    case EPSP_INDEX_BUFFER:
        return &indexBuffer;
    case EPSP_MATERIAL:
        return &material;
    case EPSP_VERTEX_MEMORY:
        return &vertexMemory;
    case EPSP_VERTEX_MEMORY_SIZE:
        return &vertexMemorySize;
    case EPSP_BOUNDING_BOX:
        return &boundingBox;
    case EPSP_VERTEX_STREAMS:
        return &vertexStreams;
    case EPSP_SHARE_PROCESS_BUFFER:
        return &shareProcessBuffer;
    case EPSP_PROCESS_BUFFER_SETTINGS:
        return &processBufferSettings;
    case EPSP_VERTEX_ATTRIBUTE_MASK:
        return &vertexAttributeMask;
    case EPSP_RENDERER:
        return &renderer;
    case EPSP_FADE_IN_START:
        return &fadeInStart;
    case EPSP_FADE_IN_END:
        return &fadeInEnd;
    case EPSP_FADE_OUT_START:
        return &fadeOutStart;
    case EPSP_FADE_OUT_END:
        return &fadeOutEnd;
    default:
        return nullptr;
    }
}

// The driver is reached through the material, so without a material no process buffer can be
// reserved or acquired.
video::IVideoDriver* PRenderData::getDriver() const {
    return material && material->getRenderer() ? material->getRenderer()->getDriver() : nullptr;
}

uint32_t PRenderData::getTemplateVertexCount() const {
    const auto& streams = particleGeometry ? particleGeometry->getVertexStreams() : nullptr;
    return streams ? streams->getVertexCount() : 0;
}

void PRenderData::reset() {
    // A negative or too large fade-out distance becomes the maximum: with a maximum of 1000, a
    // start of -1 becomes 1000, which beginUpdate reads as no fade-out.
    for (float* distance : {&fadeOutStart, &fadeOutEnd})
        if (*distance > maximumDistance || *distance < 0.0f) *distance = maximumDistance;
    const auto* maximum = static_cast<const int32_t*>(getParameter(EPSP_MAX_PARTICLES));
    const int32_t maxParticles = maximum ? *maximum : 0;
    const auto& templateStreams = particleGeometry ? particleGeometry->getVertexStreams() : nullptr;
    if (templateStreams && material) {
        const uint32_t mask = templateStreams->getAttributeMask();
        // Streams are replaced only when they lack an attribute of the template: template mask 7
        // against existing mask 5 leaves bit 2, so new ones are made. Extra attributes do no harm.
        if (!vertexStreams || (mask & ~vertexStreams->getAttributeMask()))
            vertexStreams = video::CVertexStreams::create(mask);
        // Consecutive offsets with the default component types, in the buffer the streams already use.
        const video::SVertexStream* first = vertexStreams ? vertexStreams->begin() : nullptr;
        // The copied pointer holds a reference to the buffer while setStreams rewrites the stream
        // it came from.
        const boost::intrusive_ptr<video::IBuffer> buffer = first ? first->buffer : nullptr;
        const uint16_t vertexSize = vertexStreams ? vertexStreams->setStreams(buffer, mask, false, false) : 0;
        // A vertex size of 24 bytes and 4 template vertices give 96 bytes per particle, and 9600
        // for 100 particles.
        bytesPerParticle = static_cast<int32_t>(vertexSize * templateStreams->getVertexCount());
        vertexMemorySize = maxParticles * bytesPerParticle;
        primitives.indexType = video::EIT_16BIT;
        primitives.indexCount = 0;
        primitives.indexOffset = 0;
        primitives.firstVertex = 0;
        primitives.endVertex = 0;
        primitives.indexBuffer = indexBuffer;
    }
    // Comes last because the reservation needs the streams made above and returns early without
    // them.
    reserveProcessBuffer(maxParticles);
}

void PRenderData::reserveProcessBuffer(int32_t maxParticles) {
    if (shareProcessBuffer) {
        processBuffer.reset();
        return;
    }
    video::IVideoDriver* driver = getDriver();
    if (!driver || !vertexStreams) return;
    // The unique_ptr gives up the ring for the call and afterwards owns whatever pointer ring
    // holds.
    video::CProcessBufferRing* ring = processBuffer.release();
    driver->processBuffer(static_cast<uint32_t>(std::max(0, maxParticles)) * getTemplateVertexCount(),
                          static_cast<uint32_t>(vertexAttributeMask), *vertexStreams, ring,
                          static_cast<video::E_BUFFER_USAGE>(processBufferSettings.usage),
                          static_cast<uint32_t>(std::max(0, processBufferSettings.bufferCount)),
                          processBufferSettings.flag != 0);
    processBuffer.reset(ring);
}

void PRenderData::releaseProcessBuffer() {
    video::IVideoDriver* driver = getDriver();
    // The driver is told while the ring still exists; the reset below then deletes it, even when
    // no driver was found.
    if (!shareProcessBuffer && driver && processBuffer && vertexStreams)
        driver->releaseProcessBuffer(video::EPBK_RING, *vertexStreams,
                                     static_cast<uint32_t>(vertexAttributeMask), processBuffer.get());
    processBuffer.reset();
}

uint32_t PRenderData::beginProcessBuffer(uint32_t vertexCount) {
    if (processBuffer) return video::EPBS_DONE;
    video::IVideoDriver* driver = getDriver();
    if (!driver || !vertexStreams) return video::EPBS_FAILED;
    video::CProcessBufferRing* noRing = nullptr;
    return driver->acquireProcessBuffer(video::EPBK_POOLED, 0, vertexCount,
                                        static_cast<uint32_t>(vertexAttributeMask), *vertexStreams, noRing);
}

void PRenderData::endProcessBuffer() {
    // This test must give the same answer as in beginProcessBuffer. If an own ring were reserved
    // between the two calls, the pooled buffer would not be released.
    if (processBuffer) return;
    video::IVideoDriver* driver = getDriver();
    if (driver && vertexStreams)
        driver->releaseProcessBuffer(video::EPBK_POOLED, *vertexStreams,
                                     static_cast<uint32_t>(vertexAttributeMask), nullptr);
}

SParticleDrawDescription PRenderData::fillVertices() {
    SParticleDrawDescription description{vertexStreams, &primitives};
    const auto& templateStreams = particleGeometry ? particleGeometry->getVertexStreams() : nullptr;
    if (!renderer || !vertexStreams || !templateStreams) return description;
    renderer->fill(*getParticleSystem(), *templateStreams, *vertexStreams, material.get());
    const auto written = static_cast<uint32_t>(std::max(0, renderer->getWrittenParticleCount()));
    // For a template of 4 vertices and 6 indices and 10 written particles, the draw gets 40
    // vertices and 60 indices.
    const uint32_t vertexCount = templateStreams->getVertexCount() * written;
    vertexStreams->setVertexCount(vertexCount);
    primitives.indexBuffer = indexBuffer;
    primitives.indexCount = particleGeometry->getPrimitiveStream().indexCount * written;
    primitives.indexOffset = 0;
    primitives.firstVertex = 0;
    primitives.endVertex = vertexCount;
    return description;
}

PRenderData::SUpdate PRenderData::beginUpdate() {
    const core::matrix4 identity;
    // Particles in local space keep node-space positions, so the camera is brought into that space
    // once instead of moving each particle out. A matrix without an inverse leaves the camera
    // where it is.
    const core::matrix4& m = localSpace && worldMatrix ? *worldMatrix : identity;
    core::matrix4 inverse;
    if (!m.getInverse(inverse)) inverse.makeIdentity();
    SUpdate update;
    update.camera = inverse.transformedVect(getCameraPosition(getView()));
    update.fading = fadeInEnd > 0.0f || fadeOutStart < maximumDistance;
    update.measuring = update.fading || alphaSort == 1;
    // Squares spare a square root per particle, and the fade is linear in squared distance. Fading
    // in from 10 to 20 gives a band of 400 - 100 = 300; at distance 15, alpha 255 becomes 125 *
    // 255 / 300, truncated to 106.
    update.inStartSq = fadeInStart * fadeInStart;
    update.inEndSq = fadeInEnd * fadeInEnd;
    // kMaxDistance squared is about 3.4e38, just within float range; a larger limit would overflow
    // to infinity here.
    update.outStartSq = fadeOutStart * fadeOutStart;
    update.outEndSq = fadeOutEnd * fadeOutEnd;
    update.inBandSq = update.inEndSq - update.inStartSq;
    // Negative by design of the formula: bandAlpha subtracts outEndSq from the squared distance,
    // which is negative inside the band too, so the quotient is positive.
    update.outBandSq = update.outStartSq - update.outEndSq;
    return update;
}

void PRenderData::endUpdate(const SUpdate& update, GNPSParticle* first, GNPSParticle* last) {
    boundingBox = core::aabbox3df(vectorOf(update.boxMin), vectorOf(update.boxMax));
    if (localSpace && worldMatrix) {
        const core::vector3df t = worldMatrix->getTranslation();
        boundingBox.MinEdge += t;
        boundingBox.MaxEdge += t;
    }
    // The distances compared here were measured in this update, as alphaSort == 1 also sets
    // measuring. Sorting comes last because it moves the particles to other places.
    if (alphaSort == 1 && first != last) sortBackToFront(first, last);
}

// The (distance, place) pairs sorted as the particles themselves would be: the same comparisons give the
// same moves, so particles at equal distances end in the same order. The particles then follow.
void PRenderData::sortBackToFront(GNPSParticle* first, GNPSParticle* last) {
    const auto count = static_cast<uint32_t>(last - first);
    sortOrder_.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        sortOrder_[i] = SSortEntry{first[i].CameraDistanceSq, i};
    std::sort(sortOrder_.begin(), sortOrder_.end(),
              [](const SSortEntry& a, const SSortEntry& b) { return a.distanceSq > b.distanceSq; });
    // Entry i names the place its particle comes from: squared distances 4, 25, 9 give the order
    // 1, 2, 0. The reference lets reorder overwrite entries, which the next sort refills.
    particles.reorder(static_cast<size_t>(first - particles.data()), count,
                      [this](size_t i) -> uint32_t& { return sortOrder_[i].from; });
}

void PRenderData::updateParticles(GNPSParticle* first, GNPSParticle* last) {
    SUpdate update = beginUpdate();
    for (GNPSParticle* p = first; p != last; ++p)
        updateParticle(*p, update);
    endUpdate(update, first, last);
}

} // namespace ps
} // namespace collada
} // namespace lumora
