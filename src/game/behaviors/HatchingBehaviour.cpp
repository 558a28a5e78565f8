/*
 * Opens an egg by playing four locked clips, each started by the end of the one before. OnAttach
 * prepares the widget, the touch listener and the waiting effect, then starts the first clip. The
 * animation player reports each end through ClipEnd to OnClipEnd, which starts the next clip or
 * sets the state to Finished. step_ counts the clips started, and both the choice of the next clip
 * and the progress come from it. Finish asks the owner to evolve.
 */
#include "game/behaviors/HatchingBehaviour.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/log/Check.h"
#include "core/memory/GameNew.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/save/SaveArchive.h"
#include "game/data/FxInstance.h"
#include "game/data/WorldEffects.h"
#include "game/data/templates/NeedTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterScene.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/monsters/widgets/FloatingMonsterWidget.h"

namespace {

const ClassRegistration hatchingRegistration(HatchingBehaviour::kClassName, [] {
    return static_cast<SaveableObject*>(GAME_NEW HatchingBehaviour);
});

const Constant& hatchingConstant(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id);
}

// Null when the owner has no scene node or the scene no effects, so a result that is kept must be
// tested before use.
boost::intrusive_ptr<FxInstance> spawnAtNode(ConstantId fx, MonsterInstance& owner) {
    WorldEffects* effects = MonsterScene::Current().effects;
    if (!owner.GetSceneNode() || !effects) return nullptr;
    return effects->SpawnAtNode(hatchingConstant(fx).GetString(), owner.GetSceneNode());
}

} // namespace

// Hands the ends of the opening clips to the behaviour while it lives; later ends release the lock.
class HatchingBehaviour::ClipEnd : public AnimationEndCallback {
public:
    // The pointer back is plain and does not keep the behaviour alive; the behaviour clears it
    // when it detaches or dies.
    explicit ClipEnd(HatchingBehaviour* hatching) : hatching(hatching) {}
    bool OnAnimationEnd(int32_t key) override { return hatching ? hatching->OnClipEnd(key) : true; }
    HatchingBehaviour* hatching;
};

HatchingBehaviour::HatchingBehaviour()
    : NeedBehaviour(hatchingConstant(ConstantId::EggOpeningNeedId).GetString()) {
    AddType(BT_HATCHING);
    const int32_t steps = hatchingConstant(ConstantId::EggOpeningSteps).GetInt();
    // A negative constant becomes 0 rather than wrapping to a huge unsigned count.
    steps_ = steps > 0 ? uint32_t(steps) : 0;
}

HatchingBehaviour::~HatchingBehaviour() {
    // The animation player shares this callback and may hold it longer than the behaviour lives.
    if (clipEnd_) clipEnd_->hatching = nullptr;
}

void HatchingBehaviour::Save(SaveArchive& archive) const {
    NeedBehaviour::Save(archive);
    archive.WriteUInt(step_);
}

void HatchingBehaviour::Load(SaveArchive& archive) {
    NeedBehaviour::Load(archive);
    archive.ReadUInt(step_);
}

void HatchingBehaviour::OnAttach() {
    // The need's own OnAttach is not called here, so the rewards are built directly, and cleared
    // first so that a second attach does not double them.
    ClearRewards();
    BuildTemplateRewards();
    // Replaces a loaded step too: StartOpening acts at step 0 alone, so a loaded egg opens again
    // from the first clip.
    step_ = 0;
    MonsterInstance* owner = GetOwner();
    GAME_CHECK(owner);
    // Kept in a member because OnDetach must erase this same listener.
    openListener_ = MakeEventDelegate<const MonsterTouchedEvent&>(this, &HatchingBehaviour::OnTouched);
    owner->GetTouchListeners().Insert(openListener_);
    hatchWidget_ = GAME_NEW FloatingMonsterWidget();
    owner->SetWidget(hatchWidget_);
    const NeedInstancePtr& need = GetNeed();
    if (need && need->GetTemplate()) hatchWidget_->SetIconImage(need->GetTemplate()->GetIcon());
    owner->ShowWidget(false);
    hatchWidget_->SetOffset({0.0f, hatchingConstant(ConstantId::ZoomWidgetOffsetLevel0).GetFloat(), 0.0f});
    hatchWidget_->SetIconVisible(true);
    ApplyWidgetScale();
    if (owner->GetAnimationPlayer()) owner->GetAnimationPlayer()->SetLoop(ANIM_SHAKE, false, true);
    SendStatus(WaitingToBegin);
    // Must come before StartOpening, which finishes this effect.
    waitingFx_ = spawnAtNode(ConstantId::EggWaitingFx, *owner);
    StartOpening();
}

