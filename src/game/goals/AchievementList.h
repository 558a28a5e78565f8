#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An achievement as far as the portal needs it: its number there and whether all its tiers are done.
struct Achievement {
    int32_t onlineNumber = 0;
    bool completed = false;
};

// The process-wide achievements in record order, made empty on first use.
class AchievementList {
public:
    static AchievementList* GetInstance();
    // Deletes the list with its achievements (the game's reset); the next use makes a new one.
    static void Destroy();

    void Add(const Achievement& achievement) { achievements_.push_back(achievement); }
    size_t GetCount() const { return achievements_.size(); }

    // The online number of every completed achievement, in order, each followed by ",".
    std::string GetCompletedNumbers() const;

private:
    std::vector<Achievement> achievements_;
};
