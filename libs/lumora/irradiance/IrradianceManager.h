#pragma once

#include "lumora/irradiance/IrradianceSample.h"
#include "lumora/irradiance/IrradianceVolume.h"

#include <cstdint>
#include <vector>

namespace lumora {
namespace irradiance {

// The scene's irradiance volumes and the light they give at a point. Not reference counted: whoever
// creates the manager deletes it. Volumes handed to the list belong to the manager.
class CIrradianceManager {
public:
    // Mode flag bits.
    enum EMode : uint8_t {
        EM_COMBINE = 1,        // several volumes, else the single nearest
        EM_WEIGHTED = 2,       // with EM_COMBINE: all candidates, weighted
        EM_TWO_VOLUMES = 4,    // with EM_COMBINE alone: at most two, by distance
        EM_OUTSIDE_VOLUMES = 8 // volumes near the point count too, not only those containing it
    };
    static constexpr float kDefaultMaximumDistance = 1e10f;

    explicit CIrradianceManager(void* owner) : owner_(owner) {}
    virtual ~CIrradianceManager();
    CIrradianceManager(const CIrradianceManager&) = delete;
    CIrradianceManager& operator=(const CIrradianceManager&) = delete;

    // apply at the point, in the form of the irradiance uniforms.
    virtual SIrradianceShaderConstants getShaderConstants(const core::vector3df& point);
    virtual SIrradianceSample apply(const core::vector3df& point);
    virtual std::vector<CIrradianceVolume*>& getVolumes() { return volumes_; }
    // Deletes every volume.
    void clear();

    void* getOwner() const { return owner_; }

    uint32_t layer = 0;
    float maximumDistance = kDefaultMaximumDistance;
    uint8_t modeFlags = EM_OUTSIDE_VOLUMES;

private:
    struct SCandidate {
        const CIrradianceVolume* volume;
        float distance;
        bool contains;
    };

    SIrradianceSample applySingle(const core::vector3df& point) const;
    SIrradianceSample applyWeighted(const std::vector<SCandidate>& candidates,
                                    const core::vector3df& point) const;
    SIrradianceSample applyTwoVolumes(const std::vector<SCandidate>& candidates,
                                      const core::vector3df& point) const;
    // The volume's sample faded toward zero over its falloff distance.
    SIrradianceSample fadedSample(const CIrradianceVolume& volume, float distance,
                                  const core::vector3df& point) const;

    void* owner_;
    std::vector<CIrradianceVolume*> volumes_;
};

} // namespace irradiance
} // namespace lumora
