#pragma once

#include "game/goals/RequirementBase.h"
#include "game/tutorial/TutorialProgress.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RequirementQueue;
class TutorialCommand;
class TutorialSequence;
class TutorialStep;

// Holds a step's requirement: its start commands run when it starts listening.
class TutorialStepTask : public RequirementOwner {
public:
    TutorialStepTask(std::unique_ptr<RequirementBase> requirement, TutorialStep& step)
        : RequirementOwner(std::move(requirement)), step_(step) {}
    void OnRequirementListening() override;
    void OnRequirementCompleted() override;

private:
    TutorialStep& step_;
};

// One step: start commands, one requirement to wait for, end commands.
class TutorialStep {
public:
    TutorialStep(std::string name, std::string textKey, TutorialSequence& sequence);
    ~TutorialStep();

    // Nothing for an empty or unknown command name.
    void AddStartCommand(const std::string& name, const std::string& p1, const std::string& p2,
                         const std::string& p3);
    void AddEndCommand(const std::string& name, const std::string& p1, const std::string& p2,
                       const std::string& p3);
    // Nothing for an empty name; an unknown one fails its check and leaves the step without a
    // requirement.
    void SetRequirement(const std::string& name, const std::string& p1, const std::string& p2,
                        const std::string& p3);

    // Its requirement listens through the queue; a step without one fails its check and is done at
    // once, its end commands run and the sequence goes on.
    void Activate(RequirementQueue& queue);
    void RunStartCommands();
    void RunEndCommands();
    void MarkDone() { done_ = true; }

    const std::string& GetName() const { return name_; }
    const std::string& GetTextKey() const { return textKey_; }
    RequirementBase* GetRequirement() const { return task_ ? task_->GetRequirement() : nullptr; }
    bool IsDone() const { return done_; }
    TutorialSequence& GetSequence() const { return sequence_; }
    size_t GetStartCommandCount() const { return startCommands_.size(); }
    size_t GetEndCommandCount() const { return endCommands_.size(); }

private:
    bool WaitsForARequirement() const;

    std::unique_ptr<TutorialStepTask> task_;
    TutorialSequence& sequence_;
    std::vector<std::unique_ptr<TutorialCommand>> startCommands_;
    std::vector<std::unique_ptr<TutorialCommand>> endCommands_;
    std::string name_;
    std::string textKey_;
    bool done_ = false;
};

// The tutorial: its steps in order and the position in them. Nothing is saved from the moment it
// runs to the moment it is over; the steps' requirements listen through the queue. The Game holds it
// over its goals; the game's reset clears it.
class TutorialSequence : public TutorialProgress {
public:
    static constexpr int32_t kFirstStepDone = 29330;
    static constexpr int32_t kFinished = 29331;

    explicit TutorialSequence(RequirementQueue& queue) : queue_(queue) {}
    ~TutorialSequence();
    TutorialSequence(const TutorialSequence&) = delete;
    TutorialSequence& operator=(const TutorialSequence&) = delete;

    bool IsRunning() const override { return IsValidIndex(currentIndex_); }
    // Back to empty, as made: the save lock given back, the steps and their requirements gone.
    void Clear();

    void AddStep(std::unique_ptr<TutorialStep> step);
    void Start() override;
    void AddFrameTime(uint64_t ms) { elapsedMs_ += ms; }
    void Advance(TutorialStep& step);
    void SkipToEnd() override;

    TutorialStep* GetCurrentStep() const override;
    int32_t GetCurrentIndex() const { return currentIndex_; }
    int32_t GetStepCount() const override { return int32_t(steps_.size()); }
    TutorialStep* GetStep(int32_t index) const { return steps_[size_t(index)].get(); }
    uint64_t GetElapsedMs() const { return elapsedMs_; }
    bool IsTutorialMode() const { return tutorialMode_; }
    void SetTutorialMode(bool on) override { tutorialMode_ = on; }
    void AddRewardTally(int32_t amount) override { rewardTally_ += amount; }
    int32_t GetRewardTally() const { return rewardTally_; }
    bool HoldsSaveLock() const { return holdsSaveLock_; }

private:
    bool IsValidIndex(int32_t index) const { return index >= 0 && index < GetStepCount(); }
    // Runs once, on the change to over: gives the save lock back, saves and reports.
    void Finish();
    void TakeSaveLock();
    void ReleaseSaveLock();

    std::vector<std::unique_ptr<TutorialStep>> steps_;
    RequirementQueue& queue_;
    int32_t currentIndex_ = -1;
    int32_t rewardTally_ = 0;
    uint64_t elapsedMs_ = 0;
    bool tutorialMode_ = false;
    bool holdsSaveLock_ = false;
    bool finished_ = false;
};
