#pragma once

#include "core/events/EventDispatcher.h"
#include "game/scripting/ModeStateMachine.h"
#include "twf/event/CoreEvent.h"

#include <boost/intrusive_ptr.hpp>

class FxInstance;
class LotteryBell;
class LotteryDraws;
class GameEvent;

namespace lumora {
namespace scene {
class ISceneNode;
class ISceneNodeAnimator;
} // namespace scene
} // namespace lumora

// The gift lottery's script: the boat, the bell and the lottery's own camera scene with their clips,
// the draw's price and gift, and the lottery's dialogs. Bell rings, clip ends, animation keys and
// every Flash command reach the script as events.
class LotteryStateMachine : public ModeStateMachine, public twf::EventReceiver {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    using AnimatorPtr = boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator>;
    using FxPtr = boost::intrusive_ptr<FxInstance>;

    LotteryStateMachine(LotteryDraws& draws, LotteryBell& bell);
    ~LotteryStateMachine() override;

    // On entering the lottery: the camera scene becomes the view, the boat and the bell are found in
    // the world, and their clips report to the machine. What is missing is left out.
    void Setup();
    // On leaving: the boat's clip of the island, the camera scene gone, the listeners removed.
    void Teardown();
    void RingBell() { SendEvent("LotteryEvent", "BellRing"); }

    // Each plays the clip named by the constants entry from its start.
    void PlayBellClip(int32_t entry, bool loop);
    void PlayBoatClip(int32_t entry, bool loop);
    void PlayCameraClip(int32_t entry);
    // The bell's ready effect: a new one replaces the kept one without stopping it; hiding stops it.
    void ShowBellReadyFx();
    void HideBellReadyFx();

    const NodePtr& GetBoatNode() const { return boatNode; }
    const NodePtr& GetBellNode() const { return bellNode; }
    const NodePtr& GetCameraScene() const { return cameraScene; }
    const FxPtr& GetBellReadyFx() const { return bellReadyFx; }
    // The lottery the script draws from and whose bell it hides.
    LotteryDraws& GetDraws() const { return draws; }
    LotteryBell& GetBell() const { return bell; }

    bool onEvent(twf::CoreEvent& event) override;
    void OnNodeAnimation(GameEvent* event);

protected:
    void RegisterApi() override;

private:
    void ReleaseScene();

    LotteryDraws& draws;
    LotteryBell& bell;
    NodePtr boatNode;
    NodePtr bellNode;
    AnimatorPtr boatAnimator;
    AnimatorPtr bellAnimator;
    NodePtr cameraScene;
    AnimatorPtr cameraAnimator;
    FxPtr bellReadyFx;
    GameEventListenerPtr finishedListener;
    GameEventListenerPtr keyListener;
    bool receiving = false;
};
