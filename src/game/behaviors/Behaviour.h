#pragma once

#include "core/events/EventDelegate.h"
#include "game/behaviors/MonsterBehaviour.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

class FloatingMonsterWidget;
class PaymentStrategy;
class Reward;
class MonsterInstance;
struct MonsterTouchedEvent;

// The kind bits of the behaviours, which each constructor of the chain adds.
enum BehaviourType : uint32_t {
    BT_LEVEL_UP = 0x2,
    BT_AI_CONTROLLER = 0x4,
    BT_TIMED = 0x8,
    BT_QUICK_TIME = 0x80,
    BT_NEED = 0x100,
    BT_HATCHING = 0x200,
    BT_TOUCH_DRIVEN = 0x400,
};

// A timed behaviour: waiting, in progress, finished or aborted, driven by a countdown. Its start costs
// must all be affordable and are paid when it starts; its rewards are handed out when it completes.
class Behaviour : public MonsterBehaviour {
public:
    enum State : int32_t { WaitingToBegin = 0, InProgress = 1, Finished = 2, Aborted = 3 };
    using RewardPtr = boost::intrusive_ptr<Reward>;
    using PaymentPtr = boost::intrusive_ptr<PaymentStrategy>;

    Behaviour();
    ~Behaviour() override;

    // Paused, state, remaining and duration.
    void Save(SaveArchive& archive) const override;
    void Load(SaveArchive& archive) override;
    // The countdown restarts from the full duration; the owner's action, abort and touch sets call in.
    void OnAttach() override;
    void OnDetach() override;
    // The countdown runs while in progress and not paused; at 0 the behaviour completes.
    void Update(float seconds) override;

    // The progress into the widget, its icon hidden.
    virtual void OnTick(float seconds);
    // The widget's icon hidden.
    virtual void Start();
    // 3 rewinds the timer, 2 hands out the rewards; either way the behaviour leaves its owner.
    virtual void Finish(int32_t result);
    virtual void OnRewardsGranted() {}
    virtual bool PlaySkipSound() { return true; }
    // A behaviour whose duration is not set yet has made no progress.
    virtual float GetProgress() const { return duration_ > 0.0f ? 1.0f - remaining_ / duration_ : 0.0f; }
    virtual void OnStartRefused() {}

    int32_t GetState() const { return state_; }
    // Starting checks and pays the start costs (a refusal keeps the state); completing a behaviour that
    // did not run starts it instead, unchecked; a completion saves the game.
    bool SetState(int32_t state);
    void ResetTimer() { remaining_ = duration_; }
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool IsPaused() const { return paused_; }
    bool Abort() { return SetState(Aborted); }
    bool StartIfWaiting();
    bool StartOnTouch();
    void AddReward(const RewardPtr& reward);
    void AddStartCost(const PaymentPtr& cost);
    void AddAccelerateCost(const PaymentPtr& cost);
    void ClearRewards();
    const std::vector<RewardPtr>& GetRewards() const { return rewards_; }
    const std::vector<PaymentPtr>& GetStartCosts() const { return startCosts_; }
    const std::vector<PaymentPtr>& GetAccelerateCosts() const { return accelerateCosts_; }
    void PayStartCosts();
    // The completion effect at the owner, then every reward as pickups at it.
    void GrantRewards();

    // The floating widget over the monster, made at each attach; each operation does nothing without one.
    const boost::intrusive_ptr<FloatingMonsterWidget>& GetWidget() const { return widget_; }
    void SetWidgetScale(int32_t percent);
    void SetWidgetOffset(float x, float y, float z);
    // The image first when a path is given, then the icon's visibility.
    void SetWidgetIcon(bool visible, const std::string& imagePath = std::string());
    void SetWidgetBarVisible(bool visible);
    bool IsWidgetBarVisible() const;
    void RefreshWidgetProgress();
    // Over the monster at the height of its level and the interaction mode.
    void PlaceWidget();
    // The owner's world widget, shown in the care mode, hidden in the others.
    void AttachWidget();
    void ApplyWidgetScale();

    float GetDuration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    float GetRemaining() const { return remaining_; }
    void SetRemaining(float seconds) { remaining_ = seconds; }

protected:
    bool startsOnTouch_ = false;

private:
    void OnItemChosen(MonsterInstance*) { StartIfWaiting(); }
    void OnAbortRequested(MonsterInstance*) { Abort(); }
    void OnTouched(const MonsterTouchedEvent&) { StartOnTouch(); }

    std::vector<RewardPtr> rewards_;
    std::vector<PaymentPtr> startCosts_;
    std::vector<PaymentPtr> accelerateCosts_;
    bool paused_ = false;
    int32_t state_ = WaitingToBegin;
    float duration_ = 0.0f;
    float remaining_ = 0.0f;
    boost::shared_ptr<EventListener<MonsterInstance*>> itemChosenListener_;
    boost::shared_ptr<EventListener<MonsterInstance*>> abortListener_;
    boost::shared_ptr<EventListener<const MonsterTouchedEvent&>> touchListener_;
    boost::intrusive_ptr<FloatingMonsterWidget> widget_;
};
