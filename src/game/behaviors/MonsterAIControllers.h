#pragma once

#include "game/behaviors/AIControllerBehaviour.h"

// A controller that gives its needs in a fixed rotation, the level-up and the quick-time bonus.
class RotatingAIControllerBehaviour : public AIControllerBehaviour {
public:
    // The base's fields, then the step of the rotation.
    void Save(SaveArchive& archive) const override;
    void Load(SaveArchive& archive) override;
    uint32_t GetStep() const { return step_; }

protected:
    BehaviourPtr CreateLevelUp() override;
    BehaviourPtr CreateBonusAction() override;
    // The step whose need comes now; the next is the following one, 0 after the last (or after a step
    // outside the rotation).
    uint32_t TakeStep(uint32_t steps);

private:
    uint32_t step_ = 0;
};

// The controller of an adult: eat, clean, play and train in turn.
class AdultAIControllerBehaviour : public RotatingAIControllerBehaviour {
public:
    static constexpr const char* kClassName = "AdultAIControllerBehaviour";
    static boost::intrusive_ptr<AdultAIControllerBehaviour> Create();

    const char* GetName() const override { return kClassName; }
    int32_t GetNextNeedGauge() const override;
    int32_t GetCurrentNeedGauge() const override;
    int32_t GetNotificationType() const override;

protected:
    BehaviourPtr CreateNextNeed() override;
};

// The controller of a baby: eat and play in turn.
class BabyAIControllerBehaviour : public RotatingAIControllerBehaviour {
public:
    static constexpr const char* kClassName = "BabyAIControllerBehaviour";
    static boost::intrusive_ptr<BabyAIControllerBehaviour> Create();

    const char* GetName() const override { return kClassName; }
    int32_t GetNextNeedGauge() const override;
    int32_t GetCurrentNeedGauge() const override;
    int32_t GetNotificationType() const override;

protected:
    BehaviourPtr CreateNextNeed() override;
};
