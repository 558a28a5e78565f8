#pragma once

#include "game/goals/AchievementAccess.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Achievement;
class RequirementQueue;
class SaveArchive;

// The achievements in record order, their counters listening through the queue. The Game holds them
// over its goals; its reset empties them.
class AchievementList : public AchievementAccess {
public:
    explicit AchievementList(RequirementQueue& queue);
    ~AchievementList();
    AchievementList(const AchievementList&) = delete;
    AchievementList& operator=(const AchievementList&) = delete;

    void Add(std::unique_ptr<Achievement> achievement);
    // Deletes the achievements.
    void Clear();
    size_t GetCount() const override { return achievements_.size(); }
    Achievement* GetAt(size_t index) const override { return achievements_[index].get(); }
    void ActivateAll() override;
    Achievement* FindByKey(const std::string& key) const;
    std::string GetCompletedNumbers() const override;

    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

private:
    std::vector<std::unique_ptr<Achievement>> achievements_;
    RequirementQueue& queue_;
};
