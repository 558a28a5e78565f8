#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Achievement;
class SaveArchive;

// The process-wide achievements in record order, made empty on first use.
class AchievementList {
public:
    static AchievementList* GetInstance();
    // Deletes the list with its achievements (the game's reset); the next use makes a new one.
    static void Destroy();
    ~AchievementList();

    void Add(std::unique_ptr<Achievement> achievement);
    size_t GetCount() const { return achievements_.size(); }
    Achievement* GetAt(size_t index) const { return achievements_[index].get(); }
    void ActivateAll();
    Achievement* FindByKey(const std::string& key) const;

    // The online number of every completed achievement, in order, each followed by ",".
    std::string GetCompletedNumbers() const;

    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

private:
    std::vector<std::unique_ptr<Achievement>> achievements_;
};
