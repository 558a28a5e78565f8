#pragma once

#include "lumora/math/Color.h"
#include "lumora/math/Vector3d.h"

#include <atomic>
#include <cstdint>

namespace lumora {
namespace video {

// Light kinds, named "Point", "Spot", "Directional" and "Ambient" in files.
enum ELightKind : uint16_t { ELK_POINT = 0, ELK_SPOT = 1, ELK_DIRECTIONAL = 2, ELK_AMBIENT = 3 };

// Light data handed to the driver's dynamic lights. Plain record with a count of its own: the last
// release destroys it.
class CLight {
public:
    CLight() = default;
    CLight(const CLight&) = delete;
    CLight& operator=(const CLight&) = delete;

    void grab() const { referenceCount_.fetch_add(1); }
    void drop() const {
        if (referenceCount_.fetch_sub(1) == 1) delete this;
    }
    int32_t getReferenceCount() const { return referenceCount_.load(); }

    SColorf AmbientColor{0.0f, 0.0f, 0.0f, 1.0f};
    SColorf DiffuseColor{1.0f, 1.0f, 1.0f, 1.0f};
    SColorf SpecularColor{1.0f, 1.0f, 1.0f, 1.0f};
    core::vector3d<float> Attenuation{1.0f, 0.0f, 0.0f};
    float Radius = 5.3251162e18f;
    float InnerConeAngle = 0.0f;
    float OuterConeAngle = 45.0f;
    float Falloff = 2.0f;
    uint16_t Type = ELK_POINT;
    uint8_t Flags = 0x0D; // bit 0 casts shadows, bits 2 and 3 lookup textures stale

private:
    mutable std::atomic<int32_t> referenceCount_{0};
};

inline void intrusive_ptr_add_ref(const CLight* light) {
    light->grab();
}

inline void intrusive_ptr_release(const CLight* light) {
    light->drop();
}

} // namespace video
} // namespace lumora
