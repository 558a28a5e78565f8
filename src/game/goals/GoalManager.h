#pragma once

#include "core/events/EventSubscriptions.h"
#include "game/goals/GoalProgress.h"
#include "game/goals/RequirementQueue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Goal;
class RequirementBase;
class SaveArchive;
namespace news {
struct PlayerLevelReached;
}

// The four goal chains, each with one current goal, and the deferred listening of every requirement.
// The Game holds it and hands it to its achievements and tutorial as the requirements' queue; the
// game's reset clears it.
class GoalManager : public GoalProgress, public RequirementQueue {
public:
    static constexpr int32_t kChainCount = 4;

    GoalManager();
    ~GoalManager();
    GoalManager(const GoalManager&) = delete;
    GoalManager& operator=(const GoalManager&) = delete;
    // Back to empty, as made: every goal with its requirements gone, nothing queued, not started.
    void Clear();

    // Appends to the chain of its category; a goal of another category is dropped.
    void AddGoal(std::unique_ptr<Goal> goal);
    void StartGoals() override;
    // The player reached a level: waiting current goals start, marked new.
    void OnLevel(uint32_t level);
    void Update(float seconds) override;
    void CompleteGoal(const std::string& goalId) override;
    void ShowRewardsOfDoneGoal() override;
    void ShowRewardsOfGoal(const Goal& goal);

    std::vector<Goal*> GetCurrentGoals() const override;
    Goal* GetActiveGoal(int32_t index) const override;
    int32_t CountActiveGoals() const override;
    Goal* FindGoal(const std::string& goalId) const override;
    void LocateTask(const std::string& goalId, int32_t task) override;
    void SkipTask(const std::string& goalId, int32_t task) override;

    void QueueRegister(RequirementBase* requirement) override { registerQueue_.push_back(requirement); }
    void QueueUnregister(RequirementBase* requirement) override { unregisterQueue_.push_back(requirement); }
    void Forget(const RequirementBase* requirement) override;

    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

    bool IsStarted() const { return started_; }
    int32_t GetCurrentIndex(int32_t slot) const { return current_[size_t(slot)]; }
    const std::vector<std::unique_ptr<Goal>>& GetChain(int32_t slot) const { return chains_[size_t(slot)]; }
    // The chain slot that holds a category: 0 social, 1 story, 2 monsters, 3 buildings.
    static int32_t SlotOfCategory(int32_t category);

private:
    void OnLevelReached(const news::PlayerLevelReached& reached);
    // The chain's current goal when there is one and it is active.
    Goal* ActiveGoalOf(int32_t slot) const;
    // The active goals in slot order into `active`; answers how many.
    int32_t GatherCurrentGoals(Goal* (&active)[kChainCount]) const;
    Goal* CurrentGoalOf(int32_t slot) const;
    uint32_t PlayerLevel() const;

    std::array<std::vector<std::unique_ptr<Goal>>, kChainCount> chains_;
    std::array<int32_t, kChainCount> current_{};
    std::vector<RequirementBase*> unregisterQueue_;
    std::vector<RequirementBase*> registerQueue_;
    std::vector<RequirementBase*>* currentPass_ = nullptr;
    bool started_ = false;
    // The profile's level-ups, for as long as the manager lives.
    EventSubscriptions subscriptions_;
};
