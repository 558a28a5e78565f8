/*
 * Releases rewards into the world as pickups and pays them out when they are applied. Spawning
 * passes the reward to the pickup manager, while the model and count methods here take their
 * answers from the constants table. Apply credits an account of the profile or a monster, reports
 * the gain to tracking and gives feedback with a floating text and a sound. The tracking code
 * depends on the state and mode the game is in when Apply runs, not on those at the release.
 */
#include "game/economy/Rewards.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MonsterInfoPanel.h"
#include "game/data/GameplayState.h"
#include "game/data/ModeId.h"
#include "game/economy/PickupObjectManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/monsters/MonsterInstance.h"
#include "twf/log/Log.h"

namespace {

constexpr char kHardCollectSound[] = "EVT_CARE_COLLECT_CRYSTAL";
constexpr char kSoftCollectSound[] = "EVT_COLLECT_GOLD";
constexpr char kXpCollectSound[] = "EVT_COLLECT_STAR";

constexpr int32_t kNoTracking = 0;
constexpr int32_t kTrackedInCare = 32220;
constexpr int32_t kTrackedInCloseUp = 32221;
constexpr int32_t kTrackedInCombat = 32222;

struct Place {
    int32_t stateKind = kHomeIslandState;
    int32_t modeId = -1;
};

// Without services or a gameplay state this falls back to the home island with mode -1, so the
// callers need no null check.
Place currentPlace() {
    GameServices* game = GameServices::Get();
    GameplayState* mode = game ? game->GetGameplayState() : nullptr;
    return mode ? Place{mode->GetKind(), mode->GetActiveInteractionModeId()} : Place{};
}

// The || is evaluated before the ?:, so either the zoom mode or a target is enough. Experience
// passes true and therefore always gets the close-up code here.
int32_t visitTracking(const Place& place, bool hasTarget) {
    return place.modeId == kZoomMode || hasTarget ? kTrackedInCloseUp : kNoTracking;
}

// Combat is tested before the target, so a collection in combat on the home island gets 32222 with
// or without one. Outside combat a target counts only in the zoom mode, and a collection without a
// target only in the care mode; the remaining cases return 0, for which applyCurrency sends
// nothing.
int32_t currencyTracking(bool hasTarget) {
    const Place place = currentPlace();
    if (place.stateKind != kHomeIslandState) return visitTracking(place, hasTarget);
    if (place.modeId == kCombatMode) return kTrackedInCombat;
    if (hasTarget) return place.modeId == kZoomMode ? kTrackedInCloseUp : kNoTracking;
    return place.modeId == kCareMode ? kTrackedInCare : kNoTracking;
}

// The home island's close-up shows the monster.
bool isZoomedAtHome(const MonsterInstance& monster) {
    GameServices* game = GameServices::Get();
    const GameplayState* mode = game ? game->GetGameplayState() : nullptr;
    // Compares addresses, so another monster in the close-up does not count, even one of the same
    // sort.
    return mode && mode->GetKind() == kHomeIslandState && mode->GetActiveInteractionModeId() == kZoomMode &&
           mode->GetZoomedMonster() == &monster;
}

// Unlike currency, experience always gets a code. On the home island a member of the combat team
// counts as combat even while another mode is active.
int32_t experienceTracking(const MonsterInstance& monster) {
    const Place place = currentPlace();
    if (place.stateKind != kHomeIslandState) return visitTracking(place, true);
    return place.modeId == kCombatMode || monster.IsInCombatTeam() ? kTrackedInCombat : kTrackedInCloseUp;
}

void showAmount(FloatingTextKind kind, const lumora::core::vector3df& position, uint32_t amount) {
    // The text is only feedback: without a HUD it is skipped and the rest of the reward is
    // unaffected.
    if (Hud* hud = GetGameHud()) hud->GetFloatingTexts().Spawn(kind, position, int32_t(amount));
}

// Tracks, credits the account of the current profile, shows the amount and plays the sound.
void applyCurrency(bool hard, uint32_t amount, bool hasTarget, const lumora::core::vector3df& position) {
    const int32_t tracking = currencyTracking(hasTarget);
    // The amounts go in the order soft, hard, experience: 50 hard gives (code, 0, 50, 0) and 50
    // soft gives (code, 50, 0, 0).
    if (tracking != kNoTracking)
        TrackingEvents::TrackResourceDelta(tracking, hard ? 0 : int32_t(amount), hard ? int32_t(amount) : 0,
                                           0);
    GameServices* game = GameServices::Get();
    if (PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr)
        (hard ? profile->hardAccount : profile->softAccount).Add(int32_t(amount), false);
    showAmount(hard ? FloatingTextKind::HardCurrency : FloatingTextKind::SoftCurrency, position, amount);
    core::audio::AudioEvent(hard ? kHardCollectSound : kSoftCollectSound).Post();
}

std::string rewardConstantText(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetString();
}

// Amounts are compared unsigned, so a negative constant would become a huge limit: -1 turns into
// 4294967295.
uint32_t constantCount(ConstantId id) {
    return uint32_t(ConstantsTable::GetInstance().Get(id).GetInt());
}

// One pickup up to the first limit, three above the second, two between.
uint32_t pickupCount(uint32_t amount, ConstantId oneLimit, ConstantId twoLimit) {
    // Both limits are inclusive: with limits of 10 and 50, an amount of 10 gives 1 pickup, 50
    // gives 2 and 51 gives 3.
    if (amount <= constantCount(oneLimit)) return 1;
    return amount > constantCount(twoLimit) ? 3 : 2;
}

} // namespace

