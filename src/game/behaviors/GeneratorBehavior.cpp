/*
 * Drives a coin maker's production clock and the widget above it. Update adds frame time until the
 * template's production time is reached, then shows the ready widget and sets full_. Collect
 * answers a tap: a full maker pays out and starts again, any other switches its time-left display
 * on or off. The clock alone is saved, so after loading the first Update that finds it complete
 * sets full_ again.
 */
#include "game/behaviors/GeneratorBehavior.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/save/SaveArchive.h"
#include "game/data/ModeId.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/economy/Rewards.h"
#include "game/modes/GameMode.h"

#include <algorithm>

namespace {

// The interaction mode in which the widget may show.
constexpr int32_t kSoftCurrency = 0;

const ClassRegistration generatorRegistration(GeneratorBehavior::kClassName, [] {
    return static_cast<SaveableObject*>(GAME_NEW GeneratorBehavior);
});

GameMode* gameMode() {
    GameServices* game = GameServices::Get();
    return game ? game->GetGameMode() : nullptr;
}

bool inCareMode() {
    GameMode* mode = gameMode();
    return mode && mode->GetActiveInteractionModeId() == kCareMode;
}

} // namespace

GeneratorBehavior::~GeneratorBehavior() {
    widget_.Detach();
}

void GeneratorBehavior::Save(SaveArchive& archive) const {
    archive.WriteFloat(production_);
}

void GeneratorBehavior::Load(SaveArchive& archive) {
    archive.ReadFloat(production_);
}

void GeneratorBehavior::SetOwner(ItemInstance* owner) {
    owner_ = owner;
    widget_.SetTarget(owner);
    widget_.ShowReady();
}

// Without parameters the zero makes Update treat the production as complete at once.
float GeneratorBehavior::ProductionTime() const {
    const GeneratorParams* params =
        owner_ && owner_->GetTemplate() ? owner_->GetTemplate()->GetGeneratorParams() : nullptr;
    return params ? float(params->productionSeconds) : 0.0f;
}

float GeneratorBehavior::GetTimeLeft() const {
    // The last frame can overshoot: 60.2 seconds of a 60 second production give 0, not -0.2.
    return std::max(ProductionTime() - production_, 0.0f);
}

void GeneratorBehavior::HideWidget() {
    widget_.SetShown(false);
    widget_.SetVisible(false);
}

void GeneratorBehavior::ShowWidget() {
    // Shown is set in whatever mode, while visible also needs care mode, so Collect can find the
    // widget shown though it is not visible.
    widget_.SetShown(true);
    widget_.SetVisible(inCareMode());
}

void GeneratorBehavior::Update(float seconds) {
    if (production_ < ProductionTime()) {
        const GameServices* game = GameServices::Get();
        // Production follows the time scale but the display timer does not: at scale 2 a frame of
        // 0.1 seconds adds 0.2 here and takes 0.1 from the timer.
        production_ += seconds * (game ? game->GetTimeScale() : 1.0f);
        if (displayTimer_ < 0.0f)
            HideWidget();
        else
            displayTimer_ -= seconds;
    } else if (!full_) {
        // full_ lets this run once per production; the display timer no longer counts, so the
        // ready widget stays until Collect.
        widget_.ShowReady();
        ShowWidget();
        full_ = true;
    }
    widget_.Update(seconds);
}

void GeneratorBehavior::Collect() {
    if (!full_) {
        if (widget_.IsShown()) {
            HideWidget();
            return;
        }
        displayTimer_ = ConstantsTable::GetInstance().Get(ConstantId::ShopWidgetTimeLeftSeconds).GetFloat();
        ShowWidget();
        widget_.ShowTimeLeft(GetTimeLeft());
        return;
    }
    HideWidget();
    full_ = false;
    // Starts from zero, dropping any overshoot.
    production_ = 0.0f;
    HandOutCoins();
}

void GeneratorBehavior::HandOutCoins() {
    const GeneratorParams* params =
        owner_ && owner_->GetTemplate() ? owner_->GetTemplate()->GetGeneratorParams() : nullptr;
    // Parameters are found through the owner and its template, so past this line both are known to
    // exist.
    if (!params || params->kind != kSoftCurrency) return;
    GameMode* mode = gameMode();
    // A negative amount is raised to 0 first, as the unsigned cast would turn it into a huge one.
    const boost::intrusive_ptr<Reward> coins(GAME_NEW SoftCurrencyReward(
        mode ? &mode->GetPickups() : nullptr, uint32_t(std::max(0, params->amount))));
    const lumora::core::vector3df at = owner_->GetSceneNode() ? owner_->GetSceneNode()->getAbsolutePosition()
                                                              : owner_->GetTransform().getTranslation();
    coins->SpawnAtPoint(at);
    RequirementEvent(kCoinsCollectedRequirement, owner_->GetTemplate()->GetName(), params->amount).Send();
}
