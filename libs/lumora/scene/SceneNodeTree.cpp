// ISceneNode, part: the tree (children, animators, visibility).
#include "lumora/scene/ISceneNode.h"

#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeWalk.h"

namespace lumora {
namespace scene {
namespace {

ICuller* cullerOf(const CSceneManager* manager) {
    return manager ? manager->getCuller() : nullptr;
}

} // namespace

// Moves the child to the end of this node's list, taking it from its former parent first. Null and
// the node itself are ignored; adding a present child again only moves it to the end.
void ISceneNode::addChild(const boost::intrusive_ptr<ISceneNode>& child) {
    ISceneNode* c = child.get();
    if (!c || c == this) return;
    // Taken before remove(), which drops the former parent's reference, so the count cannot reach
    // zero in between.
    c->grab(); // the reference of this node's child list
    c->remove();
    children_.push_back(*c);

    c->parent_ = this;
    c->flags_ |= ESNF_ABSOLUTE_DIRTY;
    // Done before the visibility step, so that onEffectiveVisibilityChanged already runs with the
    // new manager in place.
    if (c->sceneManager_ != sceneManager_) c->setSceneManager(sceneManager_);

    // Compares visibility before and after the parent bit changes. A visible child moved from a
    // shown to a hidden parent goes from true to false and is reported; a child with its own
    // ESNF_VISIBLE off stays hidden under either parent.
    const bool wasVisible = c->isEffectivelyVisible();
    const bool parentVisible = isEffectivelyVisible();
    c->setFlag(ESNF_PARENT_VISIBLE, parentVisible);
    const bool visibilityChanged = c->isEffectivelyVisible() != wasVisible;
    if (visibilityChanged) {
        c->onEffectiveVisibilityChanged(c->isEffectivelyVisible());
        // Asked again because the hook may itself have changed the flags; if the child is back at
        // its old visibility, its descendants need no update.
        if (c->isEffectivelyVisible() != wasVisible) c->propagateParentVisibility(parentVisible);
    }

    if (ICuller* culler = cullerOf(sceneManager_)) {
        culler->onChildChanged(this, c);
        if (visibilityChanged) culler->onVisibilityChanged(this);
    }
}

// Answers false for null or for a node that is not a direct child. The list's reference is dropped
// last, since the child is still used by the steps before it.
bool ISceneNode::removeChild(const boost::intrusive_ptr<ISceneNode>& child) {
    ISceneNode* c = child.get();
    if (!c || c->parent_ != this) return false;
    if (c->is_linked()) children_.erase(children_.iterator_to(*c));
    c->parent_ = nullptr;
    c->forgetSceneManager();
    // Goes through this node's manager, as the child has just forgotten its own.
    notifyCullerOfChild(this, c);
    c->drop();
    return true;
}

void ISceneNode::remove() {
    // The temporary pointer keeps this node alive until removeChild has returned, even if the
    // parent held the last other reference.
    if (parent_) parent_->removeChild(boost::intrusive_ptr<ISceneNode>(this));
}

void ISceneNode::removeAll() {
    for (auto it = children_.begin(); it != children_.end();) {
        // The iterator moves on before the removal, which unlinks the element it pointed to.
        boost::intrusive_ptr<ISceneNode> child(&*it++);
        removeChild(child);
    }
}

void ISceneNode::forgetSceneManager() {
    // Relies on a subtree sharing one manager: if this node has none, its descendants are taken to
    // have none either. Unlike setSceneManager, the walk does not call onSceneManagerChanged.
    if (!sceneManager_) return;
    SSceneNodeWalker::walk(this, [](ISceneNode* node) {
        node->sceneManager_ = nullptr;
        return EWalkStep::DESCEND;
    });
}

// The list's references pass to the vector undropped, so the caller owes one drop() for each node
// added to it.
void ISceneNode::detachChildren(std::vector<ISceneNode*>& detached) {
    while (!children_.empty()) {
        ISceneNode& child = children_.front();
        children_.pop_front();
        child.parent_ = nullptr;
        notifyCullerOfChild(this, &child);
        detached.push_back(&child);
    }
}

void ISceneNode::releaseChildren() {
    // A child whose last reference was the list would free its own children in its destructor, one
    // call deeper per level: its children are taken over here before it goes.
    std::vector<ISceneNode*> detached;
    detachChildren(detached);
    // The vector serves as a stack in place of recursion. For a chain A, B, C it holds A, then B,
    // then C: each is popped, hands its child to the stack and is dropped with an empty child
    // list.
    while (!detached.empty()) {
        ISceneNode* node = detached.back();
        detached.pop_back();
        if (node->getReferenceCount() == 1)
            node->detachChildren(detached);
        else
            node->forgetSceneManager(); // held elsewhere, it lives on outside the scene
        node->drop();
    }
}

void ISceneNode::notifyCullerOfChild(ISceneNode* parent, ISceneNode* child) const {
    if (ICuller* culler = cullerOf(sceneManager_)) culler->onChildChanged(parent, child);
}

void ISceneNode::addAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator) {
    if (!animator) return;
    animators_.push_back(animator);
    animator->onAttach(this);
    // For an animator change the node itself is reported as the child, with a null parent.
    notifyCullerOfChild(nullptr, this);
}

// Removes the first matching entry only, so an animator added twice stays attached once. The loop
// must end after erase, which invalidates the iterator.
void ISceneNode::removeAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator) {
    for (auto it = animators_.begin(); it != animators_.end(); ++it) {
        if (*it != animator) continue;
        animator->onDetach(this);
        animators_.erase(it);
        notifyCullerOfChild(nullptr, this);
        return;
    }
}