void Reward::SpawnAtTarget(const Target& target) {
    // Holds a reference until the method returns, so the reward outlives the call to the manager
    // even if nothing else keeps it.
    const RewardPtr keep(this);
    if (pickupManager_) pickupManager_->SpawnAtTarget(target, keep);
    // A character whose model never loaded has no node: its sound plays at the origin.
    const lumora::core::vector3df at =
        target && target->GetSceneNode() ? target->GetPosition() : lumora::core::vector3df();
    core::audio::AudioEvent(kRewardReleasedSound).PostAt(at.X, at.Y, at.Z);
}

void Reward::SpawnAtPoint(const lumora::core::vector3df& point) {
    const RewardPtr keep(this);
    if (pickupManager_) pickupManager_->SpawnAtPoint(point, keep, nullptr);
    core::audio::AudioEvent(kRewardReleasedSound).PostAt(point.X, point.Y, point.Z);
}

std::string HardCurrencyReward::GetPickupModel() const {
    return rewardConstantText(ConstantId::HardCurrencyPickupModel);
}

void HardCurrencyReward::Apply(const Target& target, const lumora::core::vector3df& position) {
    applyCurrency(true, GetAmount(), target != nullptr, position);
}

std::string SoftCurrencyReward::GetPickupModel() const {
    const uint32_t amount = GetAmount();
    // Each limit is exclusive and they are tried in rising order: with limits of 10, 50 and 100,
    // an amount of 9 is small, 10 medium, 50 large and 100 huge.
    if (amount < constantCount(ConstantId::SoftOnePickupLimit))
        return rewardConstantText(ConstantId::SoftPickupModelSmall);
    if (amount < constantCount(ConstantId::SoftTwoPickupsLimit))
        return rewardConstantText(ConstantId::SoftPickupModelMedium);
    if (amount < constantCount(ConstantId::SoftLargeModelLimit))
        return rewardConstantText(ConstantId::SoftPickupModelLarge);
    return rewardConstantText(ConstantId::SoftPickupModelHuge);
}

void SoftCurrencyReward::Apply(const Target& target, const lumora::core::vector3df& position) {
    applyCurrency(false, GetAmount(), target != nullptr, position);
}

uint32_t SoftCurrencyReward::GetPickupCount() const {
    return pickupCount(GetAmount(), ConstantId::SoftOnePickupLimit, ConstantId::SoftTwoPickupsLimit);
}

std::string XpReward::GetPickupModel() const {
    return rewardConstantText(bonus_ ? ConstantId::BonusXpPickupModel : ConstantId::XpPickupModel);
}

void XpReward::Apply(const Target& target, const lumora::core::vector3df& position) {
    // The cast yields null both for an empty target and for a character that is not a monster, so
    // one check covers the two cases.
    auto* monster = dynamic_cast<MonsterInstance*>(target.get());
    if (!monster) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
                  "Experience reward of %u without a monster: dropped\n", GetAmount());
        return;
    }
    monster->AddExperience(GetAmount());
    if (isZoomedAtHome(*monster)) FlashMonsterXpButton();
    core::audio::AudioEvent(kXpCollectSound).Post();
    TrackingEvents::TrackResourceDelta(experienceTracking(*monster), 0, 0, int32_t(GetAmount()));
    showAmount(FloatingTextKind::Experience, position, GetAmount());
}

uint32_t XpReward::GetPickupCount() const {
    return pickupCount(GetAmount(), ConstantId::XpOnePickupLimit, ConstantId::XpTwoPickupsLimit);
}
