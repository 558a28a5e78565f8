#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/objects/GameObject3D.h"
#include "engine/ui/WorldWidget.h"
#include "game/behaviors/CharacterComponent.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class AnimationPlayer;
class SaveArchive;

// The base of every living thing on an island: on top of the 3D object, the behaviours that act on it
// every frame, the animation player that drives its model and the widget floating over it. Behaviours
// read from a save wait apart until the island exists and AttachLoadedBehaviours takes them in.
class CharacterInstance : public GameObject3D {
public:
    using BehaviourList = std::vector<CharacterComponentPtr>;
    static constexpr int32_t kMonsterKind = 2;

    CharacterInstance(const lumora::core::matrix4& transform, int32_t kind);
    explicit CharacterInstance(int32_t kind);
    // Detaches the widget; the behaviours lose their owner without being told (no OnDetach).
    ~CharacterInstance() override;

    int32_t GetKind() const { return kind_; }

    // Owner first (OnAttach), then appended; a behaviour added twice is held twice.
    void AddBehaviour(const CharacterComponentPtr& behaviour);
    // Removes every entry of it, then unsets its owner (OnDetach).
    void RemoveBehaviour(const CharacterComponentPtr& behaviour);
    // OnDetach once per distinct behaviour, front first; each loses its owner.
    void RemoveAllBehaviours();
    // The first behaviour sharing a bit with the mask, or empty.
    CharacterComponentPtr FindBehaviour(uint32_t mask) const;
    void FindBehaviours(BehaviourList& found, uint32_t mask) const;
    // Each loaded behaviour in saved order: owner set (OnAttach), appended, OnRestored.
    void AttachLoadedBehaviours();
    // Forgets the loaded behaviours without running any of them.
    void DropLoadedBehaviours();
    const BehaviourList& GetBehaviours() const { return behaviours_; }
    const BehaviourList& GetLoadedBehaviours() const { return loadedBehaviours_; }

    std::shared_ptr<AnimationPlayer> GetAnimationPlayer() const { return animationPlayer_; }
    // Moves the animator from the old player's controller to the new one's on the node; the old
    // controller lives on until the next Update.
    void SetAnimationPlayer(const std::shared_ptr<AnimationPlayer>& player);
    // The player's controller follows the node.
    void SetSceneNode(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node) override;

    // The behaviours attached when the frame starts, then the widget; frame time in seconds.
    virtual void Update(float seconds);

    const boost::intrusive_ptr<WorldWidget>& GetWidget() const { return widget_; }
    // Detaches the previous widget, attaches this one and updates it with 0; an empty one leaves none.
    void SetWidget(const boost::intrusive_ptr<WorldWidget>& widget);
    void ReleaseWidget();
    void ShowWidget(bool visible);
    void SetWidgetScale(int32_t percent);
    void SetWidgetHidden(bool hidden);

    // The node's absolute position; needs a node.
    lumora::core::vector3df GetPosition();

    // The transform, kind, behaviour count and behaviour references.
    SaveArchive& Save(SaveArchive& archive);
    // The behaviours read wait in the loaded list; "NULL" and references to non-behaviours are skipped.
    SaveArchive& Load(SaveArchive& archive);

private:
    void DetachAnimator(const std::shared_ptr<AnimationPlayer>& player);
    void AttachAnimator(const std::shared_ptr<AnimationPlayer>& player);
    void EraseBehaviour(const CharacterComponentPtr& behaviour);

    BehaviourList behaviours_;
    BehaviourList loadedBehaviours_;
    AnimationControllerPtr previousController_;
    std::shared_ptr<AnimationPlayer> animationPlayer_;
    int32_t kind_ = 0;
    boost::intrusive_ptr<WorldWidget> widget_;
};

using CharacterInstancePtr = boost::intrusive_ptr<CharacterInstance>;
