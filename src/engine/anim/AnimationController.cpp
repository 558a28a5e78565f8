/*
 * Runs a small state machine over the engine's timeline: a looping key that can restart at its
 * end, and one-shots that take its place for a while. A request first makes a clip current and
 * then records the one-shot's state, since the duration is read from the clip just selected. On
 * each frame onAnimate checks for the clip's end, and OnClipEnd then asks the one-shot's callback
 * whether to free the lock and return to the looping key.
 */
#include "engine/anim/AnimationController.h"

#include "core/memory/GameNew.h"
#include "engine/anim/AnimationLibrary.h"

namespace {
constexpr float kNormalSpeed = 1.0f;
} // namespace

boost::intrusive_ptr<AnimationController>
AnimationController::Create(const std::shared_ptr<AnimationLibrary>& library) {
    return GAME_NEW AnimationController(library);
}

AnimationController::AnimationController(const std::shared_ptr<AnimationLibrary>& library)
    : CSceneNodeAnimator(library->GetAnimationSet()), library_(library) {}

void AnimationController::SelectClip(int32_t index, const std::string& clip) {
    if (index >= 0 && index < getAnimationSet()->getLibraryCount()) setCurrentLibrary(index);
    if (!clip.empty()) setCurrentClipByName(clip.c_str());
    // Looping stays off for the looping key too: its repeats come from OnClipEnd, so each round
    // can draw another of the key's choices.
    getTimelineController()->setLooping(false);
}

void AnimationController::StartClip(int32_t key) {
    int32_t index = AttackDescriptor::kNotLoaded;
    std::string clip;
    // An absent key leaves the index at -1 and the clip empty, and SelectClip then changes
    // neither.
    library_->ResolveClip(key, index, clip);
    SelectClip(index, clip);
}

void AnimationController::BeginOneShot(int32_t key, bool lock, float speed,
                                       const std::shared_ptr<AnimationEndCallback>& callback) {
    oneShotDuration_ = getTimelineController()->getCurrentClipDuration() / speed;
    speed_ = speed;
    oneShot_ = true;
    locked_ = lock;
    resumeLoop_ = false;
    endCallback_ = callback;
    oneShotKey_ = key;
}

void AnimationController::ResumeLoop(bool resumeLoop) {
    StartClip(loopingKey_);
    oneShotDuration_ = 0.0f;
    oneShot_ = false;
    resumeLoop_ = resumeLoop;
    // The speed belongs to the one-shot it came with.
    speed_ = kNormalSpeed;
}

void AnimationController::Play(int32_t key, bool lock, float speed) {
    if (locked_) return;
    StartClip(key);
    BeginOneShot(key, lock, speed, nullptr);
}

// There is no test of the lock here, so a running one-shot is replaced and its callback dropped
// without a call.
void AnimationController::PlayLocked(int32_t key, const std::shared_ptr<AnimationEndCallback>& callback) {
    locked_ = false;
    StartClip(key);
    BeginOneShot(key, true, kNormalSpeed, callback);
}

void AnimationController::PlayOnce(int32_t key, bool lock,
                                   const std::shared_ptr<AnimationEndCallback>& callback) {
    if (locked_) return;
    StartClip(key);
    BeginOneShot(key, lock, kNormalSpeed, callback);
}

void AnimationController::PlayClip(int32_t index, const std::string& clip,
                                   const std::shared_ptr<AnimationEndCallback>& callback) {
    locked_ = false;
    SelectClip(index, clip);
    // The index stands in for the key here, so the callback and GetCurrentKey get the index.
    BeginOneShot(index, true, kNormalSpeed, callback);
}

void AnimationController::SetLoop(int32_t key, bool doNotInterrupt, bool resumeLoop) {
    loopingKey_ = key;
    if (key == 0) return;
    // The key is already stored, but resumeLoop is not: OnClipEnd resumes a waiting key with true.
    if (oneShot_ && (doNotInterrupt || locked_)) return;
    ResumeLoop(resumeLoop);
}

float AnimationController::GetCurrentClipLength() const {
    const auto& timeline = getTimelineController();
    return timeline ? timeline->getCurrentClipDuration() : 0.0f;
}

void AnimationController::SetEventCallback(EventFunction function, GameObject3D* object) {
    setEventsCallback(function, object);
}

void AnimationController::SetTimelineLooping(bool looping) {
    getTimelineController()->setLooping(looping);
}

void AnimationController::EnableChoice(int32_t choiceId) {
    library_->GetTable()->IncludeGroup(choiceId);
}

void AnimationController::DisableChoice(int32_t choiceId) {
    library_->GetTable()->ExcludeGroup(choiceId);
}

std::shared_ptr<AttackDescriptor> AnimationController::PickChoice(int32_t key) const {
    return library_->PickChoice(key);
}

void AnimationController::OnClipEnd() {
    if (oneShot_) {
        // Cleared before the callback runs, so a callback that starts a new one-shot and returns
        // false leaves that one in force.
        oneShot_ = false;
        // The callback may replace itself.
        const std::shared_ptr<AnimationEndCallback> callback = endCallback_;
        if (callback && !callback->OnAnimationEnd(oneShotKey_)) return;
        locked_ = false;
    } else if (!resumeLoop_) {
        return;
    }
    if (loopingKey_ != 0) ResumeLoop(true);
}

void AnimationController::onAnimate(float dt, lumora::collada::CAnimationTargetSet* targets) {
    lumora::scene::ITimelineController* timeline = getTimelineController().get();
    const float step = dt * speed_;
    boost::intrusive_ptr<AnimationController> keepAlive; // the end callback may drop the other holders
    if (timeline && timeline->willReachEnd(step)) {
        keepAlive = this;
        timeline->wrap(step);
        OnClipEnd();
    }
    // The speed is read again because ResumeLoop may have reset it: with 16 ms at speed 2 the end
    // is tested for 32 ms, and the resumed loop advances by 16.
    if (targets) CSceneNodeAnimator::onAnimate(dt * speed_, targets);
}
