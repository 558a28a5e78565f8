// ISceneNode, part: its attributes, cloning and render tree.
#include "lumora/io/IAttributes.h"
#include "lumora/scene/ISceneNode.h"

#include <cwchar>

namespace lumora {
namespace scene {
namespace {

// Pi / 180: 90 degrees times this gives about 1.5708 radians.
constexpr float kDegreesToRadians = 0.017453292f;

// Both directions ask this one function, so the two layer attributes are read under the same
// condition as they are written. Null options leave them out.
bool writesLayerOptions(const io::SAttributeReadWriteOptions* options) {
    return options && options->mode == 2;
}

// The stored type name decides the format: a "vector3d" entry is converted from Euler angles, and
// anything else, a missing type name included, is read as a quaternion.
core::quaternion readRotation(const io::IAttributes& in) {
    const wchar_t* typeName = in.getAttributeTypeName("Rotation");
    if (typeName && std::wcscmp(typeName, L"vector3d") == 0) {
        // Older files keep Euler angles in degrees.
        const core::vector3df degrees = in.getAttributeAsVector3d("Rotation");
        core::quaternion rotation;
        rotation.fromEulerRadians(degrees.X * kDegreesToRadians, degrees.Y * kDegreesToRadians,
                                  degrees.Z * kDegreesToRadians);
        return rotation;
    }
    return in.getAttributeAsQuaternion("Rotation");
}

} // namespace

void ISceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
    if (!out) return;
    const uint32_t type = getType();
    // Unpacks the type code lowest byte first, the reverse of makeTypeCode: 0x72726574 becomes
    // 't', 'e', 'r', 'r'. The fifth element ends the string.
    const char typeLetters[5] = {static_cast<char>(type), static_cast<char>(type >> 8),
                                 static_cast<char>(type >> 16), static_cast<char>(type >> 24), '\0'};
    out->addString("Type", typeLetters, true);
    out->addString("Name", getName(), false);
    out->addString("UID", getUID(), false);
    out->addString("ScopeID", getScopeID(), false);
    out->addInt("Id", getID(), false);
    out->addVector3d("Position", getPosition(), false);
    out->addQuaternion("Rotation", getRotation(), false);
    out->addVector3d("Scale", getScale(), false);
    // The node's own setting: writing the effective visibility would reload a visible child of a
    // hidden parent as hidden.
    out->addBool("Visible", (flags_ & ESNF_VISIBLE) != 0, false);
    out->addEnum("AutomaticCulling", static_cast<int32_t>(flags_ & ESNF_CULLING_MASK), AutomaticCullingNames,
                 false);
    out->addBool("IsDebugObject", isDebugObject(), false);
    if (writesLayerOptions(options)) {
        out->addFloat("Camera Offset", getCameraOffset(), false);
        out->addInt("Rendering Layer", getRenderingLayer(), false);
    }
}

// The type, UID and scope id that serializeAttributes writes are not read back here. Position,
// rotation and scale are all set before the absolute transformation is updated once at the end.
void ISceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
    if (!in) return;
    setName(in->getAttributeAsString("Name"));
    setID(in->getAttributeAsInt("Id"));
    setPosition(in->getAttributeAsVector3d("Position"));
    setRotation(readRotation(*in));
    setScale(in->getAttributeAsVector3d("Scale"));
    setVisible(in->getAttributeAsBool("Visible"));
    // An absent or unknown mode keeps the current one.
    const int32_t culling = in->getAttributeAsEnumIndex("AutomaticCulling", AutomaticCullingNames);
    // Clears the three mode bits before setting the new ones, so the other flags survive: flags
    // 0x1A with mode 4 become 0x18, then 0x1C.
    if (culling >= 0) flags_ = (flags_ & ~ESNF_CULLING_MASK) | static_cast<uint32_t>(culling);
    setIsDebugObject(in->getAttributeAsBool("IsDebugObject"));
    if (writesLayerOptions(options)) {
        setCameraOffset(in->getAttributeAsFloat("Camera Offset"));
        setRenderingLayer(in->getAttributeAsInt("Rendering Layer"));
    }
    // The children's absolute transformations build on this one, so they are marked when the
    // update reports a change.
    if (updateAbsoluteTransformation()) markChildrenToUpdate();
}

// Makes this node a copy of the source, with its own clones of the children and animators. The
// triangle selector and user data are taken over from the source, not cloned through this
// function.
void ISceneNode::cloneMembers(ISceneNode* source) {
    if (name_ != source->name_) name_ = source->name_;
    absoluteTransformation_ = source->absoluteTransformation_;
    relativeTransformation_ = source->relativeTransformation_;
    position_ = source->position_;
    rotation_ = source->rotation_;
    scale_ = source->scale_;
    id_ = source->id_;
    setTriangleSelector(source->triangleSelector_);
    // Must come before the children are added: addChild reads this node's visibility to set each
    // child's ESNF_PARENT_VISIBLE bit.
    flags_ = source->flags_;
    // The copy starts outside any scene. With no manager, addChild and addAnimator below find no
    // culler to notify; the copied subtree gets its manager when it is added to a node in a scene.
    sceneManager_ = nullptr;
    userData_ = source->userData_;
    for (ISceneNode& child : source->children_) {
        // A child whose clone() answers null is left out, and the remaining children are still
        // copied.
        if (boost::intrusive_ptr<ISceneNode> copy = child.clone()) addChild(copy);
    }
    for (const auto& animator : source->animators_) {
        if (boost::intrusive_ptr<ISceneNodeAnimator> copy = animator->createClone()) addAnimator(copy);
    }
}

// Each node becomes a group whose first entry is a leaf for the node itself, followed by one group
// per child. A node with two childless children gives a group of one leaf and two groups, each
// holding a single leaf. The recursion goes one call deeper per tree level.
void ISceneNode::buildRenderTree(SRenderTree* tree) {
    if (!tree) return;
    tree->kind = SRenderTree::ERT_GROUP;
    SRenderTree* leaf = SRenderTree::create();
    leaf->node = this;
    tree->children.push_back(leaf);
    for (ISceneNode& child : children_) {
        SRenderTree* group = SRenderTree::create();
        child.buildRenderTree(group);
        tree->children.push_back(group);
    }
}

} // namespace scene
} // namespace lumora
