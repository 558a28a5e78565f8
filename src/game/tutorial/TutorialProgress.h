#pragma once

#include <cstdint>

class TutorialStep;

// The tutorial as the island's modes, the scripts, the screens and its own commands drive it.
class TutorialProgress {
public:
    // Its current step is valid.
    virtual bool IsRunning() const = 0;
    // Takes the save lock on the change to running only, so a second start keeps one level.
    virtual void Start() = 0;
    virtual void SkipToEnd() = 0;
    virtual void SetTutorialMode(bool on) = 0;
    virtual TutorialStep* GetCurrentStep() const = 0;
    virtual int32_t GetStepCount() const = 0;
    // The soft currency rewarded while it runs, reported when it finishes.
    virtual void AddRewardTally(int32_t amount) = 0;

protected:
    ~TutorialProgress() = default;
};
