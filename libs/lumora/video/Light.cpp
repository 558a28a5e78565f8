/*
 * Holds a light's values and manages two resources with different lifetimes: its transformation
 * and its lookup textures. The matrix is read through one pointer, which aims either at a lender's
 * matrix or at a pooled one that the record must give back. The textures are shared through the
 * driver's table collection, so a light first drops its own reference and then asks for the entry
 * to be removed. The stale flags record which texture has to be refreshed after an input changed.
 */
#include "lumora/video/Light.h"

#include "lumora/video/IVideoDriver.h"

#include "lumora/io/IAttributes.h"
#include "lumora/video/MatrixPool.h"

namespace lumora {
namespace video {

// Indexed by ELightKind, so the order must follow the enum; the null entry ends the list for the
// attribute calls.
const char* const LightKindNames[] = {"Point", "Spot", "Directional", "Ambient", nullptr};

// A non-null ownedTransformation_ marks the matrix as owned, and transformation_ then points at
// the same matrix. The other methods keep the two in step.
CLight::CLight(const core::matrix4* lentTransformation) : transformation_(lentTransformation) {
    if (!lentTransformation) {
        ownedTransformation_ = takePooledMatrix();
        ownedTransformation_->makeIdentity();
        transformation_ = ownedTransformation_;
    }
}

CLight::CLight(CLight& source, const core::matrix4* lentTransformation) : CLight(lentTransformation) {
    AmbientColor = source.AmbientColor;
    DiffuseColor = source.DiffuseColor;
    Intensity = source.Intensity;
    SpecularColor = source.SpecularColor;
    Attenuation = source.Attenuation;
    Radius = source.Radius;
    InnerConeAngle = source.InnerConeAngle;
    OuterConeAngle = source.OuterConeAngle;
    // Reading through falloff() also marks the source's lookup texture stale, which is why the
    // source is not const.
    falloff_ = source.falloff();
    Type = source.Type;
    Flags = source.Flags & (ELF_CASTS_SHADOWS | ELF_COPIED);
}

void CLight::refreshAttenuationTexture(IVideoDriver& driver) {
    CLookupTableManager& tables = driver.getLookupTableManager();
    if (attenuationTexture_) {
        // The name is copied because the texture may be gone after the reset. The reset has to
        // come before the unforced remove, which would otherwise still count this light as a
        // holder and keep the entry.
        const std::string name = attenuationTexture_->getName();
        attenuationTexture_.reset();
        tables.remove(tables.getId(name.c_str()), false);
    }
    // Curve 0 is the linear ramp, so the coefficients affect the table's name but not its values.
    const boost::intrusive_ptr<CAttenuationLookupTableGenerator> generator(
        new CAttenuationLookupTableGenerator(0, Attenuation.X, Attenuation.Y, Attenuation.Z));
    attenuationTexture_ = tables.get(*generator);
    Flags &= static_cast<uint8_t>(~ELF_ATTENUATION_STALE);
}

void CLight::refreshLookupTexture(IVideoDriver& driver) {
    // Only this light and the table collection hold it.
    constexpr int32_t kOwnersWhenUnshared = 2;
    // With a third holder the light keeps its texture and the entry stays; the stale flag is
    // cleared either way.
    if (lookupTexture_ && lookupTexture_->getReferenceCount() <= kOwnersWhenUnshared) {
        const std::string name = lookupTexture_->getName();
        lookupTexture_.reset();
        CLookupTableManager& tables = driver.getLookupTableManager();
        tables.remove(tables.getId(name.c_str()), false);
    }
    Flags &= static_cast<uint8_t>(~ELF_LOOKUP_STALE);
}

CLight::~CLight() {
    // The pointer is null while the matrix is lent, so a lender's matrix never goes to the pool.
    givePooledMatrix(ownedTransformation_);
}

const core::matrix4& CLight::getTransformation() const {
    return transformation_ ? *transformation_ : core::IdentityMatrix;
}

// The matrix is not copied: it must stay alive until another one is lent, ownTransformation is
// called or the record is destroyed. Null is allowed and reads as the identity.
void CLight::lendTransformation(const core::matrix4* transformation) {
    givePooledMatrix(ownedTransformation_);
    ownedTransformation_ = nullptr;
    transformation_ = transformation;
}

void CLight::ownTransformation() {
    if (ownedTransformation_) return;
    // The copy is made while transformation_ still points at the lender; the pointers are switched
    // afterwards.
    core::matrix4* owned = takePooledMatrix();
    *owned = getTransformation();
    ownedTransformation_ = owned;
    transformation_ = owned;
}

void CLight::serializeAttributes(io::IAttributes* out) {
    if (!out) return;
    out->addEnum("Type", Type, LightKindNames, false);
    out->addColorf("AmbientColor", AmbientColor, false);
    out->addColorf("DiffuseColor", DiffuseColor, false);
    out->addColorf("SpecularColor", SpecularColor, false);
    out->addVector3d("Attenuation", Attenuation, false);
    out->addFloat("Radius", Radius, false);
    out->addFloat("InnerConeAngle", InnerConeAngle, false);
    out->addFloat("OuterConeAngle", OuterConeAngle, false);
    out->addFloat("Falloff", falloff(), false);
    out->addBool("CastShadows", (Flags & ELF_CASTS_SHADOWS) != 0, false);
}

void CLight::deserializeAttributes(io::IAttributes* in) {
    if (!in) return;
    const int32_t type = in->getAttributeAsEnumIndex("Type", LightKindNames);
    // A negative index, meaning no known kind was found, becomes 0xFFFF, which matches none of the
    // ELightKind values.
    Type = type < 0 ? 0xFFFF : static_cast<uint16_t>(type);
    AmbientColor = in->getAttributeAsColorf("AmbientColor");
    DiffuseColor = in->getAttributeAsColorf("DiffuseColor");
    SpecularColor = in->getAttributeAsColorf("SpecularColor");
    Attenuation = in->getAttributeAsVector3d("Attenuation");
    Radius = in->getAttributeAsFloat("Radius");
    InnerConeAngle = in->getAttributeAsFloat("InnerConeAngle");
    OuterConeAngle = in->getAttributeAsFloat("OuterConeAngle");
    falloff_ = in->getAttributeAsFloat("Falloff");
    // Replaces the shadow bit alone; the copied and stale bits keep their state.
    Flags = in->getAttributeAsBool("CastShadows") ? Flags | ELF_CASTS_SHADOWS : Flags & ~ELF_CASTS_SHADOWS;
}

} // namespace video
} // namespace lumora
