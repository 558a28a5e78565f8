/*
 * Defines the tracks for camera projection values, light colour and intensity, and particle
 * parameters. Each mixin pairs a key reader with static set and get functions for one kind of
 * target; CApplyValueEx calls them, and CVirtualEx makes the shared instance behind each alias at
 * the end. The target arrives as an untyped pointer, so the caller must match it to the track: a
 * camera node, light data or three bare floats.
 */
#pragma once

#include "lumora/animation/ElementValues.h"
#include "lumora/animation/NodeTransformTracks.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/video/Light.h"

namespace lumora {
namespace collada {
namespace animation_track {

// One float key as stored.
struct SFloatKeys {
    using Keys = SElementKeys<float, 1>;
    // The value is read into a local element first and out is written only on success, so a false
    // return leaves out alone.
    static bool key(const SAnimationAccessor& accessor, int32_t index, float& out) {
        SElements<float, 1> value;
        if (!Keys::key(accessor, index, value)) return false;
        out = value.v[0];
        return true;
    }
    static bool interpolate(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                            float& out) {
        SElements<float, 1> value;
        if (!Keys::interpolate(accessor, keyA, keyB, t, value)) return false;
        out = value.v[0];
        return true;
    }
};

// A camera projection value; the target is a camera scene node, written through its setter as is.
template <float (scene::CCameraSceneNode::*Get)() const, void (scene::CCameraSceneNode::*Set)(float)>
struct SCameraValue : SFloatKeys {
    static constexpr int32_t kTypeMask = CAnimationTrackEx::kOtherTypeMask;
    static constexpr float kDefault = 0.0f;
    static void set(void* target, float value, const CApplicatorInfo*) {
        (static_cast<scene::CCameraSceneNode*>(target)->*Set)(value);
    }
    // The cast is valid only if the pointer was a CCameraSceneNode pointer when it became void;
    // one taken from another base of the same object could point elsewhere.
    static float get(const void* target) {
        return (static_cast<const scene::CCameraSceneNode*>(target)->*Get)();
    }
};

// Key is not used inside the mixin: float keys come from SFloatKeys whatever type is given. The
// getter and setter passed to SCameraValue are the sole difference between the camera mixins.
template <class Key>
struct CCameraSceneNodeFovyMixin
    : SCameraValue<&scene::CCameraSceneNode::getFovy, &scene::CCameraSceneNode::setFovy> {};
template <class Key>
struct CCameraSceneNodeMagyMixin
    : SCameraValue<&scene::CCameraSceneNode::getMagy, &scene::CCameraSceneNode::setMagy> {};
template <class Key>
struct CCameraSceneNodeZNearMixin
    : SCameraValue<&scene::CCameraSceneNode::getZNear, &scene::CCameraSceneNode::setZNear> {};
template <class Key>
struct CCameraSceneNodeZFarMixin
    : SCameraValue<&scene::CCameraSceneNode::getZFar, &scene::CCameraSceneNode::setZFar> {};

using SLightColor = SElements<uint8_t, 3>;

// A light's diffuse colour from three bytes: each over 255, alpha always 1. The target is the light data.
template <class Key> struct CLightColorMixin : SElementKeys<uint8_t, 3> {
    static constexpr int32_t kTypeMask = CAnimationTrackEx::kOtherTypeMask;
    static constexpr SLightColor kDefault{{0, 0, 0}};
    // Bytes 255, 51 and 0 become 1.0, 0.2 and 0.0.
    static void set(void* target, const SLightColor& value, const CApplicatorInfo*) {
        static_cast<video::CLight*>(target)->DiffuseColor =
            video::SColorf(value.v[0] / 255.0f, value.v[1] / 255.0f, value.v[2] / 255.0f, 1.0f);
    }
    // Alpha is not read back, as the value has room for three bytes only. A component of 0.5 goes
    // to truncatedByte as 127.5.
    static SLightColor get(const void* target) {
        const video::SColorf& color = static_cast<const video::CLight*>(target)->DiffuseColor;
        constexpr float kByteScale = 255.0f;
        return SLightColor{{truncatedByte(color.r * kByteScale), truncatedByte(color.g * kByteScale),
                            truncatedByte(color.b * kByteScale)}};
    }
};

template <class Key> struct CLightIntensityMixin : SFloatKeys {
    static constexpr int32_t kTypeMask = CAnimationTrackEx::kOtherTypeMask;
    static constexpr float kDefault = 0.0f;
    static void set(void* target, float value, const CApplicatorInfo*) {
        static_cast<video::CLight*>(target)->Intensity = value;
    }
    static float get(const void* target) { return static_cast<const video::CLight*>(target)->Intensity; }
};

// Three floats of a particle-system parameter, copied whole whichever component is animated.
struct SEmitterParameter {
    static constexpr int32_t kTypeMask = CAnimationTrackEx::kOtherTypeMask;
    static constexpr core::vector3df kDefault{0.0f, 0.0f, 0.0f};
    // The target points at the parameter's floats themselves, not at the object that holds them,
    // so no setter runs and the holder is not told of the change.
    static void set(void* target, const core::vector3df& value, const CApplicatorInfo*) {
        std::memcpy(target, &value, sizeof(value));
    }
    static core::vector3df get(const void* target) {
        core::vector3df value;
        std::memcpy(&value, target, sizeof(value));
        return value;
    }
};

// One base supplies the key reading, the other the default, type mask, set and get; together they
// make up what CApplyValueEx asks of a mixin.
template <class Key> struct CEmitter3dParamMixin : SVectorKeys<float>, SEmitterParameter {};
// Empty tag types: they carry no behaviour and serve only as the Axis argument of the component
// tracks.
template <class Key> struct CEmitter3dParamXEx {};
template <class Key> struct CEmitter3dParamYEx {};
template <class Key> struct CEmitter3dParamZEx {};
template <class Axis, int Component, class Key>
struct CEmitter3dParamComponentMixin : SVectorComponentKeys<float, Component>, SEmitterParameter {};

using CCameraFovyEx = CVirtualEx<CApplyValueEx<float, CCameraSceneNodeFovyMixin<float>>>;
using CCameraMagyEx = CVirtualEx<CApplyValueEx<float, CCameraSceneNodeMagyMixin<float>>>;
using CCameraZNearEx = CVirtualEx<CApplyValueEx<float, CCameraSceneNodeZNearMixin<float>>>;
using CCameraZFarEx = CVirtualEx<CApplyValueEx<float, CCameraSceneNodeZFarMixin<float>>>;
using CLightColorEx = CVirtualEx<CApplyValueEx<SLightColor, CLightColorMixin<unsigned char>>>;
using CLightIntensityEx = CVirtualEx<CApplyValueEx<float, CLightIntensityMixin<float>>>;
using CEmitter3dParamEx = CVirtualEx<CApplyValueEx<core::vector3df, CEmitter3dParamMixin<float>>>;
// Component selects the key reader, while Axis only becomes part of the type. Nothing here ties
// the two together, so whoever names a track must pass a matching pair.
template <int Component, template <class> class Axis>
using CEmitter3dParamComponentEx =
    CVirtualEx<CApplyValueEx<core::vector3df, CEmitter3dParamComponentMixin<Axis<float>, Component, float>>>;

} // namespace animation_track
} // namespace collada
} // namespace lumora
