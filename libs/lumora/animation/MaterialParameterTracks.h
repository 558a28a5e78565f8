#pragma once

#include "lumora/animation/ElementValues.h"
#include "lumora/video/material/Material.h"

#include <type_traits>

namespace lumora {
namespace collada {
namespace animation_track {

template <class KeyValue, class ParameterValue> struct SAnimationTypes {};

// Writes N elements as one whole parameter through the material's converting setters, at the
// parameter id of the applicator info and array index 0.
template <class Types> struct SMaterialSetParam {
    static void set(video::CMaterial& material, uint16_t id, const SElements<float, 1>& value) {
        material.setParameterCvt(id, 0, value.v[0]);
    }
    static void set(video::CMaterial& material, uint16_t id, const SElements<float, 2>& value) {
        material.setParameterCvt(id, 0, core::vector2df(value.v[0], value.v[1]));
    }
    static void set(video::CMaterial& material, uint16_t id, const SElements<float, 3>& value) {
        material.setParameterCvt(id, 0, core::vector3df(value.v[0], value.v[1], value.v[2]));
    }
    static void set(video::CMaterial& material, uint16_t id, const SElements<float, 4>& value) {
        material.setParameterCvt(id, 0, video::SColorf(value.v[0], value.v[1], value.v[2], value.v[3]));
    }
    static void set(video::CMaterial& material, uint16_t id, const SElements<uint8_t, 4>& value) {
        material.setParameterCvt(id, 0, video::SColor(value.v[0], value.v[1], value.v[2], value.v[3]));
    }
    // Three-byte colours are opaque.
    static void set(video::CMaterial& material, uint16_t id, const SElements<uint8_t, 3>& value) {
        material.setParameterCvt(id, 0, video::SColor(value.v[0], value.v[1], value.v[2]));
    }
};

// A material parameter of N elements, of which element C is animated (-1: every key holds all N).
// The target is the material; the applicator info names the parameter.
template <class Element, int N, class Policy, int C, class Stored>
    struct CMixin : std::conditional_t < C < 0,
    SElementKeys<Element, N>, SElementComponentKeys<Element, N, C<0 ? 0 : C>> {
    using Value = SElements<Element, N>;
    static constexpr int32_t kTypeMask = CAnimationTrackEx::kOtherTypeMask;
    static constexpr Value kDefault{};
    static void set(void* target, const Value& value, const CApplicatorInfo* info) {
        if (info) Policy::set(*static_cast<video::CMaterial*>(target), info->ParameterId, value);
    }
    static Value get(const void*) { return kDefault; }
};

// Material parameters cannot be read back.
template <class Value, class Mixin> class CMaterialApplyValueEx : public CApplyValueEx<Value, Mixin> {
public:
    void getTargetValue(const void*, void*) const override {}
};

template <class Element, int N, int C>
using CMaterialMixin = CMixin<Element, N, SMaterialSetParam<SAnimationTypes<Element, Element>>, C, Element>;
template <class Element, int N, int C>
using CMaterialParameterEx =
    CVirtualEx<CMaterialApplyValueEx<SElements<Element, N>, CMaterialMixin<Element, N, C>>>;

} // namespace animation_track
} // namespace collada
} // namespace lumora
