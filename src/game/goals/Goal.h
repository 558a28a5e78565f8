#pragma once

#include "core/input/InputReceiver.h"
#include "game/goals/RequirementBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Goal;
class GoalManager;
class RequirementQueue;
class SaveArchive;

// One task of a goal: a requirement, its skip price and its help pop-up.
class GoalTask : public RequirementOwner {
public:
    GoalTask(std::unique_ptr<RequirementBase> requirement, Goal& goal, int32_t skipPrice,
             int32_t trackingValue, std::string helpKey);

    void OnRequirementCompleted() override;
    // Completes the task for hard currency; without enough opens the hard-currency shop.
    void Skip();

    int32_t GetSkipPrice() const { return skipPrice_; }
    bool IsSkipped() const { return skipped_; }
    const std::string& GetHelpKey() const { return helpKey_; }

private:
    void ShowHelpPopup() const;

    int32_t skipPrice_;
    int32_t trackingValue_;
    bool skipped_ = false;
    std::string helpKey_;
    Goal& goal_;
};

// Takes every input while a task's help pop-up is open; a touch release closes it. The Game holds it,
// so that it outlives the input layers it is pushed on.
class HelpPopupBlocker : public InputReceiver {
public:
    // The pop-up's input callback: pushes the blocker's own layer.
    void Open();
    bool IsOpen() const { return open_; }
    float GetInputPriority() const override { return 0.0f; }
    int32_t OnInput(twf::CoreEvent* record) override;

private:
    void Close();
    bool open_ = false;
};

// A small quest of the goal button: up to three tasks, a reward and a required level.
class Goal {
public:
    static constexpr int32_t kCategoryCount = 4;
    static constexpr int32_t kMaxTasks = 3;

    Goal(std::string id, std::string textKey, int32_t number, std::string image, std::string icon,
         int32_t requiredLevel, int32_t category, GoalManager* manager);

    static std::string GetCategoryName(int32_t category);

    void SetRewards(int32_t soft, int32_t xp) {
        softReward_ = soft;
        xpReward_ = xp;
    }
    // Nothing for an empty name; an unknown one becomes "Temporary" (complete at activation).
    void AddTask(const std::string& requirementName, const std::string& p1, const std::string& p2,
                 const std::string& p3, int32_t skipPrice, int32_t trackingValue, const std::string& helpKey);
    // Its tasks listen through the queue.
    void Activate(RequirementQueue& queue);
    void AddTime(float seconds) { time_ += seconds; }
    void OnTaskCompleted();
    void GiveReward();
    void LocateTask(int32_t index);
    void SkipTask(int32_t index);
    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);
    // Reads a stored entry of `storedTasks` tasks: the present tasks load theirs, the rest is stepped over.
    void Load(SaveArchive& archive, int32_t storedTasks);

    int32_t GetCategory() const { return category_; }
    bool IsActive() const { return active_; }
    bool IsDone() const { return done_; }
    bool IsNew() const { return new_; }
    void SetNew(bool isNew) { new_ = isNew; }
    const std::string& GetId() const { return id_; }
    const std::string& GetTextKey() const { return textKey_; }
    const std::string& GetImage() const { return image_; }
    const std::string& GetIcon() const { return icon_; }
    int32_t GetNumber() const { return number_; }
    float GetTime() const { return time_; }
    int32_t GetSoftReward() const { return softReward_; }
    int32_t GetXpReward() const { return xpReward_; }
    int32_t GetRequiredLevel() const { return requiredLevel_; }
    int32_t GetTaskCount() const { return int32_t(tasks_.size()); }
    RequirementBase* GetTaskRequirement(int32_t index) const;
    int32_t GetTaskSkipPrice(int32_t index) const;
    GoalTask* GetTask(int32_t index) const;

    // The settings key of the goal's start time.
    std::string GetTimeKey() const;

private:
    std::vector<std::unique_ptr<GoalTask>> tasks_;
    GoalManager* manager_;
    std::string id_;
    std::string textKey_;
    int32_t number_;
    float time_ = -1.0f;
    std::string image_;
    std::string icon_;
    int32_t category_;
    bool active_ = false;
    bool done_ = false;
    bool new_ = false;
    int32_t softReward_ = 0;
    int32_t xpReward_ = 0;
    int32_t requiredLevel_;
};
