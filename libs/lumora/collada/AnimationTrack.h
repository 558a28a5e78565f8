#pragma once

#include "lumora/animation/AnimationTrack.h"
#include "lumora/math/Vector3d.h"

#include <cstdint>
#include <cstring>

namespace lumora {
namespace collada {
namespace animation_track {

// The tracks of cameras, lights, emitter parameters, material parameters and texture transforms, whose
// targets are not built yet: each class has its shared instance, so that channels bind to it and sets
// size their values, but it samples nothing and writes nothing into its target.
template <class Value, class Mixin> class CPendingTrackEx : public CAnimationTrackEx {
public:
    static const CPendingTrackEx* getInstance() {
        static const CPendingTrackEx s_Instance;
        return &s_Instance;
    }

    int32_t getValueSize() const override { return Mixin::template valueSize<Value>(); }
    void getDefaultValue(void* out) const override {
        std::memset(out, 0, static_cast<size_t>(getValueSize()));
    }
    void getBlendedValue(const void*, const float*, int32_t, void* out) const override {
        getDefaultValue(out);
    }
    void getAdditiveValue(const void*, const float*, int32_t, void* out) const override {
        getDefaultValue(out);
    }
    void getInterpolatedValue(const SAnimationAccessor&, int32_t, int32_t, float, void*) const override {}
    void getKeyValue(const SAnimationAccessor&, int32_t, void*) const override {}
    void applyInterpolatedValue(const SAnimationAccessor&, int32_t, int32_t, float, void*,
                                const CApplicatorInfo*) const override {}
    void applyKeyValue(const SAnimationAccessor&, int32_t, void*, const CApplicatorInfo*) const override {}
    void applyValue(const void*, void*, const CApplicatorInfo*) const override {}
    void getTargetValue(const void*, void* out) const override { getDefaultValue(out); }

private:
    CPendingTrackEx() = default;
};

// A value of one Value.
struct SWholeValue {
    template <class Value> static constexpr int32_t valueSize() { return sizeof(Value); }
};

struct CCameraSceneNodeFovyMixin : SWholeValue {};
struct CCameraSceneNodeMagyMixin : SWholeValue {};
struct CCameraSceneNodeZNearMixin : SWholeValue {};
struct CCameraSceneNodeZFarMixin : SWholeValue {};
struct CLightColorMixin : SWholeValue {};
struct CLightIntensityMixin : SWholeValue {};
struct CEmitter3dParamMixin : SWholeValue {};
struct CEmitter3dParamXEx {};
struct CEmitter3dParamYEx {};
struct CEmitter3dParamZEx {};
template <class Axis, int Component> struct CEmitter3dParamComponentMixin : SWholeValue {};

// Material parameters: the key and parameter value types, the setter policy, and the mixin over N
// elements of which component C is animated (-1: the whole value). The value is the whole parameter.
template <class KeyValue, class ParameterValue> struct SAnimationTypes {};
template <class Types> struct SMaterialSetParam {};
template <class Element, int N, class Policy, int C, class Stored> struct CMixin {
    template <class Value> static constexpr int32_t valueSize() { return sizeof(Element) * N; }
};
template <class Element, int N, int C>
using CMaterialMixin = CMixin<Element, N, SMaterialSetParam<SAnimationTypes<Element, Element>>, C, Element>;

// The one track of the texture-transform kinds (a transform of five floats).
struct STextureTransformMixin {
    template <class Value> static constexpr int32_t valueSize() { return 5 * sizeof(float); }
};
using CTextureTransformEx = CPendingTrackEx<float, STextureTransformMixin>;

template <class Value, class Mixin> const CAnimationTrackEx* pendingTrack() {
    return CPendingTrackEx<Value, Mixin>::getInstance();
}

} // namespace animation_track
} // namespace collada
} // namespace lumora
