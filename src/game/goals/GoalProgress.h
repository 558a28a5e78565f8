#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Goal;

// The goal chains as the island's modes, the goal screens, the scripts and the tutorial drive them.
class GoalProgress {
public:
    virtual void StartGoals() = 0;
    // Once per frame: stops the completed requirements, starts the activated ones, times the goals.
    virtual void Update(float seconds) = 0;
    // The player collects the reward of the done goal that is its chain's current one; any other id
    // changes nothing.
    virtual void CompleteGoal(const std::string& goalId) = 0;
    virtual void ShowRewardsOfDoneGoal() = 0;

    virtual std::vector<Goal*> GetCurrentGoals() const = 0;
    virtual Goal* GetActiveGoal(int32_t index) const = 0;
    virtual int32_t CountActiveGoals() const = 0;
    virtual Goal* FindGoal(const std::string& goalId) const = 0;
    virtual void LocateTask(const std::string& goalId, int32_t task) = 0;
    virtual void SkipTask(const std::string& goalId, int32_t task) = 0;

protected:
    ~GoalProgress() = default;
};
