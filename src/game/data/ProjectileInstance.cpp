/*
 * Carries a thrown object from launch to removal. Launch finds the two end points, places the node
 * at the start, hands it to a jump animator and then hangs the effects on it. The object keeps the
 * animator so that a later launch can take the old flight off first.
 */
#include "game/data/ProjectileInstance.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "engine/anim/JumpAnimator.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/templates/ProjectileTemplate.h"

namespace {

constexpr bool kTiltAlongTheArc = true;

// The node of the object's model named by the text constant, none without a model or such a node.
ProjectileInstance::NodePtr namedNode(GameObject3D& object, ConstantId name) {
    const ProjectileInstance::NodePtr& model = object.GetSceneNodeRef();
    if (!model) return nullptr;
    return model->getSceneNodeFromName(ConstantsTable::GetInstance().Get(name).GetString().c_str());
}

} // namespace

ProjectileInstance::ProjectileInstance(const std::shared_ptr<ProjectileTemplate>& projectileTemplate,
                                       WorldEffects* effects)
    : template_(projectileTemplate), effects_(effects) {
    if (template_) SetSoundEvents(*template_);
}

ProjectileInstance::~ProjectileInstance() {
    // The animators come off before the node leaves the scene, so a node still held elsewhere does
    // not keep flying.
    if (const NodePtr& node = GetSceneNodeRef()) {
        node->removeAnimators();
        node->remove();
    }
    template_.reset();
    animator_.reset();
}

bool ProjectileInstance::Launch(GameObject3D& shooter, GameObject3D& target, const NodePtr& node,
                                const std::shared_ptr<NodeCallback>& onLanded) {
    NodePtr from = namedNode(shooter, ConstantId::LaunchNodeName);
    // Only the shooter has this fallback; a target without a hit node makes the launch fail.
    if (!from) from = namedNode(shooter, ConstantId::HitNodeName);
    const NodePtr to = namedNode(target, ConstantId::HitNodeName);
    if (!node || !from || !to || !template_) return false;
    SetSceneNode(node);
    const lumora::core::vector3df start = from->getAbsolutePosition();
    node->setPosition(start);
    // On a repeated launch the old flight must go, or two animators would move the same node. It
    // is removed from the node it is attached to, which may differ from the new one.
    if (animator_ && animator_->GetNode()) animator_->GetNode()->removeAnimator(animator_);
    animator_ = GAME_NEW JumpAnimator(start, to->getAbsolutePosition(), template_->GetHorizontalSpeed(),
                                      template_->GetGravity(), kTiltAlongTheArc, onLanded);
    node->addAnimator(animator_);
    AttachEffects();
    return true;
}

void ProjectileInstance::AttachEffects() {
    // The effects pointer may be null, and then nothing is attached.
    if (template_ && effects_) AttachPlacementEffects(GetSceneNodeRef(), template_->GetEffects(), *effects_);
}
