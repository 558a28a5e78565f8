/*
 * Turns a time into values on the objects of a node: the timeline is advanced, its new time is
 * looked up in the current library's keys, and the enabled channels are written to their targets.
 * Installing a set installs a controller, and installing a controller selects the library again,
 * so clips, range and events follow either change. One streamed block and, where key times are
 * shared, one key search serve the whole channel loop. Key cache and scratch buffer persist
 * between frames.
 */
#include "lumora/collada/SceneNodeAnimator.h"

#include "lumora/animation/AnimationEventsManager.h"
#include "lumora/animation/KeySearch.h"
#include "lumora/animation/TimelineController.h"
#include "lumora/collada/AnimationBlock.h"
#include "lumora/collada/AnimationStreamingManager.h"
#include "lumora/collada/DatabaseRecords.h"
#include "lumora/core/EngineFactory.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace collada {
namespace {

constexpr uint32_t kRelativeFlag = 1;
constexpr uint32_t kSharedKeyBuffers = 2; // the streamed data of libraries whose channels share key times
// Limits for EIM_NEAREST: a fraction of 0.2 snaps to the left key and 0.8 to the right one, while
// 0.25 to 0.75 inclusive still interpolates.
constexpr float kNearestLow = 0.25f;
constexpr float kNearestHigh = 0.75f;

} // namespace

void ISceneNodeAnimator::animateNode(scene::ISceneNode*, uint32_t timeMs) {
    if (targetSet_) onAnimate(static_cast<float>(timeMs), targetSet_.get());
}

void ISceneNodeAnimator::advanceTime(float dt) {
    if (getTimelineController()) getTimelineController()->update(dt);
}

void ISceneNodeAnimator::setTarget(scene::ISceneNode* node) {
    const boost::intrusive_ptr<CAnimationTargetSet> targets(new CAnimationTargetSet(node, *this));
    targetSet_ = targets;
    setTargets(node, targets.get());
}

CSceneNodeAnimator::CSceneNodeAnimator(const boost::intrusive_ptr<CAnimationSet>& set) {
    setAnimationSet(set);
}

CSceneNodeAnimator::CSceneNodeAnimator(const CColladaDatabase& database) {
    const boost::intrusive_ptr<CAnimationSet> set(new CAnimationSet());
    set->addDatabase(database);
    set->build();
    setAnimationSet(set);
}

CSceneNodeAnimator::~CSceneNodeAnimator() {
    // currentBlock_ is a plain pointer, so the block is handed back here by hand; the manager is
    // checked because there may be none.
    if (CAnimationStreamingManager* streaming = CAnimationStreamingManager::getInstance())
        streaming->releaseBlock(currentBlock_);
}

void CSceneNodeAnimator::setAnimationSet(const boost::intrusive_ptr<CAnimationSet>& set) {
    // set_ comes first and the controller last: installing the controller calls setCurrentLibrary,
    // which already reads the set.
    set_ = set;
    keyCache_.assign(static_cast<size_t>(set_->getChannelCount()), 0);
    size_t largest = 0;
    // One scratch buffer serves every channel, so it takes the widest value: sizes of 4, 12 and 16
    // bytes give 16.
    for (uint8_t size : set_->getValueSizes())
        largest = std::max<size_t>(largest, size);
    valueScratch_.assign(largest, 0);
    setTimelineController(CEngineFactory::getInstance()->createTimelineController());
}

void CSceneNodeAnimator::setTimelineController(
    const boost::intrusive_ptr<scene::ITimelineController>& controller) {
    // A null argument is replaced, so later code can use the controller without a check; the
    // library is then selected again to give the new controller its clips, range and listener.
    scene::ISceneNodeAnimator::setTimelineController(controller ? controller : new CNoTimelineController());
    setCurrentLibrary(currentLibrary_);
}

const CColladaDatabase& CSceneNodeAnimator::currentDatabase() const {
    // A static stands in for a missing library because the result is a reference. A negative index
    // becomes a huge size_t and lands here too.
    static const CColladaDatabase none;
    const std::vector<CColladaDatabase>& libraries = set_->getLibraries();
    return static_cast<size_t>(currentLibrary_) < libraries.size()
               ? libraries[static_cast<size_t>(currentLibrary_)]
               : none;
}

bool CSceneNodeAnimator::sharedKeyTimes() const {
    return currentDatabase().getRoot().i32(dbrecord::kRootSharedKeyTimes) != 0;
}

