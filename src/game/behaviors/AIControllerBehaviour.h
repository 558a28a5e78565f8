#pragma once

#include "core/events/EventDelegate.h"
#include "game/behaviors/Behaviour.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>

// The one controller of a baby or adult monster: it waits the need interval of the monster's level,
// then gives the monster its next need, sometimes a bonus quick-time action between two needs, and the
// level-up once the monster is ready; while what it gave runs, it waits for its end.
class ZoomMode;

class AIControllerBehaviour : public MonsterBehaviour {
public:
    using BehaviourPtr = boost::intrusive_ptr<Behaviour>;
    using Random = std::function<int()>;

    AIControllerBehaviour();
    ~AIControllerBehaviour() override;

    // mayLevelUp, held, countdown, bonus countdown, then the running behaviour by reference.
    void Save(SaveArchive& archive) const override;
    // A bonus countdown above 0 is a scheduled bonus; the countdown waits for OnRestored.
    void Load(SaveArchive& archive) override;
    void OnRestored() override { countdown_ = savedCountdown_; }
    // The countdown starts from the level's full interval. On the home island the end of a close-up
    // lets the monster level up again.
    void OnAttach() override;
    void OnDetach() override;
    // At most one behaviour given per frame: the level-up first, then the next need or the bonus.
    void Update(float seconds) override;

    virtual int32_t GetNextNeedGauge() const = 0;
    virtual int32_t GetCurrentNeedGauge() const = 0;
    // The local notification that announces the next need; 0 for none.
    virtual int32_t GetNotificationType() const { return kNoNotification; }
    static constexpr int32_t kNoNotification = 0;

    float GetCountdown() const { return countdown_; }
    void ClearCountdown() { countdown_ = 0.0f; }
    void SetHeld(bool held) { held_ = held; }
    bool IsHeld() const { return held_; }
    // No behaviour given, or the one given has ended; asking marks a notification due.
    bool IsIdle();
    // The monster template's need interval of the level, 0 without one.
    float GetNeedInterval(uint32_t level) const;
    float ResetCountdown();
    bool IsBonusPending() const { return bonusPending_; }
    float GetBonusCountdown() const { return bonusCountdown_; }
    const BehaviourPtr& GetCurrent() const { return current_; }
    bool MayLevelUp() const { return mayLevelUp_; }
    void SetMayLevelUp(bool may) { mayLevelUp_ = may; }

    // The draws of the bonus; the C library's generator unless a test sets one.
    static void SetRandom(Random random);

protected:
    // The next need of the rotation, or none.
    virtual BehaviourPtr CreateNextNeed() = 0;
    virtual BehaviourPtr CreateLevelUp() = 0;
    // The bonus quick-time action, or none.
    virtual BehaviourPtr CreateBonusAction() = 0;

private:
    // Adds the behaviour to the owner as the one waited for; none gives nothing.
    bool Give(const BehaviourPtr& behaviour);
    // After a need was given: perhaps a bonus before the next one.
    void DrawBonus();
    void Notify();
    void OnZoomExit(ZoomMode*) { mayLevelUp_ = true; }
    void LeaveZoomExitListeners();

    float countdown_ = 0.0f;
    float savedCountdown_ = 0.0f;
    float bonusCountdown_ = 0.0f;
    bool bonusPending_ = false;
    bool mayLevelUp_ = true;
    bool notifyPending_ = false;
    BehaviourPtr current_;
    bool held_ = false;
    boost::shared_ptr<EventListener<ZoomMode*>> zoomListener_;
};
