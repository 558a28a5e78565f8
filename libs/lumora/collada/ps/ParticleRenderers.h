#pragma once

#include "lumora/video/VertexStreams.h"

#include <cstdint>

namespace lumora {
namespace video {
class CMaterial;
} // namespace video

namespace collada {
namespace ps {

class CParticleSystem;

// Turns the visible particles (alpha not 0) of a system into vertices, consecutively.
class IParticleRenderer {
public:
    virtual ~IParticleRenderer() = default;
    virtual void fill(CParticleSystem& system, const video::CVertexStreams& templateStreams,
                      video::CVertexStreams& target, video::CMaterial* material) = 0;
    // 4 for billboards, -1 for meshes (the template's vertex count).
    virtual int32_t getVerticesPerParticle() const = 0;
    virtual int32_t getWrittenParticleCount() const { return written_; }

protected:
    int32_t written_ = 0;
};

// One quad of four vertices per particle, facing the camera or aligned as the system says.
class CBillboardRenderer : public IParticleRenderer {
public:
    void fill(CParticleSystem& system, const video::CVertexStreams& templateStreams,
              video::CVertexStreams& target, video::CMaterial* material) override;
    int32_t getVerticesPerParticle() const override { return 4; }
};

// One copy of the template mesh per particle, rotated about the particle's axis.
class CMeshRenderer : public IParticleRenderer {
public:
    void fill(CParticleSystem& system, const video::CVertexStreams& templateStreams,
              video::CVertexStreams& target, video::CMaterial* material) override;
    int32_t getVerticesPerParticle() const override { return -1; }
};

} // namespace ps
} // namespace collada
} // namespace lumora
