/*
 * Plans local notifications in three maps, for needs, recoveries and full coin makers, keyed by
 * the owner's address. Replace keeps at most one notification per owner in a map by cancelling the
 * earlier one before scheduling the next. The maps hold the manager's ids, which Cancel needs to
 * withdraw them.
 */
#include "game/social/NotificationScheduler.h"

#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/items/ItemInstance.h"
#include "game/social/LocalNotificationManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

constexpr int32_t kNoNotification = 0;

} // namespace

// Enabling again restores nothing: the plans stay empty until callers schedule anew. The
// scheduling methods do not test the flag themselves.
void NotificationScheduler::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled) return;
    Cancel(needPlan_);
    Cancel(recoveryPlan_);
    Cancel(coinMakerPlan_);
}

template <class Owner> void NotificationScheduler::Cancel(PlanOf<Owner>& plan) {
    for (const auto& entry : plan)
        notifications_.Cancel(entry.second.id);
    plan.clear();
}

// Nothing gives these notifications a text, so they go out without body or action.
template <class Owner>
void NotificationScheduler::Replace(PlanOf<Owner>& plan, const Owner& owner, int32_t type,
                                    int32_t delaySeconds) {
    auto earlier = plan.find(&owner);
    if (earlier != plan.end()) {
        notifications_.Cancel(earlier->second.id);
        plan.erase(earlier);
    }
    // Tested after the earlier notification is cancelled, which is how type 0 works as a plain
    // cancel.
    if (type == kNoNotification) return;
    LocalNotificationRequest request;
    request.type = static_cast<uint32_t>(type);
    // A negative delay becomes 0; cast directly, -5 would turn into 4294967291 seconds. The plan
    // below keeps the delay as it was given.
    request.delaySeconds = static_cast<uint32_t>(delaySeconds > 0 ? delaySeconds : 0);
    plan[&owner] = {type, delaySeconds, notifications_.Schedule(request)};
}

void NotificationScheduler::ScheduleMonsterNeed(const MonsterInstance& monster, int32_t type,
                                                int32_t delaySeconds) {
    Replace(needPlan_, monster, type, delaySeconds);
}

void NotificationScheduler::ClearNeedPlan() {
    Cancel(needPlan_);
}

void NotificationScheduler::ScheduleMonsterRecovered(const MonsterInstance& monster, int32_t delaySeconds) {
    Replace(recoveryPlan_, monster, kRecoveredType, delaySeconds);
}

namespace {

// The whole seconds until the coin maker's first generator is full; none when none still produces.
std::optional<int32_t> secondsUntilFull(ItemInstance& coinMaker) {
    std::optional<float> soonest;
    for (const auto& generator : coinMaker.GetGenerators())
        if (generator && !generator->IsFull() && generator->GetTimeLeft() > 0.0f)
            soonest = std::min(soonest.value_or(generator->GetTimeLeft()), generator->GetTimeLeft());
    if (!soonest) return std::nullopt;
    // Rounded up so the notice does not come early: 12.2 and 40 seconds left give 13. The cap
    // comes before the cast because converting a double beyond the int32_t range is undefined.
    return int32_t(std::min(std::ceil(double(*soonest)), double(INT32_MAX)));
}

} // namespace

void NotificationScheduler::ReplanCoinMakers(const CoinMakers& coinMakers) {
    // Clearing the whole plan first also drops coin makers that are no longer in the list.
    Cancel(coinMakerPlan_);
    for (const auto& coinMaker : coinMakers)
        if (const std::optional<int32_t> seconds = coinMaker ? secondsUntilFull(*coinMaker) : std::nullopt)
            Replace(coinMakerPlan_, *coinMaker, kCoinMakerFullType, *seconds);
}
