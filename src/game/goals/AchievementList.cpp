/*
 * Owns the achievements in the order they were added and passes them the shared requirement queue
 * on activation. Saved records carry the achievement's key, so loading does not depend on that
 * order. The achievements must have been added before Load, which restores state into existing
 * objects and creates none.
 */
#include "game/goals/AchievementList.h"

#include "engine/save/SaveArchive.h"
#include "game/goals/Achievement.h"

AchievementList::AchievementList(RequirementQueue& queue) : queue_(queue) {}

AchievementList::~AchievementList() = default;

void AchievementList::Clear() {
    achievements_.clear();
}

void AchievementList::Add(std::unique_ptr<Achievement> achievement) {
    if (achievement) achievements_.push_back(std::move(achievement));
}

void AchievementList::ActivateAll() {
    for (const auto& achievement : achievements_)
        achievement->Activate(queue_);
}

Achievement* AchievementList::FindByKey(const std::string& key) const {
    // With duplicate keys the first one added is found.
    for (const auto& achievement : achievements_)
        if (achievement->GetKey() == key) return achievement.get();
    return nullptr;
}

std::string AchievementList::GetCompletedNumbers() const {
    std::string text;
    for (const auto& achievement : achievements_)
        if (achievement->IsCompleted()) text += std::to_string(achievement->GetOnlineNumber()) + ",";
    return text;
}

void AchievementList::Save(SaveArchive& archive) const {
    archive.WriteUInt(uint32_t(achievements_.size()));
    for (const auto& achievement : achievements_)
        achievement->Save(archive);
}

void AchievementList::Load(SaveArchive& archive) {
    uint32_t count = 0;
    archive.ReadUInt(count);
    // Stopping at a read error keeps a damaged count from driving the loop on past the data.
    // Achievements without a record keep their present state.
    for (uint32_t i = 0; i < count && !archive.HasReadError(); ++i) {
        std::string key;
        archive.ReadString(key);
        if (Achievement* achievement = FindByKey(key)) {
            achievement->Load(archive);
            continue;
        }
        // A record with an unknown key is still read through, field by field in the order
        // Achievement::Save writes them, so that the next key is read from the right place.
        bool flag = false;
        int32_t tier = 0;
        archive.ReadBool(flag).ReadInt(tier);
        RequirementBase::SkipRecord(archive);
    }
}
