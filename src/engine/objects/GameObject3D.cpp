#include "engine/objects/GameObject3D.h"

#include "core/events/EventDispatcher.h"
#include "engine/math/Transforms.h"
#include "engine/objects/SceneNodeChangedEvent.h"
#include "engine/templates/EntityTemplate.h"
#include "game/data/save/SaveArchive.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <cmath>

namespace {

// The collada skinned mesh node: the parts of a model that play animations.
constexpr uint32_t kSkinnedMeshNodeType = lumora::scene::makeTypeCode("daes");

} // namespace

GameObject3D::GameObject3D() : transform_(lumora::core::matrix4::EM4CONST_NOTHING) {
    MakeIdentityTransform(transform_);
}

GameObject3D::GameObject3D(const lumora::core::matrix4& transform) : transform_(transform) {}

GameObject3D::~GameObject3D() = default;

void GameObject3D::SetSceneNode(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node) {
    const boost::intrusive_ptr<lumora::scene::ISceneNode> oldNode = sceneNode_;
    sceneNode_ = node;
    SceneNodeChangedEvent changed(oldNode, node);
    EventDispatcher::GetInstance().Dispatch(&changed);
    node->setAbsoluteTransformation(oldNode ? oldNode->getAbsoluteTransformation() : transform_);
    childNodes_.clear();
    node->getSceneNodesFromType(kSkinnedMeshNodeType, childNodes_);
}

void GameObject3D::SyncTransform() {
    if (sceneNode_) transform_ = sceneNode_->getAbsoluteTransformation(); // else the stored one stays
}

SaveArchive& GameObject3D::Load(SaveArchive& archive) {
    return archive.ReadMatrix(transform_.M);
}

SaveArchive& GameObject3D::Save(SaveArchive& archive) {
    SyncTransform();
    return archive.WriteMatrix(transform_.M);
}

// The forward axis is the node's +Z turned by its transformation: (M[8], M[9], M[10]). Its heading in
// the ground plane comes from both ground components, so a scaled node and rounding past 1 are harmless.
float GameObject3D::GetYaw() const {
    const lumora::core::matrix4& m = sceneNode_->getAbsoluteTransformation();
    return static_cast<float>(std::atan2(static_cast<double>(m[8]), static_cast<double>(m[10])));
}

void GameObject3D::SetSoundEvents(const EntityTemplate& entityTemplate) {
    for (const auto& [key, name] : entityTemplate.GetSoundNames())
        soundEvents_[key] = core::audio::AudioEvent(name);
}

core::audio::AudioEvent& GameObject3D::GetSoundEvent(int32_t key) {
    const auto found = soundEvents_.find(key);
    return found == soundEvents_.end() ? silentEvent_ : found->second;
}
