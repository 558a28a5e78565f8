/*
 * Plays a template's effect on a scene node, with an optional anchor to follow. Start must come
 * first, since it supplies the node, the animator and the duration the other methods work from.
 * The base class offers the expiry test, the wait for the clip's end and the following of the
 * anchor; the timed class combines them in its Update and records the result in a flag for its
 * owner to query.
 */
#include "game/data/FxInstance.h"

#include "game/data/templates/FxTemplate.h"
#include "lumora/collada/ISceneNodeAnimator.h"
#include "lumora/scene/ISceneNodeAnimator.h"
#include "lumora/scene/ITimelineController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr float kMillisecondsPerSecond = 1000.0f;

// The length in milliseconds of the animator's animation.
float animationLength(const lumora::scene::ISceneNodeAnimator& animator) {
    if (const auto* collada = dynamic_cast<const lumora::collada::ISceneNodeAnimator*>(&animator))
        return collada->getAnimationDuration();
    // Other animators give their length as the timeline's range: a range from 200 to 1700 is 1500
    // long. Without a timeline the length is 0.
    const auto& timeline = animator.getTimelineController();
    return timeline ? timeline->getRangeEnd() - timeline->getRangeStart() : 0.0f;
}

// Truncated toward zero, within the range of the type (NaN: 0).
int32_t toMilliseconds(float length) {
    // Written as a negated comparison because every comparison with NaN is false, so NaN ends here
    // as well as zero and negatives.
    if (!(length > 0.0f)) return 0;
    // Half the maximum becomes 1073741824 as a float, which still fits the integer. The full
    // maximum would round up to 2147483648, one too many, and converting that is undefined.
    constexpr float kLargest = static_cast<float>(std::numeric_limits<int32_t>::max() / 2);
    return static_cast<int32_t>(std::min(length, kLargest));
}

bool isVisible(const lumora::scene::ISceneNode& node) {
    return (node.getFlags() & lumora::scene::ESNF_EFFECTIVELY_VISIBLE) ==
           lumora::scene::ESNF_EFFECTIVELY_VISIBLE;
}

void postFxSoundAt(core::audio::AudioEvent& event, const lumora::core::vector3df& position) {
    event.PostAt(position.X, position.Y, position.Z);
}

} // namespace

FxInstance::FxInstance(std::shared_ptr<FxTemplate> fxTemplate) : fxTemplate_(std::move(fxTemplate)) {
    if (fxTemplate_) SetSoundEvents(*fxTemplate_);
}

FxInstance::~FxInstance() = default;

void FxInstance::Start(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node,
                       const boost::intrusive_ptr<lumora::scene::ISceneNode>& anchor, int32_t durationMs,
                       bool usesParentTransforms, bool completeAnimationBeforeRemoval) {
    SetSceneNode(node);
    anchor_ = anchor;
    usesParentTransforms_ = usesParentTransforms;
    completeAnimationBeforeRemoval_ = completeAnimationBeforeRemoval;
    const auto& animators = node->getAnimators();
    // Only the first animator counts for the length, looping and pausing.
    animator_ = animators.empty() ? nullptr : animators.front();
    postFxSoundAt(GetSoundEvent(kStartSoundKey), node->getAbsolutePosition());
    durationMs_ = durationMs;
    if (durationMs == FxTemplate::kAnimationLength) {
        // Without an animator the length is 0: the effect then never ends by its time.
        durationMs_ = animator_ ? toMilliseconds(animationLength(*animator_)) : 0;
        if (lumora::scene::ITimelineController* timeline = GetTimeline()) timeline->setLooping(false);
    }
}

void FxInstance::SetPaused(bool paused) {
    GetNode()->setAnimating(!paused);
    if (lumora::scene::ITimelineController* timeline = GetTimeline())
        timeline->setSpeed(paused ? 0.0f : 1.0f);
}

void FxInstance::SetVisible(bool visible) {
    GetNode()->setVisible(visible);
}

bool FxInstance::IsExpired() const {
    // The limit itself is not yet expired: 1500 ms compares as 1.5, and elapsed time must exceed
    // it.
    if (durationMs_ >= 1 && elapsed_ > static_cast<float>(durationMs_) / kMillisecondsPerSecond) return true;
    // An anchor without a parent has left the scene. With no anchor at all, only the duration can
    // expire the effect.
    return anchor_ && !anchor_->getParent();
}

// Looping is switched off even when the answer is false, so that a looping clip can reach its end
// at all. Call it only once the effect has expired.
bool FxInstance::MayEndAfterExpiry(float dt) {
    lumora::scene::ITimelineController* timeline = GetTimeline();
    if (timeline) timeline->setLooping(false);
    if (!completeAnimationBeforeRemoval_ || !timeline) return true;
    // The timeline counts in milliseconds, so a step of 0.016 s is asked about as 16.
    return timeline->willReachEnd(dt * kMillisecondsPerSecond);
}

void FxInstance::FollowAnchorAndCount(float dt) {
    // Once the anchor is detached, the effect stays where it last was, but its time still counts.
    if (anchor_ && anchor_->getParent()) {
        lumora::scene::ISceneNode* node = GetNode();
        if (usesParentTransforms_)
            node->setAbsoluteTransformation(anchor_->getAbsoluteTransformation());
        else
            node->setPosition(anchor_->getAbsolutePosition());
        if (isVisible(*anchor_) != isVisible(*node)) node->setVisible(isVisible(*anchor_));
    }
    elapsed_ += dt;
}

lumora::scene::ITimelineController* FxInstance::GetTimeline() const {
    return animator_ ? animator_->getTimelineController().get() : nullptr;
}

TimedFxInstance::~TimedFxInstance() {
    // An effect that was never given a node has nothing to take out.
    if (lumora::scene::ISceneNode* node = GetNode()) {
        node->removeAnimators();
        node->remove();
    }
}

void TimedFxInstance::Update(float dt) {
    // Expiry is judged on the time before this frame is added. With 100 ms and steps of 0.06 s,
    // the calls see 0, 0.06 and 0.12, so the third one finishes the effect. The order of the two
    // tests matters, as the second one stops the looping.
    if (IsExpired() && MayEndAfterExpiry(dt)) finished_ = true;
    FollowAnchorAndCount(dt);
}
