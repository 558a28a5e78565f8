#include "game/goals/AchievementList.h"

#include "core/memory/GameNew.h"

#include <memory>

namespace {

std::unique_ptr<AchievementList> instance;

} // namespace

AchievementList* AchievementList::GetInstance() {
    if (!instance) instance.reset(GAME_NEW AchievementList());
    return instance.get();
}

void AchievementList::Destroy() {
    instance.reset();
}

std::string AchievementList::GetCompletedNumbers() const {
    std::string text;
    for (const Achievement& achievement : achievements_)
        if (achievement.completed) text += std::to_string(achievement.onlineNumber) + ",";
    return text;
}
