#pragma once

#include "lumora/core/EngineAllocation.h"
#include "lumora/math/Color.h"
#include "lumora/math/Vector3d.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora {
namespace collada {
namespace ps {

// The state of one live particle: plain data, copied and swapped whole. Times are seconds, Angle
// and AngleOffset radians, Spin degrees per second.
struct GNPSParticle {
    core::vector3df Position;
    core::vector3df Velocity;
    core::vector3df Direction;
    float SpeedScale = 1.0f;
    video::SColor Color{255, 255, 255, 255};
    // Rows (su cos r, -su sin r, tu) and (sv sin r, sv cos r, tv).
    float TextureTransform[6] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    // u start, v start, u end, v end of the particle's frame.
    float TextureRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float Age = 0.0f;
    float Life = 0.0f;
    core::vector3df Size;
    core::vector3df BaseSize;
    float Spin = 0.0f;
    float Angle = 0.0f;
    core::vector3df RotationAxis;
    float AngleOffset = 0.0f;
    float BaseSpin = 0.0f;
    core::vector3df Pivot;
    float MotionRandomSpeed = 0.0f;
    core::vector3df MotionRandomDirection;
    float CameraDistanceSq = 0.0f;
    // The alpha the appearance gave, before the distance fade scaled Color's: the fade starts from it
    // every update, so a particle standing in a fade band keeps its faded alpha instead of losing more.
    uint8_t UnfadedAlpha = 255;
};

// Back to front: the particle farther from the camera first.
struct AlphaSort {
    bool operator()(const GNPSParticle& a, const GNPSParticle& b) const {
        return a.CameraDistanceSq > b.CameraDistanceSq;
    }
};

// Containers of the particle code take their storage from the engine's heap.
template <class T> struct SEngineAllocator {
    using value_type = T;
    SEngineAllocator() = default;
    template <class U> SEngineAllocator(const SEngineAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(EngineAlloc(count * sizeof(T), 0)); }
    void deallocate(T* block, std::size_t) { EngineFree(block); }
    template <class U> bool operator==(const SEngineAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const SEngineAllocator<U>&) const { return false; }
};

using ParticleVector = std::vector<GNPSParticle, SEngineAllocator<GNPSParticle>>;

} // namespace ps
} // namespace collada
} // namespace lumora
