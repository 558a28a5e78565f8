/*
 * Holds the material of a post effect together with the parameters bound to it, and offers helpers
 * for setting one up. SetMaterial comes first, since FindParameter and BindSecondTexture work on
 * the current material; Apply then runs the write function of each bound parameter. The Register
 * overloads expose an effect's values to the tweakables group and do not depend on the material.
 */
#include "engine/postfx/PostEffect.h"

#include "engine/postfx/PostEffectsTweakable.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TextureManager.h"
#include "lumora/video/material/MaterialRenderer.h"

namespace {

using Kind = twf::debugger::Tweakable::Kind;
constexpr uint32_t kWrapAxes = 3;

// The void pointer drops the type, so the kind must match what the address points to; the Register
// overloads pair the two. Without a group nothing is registered, and a null range leaves out the
// extra information.
void RegisterTweakable(const char* name, Kind kind, void* address, const char* range) {
    PostEffectsTweakable* group = PostEffectsTweakable::GetInstance();
    if (!group) return;
    group->addParameter(name, kind, address);
    if (range) group->setParameterInfo(name, range, "");
}

} // namespace

PostEffect::~PostEffect() = default;

void PostEffect::SetMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                             lumora::video::IVideoDriver&) {
    material_ = material;
    // Parameter ids come from a material's renderer, so those bound for the former material must
    // not be used with the new one. Parameters have to be bound again after this call.
    bound_.clear();
}

void PostEffect::Apply() {
    for (const BoundParameter& bound : bound_)
        bound.write(*this, bound.parameter);
}

uint16_t PostEffect::FindParameter(const char* name) const {
    const lumora::video::CMaterialRenderer* renderer = material_ ? material_->getRenderer() : nullptr;
    // Without a material or a renderer the answer is kNoParameter, so a lookup made too early does
    // not crash.
    return renderer ? renderer->getParameterID(name, 0) : kNoParameter;
}

void PostEffect::Register(const char* name, float* value, const char* range) {
    RegisterTweakable(name, Kind::KIND_FLOAT, value, range);
}

void PostEffect::Register(const char* name, lumora::core::vector2df* value, const char* range) {
    RegisterTweakable(name, Kind::KIND_FLOAT2, value, range);
}

void PostEffect::Register(const char* name, lumora::core::vector3df* value, const char* range) {
    RegisterTweakable(name, Kind::KIND_FLOAT3, value, range);
}

void PostEffect::Register(const char* name, lumora::core::vector4df* value, const char* range) {
    RegisterTweakable(name, Kind::KIND_FLOAT4, value, range);
}

void PostEffect::BindSecondTexture(lumora::video::IVideoDriver& driver, const char* file) const {
    const boost::intrusive_ptr<lumora::video::ITexture> texture = driver.getTextureManager().getTexture(file);
    // Leaves the material untouched when the texture is not found, and the texture's settings
    // untouched when there is no material.
    if (!texture || !material_) return;
    texture->setMinFilter(lumora::video::ETFT_LINEAR);
    texture->setMagFilter(lumora::video::ETFT_LINEAR);
    // Clamps axes 0, 1 and 2, so that sampling past the border repeats the edge texel instead of
    // wrapping to the opposite side.
    for (uint32_t axis = 0; axis < kWrapAxes; ++axis)
        texture->setWrap(axis, lumora::video::ETW_CLAMP_TO_EDGE);
    material_->setParameter(FindParameter("texture1"), 0, texture.get());
}
