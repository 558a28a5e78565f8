/*
 * Decides which need a monster gets next, from a step that goes round: four steps for an adult,
 * two for a baby. CreateNextNeed takes the current step and moves the counter on, so between needs
 * step_ already names the coming one. The gauge and notification lookups rely on that: the next
 * need is read at step_, the current one lies a step behind. The step is saved, so the rotation
 * goes on after loading.
 */
#include "game/behaviors/MonsterAIControllers.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "engine/save/SaveArchive.h"
#include "game/behaviors/CareActionBehaviours.h"
#include "game/behaviors/LevelUpBehaviour.h"
#include "game/behaviors/QuickTimeActionBehaviour.h"

namespace {

// The gauges of the HUD's mini shop.
enum Gauge : int32_t { GAUGE_FOOD = 0, GAUGE_TRAINING = 1, GAUGE_EXERCISE = 2, GAUGE_HYGIENE = 3 };

// Each count must match the cases of its CreateNextNeed; the adult count also sizes the two gauge
// tables.
constexpr uint32_t kAdultSteps = 4;
constexpr uint32_t kBabySteps = 2;
// The rotation steps whose needs are announced.
constexpr uint32_t kCleanStep = 1, kPlayStep = 2, kTrainStep = 3, kBabyPlayStep = 1;
// The local notification types of the needs.
enum NeedNotification : int32_t { NOTIFY_TRAINING = 1, NOTIFY_PLAY = 2, NOTIFY_CLEAN = 3 };

const ClassRegistration adult(AdultAIControllerBehaviour::kClassName, [] {
    return static_cast<SaveableObject*>(GAME_NEW AdultAIControllerBehaviour);
});
const ClassRegistration baby(BabyAIControllerBehaviour::kClassName,
                             [] { return static_cast<SaveableObject*>(GAME_NEW BabyAIControllerBehaviour); });

} // namespace

void RotatingAIControllerBehaviour::Save(SaveArchive& archive) const {
    AIControllerBehaviour::Save(archive);
    archive.WriteUInt(step_);
}

void RotatingAIControllerBehaviour::Load(SaveArchive& archive) {
    // The base reads first, in the order Save wrote, or the step would be taken from the wrong
    // place in the record.
    AIControllerBehaviour::Load(archive);
    archive.ReadUInt(step_);
}

uint32_t RotatingAIControllerBehaviour::TakeStep(uint32_t steps) {
    const uint32_t step = step_;
    // With 4 steps, step 2 is returned and 3 stored, then 3 is returned and 0 stored. A loaded
    // step of 7 is returned as it is and 0 stored, so the rotation recovers on the next call.
    step_ = step + 1 < steps ? step + 1 : 0;
    return step;
}

AIControllerBehaviour::BehaviourPtr RotatingAIControllerBehaviour::CreateLevelUp() {
    return GAME_NEW LevelUpBehaviour();
}

AIControllerBehaviour::BehaviourPtr RotatingAIControllerBehaviour::CreateBonusAction() {
    return GAME_NEW QuickTimeActionBehaviour(
        ConstantsTable::GetInstance().Get(ConstantId::QuickTimeNeedId).GetString());
}

boost::intrusive_ptr<AdultAIControllerBehaviour> AdultAIControllerBehaviour::Create() {
    return GAME_NEW AdultAIControllerBehaviour;
}

AIControllerBehaviour::BehaviourPtr AdultAIControllerBehaviour::CreateNextNeed() {
    // The order of the cases must agree with both gauge tables and with the step constants used
    // for notifications. The default is reached just by a step outside the rotation, which gives
    // no need that time.
    switch (TakeStep(kAdultSteps)) {
    case 0:
        return GAME_NEW EatActionBehaviour();
    case 1:
        return GAME_NEW CleanActionBehaviour();
    case 2:
        return GAME_NEW AdultFunActionBehaviour();
    case 3:
        return GAME_NEW TrainingActionBehaviour();
    default:
        return nullptr;
    }
}

int32_t AdultAIControllerBehaviour::GetNextNeedGauge() const {
    static const int32_t kNext[kAdultSteps] = {GAUGE_FOOD, GAUGE_HYGIENE, GAUGE_EXERCISE, GAUGE_TRAINING};
    // The step can come from a saved record, so it is checked before it is used as an index.
    return GetStep() < kAdultSteps ? kNext[GetStep()] : GAUGE_FOOD;
}

int32_t AdultAIControllerBehaviour::GetCurrentNeedGauge() const {
    // The next-need table moved on by one: once eating is handed out step_ is 1, and entry 1 is
    // food. Entry 0 is training, the last need of the round.
    static const int32_t kCurrent[kAdultSteps] = {GAUGE_TRAINING, GAUGE_FOOD, GAUGE_HYGIENE, GAUGE_EXERCISE};
    return GetStep() < kAdultSteps ? kCurrent[GetStep()] : GAUGE_TRAINING;
}

int32_t AdultAIControllerBehaviour::GetNotificationType() const {
    // Goes by the coming need, not the one handed out last; step 0, eating, has no notification.
    switch (GetStep()) {
    case kTrainStep:
        return NOTIFY_TRAINING;
    case kPlayStep:
        return NOTIFY_PLAY;
    case kCleanStep:
        return NOTIFY_CLEAN;
    default:
        return kNoNotification;
    }
}

boost::intrusive_ptr<BabyAIControllerBehaviour> BabyAIControllerBehaviour::Create() {
    return GAME_NEW BabyAIControllerBehaviour;
}

AIControllerBehaviour::BehaviourPtr BabyAIControllerBehaviour::CreateNextNeed() {
    switch (TakeStep(kBabySteps)) {
    case 0:
        return GAME_NEW EatActionBehaviour();
    case 1:
        return GAME_NEW BabyFunActionBehaviour();
    default:
        return nullptr;
    }
}

int32_t BabyAIControllerBehaviour::GetNextNeedGauge() const {
    // Play fills the exercise gauge; a step outside the rotation counts as food.
    return GetStep() == 1 ? GAUGE_EXERCISE : GAUGE_FOOD;
}

int32_t BabyAIControllerBehaviour::GetCurrentNeedGauge() const {
    // The reverse of the next gauge: step 1 means that eating was just handed out.
    return GetStep() == 1 ? GAUGE_FOOD : GAUGE_EXERCISE;
}

int32_t BabyAIControllerBehaviour::GetNotificationType() const {
    // Babies need their own constant, because step 1 is play for them but cleaning for an adult.
    return GetStep() == kBabyPlayStep ? NOTIFY_PLAY : kNoNotification;
}
