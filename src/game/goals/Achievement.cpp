/*
 * Runs an achievement through its three tiers with a single counting requirement. SetTier fills
 * the tier records and makes the counter from tier 0, and Activate arms it with the current tier's
 * target. When the requirement completes, the task calls NextTier, which pays, tracks and arms the
 * next tier or marks the achievement completed. SetTier for tier 0 has to come before Activate,
 * because arming needs the counter.
 */
#include "game/goals/Achievement.h"

#include "core/log/Check.h"
#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/save/SaveArchive.h"
#include "game/economy/PlayerProfile.h"
#include "game/goals/RequirementFactory.h"
#include "game/goals/RequirementParameters.h"
#include "game/goals/TrophyNews.h"
#include "game/uilink/UiCommands.h"

namespace {

constexpr const char* kAchievementFallbackRequirement = "Temporary";
constexpr const char* kAchievementFallbackTarget = "11";
constexpr const char* kKeySeparator = "_";
constexpr const char* kIdSeparator = "###";
constexpr int32_t kLastTier = Achievement::kTierCount - 1;

// A requirement of the name with its parameters, or "Temporary" for an unknown name.
std::unique_ptr<RequirementBase> MakeRequirement(const std::string& name, const std::string& p1,
                                                 const std::string& p2, const std::string& p3) {
    const RequirementFactory factory;
    std::unique_ptr<RequirementBase> requirement = factory.Create(name);
    const bool fallback = !requirement;
    if (fallback) requirement = factory.Create(kAchievementFallbackRequirement);
    GAME_CHECK_OR(requirement, nullptr);
    requirement->SetParameters(p1, p2, p3);
    // The fallback requirement gets its own first parameter in place of the one meant for the
    // unknown requirement.
    if (fallback) requirement->SetParameters(kAchievementFallbackTarget, p2, p3);
    return requirement;
}

void Split(const std::string& text, const std::string& separator, std::string& before, int32_t& number) {
    // Cuts at the first separator: "gold###2" split at "###" gives "gold" and 2.
    const size_t at = text.find(separator);
    if (at == std::string::npos) {
        before.clear();
        number = 0;
        return;
    }
    before = text.substr(0, at);
    number = requirements::ReadInt(text.substr(at + separator.size()));
}

} // namespace

void AchievementTask::OnRequirementCompleted() {
    achievement_.NextTier();
}

Achievement::Achievement(std::string key, std::string id, std::string icon, int32_t recordValue,
                         int32_t trackingId, int32_t onlineNumber)
    : key_(std::move(key)), id_(std::move(id)), icon_(std::move(icon)), recordValue_(recordValue),
      onlineNumber_(onlineNumber), trackingId_(trackingId) {}

void Achievement::SetTier(int32_t tier, const std::string& requirementName, const std::string& p1,
                          const std::string& p2, const std::string& p3, int32_t softReward,
                          int32_t hardReward) {
    if (requirementName.empty() || tier < 0 || tier > kLastTier) return;
    std::unique_ptr<RequirementBase> requirement = MakeRequirement(requirementName, p1, p2, p3);
    if (!requirement) return;
    // The target is read before the requirement is moved into the task. For tiers 1 and 2 the
    // requirement exists only to work out this target and is destroyed on return.
    tiers_[size_t(tier)] = Tier{softReward, hardReward, requirement->GetTarget()};
    if (tier == 0) task_ = std::make_unique<AchievementTask>(std::move(requirement), *this);
}

CountRequirement* Achievement::Counter() const {
    // Null when tier 0 was never set or its requirement is not a CountRequirement.
    return dynamic_cast<CountRequirement*>(GetRequirement());
}

void Achievement::Activate(RequirementQueue& queue) {
    queue_ = &queue;
    ArmTier();
}

void Achievement::ArmTier() {
    CountRequirement* counter = Counter();
    GAME_CHECK(counter);
    // The target is set even for a completed achievement, but only an unfinished one goes on
    // listening.
    counter->SetTarget(tiers_[size_t(tier_)].target);
    if (!completed_ && queue_) counter->Activate(*queue_);
}

void Achievement::NextTier() {
    GameServices* game = GameServices::Get();
    // Without a game or a profile nothing is paid, yet the tier still advances.
    if (game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr) {
        profile->softAccount.Add(GetTierSoftReward(), false);
        profile->hardAccount.Add(GetTierHardReward(), false);
    }
    // Payment and tracking must come before the tier advances, because the reward getters read the
    // record at tier_.
    TrackingEvents::TrackAchievementTier(trackingId_, tier_, GetTierSoftReward(), GetTierHardReward());
    if (tier_ == kLastTier) {
        // tier_ stays at the last index so that it remains valid for tiers_; completed_ supplies
        // the third step, and TiersReached gives 2 + 1 = 3.
        completed_ = true;
        PostCommand(news::TrophyEarned{onlineNumber_});
    } else {
        ++tier_;
        ArmTier();
    }
    // Posted after the advance, when TiersReached already includes the tier just earned: finishing
    // tier 0 gives 1.
    PostCommand(uicommand::ShowAchievementShare{*this});
}

std::string Achievement::GetShareKey() const {
    return key_ + kKeySeparator + std::to_string(TiersReached());
}

std::string Achievement::GetShareId() const {
    return id_ + kIdSeparator + std::to_string(TiersReached());
}

void Achievement::SplitShareKey(const std::string& text, std::string& key, int32_t& tiers) {
    Split(text, kKeySeparator, key, tiers);
}

void Achievement::SplitShareId(const std::string& text, std::string& id, int32_t& tiers) {
    Split(text, kIdSeparator, id, tiers);
}

void Achievement::Save(SaveArchive& archive) const {
    // The key comes first because AchievementList::Load reads it to find the achievement; Load
    // below starts at the completed flag.
    archive.WriteString(key_).WriteBool(completed_).WriteInt(tier_);
    if (task_)
        task_->Save(archive);
    else
        archive.WriteBool(false).WriteInt(0);
}

void Achievement::Load(SaveArchive& archive) {
    int32_t tier = 0;
    archive.ReadBool(completed_).ReadInt(tier);
    // A damaged tier would index past the three records.
    tier_ = tier >= 0 && tier <= kLastTier ? tier : kLastTier;
    // The counter's target is not set from the tier here; that happens when Activate arms it.
    if (task_)
        task_->Load(archive);
    else
        RequirementBase::SkipRecord(archive);
}
