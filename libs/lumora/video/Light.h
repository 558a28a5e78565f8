#pragma once

#include "lumora/math/Color.h"
#include "lumora/math/Matrix4.h"
#include "lumora/math/Vector3d.h"
#include "lumora/video/ITexture.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>

namespace lumora {
namespace io {
class IAttributes;
} // namespace io

namespace video {

class IVideoDriver;

// Light kinds, named "Point", "Spot", "Directional" and "Ambient" in files.
enum ELightKind : uint16_t { ELK_POINT = 0, ELK_SPOT = 1, ELK_DIRECTIONAL = 2, ELK_AMBIENT = 3 };

// The literals of the light kinds, ending with a null entry.
extern const char* const LightKindNames[];

// Light data handed to the driver's dynamic lights. Plain record with a count of its own: the last
// release destroys it. Its transformation is either lent (a matrix that belongs to someone else, such
// as the light node's absolute transformation) or owned (taken from the engine's matrix pool).
class CLight {
public:
    enum EFlags : uint8_t {
        ELF_CASTS_SHADOWS = 1,
        ELF_COPIED = 2, // copied with the record
        ELF_ATTENUATION_STALE = 4,
        ELF_LOOKUP_STALE = 8,
    };

    // With a lent transformation the record points at it; without, it owns a pooled identity.
    explicit CLight(const core::matrix4* lentTransformation = nullptr);
    // Copies the light values of the source (no textures, stale flags clear) with a transformation of
    // its own choosing, as a new record.
    CLight(CLight& source, const core::matrix4* lentTransformation);
    ~CLight();
    CLight(const CLight&) = delete;
    CLight& operator=(const CLight&) = delete;

    void grab() const { referenceCount_.fetch_add(1); }
    void drop() const {
        if (referenceCount_.fetch_sub(1) == 1) delete this;
    }
    int32_t getReferenceCount() const { return referenceCount_.load(); }

    // The identity when a lent transformation is null.
    const core::matrix4& getTransformation() const;
    bool isTransformationLent() const { return ownedTransformation_ == nullptr; }
    // Points at someone else's matrix, giving an owned one back to the pool.
    void lendTransformation(const core::matrix4* transformation);
    // Keeps a pooled copy of the current transformation, so the record outlives its lender.
    void ownTransformation();

    // The falloff shapes the second lookup texture: every access marks it stale.
    float& falloff() {
        Flags |= ELF_LOOKUP_STALE;
        return falloff_;
    }

    const boost::intrusive_ptr<ITexture>& getLookupTexture() const { return lookupTexture_; }
    const boost::intrusive_ptr<ITexture>& getAttenuationTexture() const { return attenuationTexture_; }
    // Takes the attenuation table of the current coefficients from the driver's lookup tables, letting
    // go of the old one (and of its entry when nobody else holds it).
    void refreshAttenuationTexture(IVideoDriver& driver);
    // Lets go of the spotlight table when nobody else holds it.
    void refreshLookupTexture(IVideoDriver& driver);

    // The ten light attributes, in file order.
    void serializeAttributes(io::IAttributes* out);
    void deserializeAttributes(io::IAttributes* in);

    SColorf AmbientColor{0.0f, 0.0f, 0.0f, 1.0f};
    SColorf DiffuseColor{1.0f, 1.0f, 1.0f, 1.0f};
    float Intensity = 1.0f; // scales the three colours
    SColorf SpecularColor{1.0f, 1.0f, 1.0f, 1.0f};
    core::vector3d<float> Attenuation{1.0f, 0.0f, 0.0f}; // constant, linear, quadratic
    float Radius = 5.3251162e18f;
    float InnerConeAngle = 0.0f;
    float OuterConeAngle = 45.0f;
    uint16_t Type = ELK_POINT;
    uint8_t Flags = ELF_CASTS_SHADOWS | ELF_ATTENUATION_STALE | ELF_LOOKUP_STALE;

private:
    float falloff_ = 2.0f;
    const core::matrix4* transformation_;
    core::matrix4* ownedTransformation_ = nullptr;
    boost::intrusive_ptr<ITexture> lookupTexture_;
    boost::intrusive_ptr<ITexture> attenuationTexture_;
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
