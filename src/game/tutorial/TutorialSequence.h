#pragma once

#include <cstdint>

// The process-wide tutorial: a sequence of steps with the game time spent in it.
class TutorialSequence {
public:
    // The tutorial, created empty when absent.
    static TutorialSequence& GetInstance();
    static void Destroy();
    // The tutorial exists and its current step is valid.
    static bool IsRunning();

    // Nothing is saved from the start of the tutorial to its end; a tutorial destroyed before its end
    // gives the save lock back.
    void Start();
    void Finish();
    ~TutorialSequence();

    void AddTime(uint64_t ms) { elapsedMs_ += ms; }
    uint64_t GetElapsedMs() const { return elapsedMs_; }
    int32_t GetStepCount() const { return stepCount_; }
    void SetStepCount(int32_t count) { stepCount_ = count; }
    int32_t GetCurrentStep() const { return currentStep_; }
    void SetCurrentStep(int32_t step) { currentStep_ = step; }

private:
    uint64_t elapsedMs_ = 0;
    int32_t stepCount_ = 0;
    int32_t currentStep_ = -1;
    bool holdsSaveLock_ = false;
};
