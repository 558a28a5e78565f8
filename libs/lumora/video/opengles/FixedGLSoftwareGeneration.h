#pragma once

#include "lumora/math/Color.h"
#include "lumora/math/Matrix4.h"

#include <cstddef>
#include <cstdint>

namespace lumora {
namespace video {

class CLight;
class CVertexStreams;

// What the fixed-function driver computes on the CPU where a shader asks for texture coordinates or
// vertex colours that no stream holds: sphere-mapped coordinates and colours that encode the
// colour-generation light. The data lives in the calling thread's process-buffer heap for one draw;
// the driver points its client arrays at it.
namespace fixedgl {

constexpr uint32_t kUnitCount = 8;
constexpr uint32_t kTexCoordBytes = 2 * sizeof(float);
constexpr uint32_t kColorBytes = 4 * sizeof(float);
constexpr uint8_t kNoStream = 255;

// One block of the calling thread's process-buffer heap, released on the thread that took it.
class CProcessBufferSlot {
public:
    CProcessBufferSlot() = default;
    ~CProcessBufferSlot() { release(); }
    CProcessBufferSlot(const CProcessBufferSlot&) = delete;
    CProcessBufferSlot& operator=(const CProcessBufferSlot&) = delete;

    // Gives back the previous block first; null when no memory was had.
    void* allocate(size_t bytes);
    void release();
    void* get() const { return data_; }

private:
    void* data_ = nullptr;
};

// The generated data of one draw and pass: coordinates per texture unit, colours and the mask of the
// matrices pushed for the draw (bit 0 modelview, 1 + u texture matrix of unit u).
struct SDrawContext {
    CProcessBufferSlot texCoords[kUnitCount];
    CProcessBufferSlot colors;
    uint32_t pushedMatrices = 0;

    void releaseBuffers();
};

// The vertices of a draw: its streams, the attribute map (attribute to stream index, kNoStream when
// absent) and the vertex range [first, end).
struct SGenerationInput {
    const CVertexStreams* streams;
    const uint8_t* attributeMap;
    uint32_t first;
    uint32_t end;
};

// Fills the slot with (s, t) per vertex of the range: mode 2 ("Sphere Map") from the float positions and
// normals under view x world; other modes with zeros. False (logged, slot empty) when the memory or a
// usable input is missing.
bool softTexGen(uint32_t mode, const SGenerationInput& input, const core::matrix4& view,
                const core::matrix4& world, CProcessBufferSlot& slot);

// Fills the slot with an RGBA float colour per vertex of the range that encodes the light relative to
// the vertex: 3 the object-space direction, 4 the object-space direction to the light, 5 and 6 the same
// in each vertex's tangent space. A null light stands at the origin and shines along z. False (logged,
// slot empty) for other modes or when the memory or a usable input is missing.
bool softColorGen(uint32_t mode, const SGenerationInput& input, const core::matrix4& world,
                  const CLight* light, CProcessBufferSlot& slot);

// The one colour of "ObjectSpace Directional Light": the light's direction taken into object space,
// normalised and mapped from [-1, 1] to [0, 1], alpha 1.
SColorf getObjectSpaceLightDirectionColor(const core::matrix4& world, const CLight* light);

// What a client array is pointed at so that vertex index i reads element i - first of the block.
const void* getClientArrayPointer(const void* block, uint32_t first, uint32_t elementBytes);

} // namespace fixedgl
} // namespace video
} // namespace lumora