void CSceneNodeAnimator::setCurrentLibrary(int32_t index) {
    channelBase_ = index * set_->getChannelCount();
    // Must be stored before currentDatabase() is called, which looks the library up by this
    // member.
    currentLibrary_ = index;
    const CColladaDatabase& database = currentDatabase();
    libraryIsRelative_ =
        static_cast<int32_t>(database.getRoot().u32(dbrecord::kRootAnimationFlags) & kRelativeFlag);
    scene::ITimelineController* controller = getTimelineController().get();
    CTimelineController* timeline = dynamic_cast<CTimelineController*>(controller);
    // The timeline gets the address of the table inside clips_, so the records sit in a member and
    // not in a local.
    clips_ = SClipTableRecords();
    if (readClipTable(database, clips_) && clips_.table.Count > 0 && timeline) {
        timeline->setClipTable(&clips_.table);
    } else {
        // Without clips the timeline plays the library's whole range, and a table from the
        // previous library is taken off first. A library with no entry in the time lists gets the
        // range 0 to 0.
        if (timeline) timeline->setClipTable(nullptr);
        const std::vector<float>& starts = set_->getLibraryStartTimes();
        const std::vector<float>& ends = set_->getLibraryEndTimes();
        const size_t i = static_cast<size_t>(index);
        controller->setRange(i < starts.size() ? starts[i] : 0.0f, i < ends.size() ? ends[i] : 0.0f, true);
    }
    clipDuration_ = controller->getRangeEnd() - controller->getRangeStart();
    events_ = SEventTableRecords();
    if (readEventTable(database, events_)) {
        boost::intrusive_ptr<CAnimationEventsManager> events(new CAnimationEventsManager(&events_.table));
        events->setEventsCallback(eventsCallback_, eventsUserData_);
        eventsManager_ = events;
    } else {
        eventsManager_ = nullptr;
    }
    // Set for null as well, so the previous library's manager does not stay on as listener.
    controller->setListener(eventsManager_);
}

void CSceneNodeAnimator::setEventsCallback(scene::AnimationEventsCallback callback, void* userData) {
    if (getTimelineController()) getTimelineController()->setEventsCallback(callback, userData);
    eventsCallback_ = callback;
    eventsUserData_ = userData;
    if (auto* events = dynamic_cast<CAnimationEventsManager*>(eventsManager_.get()))
        events->setEventsCallback(callback, userData);
}

const SAnimationData* CSceneNodeAnimator::getStreamedClipData(float time) {
    CAnimationStreamingManager* streaming = CAnimationStreamingManager::getInstance();
    if (!streaming || currentLibrary_ >= set_->getLibraryCount()) return nullptr;
    const CColladaDatabase& database = currentDatabase();
    const int32_t clip = getTimelineController() ? getTimelineController()->getCurrentClip() : 0;
    SResRecord clipRecord = database.getAnimationClipList().size() > 0
                                ? database.getAnimationClip(clip)
                                : CAnimationStreamingManager::defaultClip(database);
    if (!clipRecord) clipRecord = CAnimationStreamingManager::defaultClip(database);
    SAnimationBlockRequest request;
    request.library = &database;
    request.animations = &set_->getLibraryAnimations(currentLibrary_);
    request.clip = clipRecord;
    request.time = CAnimationStreamingManager::requestTime(time, clipRecord);
    streaming->getBlock(request, currentBlock_);
    return currentBlock_ ? currentBlock_->getSegmentData() : nullptr;
}

int32_t& CSceneNodeAnimator::keyCacheFor(int32_t channel) {
    // With shared key times one slot serves all channels, so channel 7 uses slot 0; otherwise it
    // uses slot 7.
    return keyCache_[sharedKeyTimes() ? 0 : static_cast<size_t>(channel)];
}

bool CSceneNodeAnimator::findSharedInterval(const SAnimationData* data, float t,
                                            SAnimationAccessorCookie& cookie, SKeyInterval& interval) {
    if (!data || data->BufferCount != kSharedKeyBuffers) return false;
    const std::vector<SAnimation>& animations = set_->getLibraryAnimations(currentLibrary_);
    if (animations.empty()) return false;
    // Any channel would do for the search as they share their key times, so the first one stands
    // for all.
    const SAnimationAccessor accessor{&animations.front(), data, &cookie};
    const SAnimationBuffer* times = getTimeBuffer(accessor, 0);
    if (!times) return false;
    // The search has to stay the left operand: it fills key and fraction, and the key is needed
    // even with EIM_NONE, where between ends up false and the value holds at the key.
    interval.between = findKeyInterval(accessor, 0, *times, t, interval.key, interval.fraction,
                                       keyCache_.empty() ? 0 : keyCache_[0]) &&
                       interpolationMode_ != EIM_NONE;
    if (interpolationMode_ == EIM_NEAREST && interval.between) {
        if (interval.fraction < kNearestLow) {
            interval.fraction = 0.0f;
            interval.between = false;
        } else if (interval.fraction > kNearestHigh) {
            // between means a following key exists, so the step stays in range: key 4 at fraction
            // 0.8 becomes key 5 at fraction 0.
            ++interval.key;
            interval.fraction = 0.0f;
            interval.between = false;
        }
    }
    if (!keyCache_.empty()) keyCache_[0] = interval.key;
    return true;
}

