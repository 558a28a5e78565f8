#include "lumora/collada/ps/RenderData.h"

#include "lumora/collada/ps/ParticleParameters.h"
#include "lumora/collada/ps/ParticleRenderers.h"
#include "lumora/collada/ps/ParticleSystem.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace collada {
namespace ps {
namespace {

uint8_t scaledAlpha(float numerator, float denominator, uint8_t alpha) {
    return static_cast<uint8_t>(std::max(0, std::min(255, truncateToInt(numerator * alpha / denominator))));
}

} // namespace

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
    if (processBuffer) processBuffer->reset();
}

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

video::IVideoDriver* PRenderData::getDriver() const {
    return material && material->getRenderer() ? material->getRenderer()->getDriver() : nullptr;
}

uint32_t PRenderData::getTemplateVertexCount() const {
    const auto& streams = particleGeometry ? particleGeometry->getVertexStreams() : nullptr;
    return streams ? streams->getVertexCount() : 0;
}

void PRenderData::reset() {
    for (float* distance : {&fadeOutStart, &fadeOutEnd})
        if (*distance > maximumDistance || *distance < 0.0f) *distance = maximumDistance;
    const auto* maximum = static_cast<const int32_t*>(getParameter(EPSP_MAX_PARTICLES));
    const int32_t maxParticles = maximum ? *maximum : 0;
    const auto& templateStreams = particleGeometry ? particleGeometry->getVertexStreams() : nullptr;
    if (templateStreams && material) {
        const uint32_t mask = templateStreams->getAttributeMask();
        if (!vertexStreams || (mask & ~vertexStreams->getAttributeMask()))
            vertexStreams = video::CVertexStreams::create(mask);
        // Consecutive offsets with the default component types, in the buffer the streams already use.
        const video::SVertexStream* first = vertexStreams ? vertexStreams->begin() : nullptr;
        const boost::intrusive_ptr<video::IBuffer> buffer = first ? first->buffer : nullptr;
        const uint16_t vertexSize = vertexStreams ? vertexStreams->setStreams(buffer, mask, false, false) : 0;
        bytesPerParticle = static_cast<int32_t>(vertexSize * templateStreams->getVertexCount());
        vertexMemorySize = maxParticles * bytesPerParticle;
        primitives.indexType = video::EIT_16BIT;
        primitives.indexCount = 0;
        primitives.indexOffset = 0;
        primitives.firstVertex = 0;
        primitives.endVertex = 0;
        primitives.indexBuffer = indexBuffer;
    }
    reserveProcessBuffer(maxParticles);
}

void PRenderData::reserveProcessBuffer(int32_t maxParticles) {
    if (shareProcessBuffer) {
        processBuffer.reset();
        return;
    }
    video::IVideoDriver* driver = getDriver();
    if (!driver || !vertexStreams) return;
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
    const core::matrix4& m = localSpace && worldMatrix ? *worldMatrix : identity;
    core::matrix4 inverse;
    if (!m.getInverse(inverse)) inverse.makeIdentity();
    SUpdate update;
    update.camera = inverse.transformedVect(getCameraPosition(getView()));
    update.fading = fadeInEnd > 0.0f || fadeOutStart < maximumDistance;
    update.measuring = update.fading || alphaSort == 1;
    update.inStartSq = fadeInStart * fadeInStart;
    update.inEndSq = fadeInEnd * fadeInEnd;
    update.outStartSq = fadeOutStart * fadeOutStart;
    update.outEndSq = fadeOutEnd * fadeOutEnd;
    return update;
}

uint8_t PRenderData::fadedAlpha(float d2, const SUpdate& update, uint8_t alpha) {
    if (d2 < update.inEndSq)
        return scaledAlpha(d2 - update.inStartSq, update.inEndSq - update.inStartSq, alpha);
    return scaledAlpha(d2 - update.outEndSq, update.outStartSq - update.outEndSq, alpha);
}

void PRenderData::endUpdate(const SUpdate& update, GNPSParticle* first, GNPSParticle* last) {
    boundingBox = update.box;
    if (localSpace && worldMatrix) {
        const core::vector3df t = worldMatrix->getTranslation();
        boundingBox.MinEdge += t;
        boundingBox.MaxEdge += t;
    }
    if (alphaSort == 1 && first != last) std::sort(first, last, AlphaSort());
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