bool HatchingBehaviour::StartOpening() {
    MonsterInstance* owner = GetOwner();
    if (step_ != 0 || !owner) return true;
    spawnAtNode(ConstantId::EggWarmFx, *owner);
    if (owner->GetSceneNode()) {
        const lumora::core::vector3df at = owner->GetPosition();
        core::audio::AudioEvent("EVT_EGG_OPENS").PostAt(at.X, at.Y, at.Z);
    }
    // The owner may have been given another widget since, and that one's icon must be left alone.
    if (hatchWidget_ && owner->GetWidget().get() == hatchWidget_.get()) hatchWidget_->SetIconVisible(false);
    SetState(InProgress);
    if (waitingFx_) waitingFx_->Finish();
    PlayOpening(ANIM_OPEN_01);
    // Counted after the clip starts, so step_ is now 1, the index of the second clip in OnClipEnd.
    ++step_;
    return true;
}

void HatchingBehaviour::PlayOpening(int32_t key) {
    MonsterInstance* owner = GetOwner();
    if (!owner || !owner->GetAnimationPlayer()) return;
    // One callback serves all the clips; the key tells them apart.
    if (!clipEnd_) clipEnd_ = std::make_shared<ClipEnd>(this);
    owner->GetAnimationPlayer()->PlayLocked(key, clipEnd_);
}

bool HatchingBehaviour::OnClipEnd(int32_t key) {
    static const int32_t kOpenings[] = {ANIM_OPEN_01, ANIM_OPEN_02, ANIM_OPEN_03, ANIM_OPEN_04};
    constexpr uint32_t kLastOpening = 3;
    // The fourth clip has no successor, so it is handled before the loop over the first three.
    if (key == kOpenings[kLastOpening]) {
        SetState(Finished);
        return false;
    }
    for (uint32_t i = 0; i < kLastOpening; ++i) {
        if (key != kOpenings[i]) continue;
        // The next clip is picked by step_, not by the key that ended: at the end of ANIM_OPEN_01
        // step_ is 1, which plays ANIM_OPEN_02, and step_ becomes 2. At 3 the fourth clip plays
        // and step_ becomes 4.
        if (step_ >= 1 && step_ <= kLastOpening) PlayOpening(kOpenings[step_]);
        ++step_;
        SendStatus(InProgress);
        break;
    }
    return false;
}

void HatchingBehaviour::Update(float seconds) {
    MonsterInstance* owner = GetOwner();
    if (owner) owner->ShowWidget(true);
    if (hatchWidget_) hatchWidget_->Update(seconds);
}

void HatchingBehaviour::Finish(int32_t result) {
    if (MonsterInstance* owner = GetOwner()) {
        if (owner->GetTemplate())
            TrackingEvents::TrackHatching(int32_t(owner->GetTemplate()->GetTrackingId()),
                                          int32_t(owner->GetEvolutionLevel()));
        // Tracking comes before this request, so it reports the level the egg had before evolving.
        owner->RequestEvolution();
        WorldEffects* effects = MonsterScene::Current().effects;
        if (owner->GetSceneNode() && effects)
            effects->SpawnAt(hatchingConstant(ConstantId::EggHatchFx).GetString(),
                             owner->GetSceneNode()->getAbsolutePosition());
    }
    NeedBehaviour::Finish(result);
}

void HatchingBehaviour::OnDetach() {
    MonsterInstance* owner = GetOwner();
    // Cleared before the reset because the player may still hold the callback; a late clip end
    // then no longer reaches this behaviour.
    if (clipEnd_) clipEnd_->hatching = nullptr;
    clipEnd_.reset();
    GAME_CHECK(owner);
    owner->GetTouchListeners().Erase(openListener_);
    openListener_.reset();
    // Releases the widget just when it is still this behaviour's own, not one set later by
    // something else.
    if (hatchWidget_ && owner->GetWidget().get() == hatchWidget_.get()) owner->ReleaseWidget();
}

float HatchingBehaviour::GetProgress() const {
    // With EggOpeningSteps at 4, the first clip gives 0.25 as it starts and the fourth gives 1.
    return float(step_) / float(steps_);
}
