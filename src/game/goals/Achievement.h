#pragma once

#include "game/goals/RequirementBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Achievement;
class RequirementQueue;
class SaveArchive;

class AchievementTask : public RequirementOwner {
public:
    AchievementTask(std::unique_ptr<RequirementBase> requirement, Achievement& achievement)
        : RequirementOwner(std::move(requirement)), achievement_(achievement) {}
    void OnRequirementCompleted() override;

private:
    Achievement& achievement_;
};

// A three-tier counter: one requirement counts towards each tier's target in turn; each tier pays.
class Achievement {
public:
    static constexpr int32_t kTierCount = 3;

    struct Tier {
        int32_t softReward = 0;
        int32_t hardReward = 0;
        int32_t target = 0;
    };

    Achievement(std::string key, std::string id, std::string icon, int32_t recordValue, int32_t trackingId,
                int32_t onlineNumber);

    // Tier 0 makes the requirement that counts for all tiers; tiers 1 and 2 only give their targets.
    void SetTier(int32_t tier, const std::string& requirementName, const std::string& p1,
                 const std::string& p2, const std::string& p3, int32_t softReward, int32_t hardReward);
    // Its tiers' counter listens through the queue from now on.
    void Activate(RequirementQueue& queue);
    void NextTier();

    RequirementBase* GetRequirement() const { return task_ ? task_->GetRequirement() : nullptr; }
    int32_t GetTier() const { return tier_; }
    const Tier& GetTierRecord(int32_t tier) const { return tiers_[size_t(tier)]; }
    bool IsCompleted() const { return completed_; }
    int32_t GetTierSoftReward() const { return tiers_[size_t(tier_)].softReward; }
    int32_t GetTierHardReward() const { return tiers_[size_t(tier_)].hardReward; }
    const std::string& GetKey() const { return key_; }
    const std::string& GetId() const { return id_; }
    const std::string& GetIcon() const { return icon_; }
    int32_t GetOnlineNumber() const { return onlineNumber_; }
    int32_t GetRecordValue() const { return recordValue_; }

    // The key (or id and "###") followed by the number of tiers reached.
    std::string GetShareKey() const;
    std::string GetShareId() const;
    // Splits such a text; without the separator the part before is empty and the number 0.
    static void SplitShareKey(const std::string& text, std::string& key, int32_t& tiers);
    static void SplitShareId(const std::string& text, std::string& id, int32_t& tiers);

    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

private:
    int32_t TiersReached() const { return tier_ + (completed_ ? 1 : 0); }
    CountRequirement* Counter() const;
    // The tier's target on the counter, which listens on towards it unless the last tier is done.
    void ArmTier();

    int32_t tier_ = 0;
    std::array<Tier, kTierCount> tiers_{};
    std::unique_ptr<AchievementTask> task_;
    RequirementQueue* queue_ = nullptr; // from the activation on
    std::string key_;
    std::string id_;
    std::string icon_;
    int32_t recordValue_;
    int32_t onlineNumber_;
    int32_t trackingId_;
    bool completed_ = false;
};
