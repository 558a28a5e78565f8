#pragma once

#include "core/events/EventDispatcher.h"

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>

class AnimationClipEndedEvent;
class GameEvent;
class MonsterInstance;
class NodeAnimationKeyEvent;

namespace lumora {
namespace scene {
class ISceneNode;
} // namespace scene
} // namespace lumora

// The medic who carries a beaten monster off the battlefield: its model waits outside the scene until
// a fight calls it, plays its clip once at the monster's side with the clip's sounds and effects, and
// leaves the scene at the next update after the clip has ended.
class FightMedic {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    // Told the clip's plain keys by their text and its end as "Finished".
    using Report = std::function<void(const std::string& name)>;

    // The model of the game's medic, not attached anywhere; empty when it does not load.
    static NodePtr LoadModel();

    // The model enters and leaves under the root.
    FightMedic(NodePtr model, NodePtr root, Report report);
    ~FightMedic();
    FightMedic(const FightMedic&) = delete;
    FightMedic& operator=(const FightMedic&) = delete;

    // Stands at the named spot under the root (at the monster when there is none) facing as the
    // monster does, and plays the clip from its start.
    void Arrive(MonsterInstance& monster, const std::string& spotName);
    // Takes the monster onto its carrying node; that node, the model itself without one.
    NodePtr Carry(MonsterInstance& monster);
    // Leaves the scene once the clip has ended.
    void Update();

    const NodePtr& GetModel() const { return model_; }

private:
    void OnClipEnded(AnimationClipEndedEvent* event);
    void OnKey(NodeAnimationKeyEvent* event);
    void SetCallbacks(bool playing);

    NodePtr model_;
    NodePtr root_;
    Report report_;
    bool done_ = false;
    GameEventListenerPtr finishedListener_;
    GameEventListenerPtr keyListener_;
};
