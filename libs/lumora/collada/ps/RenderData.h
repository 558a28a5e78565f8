#pragma once

#include "lumora/collada/ps/ParticleArithmetic.h"
#include "lumora/collada/ps/ParticleSystemContext.h"
#include "lumora/math/Aabbox3d.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/ProcessBufferRing.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace lumora {
namespace scene {
class CMeshBuffer;
} // namespace scene

namespace collada {
namespace ps {

class IParticleRenderer;

// Usage kind, number of rotating buffers and flag of an own process buffer, handed to the driver.
struct SProcessBufferSettings {
    int32_t usage = video::EBU_STREAM;
    int32_t bufferCount = 2;
    uint8_t flag = 0;
};

// The vertex streams and primitives of one particle draw.
struct SParticleDrawDescription {
    boost::intrusive_ptr<video::CVertexStreams> streams;
    const video::CPrimitiveStream* primitives = nullptr;
};

// Bounding box, distance fade and back-to-front sorting of the particles, and what drawing them needs:
// material, template geometry, index buffer, vertex streams, renderer object and process buffer.
class PRenderData : public virtual IParticleSystemContext {
public:
    PRenderData();
    ~PRenderData() override;

    void* findParameter(int id);
    // Vertex streams and primitive stream for the template geometry, then the process buffer.
    void reset();
    void initParticles(GNPSParticle*, GNPSParticle*) {}
    void updateParticles(GNPSParticle* first, GNPSParticle* last);

    // One update particle by particle: each particle takes its distance and fade and extends the
    // update's box; the end keeps the box, placed, and sorts.
    struct SUpdate {
        core::vector3df camera;
        bool fading = false;
        bool measuring = false; // the camera distance is kept for the fade or the sort
        float inStartSq = 0.0f, inEndSq = 0.0f, outStartSq = 0.0f, outEndSq = 0.0f;
        float inBandSq = 0.0f;  // inEndSq - inStartSq
        float outBandSq = 0.0f; // outStartSq - outEndSq
        // The box's edges, lanes x, y, z.
        SFloats boxMin = lanesOf(core::aabbox3df().MinEdge);
        SFloats boxMax = lanesOf(core::aabbox3df().MaxEdge);
    };
    SUpdate beginUpdate();
    static void updateParticle(GNPSParticle& p, SUpdate& update) {
        if (update.measuring) p.CameraDistanceSq = update.camera.getDistanceFromSQ(p.Position);
        addToBox(p, update);
        if (!update.fading) return;
        // Faded from the alpha the appearance gave, never from last update's faded alpha.
        const float d2 = p.CameraDistanceSq;
        const bool outside = (d2 < update.inStartSq) | (d2 > update.outEndSq);
        const bool inBand = (d2 < update.inEndSq) | (d2 > update.outStartSq);
        const uint8_t kept = outside ? 0 : p.UnfadedAlpha;
        p.Color.a = inBand && !outside ? bandAlpha(d2, p.UnfadedAlpha, update) : kept;
    }
    // The box grown by the particle's corners, position - size then position + size.
    static void addToBox(const GNPSParticle& p, SUpdate& update) {
        const SFloats position = lanesOf(p.Position);
        const SFloats size = lanesOf(p.Size);
        extendBox(update, position - size);
        extendBox(update, position + size);
    }
    void endUpdate(const SUpdate& update, GNPSParticle* first, GNPSParticle* last);
    static constexpr float kOpaque = 255.0f;

    // An own buffer for maxParticles copies of the template when not sharing; none when sharing.
    void reserveProcessBuffer(int32_t maxParticles);
    void releaseProcessBuffer();
    // 4 (EPBS_DONE) when vertices for the count are ready to be written.
    uint32_t beginProcessBuffer(uint32_t vertexCount);
    void endProcessBuffer();
    boost::intrusive_ptr<video::CVertexStreams> getVertexStreams() const { return vertexStreams; }
    // Has the renderer object write the particles and sizes the draw to what it wrote.
    SParticleDrawDescription fillVertices();
    bool hasOwnProcessBuffer() const { return processBuffer != nullptr; }

    // Upper bound of the fade-out distances.
    static constexpr float kMaxDistance = 1.8446743e19f;

    scene::CMeshBuffer* particleGeometry = nullptr;
    boost::intrusive_ptr<video::CMaterial> material;
    uint8_t shareProcessBuffer = 1;
    SProcessBufferSettings processBufferSettings;
    std::unique_ptr<video::CProcessBufferRing> processBuffer;
    int32_t vertexAttributeMask = 0;
    boost::intrusive_ptr<video::CVertexStreams> vertexStreams;
    video::CPrimitiveStream primitives;
    int32_t bytesPerParticle = 0;
    core::aabbox3df boundingBox;
    float maximumDistance = kMaxDistance;
    float fadeInStart = 0.0f;
    float fadeInEnd = 0.0f;
    float fadeOutStart = kMaxDistance;
    float fadeOutEnd = kMaxDistance;
    uint8_t ownsVertexMemory = 1;
    void* vertexMemory = nullptr;
    int32_t vertexMemorySize = 0;
    IParticleRenderer* renderer = nullptr;
    boost::intrusive_ptr<video::IBuffer> indexBuffer;
    int32_t alphaSort = 1;

private:
    struct SSortEntry {
        float distanceSq;
        uint32_t from; // the particle's place before the sort
    };

    // Farther from the camera first; equal distances in the order a sort of the records gives.
    void sortBackToFront(GNPSParticle* first, GNPSParticle* last);
    // As the box's addInternalPoint, the three axes at once.
    static void extendBox(SUpdate& update, const SFloats& v) {
        update.boxMin = lowerEdge(v, update.boxMin);
        update.boxMax = upperEdge(v, update.boxMax);
    }
    // The alpha of a particle inside a fade band, worked out only there: its division is the dearest
    // step of a particle's update, and most particles stand outside the bands.
    static uint8_t bandAlpha(float d2, uint8_t unfaded, const SUpdate& update) {
        const bool fadingIn = d2 < update.inEndSq;
        const float intoBand = d2 - (fadingIn ? update.inStartSq : update.outEndSq);
        return scaledAlpha(intoBand, fadingIn ? update.inBandSq : update.outBandSq, unfaded);
    }
    // alpha numerator / denominator truncated toward zero into 0..255, 0 for a non-number.
    static uint8_t scaledAlpha(float numerator, float denominator, uint8_t alpha) {
        const float scaled = numerator * alpha / denominator;
        const float positive = scaled > 0.0f ? scaled : 0.0f;
        return static_cast<uint8_t>(static_cast<int32_t>(positive < kOpaque ? positive : kOpaque));
    }
    video::IVideoDriver* getDriver() const;
    uint32_t getTemplateVertexCount() const;

    std::vector<SSortEntry, SEngineAllocator<SSortEntry>> sortOrder_;
};

} // namespace ps
} // namespace collada
} // namespace lumora
