/*
 * Places a scene node so that it turns with the active camera, either fully or only about its up
 * axis. The update takes the camera from the scene manager, asks computeFacing for a pure
 * rotation, and inserts it between the parent's position and the rest of the parent's transform.
 * The node's relative transform comes last, so its offset swings around the parent's position.
 * Bounding boxes leave the turn out: the local box is widened around the origin, and only the
 * parent's matrix is applied to it.
 */
#include "lumora/collada/BillboardSceneNode.h"

#include "lumora/collada/InstanceRecords.h"
#include "lumora/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace collada {
namespace {

constexpr uint32_t kFloatSize = 4;

core::vector3df vectorAt(const SResRecord& record, uint32_t offset) {
    return core::vector3df(record.f32(offset), record.f32(offset + kFloatSize),
                           record.f32(offset + 2 * kFloatSize));
}

core::vector3df normalized(core::vector3df v) {
    return v.normalize();
}

// The matrix whose first three columns (the images of x, y and z) are the three axes.
core::matrix4 axesMatrix(const core::vector3df& x, const core::vector3df& y, const core::vector3df& z) {
    // The default matrix is the identity, so the translation stays zero.
    core::matrix4 m;
    m[0] = x.X, m[1] = x.Y, m[2] = x.Z;
    m[4] = y.X, m[5] = y.Y, m[6] = y.Z;
    m[8] = z.X, m[9] = z.Y, m[10] = z.Z;
    return m;
}

} // namespace

// The modes are not range checked. An axis mode other than kAboutUpAxis means full facing, and a
// facing mode other than kAlongViewDirection means aiming at the camera's position.
SBillboardInfo SBillboardInfo::read(const SResRecord& record) {
    SBillboardInfo info;
    info.AxisMode = record.u32(0);
    info.FacingMode = record.u32(kFacingModeOffset);
    info.FrontAxis = vectorAt(record, kFrontAxisOffset);
    info.UpAxis = vectorAt(record, kUpAxisOffset);
    return info;
}

CBillboardSceneNode::CBillboardSceneNode(const CColladaDatabase& database, const SResRecord& record,
                                         int32_t id)
    : CSceneNode(database, record, id), info_(SBillboardInfo::read(record.ref(instrecord::kNodeBillboard))) {}

core::matrix4 CBillboardSceneNode::computeFacing(const core::matrix4& m,
                                                 const core::vector3df& parentPosition,
                                                 const scene::CCameraSceneNode& camera) const {
    const core::matrix4 view = camera.getViewMatrix();
    core::vector3df a = info_.FrontAxis;
    core::vector3df b = info_.UpAxis;
    // The axes are carried into the parent's orientation, and normalising removes its scale.
    m.rotateVect(a);
    m.rotateVect(b);
    a.normalize();
    b.normalize();
    // Completes a frame around the front axis, since the up axis need not be perpendicular to it.
    // Front (0, 0, 1) and up (0, 1, 0) give r = (1, 0, 0) and s = (0, 1, 0).
    const core::vector3df r = normalized(b.crossProduct(a));
    const core::vector3df s = normalized(a.crossProduct(r));
    // Along the view direction, d is the same for all nodes seen by a camera; otherwise it points
    // from the parent's position to the camera.
    const core::vector3df d = info_.FacingMode == SBillboardInfo::kAlongViewDirection
                                  ? core::vector3df(view[2], view[6], view[10])
                                  : normalized(camera.getAbsolutePosition() - parentPosition);

    if (info_.AxisMode == SBillboardInfo::kAboutUpAxis) {
        // n and l are the front axis and d with their parts along the up axis removed. For up (0,
        // 1, 0) and d (0.6, 0.8, 0), l is (1, 0, 0).
        const core::vector3df n = normalized(r.crossProduct(b));
        const core::vector3df l = normalized(b.crossProduct(d).crossProduct(b));
        // Rounding can push the product of two unit vectors just past 1, where acos returns NaN.
        const float c = std::max(-1.0f, std::min(1.0f, n.dotProduct(l)));
        float theta = std::acos(c);
        // acos gives only 0 to pi, so the side has to come from the cross product: front (0, 0, 1)
        // and l (1, 0, 0) about up (0, 1, 0) keep a positive quarter turn.
        if (b.dotProduct(n.crossProduct(l)) < 0.0f) theta = -theta;
        const float sine = std::sin(theta / 2.0f);
        return core::quaternion(b.X * sine, b.Y * sine, b.Z * sine, std::cos(theta / 2.0f)).toMatrix();
    }

    core::vector3df x(view[0], view[4], view[8]);
    core::vector3df u(view[1], view[5], view[9]);
    if (info_.FacingMode != SBillboardInfo::kAlongViewDirection) {
        // The camera's own right and up are not perpendicular to d here, so both are rebuilt
        // around it. The second product needs no normalising, as its factors are perpendicular
        // unit vectors.
        x = normalized(u.crossProduct(d));
        u = d.crossProduct(x);
    }
    const core::matrix4 facing = axesMatrix(x, u, d);
    core::matrix4 inverse;
    // Parallel front and up axes span no frame, so there is no inverse to build a turn from.
    if (!axesMatrix(r, s, a).getInverse(inverse)) {
        core::matrix4 collapsed(core::matrix4::EM4CONST_NOTHING);
        // This constructor argument leaves the elements unset, so they are filled by hand.
        std::fill(collapsed.M, collapsed.M + 16, 0.0f);
        return collapsed;
    }
    core::matrix4 turn;
    // Undoing the starting frame first makes the turn carry r, s and a onto x, u and d.
    facing.multiplyAffine(inverse, turn);
    return turn;
}

