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

// A particle lives in three records kept side by side in a CParticleStore: GNPSParticle holds what
// every step reads or writes, SParticleRandomMotion what the move reads only while the random motion can
// move the particle, SParticleDetails what is set at birth and read when drawing or by passes few
// systems use. Keeping the step's record small keeps its walks inside the caches.

// The state every step of a live particle touches: plain data, copied whole. Times are seconds, Angle
// radians, Spin degrees per second. The four-particle walks read it in blocks of four floats
// (ParticleLanes.h, which checks the fields' places): moving a field moves it out of its block.
struct GNPSParticle {
    core::vector3df Position;
    core::vector3df Velocity;
    float SpeedScale = 1.0f;
    video::SColor Color{255, 255, 255, 255};
    float Age = 0.0f;
    float Life = 0.0f;
    core::vector3df Size;
    float Spin = 0.0f;
    float Angle = 0.0f;
    float BaseSpin = 0.0f;
    float CameraDistanceSq = 0.0f;
    // The alpha the appearance gave, before the distance fade scaled Color's: the fade starts from it
    // every update, so a particle standing in a fade band keeps its faded alpha instead of losing more.
    uint8_t UnfadedAlpha = 255;
    // 1 while the random motion adds only zeros: no speed and a finite direction (PMotion keeps it).
    uint8_t RandomMotionIdle = 1;
};

struct SParticleRandomMotion {
    core::vector3df MotionRandomDirection;
    float MotionRandomSpeed = 0.0f;
};

// The rest of a particle. Its pivot is not stored: PRotation::pivotOf works it out from the sizes.
struct SParticleDetails {
    core::vector3df Direction;
    // Rows (su cos r, -su sin r, tu) and (sv sin r, sv cos r, tv).
    float TextureTransform[6] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    // u start, v start, u end, v end of the particle's frame.
    float TextureRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    core::vector3df BaseSize;
    core::vector3df RotationAxis;
    float AngleOffset = 0.0f; // radians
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

// The particles of a system: particle i is (*this)[i] with randomMotion(i) and details(i). The records
// grow, shrink and move together.
class CParticleStore {
public:
    std::size_t size() const { return particles_.size(); }
    bool empty() const { return particles_.empty(); }
    std::size_t capacity() const { return particles_.capacity(); }
    void reserve(std::size_t count) {
        particles_.reserve(count);
        randomMotions_.reserve(count);
        details_.reserve(count);
    }
    // New particles are default records.
    void resize(std::size_t count) {
        particles_.resize(count);
        randomMotions_.resize(count);
        details_.resize(count);
    }
    void clear() { resize(0); }
    GNPSParticle& emplace_back() {
        randomMotions_.emplace_back();
        details_.emplace_back();
        return particles_.emplace_back();
    }
    void swap(CParticleStore& other) {
        particles_.swap(other.particles_);
        randomMotions_.swap(other.randomMotions_);
        details_.swap(other.details_);
    }
    // Particle `to` becomes a copy of particle `from`.
    void copyParticle(std::size_t from, std::size_t to) {
        particles_[to] = particles_[from];
        randomMotions_[to] = randomMotions_[from];
        details_[to] = details_[from];
    }
    // Particle first + i becomes the one that was at first + from(i), for the count particles from
    // first; from(i) answers a reference the walk uses up. Cycle by cycle, each record copied once.
    template <class From> void reorder(std::size_t first, std::size_t count, From&& from) {
        for (std::size_t start = 0; start < count; ++start) {
            if (from(start) == start) continue;
            const GNPSParticle particle = particles_[first + start];
            const SParticleRandomMotion randomMotion = randomMotions_[first + start];
            const SParticleDetails details = details_[first + start];
            std::size_t place = start;
            for (;;) {
                const std::size_t source = from(place);
                from(place) = place;
                if (source == start) break;
                copyParticle(first + source, first + place);
                place = source;
            }
            particles_[first + place] = particle;
            randomMotions_[first + place] = randomMotion;
            details_[first + place] = details;
        }
    }

    GNPSParticle* data() { return particles_.data(); }
    const GNPSParticle* data() const { return particles_.data(); }
    GNPSParticle* begin() { return particles_.data(); }
    GNPSParticle* end() { return particles_.data() + particles_.size(); }
    const GNPSParticle* begin() const { return particles_.data(); }
    const GNPSParticle* end() const { return particles_.data() + particles_.size(); }
    GNPSParticle& operator[](std::size_t i) { return particles_[i]; }
    const GNPSParticle& operator[](std::size_t i) const { return particles_[i]; }
    GNPSParticle& back() { return particles_.back(); }

    SParticleRandomMotion& randomMotion(std::size_t i) { return randomMotions_[i]; }
    const SParticleRandomMotion& randomMotion(std::size_t i) const { return randomMotions_[i]; }
    SParticleDetails& details(std::size_t i) { return details_[i]; }
    const SParticleDetails& details(std::size_t i) const { return details_[i]; }
    // The other records of a particle of this store, or of the place one past the last.
    SParticleRandomMotion* randomMotionOf(const GNPSParticle* p) {
        return randomMotions_.data() + (p - particles_.data());
    }
    SParticleDetails* detailsOf(const GNPSParticle* p) { return details_.data() + (p - particles_.data()); }
    const SParticleDetails* detailsOf(const GNPSParticle* p) const {
        return details_.data() + (p - particles_.data());
    }

private:
    std::vector<GNPSParticle, SEngineAllocator<GNPSParticle>> particles_;
    std::vector<SParticleRandomMotion, SEngineAllocator<SParticleRandomMotion>> randomMotions_;
    std::vector<SParticleDetails, SEngineAllocator<SParticleDetails>> details_;
};

} // namespace ps
} // namespace collada
} // namespace lumora
