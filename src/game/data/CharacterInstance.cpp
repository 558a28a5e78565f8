/*
 * Holds a character's behaviours, animation player and widget, and runs the behaviours and the
 * widget each frame. Behaviours read by Load wait in a separate list until AttachLoadedBehaviours
 * gives them their owner and moves them to the active one. Callbacks may change the active list,
 * so the code that calls them works on copies or reads the list afresh. The animator has to sit on
 * the current node, so a change of player or node detaches it first and attaches it again
 * afterwards.
 */
#include "game/data/CharacterInstance.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/save/SaveArchive.h"

#include <algorithm>

namespace {
constexpr float kWidgetFirstUpdate = 0.0f;
} // namespace

CharacterInstance::CharacterInstance(const lumora::core::matrix4& transform, int32_t kind)
    : GameObject3D(transform), kind_(kind) {}

CharacterInstance::CharacterInstance(int32_t kind) : kind_(kind) {}

CharacterInstance::~CharacterInstance() {
    ReleaseWidget();
    // A behaviour held elsewhere must not reach this character once it is gone.
    for (const CharacterComponentPtr& behaviour : behaviours_)
        if (behaviour->GetOwner() == this) behaviour->ClearOwner();
    behaviours_.clear();
    animationPlayer_.reset();
    previousController_.reset();
    loadedBehaviours_.clear();
}

void CharacterInstance::AddBehaviour(const CharacterComponentPtr& behaviour) {
    // OnAttach runs before the behaviour is in the list, so a FindBehaviour call made from it does
    // not find the new entry.
    behaviour->SetOwner(this);
    behaviours_.push_back(behaviour);
}

void CharacterInstance::EraseBehaviour(const CharacterComponentPtr& behaviour) {
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), behaviour), behaviours_.end());
}

void CharacterInstance::RemoveBehaviour(const CharacterComponentPtr& behaviour) {
    const CharacterComponentPtr held = behaviour; // the list may hold the last reference
    EraseBehaviour(held);
    // The entry is already gone from the list when OnDetach runs.
    held->SetOwner(nullptr);
}

void CharacterInstance::RemoveAllBehaviours() {
    // Reads the front afresh each round, because OnDetach may add or remove behaviours. With the
    // list A, B, A, the first round detaches A once and erases both its entries, and the second
    // handles B.
    while (!behaviours_.empty()) {
        const CharacterComponentPtr front = behaviours_.front();
        front->OnDetach();
        EraseBehaviour(front);
        // ClearOwner is used because OnDetach has already run; SetOwner(nullptr) would run it
        // again.
        if (front->GetOwner() == this) front->ClearOwner();
    }
}

// When several behaviours match, the one attached earliest wins.
CharacterComponentPtr CharacterInstance::FindBehaviour(uint32_t mask) const {
    for (const CharacterComponentPtr& behaviour : behaviours_)
        if (behaviour->IsOfType(mask)) return behaviour;
    return nullptr;
}

// Appends to the given list without clearing it.
void CharacterInstance::FindBehaviours(BehaviourList& found, uint32_t mask) const {
    for (const CharacterComponentPtr& behaviour : behaviours_)
        if (behaviour->IsOfType(mask)) found.push_back(behaviour);
}

void CharacterInstance::AttachLoadedBehaviours() {
    BehaviourList loaded;
    // Emptying the member first means a repeated call finds nothing to attach, and the loop runs
    // over a list that callbacks cannot reach.
    loaded.swap(loadedBehaviours_);
    for (const CharacterComponentPtr& behaviour : loaded) {
        behaviour->SetOwner(this);
        behaviours_.push_back(behaviour);
        // Later behaviours of the save are not attached yet at this point, so OnRestored can count
        // only on those saved before its own.
        behaviour->OnRestored();
    }
}

void CharacterInstance::DropLoadedBehaviours() {
    loadedBehaviours_.clear();
}

