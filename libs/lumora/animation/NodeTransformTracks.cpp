/*
 * Maps a property code and a key encoding, both known only at run time, to the track instance
 * compiled for that pair. getSceneNodeTrack turns the encoding into a template argument, and
 * nodeTrack then selects the mixin for the property.
 */
#include "lumora/animation/NodeTransformTracks.h"

namespace lumora {
namespace collada {
namespace animation_track {

namespace {

// Codes 6 to 9 share one angle track, because the rotation axis is read from the animation's own
// data and not from the code.
enum ENodeProperty : int32_t {
    ENP_POSITION = 1,
    ENP_POSITION_X = 2,
    ENP_POSITION_Y = 3,
    ENP_POSITION_Z = 4,
    ENP_ROTATION = 5,
    ENP_ROTATION_ANGLE_FIRST = 6,
    ENP_ROTATION_ANGLE_LAST = 9,
    ENP_SCALE = 10,
    ENP_SCALE_X = 11,
    ENP_SCALE_Y = 12,
    ENP_SCALE_Z = 13,
};

// For single components the number after the axis type (0, 1 or 2) decides which element is
// animated, so it must agree with the property case.
template <class Key> const CAnimationTrackEx* nodeTrack(int32_t property) {
    using core::quaternion;
    using core::vector3df;
    switch (property) {
    case ENP_POSITION:
        return CNodeTrack<vector3df, CSceneNodePositionMixin<Key>>::getInstance();
    case ENP_POSITION_X:
        return CNodeTrack<
            vector3df, CSceneNodePositionComponentMixin<CSceneNodePositionXEx<Key>, 0, Key>>::getInstance();
    case ENP_POSITION_Y:
        return CNodeTrack<
            vector3df, CSceneNodePositionComponentMixin<CSceneNodePositionYEx<Key>, 1, Key>>::getInstance();
    case ENP_POSITION_Z:
        return CNodeTrack<
            vector3df, CSceneNodePositionComponentMixin<CSceneNodePositionZEx<Key>, 2, Key>>::getInstance();
    case ENP_ROTATION:
        return CNodeTrack<quaternion, CSceneNodeQuaternionMixin<Key>>::getInstance();
    case ENP_SCALE:
        return CNodeTrack<vector3df, CSceneNodeScaleMixin<Key>>::getInstance();
    case ENP_SCALE_X:
        return CNodeTrack<vector3df,
                          CSceneNodeScaleComponentMixin<CSceneNodeScaleXEx<Key>, 0, Key>>::getInstance();
    case ENP_SCALE_Y:
        return CNodeTrack<vector3df,
                          CSceneNodeScaleComponentMixin<CSceneNodeScaleYEx<Key>, 1, Key>>::getInstance();
    case ENP_SCALE_Z:
        return CNodeTrack<vector3df,
                          CSceneNodeScaleComponentMixin<CSceneNodeScaleZEx<Key>, 2, Key>>::getInstance();
    default:
        break;
    }
    // Reached through the default case: 7 returns the angle track, while 0 or 14 falls through to
    // null.
    if (property >= ENP_ROTATION_ANGLE_FIRST && property <= ENP_ROTATION_ANGLE_LAST)
        return CNodeTrack<quaternion, CSceneNodeQuaternionAngleMixin<Key>>::getInstance();
    return nullptr;
}

} // namespace

// Key types other than char and short are read as float. For example, property 3 with EAKT_SHORT
// gives the Y position track with int16_t keys.
const CAnimationTrackEx* getSceneNodeTrack(int32_t property, int32_t keyType) {
    switch (keyType) {
    case EAKT_CHAR:
        return nodeTrack<int8_t>(property);
    case EAKT_SHORT:
        return nodeTrack<int16_t>(property);
    default:
        return nodeTrack<float>(property);
    }
}

} // namespace animation_track
} // namespace collada
} // namespace lumora
