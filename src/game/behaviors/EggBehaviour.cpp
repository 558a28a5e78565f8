/*
 * Runs an egg's incubation as a need whose clock stands still until the egg is warmed. The
 * constructor sets the times and pauses, and OnAttach sets the need up without losing the time
 * left. Warm then switches the clock, the thermometer and the filling sound together. Finish adds
 * the hatching behaviour before it lets the base class end this one.
 */
#include "game/behaviors/EggBehaviour.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/save/SaveableObject.h"
#include "game/behaviors/HatchingBehaviour.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/monsters/widgets/FloatingMonsterWidget.h"

namespace {

constexpr char kFillingSound[] = "EVT_EGG_THERMO_FILLING";
constexpr char kCompleteSound[] = "EVT_EGG_THERMO_COMPLETE";
// The close-up shows the thermometer at twice the close-up scale.
constexpr int32_t kWarmedScaleFactor = 2;

// A loaded egg is built with zero seconds, so its real times have to come from its saved record.
const ClassRegistration eggRegistration(EggBehaviour::kClassName, [] {
    return static_cast<SaveableObject*>(GAME_NEW EggBehaviour(0.0f));
});

const Constant& eggConstant(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id);
}

SoundManager* soundManager() {
    GameServices* game = GameServices::Get();
    GameAudio* audio = game ? game->GetGameAudio() : nullptr;
    return audio ? &audio->GetSoundManager() : nullptr;
}

void stopFillingSound() {
    if (SoundManager* sounds = soundManager()) sounds->StopEmitterFaded();
}

} // namespace

EggBehaviour::EggBehaviour(float incubationSeconds)
    : NeedBehaviour(eggConstant(ConstantId::EggNeedId).GetString()) {
    AddType(BT_TOUCH_DRIVEN);
    SetDuration(incubationSeconds);
    SetRemaining(incubationSeconds);
    Pause();
}

void EggBehaviour::OnAttach() {
    // Taken before the base call and put back after it, so whatever that call does to the
    // countdown, an egg with 40 seconds left goes on from 40.
    const float remaining = GetRemaining();
    NeedBehaviour::OnAttach();
    SetRemaining(remaining);
    MonsterInstance* owner = GetOwner();
    if (owner && owner->GetAnimationPlayer()) owner->GetAnimationPlayer()->SetLoop(ANIM_IDLE, false, true);
    SetState(InProgress);
    BuildTemplateRewards();
    BuildPayments();
    ShowNeedIcon();
}

void EggBehaviour::Start() {
    NeedBehaviour::Start();
    SetWidgetIcon(true);
}

void EggBehaviour::Warm(bool on) {
    const int32_t scale = eggConstant(ConstantId::CloseUpWidgetScale).GetInt();
    if (on) {
        Resume();
        // With no time left the bar stays hidden even under a finger.
        SetWidgetBarVisible(GetRemaining() > 0.0f);
        SetWidgetScale(kWarmedScaleFactor * scale);
        SetWidgetOffset(eggConstant(ConstantId::EggWidgetOffsetX).GetFloat(),
                        eggConstant(ConstantId::EggWidgetOffsetY).GetFloat(), 0.0f);
        const float progress = GetProgress();
        SoundManager* sounds = soundManager();
        // The sound is given the progress reached so far, and is not started once that is 1.
        if (progress < 1.0f && sounds) sounds->PlayEffect(kFillingSound, progress);
        SetWidgetIcon(false);
        return;
    }
    // Undoes each step of warming: the scale drops from twice the constant back to the constant
    // itself, and the icon returns in place of the bar.
    Pause();
    SetWidgetBarVisible(false);
    SetWidgetScale(scale);
    stopFillingSound();
    SetWidgetOffset(0.0f, eggConstant(ConstantId::ZoomWidgetOffsetLevel0).GetFloat(), 0.0f);
    SetWidgetIcon(true);
}

void EggBehaviour::Finish(int32_t result) {
    MonsterInstance* owner = GetOwner();
    if (result == Finished && owner) {
        // The bar shows just while the egg is warmed, so its visibility tells whether the player
        // is watching the thermometer fill.
        if (IsWidgetBarVisible()) core::audio::AudioEvent(kCompleteSound).Post();
        RequirementEvent(kEggDoneRequirement, owner->GetTemplate() ? owner->GetTemplate()->GetName() : "",
                         std::string())
            .Send();
        owner->AddBehaviour(GAME_NEW HatchingBehaviour());
        stopFillingSound();
    }
    // Comes last, after everything above that needs the owner.
    NeedBehaviour::Finish(result);
}