bool CBillboardSceneNode::updateAbsoluteTransformation() {
    scene::CSceneManager* manager = getSceneManager();
    boost::intrusive_ptr<scene::CCameraSceneNode> camera = manager ? manager->getActiveCamera() : nullptr;
    // Without a camera there is nothing to face, and the node behaves like an ordinary one.
    if (!camera) return CSceneNode::updateAbsoluteTransformation();

    static const core::matrix4 kIdentity;
    const core::matrix4& m = getParent() ? getParent()->getAbsoluteTransformation() : kIdentity;
    const core::vector3df parentPosition = m.getTranslation();
    const core::matrix4 turn = computeFacing(m, parentPosition, *camera);

    // Affine products throughout: a collapsed turn still leaves the node at the parent's position.
    core::matrix4 placed;
    placed.setTranslation(parentPosition);
    // The parent's translation is taken out here because placed already applies it after the turn.
    // Left in, it would be rotated too, and a parent at (10, 0, 0) would have its billboard swung
    // around the world origin.
    core::matrix4 parentLinear = m;
    parentLinear.setTranslation(0.0f, 0.0f, 0.0f);
    core::matrix4 placedTurn;
    placed.multiplyAffine(turn, placedTurn);
    core::matrix4 world;
    placedTurn.multiplyAffine(parentLinear, world);

    const core::matrix4& relative = getRelativeTransformation();
    if (getFlags() & scene::ESNF_RELATIVE_IDENTITY) {
        setAbsoluteTransformationField(world);
    } else {
        core::matrix4 absolute;
        world.multiplyAffine(relative, absolute);
        setAbsoluteTransformationField(absolute);
    }
    setFlag(scene::ESNF_ABSOLUTE_IDENTITY, false);
    setFlag(scene::ESNF_BOX_DIRTY, true);
    // The result depends on the camera, so a change is reported even when neither node nor parent
    // has moved.
    return true;
}

const core::aabbox3df& CBillboardSceneNode::getAbsoluteBoundingBox() {
    if (getFlags() & scene::ESNF_BOX_DIRTY) {
        absoluteBox_ = getBoundingBox();
        if (getParent()) getParent()->getAbsoluteTransformation().transformBoundingBox(absoluteBox_);
        setFlag(scene::ESNF_BOX_DIRTY, false);
    }
    return absoluteBox_;
}

void CBillboardSceneNode::updateBoundingBoxFromChildren() {
    CSceneNode::updateBoundingBoxFromChildren();
    const core::aabbox3df box = getBoundingBox();
    if (box.isEmpty()) return;
    // A box from (-1, 0, 0) to (3, 4, 0) has edges at distances 1 and 5, so r is 5 and the cube
    // runs from -5 to 5.
    const float r = std::sqrt(std::max(box.MinEdge.getLengthSQ(), box.MaxEdge.getLengthSQ()));
    core::aabbox3df widened(-r, -r, -r, r, r, r);
    if (info_.AxisMode == SBillboardInfo::kAboutUpAxis) {
        // Turning about an axis leaves extents along it unchanged, so with up (0, 1, 0) the box
        // above keeps Y from 0 to 4. The comparison is with the positive coordinate axes; other up
        // axes keep the full cube.
        if (info_.UpAxis == core::vector3df(1.0f, 0.0f, 0.0f)) {
            widened.MinEdge.X = box.MinEdge.X;
            widened.MaxEdge.X = box.MaxEdge.X;
        } else if (info_.UpAxis == core::vector3df(0.0f, 1.0f, 0.0f)) {
            widened.MinEdge.Y = box.MinEdge.Y;
            widened.MaxEdge.Y = box.MaxEdge.Y;
        } else if (info_.UpAxis == core::vector3df(0.0f, 0.0f, 1.0f)) {
            widened.MinEdge.Z = box.MinEdge.Z;
            widened.MaxEdge.Z = box.MaxEdge.Z;
        }
    }
    setBoundingBox(widened);
}

} // namespace collada
} // namespace lumora