void ISceneNode::removeAnimators() {
    for (const auto& animator : animators_)
        animator->onDetach(this);
    animators_.clear();
    notifyCullerOfChild(nullptr, this);
}

void ISceneNode::animateAnimators(uint32_t timeMs) {
    if (!(flags_ & ESNF_ANIMATED)) return;
    for (const auto& animator : animators_)
        animator->animateNode(this, timeMs);
}

void ISceneNode::updateAnimatorsTime(uint32_t time) {
    if (!(flags_ & ESNF_ANIMATED)) return;
    for (const auto& animator : animators_)
        animator->updateTime(time);
}

void ISceneNode::setVisible(bool visible) {
    if (((flags_ & ESNF_VISIBLE) != 0) == visible) return;
    const bool wasVisible = isEffectivelyVisible();
    setFlag(ESNF_VISIBLE, visible);
    // Under a hidden parent only the node's own bit changes: the effective visibility stays false,
    // and there is nothing to pass on.
    if (isEffectivelyVisible() == wasVisible || !sceneManager_) return;
    propagateParentVisibility(isEffectivelyVisible());
    if (ICuller* culler = cullerOf(sceneManager_)) culler->onVisibilityChanged(this);
}

void ISceneNode::setChildrenVisible(bool visible) {
    for (ISceneNode& child : children_)
        child.setVisible(visible);
}

// Starts at the children, since this node's own parent bit does not depend on its own visibility.
// The descent stops where the effective visibility stays the same, for example at a node with its
// own ESNF_VISIBLE off, because nothing below it can change.
void ISceneNode::propagateParentVisibility(bool parentVisible) {
    auto visit = [parentVisible](ISceneNode* node) {
        const bool wasVisible = node->isEffectivelyVisible();
        node->setFlag(ESNF_PARENT_VISIBLE, parentVisible);
        if (node->isEffectivelyVisible() == wasVisible) return EWalkStep::SKIP;
        node->onEffectiveVisibilityChanged(!wasVisible);
        return node->isEffectivelyVisible() != wasVisible ? EWalkStep::DESCEND : EWalkStep::SKIP;
    };
    for (ISceneNode& child : children_)
        SSceneNodeWalker::walk(&child, visit);
}

void ISceneNode::setSceneManager(CSceneManager* manager) {
    SSceneNodeWalker::walk(this, [manager](ISceneNode* node) {
        node->sceneManager_ = manager;
        node->onSceneManagerChanged();
        return EWalkStep::DESCEND;
    });
    // The culler is told once, with the top node, after the entire subtree carries the new
    // manager. A null manager has no culler, so nobody is told.
    if (ICuller* culler = cullerOf(manager)) culler->onNodeEnteredScene(manager, this);
}

} // namespace scene
} // namespace lumora
