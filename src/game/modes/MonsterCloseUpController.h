#pragma once

#include "core/events/EventDispatcher.h"
#include "core/input/InputReceiver.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

class ManagerRegistry;
class MonsterEvent;
class MonsterInstance;
class PickupObjectManager;
namespace lumora::scene {
class CSceneCollider;
class ISceneNode;
} // namespace lumora::scene
namespace twf {
struct SensorEvent;
}

// The zoom view of one monster: it clears the line of sight to it, keeps the monster bar current, and
// turns touches and motion into pokes, strokes, shakes and an egg's warming, with soft-currency
// rewards for every so many of them.
class MonsterCloseUpController : public InputReceiver {
public:
    using MonsterPtr = boost::intrusive_ptr<MonsterInstance>;
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    // The pick masks: monsters, pickups, and what may block the view.
    static constexpr int32_t kMonsterPickMask = 0x1;
    static constexpr int32_t kPickupPickMask = 0xa;
    static constexpr int32_t kViewBlockerMask = 0x11;

    MonsterCloseUpController(lumora::scene::CSceneCollider* collider, ManagerRegistry& registry,
                             PickupObjectManager* pickups, InputReceiver* companion);
    ~MonsterCloseUpController() override;
    MonsterCloseUpController(const MonsterCloseUpController&) = delete;
    MonsterCloseUpController& operator=(const MonsterCloseUpController&) = delete;

    void SetTarget(MonsterInstance* monster);
    const MonsterPtr& GetMonsterRef() const { return target_; }
    void SetSkipButtonAllowed(bool allowed) { skipButtonAllowed_ = allowed; }
    bool IsSkipButtonAllowed() const { return skipButtonAllowed_; }
    void Enter();
    void Exit();
    void Update();
    // After a need or evolution change: the widgets, the bar, the gauges and the panel again.
    void Refresh();
    // During a visit: the interactions counted with the visited friend against the limit, or, once
    // they are used up, the time until they count again.
    void RefreshVisitorBar();

    float GetInputPriority() const override { return 0.0f; }
    int32_t OnInput(twf::CoreEvent* record) override;
    bool OnMonsterEvent(MonsterEvent* event);
    void SetAIHeld(bool held);
    void SkipWait();

    void Poke();
    void Stroke(float x, float y);
    void Shake(const twf::SensorEvent& reading);
    bool OnPokeEnd(int32_t clip);
    bool OnCuddleEnd(int32_t clip);
    bool OnShakeEnd(int32_t clip);
    bool RewardCuddle();

    const std::vector<NodePtr>& GetHiddenNodes() const { return hiddenNodes_; }
    int32_t GetTouchCount() const { return touchCount_; }
    int32_t GetRewardCountdown() const { return rewardCountdown_; }

private:
    int32_t OnTouch(const twf::CoreEvent& record);
    int32_t OnMonsterTouched(const twf::CoreEvent& record, MonsterInstance* touched);
    int32_t OnNothingTouched(uint16_t type);
    void PushLayer(InputReceiver* receiver);
    bool IsBusy() const;
    bool IsEgg(const MonsterInstance& monster) const;
    bool IsBaby(const MonsterInstance& monster) const;
    // Plays the clip once, calling the member back when it ends.
    void PlayOnce(int32_t clip, bool (MonsterCloseUpController::*onEnd)(int32_t));
    void SpawnFxAtTarget(int32_t nameEntry);
    void ShowBoredom();
    // True when this count gave a reward.
    bool CountDown();
    void ChooseBar();
    void UpdateWaitBar();
    void UpdateNeedGauges();
    void RefreshWidgets();
    void ClearLineOfSight();
    void ShowHiddenNodes();

    GameEventListenerPtr monsterEventListener_;
    MonsterPtr target_;
    MonsterPtr lastTarget_;
    float lastStrokeX_ = 0.0f;
    float lastStrokeY_ = 0.0f;
    boost::intrusive_ptr<lumora::scene::CSceneCollider> collider_;
    ManagerRegistry& registry_;
    PickupObjectManager* pickups_;
    int32_t rewardCountdown_ = 1;
    int32_t touchCount_ = 0;
    bool waitBarMode_ = true;
    bool gaugesShown_ = false;
    InputReceiver* companion_;
    std::vector<NodePtr> hiddenNodes_;
    bool focusPending_ = false;
    bool skipButtonAllowed_ = true;
};
