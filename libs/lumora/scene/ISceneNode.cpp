/*
 * Keeps a node's position, rotation and scale together with the relative and absolute matrices
 * built from them. The setters store a value and raise bits in flags_;
 * updateAbsoluteTransformation later rebuilds the relative matrix, joins it with the parent's and
 * marks the bounding box stale. Identity bits let it copy a matrix instead of multiplying. A
 * parent has to be updated before its children, because its matrix is read as it stands.
 */
#include "lumora/scene/ISceneNode.h"

#include "lumora/scene/SceneNodeWalk.h"

namespace lumora {
namespace scene {
namespace {

// The dirty bit set from the start makes the constructor's update compute the matrices instead of
// returning early.
constexpr uint32_t kInitialFlags = ESNF_EFFECTIVELY_VISIBLE | ESNF_TRANSFORM_CHANGED | ESNF_ABSOLUTE_DIRTY |
                                   ESNF_ANIMATED | ESNF_SKIP_WHEN_INVISIBLE;

const core::vector3df kZero(0.0f, 0.0f, 0.0f);
const core::vector3df kOne(1.0f, 1.0f, 1.0f);
const core::quaternion kIdentityRotation;

uint32_t identityBits(const core::vector3df& position, const core::quaternion& rotation,
                      const core::vector3df& scale) {
    uint32_t bits = 0;
    if (position == kZero) bits |= ESNF_POSITION_ZERO;
    if (rotation == kIdentityRotation) bits |= ESNF_ROTATION_IDENTITY;
    if (scale == kOne) bits |= ESNF_SCALE_ONE;
    // The combined bit needs all three parts: a zero position and no rotation with scale (2, 2, 2)
    // set two part bits but not this one.
    if (bits == ESNF_PARTS_IDENTITY) bits |= ESNF_RELATIVE_IDENTITY;
    return bits;
}

} // namespace

// The null pointer ends the list, so a new name belongs before it.
const char* const AutomaticCullingNames[] = {"false",          "box",           "frustum_box",
                                             "frustum_sphere", "frustum_box_3", nullptr};

ISceneNode::ISceneNode(int32_t id, const core::vector3df& position, const core::quaternion& rotation,
                       const core::vector3df& scale)
    : position_(position), rotation_(rotation), scale_(scale), id_(id), renderDelegate_(this),
      flags_(kInitialFlags | identityBits(position, rotation, scale)) {
    // Inside a constructor the virtual call runs this class's version, whatever a subclass
    // overrides.
    if (updateAbsoluteTransformation()) markChildrenToUpdate();
}

ISceneNode::~ISceneNode() {
    releaseChildren();
    userData_.reset();
    triangleSelector_.reset();
    animators_.clear();
    // Clearing an intrusive list unlinks its elements without dropping references, so
    // releaseChildren has to come first.
    children_.clear();
}

void ISceneNode::renderThroughDelegate(uint32_t part) {
    // Calls the delegate's own render, so delegates do not chain. The pointer is never null, but
    // it holds no reference on the delegate.
    renderDelegate_->render(part);
}

bool ISceneNode::registerPartThroughDelegate(uint32_t part) {
    return renderDelegate_->registerPart(part);
}

boost::intrusive_ptr<video::CMaterial> ISceneNode::getMaterial(uint32_t part) {
    return nullptr;
}

// The matrices stay as they were: getAbsolutePosition answers the old place until the
// transformation is updated.
void ISceneNode::setPosition(const core::vector3df& position) {
    position_ = position;
    flags_ |= ESNF_ABSOLUTE_DIRTY | ESNF_POSITION_CHANGED;
    setFlag(ESNF_POSITION_ZERO, position == kZero);
    // The combined bit is only ever cleared here, not set. When the parts become identity again,
    // updateRelativeTransformation finds it clear and knows that the matrix still has to be reset.
    if (position != kZero) flags_ &= ~ESNF_RELATIVE_IDENTITY;
}

void ISceneNode::setRotation(const core::quaternion& rotation) {
    rotation_ = rotation;
    flags_ |= ESNF_ABSOLUTE_DIRTY | ESNF_ROTATION_CHANGED;
    setFlag(ESNF_ROTATION_IDENTITY, rotation == kIdentityRotation);
    if (rotation != kIdentityRotation) flags_ &= ~ESNF_RELATIVE_IDENTITY;
}

void ISceneNode::setScale(const core::vector3df& scale) {
    scale_ = scale;
    flags_ |= ESNF_ABSOLUTE_DIRTY | ESNF_SCALE_CHANGED;
    setFlag(ESNF_SCALE_ONE, scale == kOne);
    if (scale != kOne) flags_ &= ~ESNF_RELATIVE_IDENTITY;
}

void ISceneNode::updateRelativeTransformation() {
    if (!(flags_ & ESNF_TRANSFORM_CHANGED)) return;
    if ((flags_ & ESNF_PARTS_IDENTITY) == ESNF_PARTS_IDENTITY) {
        if (!(flags_ & ESNF_RELATIVE_IDENTITY)) {
            flags_ |= ESNF_RELATIVE_IDENTITY;
            relativeTransformation_.makeIdentity();
        }
    } else {
        // After a move alone, the rotation and scale already in the matrix are kept and just the
        // translation is replaced.
        if (flags_ & (ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED)) {
            // Translation times rotation times scale: the scale applies first.
            rotation_.toMatrix(relativeTransformation_);
            if (!(flags_ & ESNF_SCALE_ONE)) {
                const float factors[3] = {scale_.X, scale_.Y, scale_.Z};
                // Each scale factor multiplies one matrix column: scale (2, 1, 1) doubles elements
                // 0 to 2 and leaves the rest.
                for (int column = 0; column < 3; ++column)
                    for (int row = 0; row < 3; ++row)
                        relativeTransformation_[4 * column + row] *= factors[column];
            }
        }
        relativeTransformation_.setTranslation(position_);
        flags_ &= ~ESNF_RELATIVE_IDENTITY;
    }
    flags_ &= ~ESNF_TRANSFORM_CHANGED;
}

const core::matrix4& ISceneNode::getRelativeTransformation() {
    updateRelativeTransformation();
    return relativeTransformation_;
}

// Leaves ESNF_ABSOLUTE_DIRTY set, so calling it again computes again. A dirty parent is enough to
// make the node recompute.
bool ISceneNode::updateAbsoluteTransformation() {
    const uint32_t parentFlags = parent_ ? parent_->flags_ : 0;
    if (!((flags_ | parentFlags) & ESNF_ABSOLUTE_DIRTY)) return false;
    updateRelativeTransformation();
    if (!parent_ || (parentFlags & ESNF_ABSOLUTE_IDENTITY)) {
        if (flags_ & ESNF_RELATIVE_IDENTITY) {
            if (!(flags_ & ESNF_ABSOLUTE_IDENTITY)) {
                absoluteTransformation_.makeIdentity();
                flags_ |= ESNF_ABSOLUTE_IDENTITY;
            }
            flags_ |= ESNF_BOX_DIRTY;
            return true;
        }
        absoluteTransformation_ = relativeTransformation_;
    } else {
        const core::matrix4& parentAbsolute = parent_->getAbsoluteTransformation();
        if (flags_ & ESNF_RELATIVE_IDENTITY)
            absoluteTransformation_ = parentAbsolute;
        else
            parentAbsolute.multiplyAffine(relativeTransformation_, absoluteTransformation_);
    }
    // Reached when the node's relative matrix or its parent's absolute one is not known to be
    // identity, so the shortcut bit must go or children would skip this matrix.
    flags_ &= ~ESNF_ABSOLUTE_IDENTITY;
    flags_ |= ESNF_BOX_DIRTY;
    return true;
}

// Works backwards from the world matrix: the relative matrix is the parent's inverse times it, and
// the parts are read from that. The parent's absolute transformation must be current.
void ISceneNode::setAbsoluteTransformation(const core::matrix4& transformation) {
    absoluteTransformation_ = transformation;
    const bool underIdentity = !parent_ || (parent_->flags_ & ESNF_ABSOLUTE_IDENTITY);
    if (underIdentity) {
        relativeTransformation_ = transformation;
    } else {
        core::matrix4 parentInverse(core::matrix4::EM4CONST_NOTHING);
        parent_->getAbsoluteTransformation().getInverse(parentInverse);
        relativeTransformation_.multiply(parentInverse, transformation);
    }

    const core::matrix4& m = relativeTransformation_;
    position_ = m.getTranslation();
    core::matrix4 rotation;
    float lengths[3];
    for (int column = 0; column < 3; ++column) {
        const core::vector3df axis(m[4 * column], m[4 * column + 1], m[4 * column + 2]);
        // A column's length is the scale on that axis, and the column divided by it is the
        // rotation: (0, 2, 0) gives scale 2 and (0, 1, 0).
        lengths[column] = axis.getLength();
        for (int row = 0; row < 3; ++row)
            rotation[4 * column + row] = m[4 * column + row] / lengths[column];
    }
    scale_.set(lengths[0], lengths[1], lengths[2]);
    rotation_ = rotation;

    const uint32_t identity = identityBits(position_, rotation_, scale_);
    // The old identity bits are cleared before the new ones go in, since they described the
    // replaced matrices.
    flags_ = (flags_ & ~(ESNF_PARTS_IDENTITY | ESNF_RELATIVE_IDENTITY | ESNF_ABSOLUTE_IDENTITY)) | identity;
    if ((identity & ESNF_RELATIVE_IDENTITY) && underIdentity) flags_ |= ESNF_ABSOLUTE_IDENTITY;
    // The cached box described the former transformation.
    flags_ |= ESNF_BOX_DIRTY;
    markChildrenToUpdate();
}

void ISceneNode::refreshAbsolutePosition(bool recursive) {
    // Without recursion the direct children are marked but keep their old matrices until they are
    // updated themselves.
    if (recursive)
        runTransformationPass();
    else if (updateAbsoluteTransformation())
        markChildrenToUpdate();
}

// Reaches one level down; grandchildren get their mark when the child is updated in turn.
void ISceneNode::markChildrenToUpdate() {
    for (ISceneNode& child : children_)
        child.flags_ |= ESNF_ABSOLUTE_DIRTY;
}

const core::aabbox3df& ISceneNode::getAbsoluteBoundingBox() {
    // Uses the absolute matrix as last computed, so after a move the transformation must be
    // updated first for the box to follow.
    if (flags_ & ESNF_BOX_DIRTY) {
        absoluteBoundingBox_ = getBoundingBox();
        absoluteTransformation_.transformBoundingBox(absoluteBoundingBox_);
        flags_ &= ~ESNF_BOX_DIRTY;
    }
    return absoluteBoundingBox_;
}

} // namespace scene
} // namespace lumora