void CSceneNodeAnimator::evaluateChannel(int32_t channel, float t, const SAnimationData* data,
                                         SAnimationAccessorCookie& cookie, bool shared,
                                         const SKeyInterval& interval, void* out) {
    const CAnimationSet::SBinding& binding = set_->getBinding(currentLibrary_, channel);
    // A constant is copied whole, so out needs room for the channel's value size. A binding of
    // neither kind leaves out as it was.
    if (binding.kind == CAnimationSet::EBK_CONSTANT) {
        std::memcpy(out, binding.data, set_->getValueSizes()[static_cast<size_t>(channel)]);
        return;
    }
    if (binding.kind != CAnimationSet::EBK_ANIMATED) return;
    const SAnimation* animation = static_cast<const SAnimation*>(binding.data);
    const SAnimationAccessor accessor{animation, data, &cookie};
    // Three ways to a value: blend two shared keys, take one shared key, or let the track search
    // for itself from the channel's cached key.
    if (shared && interval.between)
        animation->Track->getInterpolatedValue(accessor, interval.key, interval.key + 1, interval.fraction,
                                               out);
    else if (shared)
        animation->Track->getKeyValue(accessor, interval.key, out);
    else
        animation->Track->getValueAtTimeFromKey(accessor, t, out, keyCacheFor(channel),
                                                interpolationMode_ != EIM_NONE);
}

void CSceneNodeAnimator::applyChannels(float t, CAnimationTargetSet& targets) {
    const SAnimationData* data = getStreamedClipData(t);
    SAnimationAccessorCookie cookie;
    cookie.CacheEnabled = sharedKeyTimes();
    SKeyInterval interval;
    const bool shared = findSharedInterval(data, t, cookie, interval);
    IAnimationBlendProvider* provider = targets.blendProvider.get();
    for (uint16_t p : targets.getCurrentList()) {
        void* target = targets.getTarget(p);
        if (!target || !targets.passesFilter(p)) continue;
        const CAnimationSet::SBinding& binding = set_->getBinding(currentLibrary_, p);
        const CAnimationTrackEx* track = set_->getTrack(p);
        const animation_track::CApplicatorInfo* info = targets.getInfo(p);
        if (provider && provider->getFunction(p)) {
            // The provider writes the value itself; a non-zero parameter byte keeps the channel out.
            if (provider->getParameter(p) != 0) continue;
            // The value goes to the scratch buffer first, as the provider's function and not the
            // track writes the target. The parameter passed below is a literal 0 because other
            // values were skipped above.
            evaluateChannel(p, t, data, cookie, shared, interval, valueScratch_.data());
            provider->getFunction(p)(track, target, info, 0, valueScratch_.data(), provider->blendContext);
            continue;
        }
        if (binding.kind == CAnimationSet::EBK_CONSTANT) {
            track->applyValue(binding.data, target, info);
            continue;
        }
        if (binding.kind != CAnimationSet::EBK_ANIMATED) continue;
        const SAnimation* animation = static_cast<const SAnimation*>(binding.data);
        const SAnimationAccessor accessor{animation, data, &cookie};
        if (shared && interval.between)
            animation->Track->applyInterpolatedValue(accessor, interval.key, interval.key + 1,
                                                     interval.fraction, target, info);
        else if (shared)
            animation->Track->applyKeyValue(accessor, interval.key, target, info);
        else
            animation->Track->applyValueAtTimeFromKey(accessor, t, target, info, keyCacheFor(p),
                                                      interpolationMode_ != EIM_NONE);
    }
}

void CSceneNodeAnimator::onAnimate(float dt, CAnimationTargetSet* targets) {
    if (!targets) return;
    // The filter is applied here and not in animateTargets, so a direct caller of that method
    // works with the filter already on the set.
    applyAnimationFilter(*targets);
    animateTargets(dt, targets);
}

void CSceneNodeAnimator::animateTargets(float dt, CAnimationTargetSet* targets) {
    if (!targets) return;
    const int32_t savedMode = targets->mode;
    targets->mode = CAnimationTargetSet::EM_UNHANDLED;
    // A library with events but no channels still has to move its timeline, as the events manager
    // listens to it.
    if (set_->getChannelCount() > 0 || eventsManager_) {
        const boost::intrusive_ptr<IAnimationBlendProvider> provider = targets->blendProvider;
        // Either branch advances the timeline exactly once, motionToProvider doing so on all its
        // paths, so the time read below is the new one.
        if (provider)
            motionToProvider(dt, *targets, nullptr);
        else
            advanceTime(dt);
        applyChannels(getTimelineController()->getTime(), *targets);
    }
    targets->mode = savedMode;
}

void CSceneNodeAnimator::getChannelValue(int32_t channel, float time, void* out) {
    if (channel < 0 || channel >= set_->getChannelCount()) return;
    const CAnimationSet::SBinding& binding = set_->getBinding(currentLibrary_, channel);
    // Streaming is asked only for animated channels. The timeline stays put, but the key cache and
    // the current block may change.
    const SAnimationData* data =
        binding.kind == CAnimationSet::EBK_ANIMATED ? getStreamedClipData(time) : nullptr;
    SAnimationAccessorCookie cookie;
    evaluateChannel(channel, time, data, cookie, false, SKeyInterval(), out);
}

} // namespace collada
} // namespace lumora
