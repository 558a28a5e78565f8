/*
 * Builds the tracks that animate a scene node's position, scale and rotation. Each mixin joins two
 * halves: a key reader, which decodes and interpolates the stored keys, and a destination, which
 * sets or gets the value on the node. CNodeTrack wraps a mixin into a track, and getSceneNodeTrack
 * hands it out by property code and key type. The halves meet only in the value type, so position
 * and scale share the same vector readers.
 */
#pragma once

#include "lumora/animation/ApplyValue.h"
#include "lumora/animation/KeyValues.h"
#include "lumora/scene/ISceneNode.h"

#include <cmath>
#include <type_traits>

namespace lumora {
namespace collada {
namespace animation_track {

// Where a node track's value goes: the target is a scene node.
struct SNodePosition {
    static constexpr int32_t kTypeMask = CAnimationTrackEx::kPositionTypeMask;
    static constexpr core::vector3df kDefault{0.0f, 0.0f, 0.0f};
    // The cast from void* is unchecked and adjusts no address, so the target must have been stored
    // from an ISceneNode pointer, not from a pointer to some other base or derived type. The same
    // holds for the scale and rotation destinations.
    static void set(void* target, const core::vector3df& value, const CApplicatorInfo*) {
        static_cast<scene::ISceneNode*>(target)->setPosition(value);
    }
    static core::vector3df get(const void* target) {
        return static_cast<const scene::ISceneNode*>(target)->getPosition();
    }
};

struct SNodeScale {
    static constexpr int32_t kTypeMask = CAnimationTrackEx::kScaleTypeMask;
    static constexpr core::vector3df kDefault{0.0f, 0.0f, 0.0f};
    static void set(void* target, const core::vector3df& value, const CApplicatorInfo*) {
        static_cast<scene::ISceneNode*>(target)->setScale(value);
    }
    static core::vector3df get(const void* target) {
        return static_cast<const scene::ISceneNode*>(target)->getScale();
    }
};

struct SNodeRotation {
    static constexpr int32_t kTypeMask = CAnimationTrackEx::kRotationTypeMask;
    // The identity rotation: no vector part and w = 1.
    static constexpr core::quaternion kDefault{0.0f, 0.0f, 0.0f, 1.0f};
    static void set(void* target, const core::quaternion& value, const CApplicatorInfo*) {
        static_cast<scene::ISceneNode*>(target)->setRotation(value);
    }
    static core::quaternion get(const void* target) {
        return static_cast<const scene::ISceneNode*>(target)->getRotation();
    }
};

// Whole vectors: three decoded components, interpolated per component.
template <class Key> struct SVectorKeys {
    // When the key lies outside its buffer this returns false and leaves out unchanged.
    static bool key(const SAnimationAccessor& accessor, int32_t index, core::vector3df& out) {
        float v[3];
        if (!readKey<Key, 3>(accessor, index, v)) return false;
        out.set(v[0], v[1], v[2]);
        return true;
    }
    static bool interpolate(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                            core::vector3df& out) {
        core::vector3df a;
        core::vector3df b;
        if (!key(accessor, keyA, a) || !key(accessor, keyB, b)) return false;
        // This form gives exactly a at t = 0 and exactly b at t = 1 for finite values.
        out.set((1.0f - t) * a.X + t * b.X, (1.0f - t) * a.Y + t * b.Y, (1.0f - t) * a.Z + t * b.Z);
        return true;
    }
};

// One animated component; the other two come from the animation's rest value.
template <class Key, int Component> struct SVectorComponentKeys {
    // Fails unless the animation has a rest value of at least three floats, even though one of
    // them is replaced. With rest (1, 2, 3), Component 1 and component 5 the result is (1, 5, 3).
    static bool compose(const SAnimationAccessor& accessor, float component, core::vector3df& out) {
        float rest[3];
        if (!readStaticFloats(accessor, rest, 3)) return false;
        rest[Component] = component;
        out.set(rest[0], rest[1], rest[2]);
        return true;
    }
    static bool key(const SAnimationAccessor& accessor, int32_t index, core::vector3df& out) {
        float value;
        return readKey<Key, 1>(accessor, index, &value) && compose(accessor, value, out);
    }
    static bool interpolate(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                            core::vector3df& out) {
        float a;
        float b;
        if (!readKey<Key, 1>(accessor, keyA, &a) || !readKey<Key, 1>(accessor, keyB, &b)) return false;
        // Only the animated component is blended, before the rest value is filled in: keys 2 and 6
        // at t = 0.25 give 3.
        return compose(accessor, a + t * (b - a), out);
    }
};

// Quaternions (x, y, z, w), interpolated on the shorter arc.
template <class Key> struct SQuaternionKeys {
    static bool key(const SAnimationAccessor& accessor, int32_t index, core::quaternion& out) {
        float q[4];
        if (!readKey<Key, 4>(accessor, index, q)) return false;
        out = core::quaternion(q[0], q[1], q[2], q[3]);
        return true;
    }
    static bool interpolate(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                            core::quaternion& out) {
        // An ordinary if, so both branches must compile for every Key. Quantised keys take the
        // separate routine; float keys are decoded and blended here.
        if (!std::is_same<Key, float>::value)
            return interpolateQuantizedQuaternion<Key>(accessor, keyA, keyB, t, out);
        core::quaternion a;
        core::quaternion b;
        if (!key(accessor, keyA, a) || !key(accessor, keyB, b)) return false;
        // The divisor is 1 apart from rounding, so the weight is in effect t.
        out.slerp(a, b, t / (t + (1.0f - t)));
        return true;
    }
};

// An angle in radians about the animation's axis (kept at its stored length).
template <class Key> struct SAngleKeys {
    // Builds the quaternion from the half angle: pi about (0, 0, 1) gives about (0, 0, 1, 0).
    // Since the axis is not normalised, the result has unit length only if the stored axis does.
    static bool rotation(const SAnimationAccessor& accessor, float angle, core::quaternion& out) {
        float axis[3];
        if (!readStaticFloats(accessor, axis, 3)) return false;
        const float half = angle * 0.5f;
        const float s = std::sin(half);
        out = core::quaternion(axis[0] * s, axis[1] * s, axis[2] * s, std::cos(half));
        return true;
    }
    static bool key(const SAnimationAccessor& accessor, int32_t index, core::quaternion& out) {
        float angle;
        return readKey<Key, 1>(accessor, index, &angle) && rotation(accessor, angle, out);
    }
    // Blends the angle and not the quaternion, so the turn follows the stored numbers even beyond
    // half a circle: from 0 to 2 pi, t = 0.5 gives pi, where quaternion keys would see two equal
    // orientations and not move.
    static bool interpolate(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                            core::quaternion& out) {
        float a;
        float b;
        if (!readKey<Key, 1>(accessor, keyA, &a) || !readKey<Key, 1>(accessor, keyB, &b)) return false;
        return rotation(accessor, a + t * (b - a), out);
    }
};

// The mixins of the node tracks, each for float, short and signed char keys.
template <class Key> struct CSceneNodePositionMixin : SVectorKeys<Key>, SNodePosition {};
// The empty axis types hold no data or behaviour; they only make the mixin of each axis a distinct
// type.
template <class Key> struct CSceneNodePositionXEx {};
template <class Key> struct CSceneNodePositionYEx {};
template <class Key> struct CSceneNodePositionZEx {};
// Component, not Axis, selects the animated element. The reader supplies key and interpolate, the
// destination supplies kTypeMask, kDefault, set and get; a member name present in both bases would
// make its use through the mixin ambiguous.
template <class Axis, int Component, class Key>
struct CSceneNodePositionComponentMixin : SVectorComponentKeys<Key, Component>, SNodePosition {};
template <class Key> struct CSceneNodeScaleMixin : SVectorKeys<Key>, SNodeScale {};
template <class Key> struct CSceneNodeScaleXEx {};
template <class Key> struct CSceneNodeScaleYEx {};
template <class Key> struct CSceneNodeScaleZEx {};
template <class Axis, int Component, class Key>
struct CSceneNodeScaleComponentMixin : SVectorComponentKeys<Key, Component>, SNodeScale {};
// Both rotation mixins write a whole quaternion to the node and differ only in their keys: four
// components here, one angle in the mixin below.
template <class Key> struct CSceneNodeQuaternionMixin : SQuaternionKeys<Key>, SNodeRotation {};
template <class Key> struct CSceneNodeQuaternionAngleMixin : SAngleKeys<Key>, SNodeRotation {};

// Value must match the mixin: vector3df for position and scale, quaternion for both rotation
// forms.
template <class Value, class Mixin> using CNodeTrack = CVirtualEx<CApplyValueEx<Value, Mixin>>;

// The node track for a property code (1 to 13) and key encoding; null for other codes.
const CAnimationTrackEx* getSceneNodeTrack(int32_t property, int32_t keyType);

} // namespace animation_track
} // namespace collada
} // namespace lumora