void CharacterInstance::DetachAnimator(const std::shared_ptr<AnimationPlayer>& player) {
    if (GetSceneNodeRef() && player) GetSceneNodeRef()->removeAnimator(player->GetController());
}

void CharacterInstance::AttachAnimator(const std::shared_ptr<AnimationPlayer>& player) {
    if (GetSceneNodeRef() && player) GetSceneNodeRef()->addAnimator(player->GetController());
}

void CharacterInstance::SetAnimationPlayer(const std::shared_ptr<AnimationPlayer>& player) {
    if (GetSceneNodeRef() && animationPlayer_) {
        DetachAnimator(animationPlayer_);
        // Holds the old controller, whose last reference may go with the player replaced below.
        // Only one is held, so a second change before the next release lets the earlier one go.
        previousController_ = animationPlayer_->GetController();
    }
    animationPlayer_ = player;
    AttachAnimator(animationPlayer_);
}

void CharacterInstance::SetSceneNode(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node) {
    // Must come before the base call, since DetachAnimator works on the current node and the
    // animator would otherwise stay on the old one.
    DetachAnimator(animationPlayer_);
    GameObject3D::SetSceneNode(node);
    AttachAnimator(animationPlayer_);
}

void CharacterInstance::Update(float seconds) {
    {
        // The copy keeps a behaviour alive if it is removed during the loop. One removed this way
        // is still updated in this frame, and one added waits for the next.
        const BehaviourList attached = behaviours_;
        for (const CharacterComponentPtr& behaviour : attached)
            behaviour->Update(seconds);
    }
    if (widget_) widget_->Update(seconds);
    previousController_.reset();
}

void CharacterInstance::SetWidget(const boost::intrusive_ptr<WorldWidget>& widget) {
    // The old widget is detached before the new one is attached, so passing the current widget
    // again detaches and reattaches it.
    if (widget_) widget_->Detach();
    widget_ = widget;
    if (!widget_) return;
    widget_->Attach(this);
    widget_->Update(kWidgetFirstUpdate);
}

void CharacterInstance::ReleaseWidget() {
    if (!widget_) return;
    // The member is emptied before Detach, so a call back into this character finds no widget and
    // cannot detach it twice.
    const boost::intrusive_ptr<WorldWidget> widget = std::move(widget_);
    widget->Detach();
}

void CharacterInstance::ShowWidget(bool visible) {
    if (widget_) widget_->SetVisible(visible);
}

void CharacterInstance::SetWidgetScale(int32_t percent) {
    if (widget_) widget_->SetScale(percent);
}

void CharacterInstance::SetWidgetHidden(bool hidden) {
    if (widget_) widget_->SetHidden(hidden);
}

lumora::core::vector3df CharacterInstance::GetPosition() {
    return GetSceneNodeRef()->getAbsolutePosition();
}

SaveArchive& CharacterInstance::Save(SaveArchive& archive) {
    GameObject3D::Save(archive);
    archive.WriteInt(kind_);
    // Load reads this many entries, so the count and the loop below must cover the same list.
    archive.WriteSize(static_cast<uint32_t>(behaviours_.size()));
    for (const CharacterComponentPtr& behaviour : behaviours_)
        archive.WriteBehaviour(behaviour.get());
    return archive;
}

SaveArchive& CharacterInstance::Load(SaveArchive& archive) {
    GameObject3D::Load(archive);
    archive.ReadInt(kind_);
    uint32_t count = 0;
    archive.ReadUInt(count);
    // Stopping at a read error keeps a damaged count from driving the loop on past the data.
    for (uint32_t i = 0; i < count && !archive.HasReadError(); ++i) {
        CharacterComponentPtr behaviour;
        archive.ReadBehaviour(behaviour);
        // An entry that gives no behaviour is skipped, so a count of 3 may leave only 2 waiting.
        if (behaviour) loadedBehaviours_.push_back(behaviour);
    }
    return archive;
}
