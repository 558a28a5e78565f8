#pragma once

#include "lumora/math/Quaternion.h"
#include "lumora/math/Vector3d.h"

#include <cstdint>

namespace lumora {
namespace collada {

// The value applier of an animation: it turns the animation's keys into values and writes them into
// what the animation drives. An applier holds no data: every class has exactly one shared instance,
// made on first use, and the scene database hands out its address for each animation whose channel
// and key encoding match the class.
class CAnimationTrackEx {
public:
    virtual ~CAnimationTrackEx() = default;

protected:
    CAnimationTrackEx() = default;
};

namespace animation_track {

// Mixins: how keys of type Key are read and where the value goes.
template <class Key> struct CSceneNodePositionMixin {};
template <class Key> struct CSceneNodePositionXEx {};
template <class Key> struct CSceneNodePositionYEx {};
template <class Key> struct CSceneNodePositionZEx {};
template <class Axis, int Component> struct CSceneNodePositionComponentMixin {};
template <class Key> struct CSceneNodeQuaternionMixin {};
template <class Key> struct CSceneNodeQuaternionAngleMixin {};
template <class Key> struct CSceneNodeScaleMixin {};
template <class Key> struct CSceneNodeScaleXEx {};
template <class Key> struct CSceneNodeScaleYEx {};
template <class Key> struct CSceneNodeScaleZEx {};
template <class Axis, int Component> struct CSceneNodeScaleComponentMixin {};
struct CCameraSceneNodeFovyMixin {};
struct CCameraSceneNodeMagyMixin {};
struct CCameraSceneNodeZNearMixin {};
struct CCameraSceneNodeZFarMixin {};
struct CLightColorMixin {};
struct CLightIntensityMixin {};
struct CEmitter3dParamMixin {};
struct CEmitter3dParamXEx {};
struct CEmitter3dParamYEx {};
struct CEmitter3dParamZEx {};
template <class Axis, int Component> struct CEmitter3dParamComponentMixin {};

// Material parameters: the key and parameter value types, the setter policy, and the mixin over N
// elements of which component C is animated (-1: the whole value).
template <class KeyValue, class ParameterValue> struct SAnimationTypes {};
template <class Types> struct SMaterialSetParam {};
template <class Element, int N, class Policy, int C, class Stored> struct CMixin {};
template <class Element, int N, int C>
using CMaterialMixin = CMixin<Element, N, SMaterialSetParam<SAnimationTypes<Element, Element>>, C, Element>;

template <class Value, class Mixin> class CApplyValueEx : public CAnimationTrackEx {};

// The shared instance of an applier class.
template <class Track> const CAnimationTrackEx* sharedTrack() {
    static const Track instance;
    return &instance;
}

template <class Apply> class CVirtualEx : public Apply {
public:
    static const CAnimationTrackEx* getInstance() { return sharedTrack<CVirtualEx>(); }
};

// Appliers of one value class each.
class CFloatEx : public CAnimationTrackEx {
public:
    static const CAnimationTrackEx* getInstance() { return sharedTrack<CFloatEx>(); }
};
class CWeightEx : public CAnimationTrackEx {
public:
    static const CAnimationTrackEx* getInstance() { return sharedTrack<CWeightEx>(); }
};
class CVisibilityEx : public CAnimationTrackEx {
public:
    static const CAnimationTrackEx* getInstance() { return sharedTrack<CVisibilityEx>(); }
};
// The one applier of the texture-transform kinds.
class CTextureTransformEx : public CAnimationTrackEx {
public:
    static const CAnimationTrackEx* getInstance() { return sharedTrack<CTextureTransformEx>(); }
};

template <class Value, class Mixin> const CAnimationTrackEx* track() {
    return CVirtualEx<CApplyValueEx<Value, Mixin>>::getInstance();
}

} // namespace animation_track
} // namespace collada
} // namespace lumora
