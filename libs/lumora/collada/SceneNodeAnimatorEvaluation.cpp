// CSceneNodeAnimator, part: evaluation into blending buffers, relative values and motion sampling.
#include "lumora/animation/TimelineController.h"
#include "lumora/collada/AnimationFilterScope.h"
#include "lumora/collada/SceneNodeAnimator.h"

#include <cstring>

namespace lumora {
namespace collada {
namespace {

constexpr int32_t kPairSamples = 2;
// A wrapping step needs two (later, earlier) pairs, one on each side of the loop point.
constexpr int32_t kWrapSamples = 4;

} // namespace

int CSceneNodeAnimator::fillChannels(float t, CAnimationTargetSet& targets, const SBufferSlot& slot,
                                     bool skipProvider) {
    // The recursion ends because fillRelative clears the request before it calls back here. A
    // library that already holds relative values is not made relative twice.
    if (relativeRequest_ == 1 && !libraryIsRelative_) return fillRelative(t, targets, slot, skipProvider);
    const SAnimationData* data = getStreamedClipData(t);
    SAnimationAccessorCookie cookie;
    cookie.CacheEnabled = sharedKeyTimes();
    SKeyInterval interval;
    const bool shared = findSharedInterval(data, t, cookie, interval);
    // With skipProvider, channels with a non-zero parameter byte keep what the slot holds, so
    // motion written there beforehand survives this fill.
    const IAnimationBlendProvider* provider = skipProvider ? targets.blendProvider.get() : nullptr;
    for (uint16_t p : targets.getCurrentList()) {
        if (!targets.getTarget(p) || !targets.passesFilter(p)) continue;
        if (provider && provider->getFunction(p) && provider->getParameter(p) != 0) continue;
        evaluateChannel(p, t, data, cookie, shared, interval, slot.value(p));
    }
    return 0;
}

int CSceneNodeAnimator::fillRelative(float t, CAnimationTargetSet& targets, const SBufferSlot& slot,
                                     bool skipProvider) {
    // Cleared so the two fills below take absolute values, and set again before any return, failed
    // ones included.
    relativeRequest_ = 0;
    detail::CBlendingBuffer pair(&targets);
    int result = pair.resize(kPairSamples) ? 0 : 1;
    if (result == 0) result = fillChannels(referenceTime_, targets, SBufferSlot{&pair, 0}, skipProvider);
    if (result == 0) result = fillChannels(t, targets, SBufferSlot{&pair, 1}, skipProvider);
    relativeRequest_ = 1;
    if (result != 0) return result;
    // Reference first with -1, current time second with 1: values 3 and 5 give -3 + 5 = 2.
    static const float kDifference[kPairSamples] = {-1.0f, 1.0f};
    for (uint16_t p : targets.getCurrentList()) {
        if (!targets.getTarget(p) || !targets.passesFilter(p)) continue;
        set_->getTrack(p)->getAdditiveValue(pair.values(p), kDifference, kPairSamples, slot.value(p));
    }
    return 0;
}

int CSceneNodeAnimator::evaluateChannelsToBuffer(float time, CAnimationTargetSet* targets,
                                                 const SBufferSlot& slot) {
    return targets && slot.buffer ? fillChannels(time, *targets, slot, false) : 1;
}

int CSceneNodeAnimator::evaluateProviderChannelsToBuffer(float time, CAnimationTargetSet* targets,
                                                         const SBufferSlot& slot) {
    return targets && slot.buffer ? fillChannels(time, *targets, slot, true) : 1;
}

int CSceneNodeAnimator::sampleMotion(float dt, CAnimationTargetSet* targets,
                                     detail::CBlendingBuffer& buffer) {
    scene::ITimelineController* timeline = getTimelineController().get();
    // Time and direction are taken before the step, because the earlier samples still need them
    // after advanceTime has moved the timeline.
    const float before = timeline->getTime();
    const bool forward = timeline->getSpeed() > 0.0f;
    const bool reachesEnd = timeline->willReachEnd(dt);
    if (!buffer.resize(reachesEnd ? kWrapSamples : kPairSamples)) {
        // The step still counts when there is no room for samples, so playback does not stall.
        advanceTime(dt);
        return 0;
    }
    // Looping over 0 to 10 at speed 1, a step of 2 from time 9 gives the pairs (10, 9) and (1, 0):
    // 1 + 1 = 2, where the plain difference 1 - 9 would give -8.
    if (reachesEnd) {
        fillChannels(forward ? timeline->getRangeEnd() : timeline->getRangeStart(), *targets, {&buffer, 0},
                     false);
        fillChannels(before, *targets, {&buffer, 1}, false);
    }
    advanceTime(dt);
    const float after = timeline->getTime();
    // A one-shot clip stops at its end: the time moved from before to there and no further.
    if (!reachesEnd || !timeline->isLooping()) {
        // Overwrites the pair filled above when the end was reached without a loop, so a stop at
        // 10 from 9 yields 10 - 9 = 1.
        fillChannels(after, *targets, {&buffer, 0}, false);
        fillChannels(before, *targets, {&buffer, 1}, false);
        return kPairSamples;
    }
    fillChannels(after, *targets, {&buffer, 2}, false);
    fillChannels(forward ? timeline->getRangeStart() : timeline->getRangeEnd(), *targets, {&buffer, 3},
                 false);
    return kWrapSamples;
}

void CSceneNodeAnimator::motionToProvider(float dt, CAnimationTargetSet& targets, const SBufferSlot* output) {
    CAnimationFilterScope scope(targets);
    // Without an active scope nothing is sampled, but the timeline still has to move.
    if (!scope.isActive()) {
        advanceTime(dt);
        return;
    }
    detail::CBlendingBuffer samples(&targets);
    const int count = sampleMotion(dt, &targets, samples);
    // The timeline has already been advanced by sampleMotion, so returning here loses only the
    // motion.
    if (count == 0) return;
    const IAnimationBlendProvider& provider = *targets.blendProvider;
    for (uint16_t p : targets.getCurrentList()) {
        void* target = targets.getTarget(p);
        if (!target || !targets.passesFilter(p)) continue;
        const CAnimationTrackEx* track = set_->getTrack(p);
        const uint8_t parameter = provider.getParameter(p);
        // With an output slot the delta is stored and the provider's function is not called;
        // without one the function gets it at once.
        if (output) {
            track->getMaskedDeltaValue(samples.values(p), count, parameter, output->value(p));
            continue;
        }
        // The scratch still holds the previous channel's bytes; clearing it keeps them out of
        // components the masked delta may not write.
        std::memset(valueScratch_.data(), 0, valueScratch_.size());
        track->getMaskedDeltaValue(samples.values(p), count, parameter, valueScratch_.data());
        if (auto function = provider.getFunction(p))
            function(track, target, targets.getInfo(p), parameter, valueScratch_.data(),
                     provider.blendContext);
    }
}

int CSceneNodeAnimator::animateToBuffer(float dt, CAnimationTargetSet* targets, const SBufferSlot& slot) {
    if (!targets || !slot.buffer) return 1;
    const int32_t savedMode = targets->mode;
    targets->mode = CAnimationTargetSet::EM_UNHANDLED;
    int result = 0;
    if (set_->getChannelCount() > 0 || eventsManager_) {
        const bool provider = targets->blendProvider != nullptr;
        if (provider)
            motionToProvider(dt, *targets, &slot);
        else
            advanceTime(dt);
        // Passing provider as skipProvider keeps this fill from overwriting the motion that
        // motionToProvider has just put into the same slot.
        result = fillChannels(getTimelineController()->getTime(), *targets, slot, provider);
    }
    targets->mode = savedMode;
    return result;
}

int CSceneNodeAnimator::evaluateToBuffer(float from, float to, CAnimationTargetSet* targets,
                                         const SBufferSlot& slot) {
    if (!targets || !slot.buffer) return 1;
    const int32_t savedMode = targets->mode;
    targets->mode = CAnimationTargetSet::EM_UNHANDLED;
    int result = 0;
    const bool provider = targets->blendProvider != nullptr;
    if (provider) {
        CAnimationFilterScope scope(*targets);
        if (scope.isActive()) {
            detail::CBlendingBuffer pair(targets);
            result = pair.resize(kPairSamples) ? 0 : 1;
            if (result == 0) {
                // Later sample first, as in sampleMotion, so going from 2 to 5 yields 5 - 2 = 3.
                fillChannels(to, *targets, {&pair, 0}, false);
                fillChannels(from, *targets, {&pair, 1}, false);
                for (uint16_t p : targets->getCurrentList()) {
                    if (!targets->getTarget(p) || !targets->passesFilter(p)) continue;
                    set_->getTrack(p)->getMaskedDeltaValue(
                        pair.values(p), kPairSamples, targets->blendProvider->getParameter(p), slot.value(p));
                }
            }
        }
    }
    // A pair that could not be allocated skips this fill, and the caller gets 1.
    if (result == 0) result = fillChannels(to, *targets, slot, provider);
    targets->mode = savedMode;
    return result;
}

} // namespace collada
} // namespace lumora
