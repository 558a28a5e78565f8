// ISceneNode, part: the non-recursive passes over a subtree (transformation, animation, time,
// database models).
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/SceneNodeWalk.h"

namespace lumora {
namespace scene {
namespace {

// Being hidden is not enough to be skipped: a hidden node without ESNF_SKIP_WHEN_INVISIBLE goes on
// being animated and transformed.
bool skippedWhileHidden(const ISceneNode* node) {
    return (node->getFlags() & ESNF_SKIP_WHEN_INVISIBLE) && !node->isEffectivelyVisible();
}

// A database model in deferred animation mode animates its subtree in its own pass.
collada::CRootSceneNode* asModelRoot(ISceneNode* node) {
    // The type code is the only check behind the static_cast, so no other class may report
    // ESNT_DATABASE_ROOT.
    return node->getType() == ESNT_DATABASE_ROOT ? static_cast<collada::CRootSceneNode*>(node) : nullptr;
}

} // namespace

// Only sets the bit. The walks below clear it after a node's subtree is done, so that children can
// still see that their parent moved.
void ISceneNode::updateAndMarkMoved() {
    if (updateAbsoluteTransformation()) flags_ |= ESNF_ABSOLUTE_DIRTY;
}

uint32_t ISceneNode::runAnimationPass(uint32_t timeMs) {
    auto visit = [timeMs](ISceneNode* node) {
        if (skippedWhileHidden(node)) return EWalkStep::SKIP;
        node->animateAnimators(timeMs);
        node->updateAndMarkMoved();
        const collada::CRootSceneNode* model = asModelRoot(node);
        // The model's own animators and transformation have run by now; only its descendants are
        // left to its own pass. As the walk did not descend, the model's move bit also stays set.
        return model && model->getAnimationMode() == collada::CRootSceneNode::EAM_DEFERRED
                   ? EWalkStep::SKIP
                   : EWalkStep::DESCEND;
    };
    return SSceneNodeWalker::walk(this, visit, true);
}

// Stricter than the animation pass: any hidden node ends the descent. No transformation changes
// here, so the walk leaves the move bits alone.
uint32_t ISceneNode::runTimePass(uint32_t time) {
    return SSceneNodeWalker::walk(this, [time](ISceneNode* node) {
        if (!node->isEffectivelyVisible()) return EWalkStep::SKIP;
        node->updateAnimatorsTime(time);
        return EWalkStep::DESCEND;
    });
}

uint32_t ISceneNode::runTransformationPass() {
    auto visit = [](ISceneNode* node) {
        // A node without ESNF_ANIMATED cuts off its whole subtree, so an animated node below it is
        // not reached from here.
        if (skippedWhileHidden(node) || !(node->flags_ & ESNF_ANIMATED)) return EWalkStep::SKIP;
        node->updateAndMarkMoved();
        return EWalkStep::DESCEND;
    };
    return SSceneNodeWalker::walk(this, visit, true);
}

uint32_t ISceneNode::runDatabaseModelPass(uint32_t timeMs) {
    bool firstModel = true;
    auto visit = [timeMs, &firstModel](ISceneNode* node) {
        if (skippedWhileHidden(node)) return EWalkStep::SKIP;
        collada::CRootSceneNode* model = asModelRoot(node);
        if (model && !firstModel) {
            // A nested model runs its own pass when it registers.
            node->animateAnimators(timeMs);
            node->updateAndMarkMoved();
            return EWalkStep::SKIP;
        }
        if (model) {
            firstModel = false;
            const int32_t mode = model->getAnimationMode();
            // Immediate mode lasts just while this model's animators run. The saved mode is put
            // back before the walk enters the children.
            model->setAnimationMode(collada::CRootSceneNode::EAM_IMMEDIATE);
            node->animateAnimators(timeMs);
            model->setAnimationMode(mode);
        } else {
            node->animateAnimators(timeMs);
        }
        node->updateAndMarkMoved();
        return EWalkStep::DESCEND;
    };
    return SSceneNodeWalker::walk(this, visit, true);
}

} // namespace scene
} // namespace lumora
