#pragma once

#include "lumora/animation/AnimationRecords.h"
#include "lumora/scene/ITimelineController.h"

namespace lumora {
namespace collada {

// The timeline of an animator: moves the time by the elapsed milliseconds times the speed (negative
// plays backwards), wraps it at the range's end when looping or holds it there, keeps the overshoot of
// a wrap, tells the listener every stretch it crossed and selects clips of a clip table. It starts at
// time 0, looping, speed 1, over the range 0 to 0 without a clip table.
class CTimelineController : public scene::ITimelineController {
public:
    void update(float dt) override;
    bool willReachEnd(float dt) const override;
    void setTime(float time) override;
    void setCurrentClip(int32_t index) override;
    int32_t setCurrentClipByName(const char* name) override;
    int32_t findClip(const char* name) const override;
    int32_t getClipCount() const override;
    float getClipStart(int32_t index) const override;
    float getClipEnd(int32_t index) const override;
    float getClipDuration(int32_t index) const override;
    float getCurrentClipStart() const override { return getClipStart(currentClip_); }
    float getCurrentClipEnd() const override { return getClipEnd(currentClip_); }
    float getCurrentClipDuration() const override { return getClipDuration(currentClip_); }
    int32_t getCurrentClip() const override { return currentClip_; }
    const char* getClipName(int32_t index) const override;
    void setLooping(bool looping) override { looping_ = looping; }
    bool isLooping() const override { return looping_; }
    void setSpeed(float speed) override { speed_ = speed; }
    float getSpeed() const override { return speed_; }
    void setRange(float start, float end, bool moveToStart) override;
    void setListener(const boost::intrusive_ptr<scene::IEventsManager>& listener) override {
        listener_ = listener;
    }
    void setEventsCallback(scene::AnimationEventsCallback callback, void* userData) override {
        eventsCallback_ = callback;
        eventsUserData_ = userData;
    }

    // The clips to select from; the table is not owned. Without clips the range becomes 0 to 1.
    void setClipTable(const SAnimationClipTable* table);
    float getLastStep() const { return lastStep_; }
    scene::AnimationEventsCallback getEventsCallback() const { return eventsCallback_; }
    void* getEventsUserData() const { return eventsUserData_; }

private:
    // One pass; a boundary leaves the rest of the step in carry_.
    void advance(float dt);
    const SAnimationClip* clip(int32_t index) const;
    void notify(float from, float to, bool forward);
    void callEnd();

    bool looping_ = true;
    float lastStep_ = 0.0f;
    float carry_ = 0.0f;
    float speed_ = 1.0f;
    const SAnimationClipTable* clipTable_ = nullptr;
    int32_t currentClip_ = 0;
    bool endReached_ = false;
    boost::intrusive_ptr<scene::IEventsManager> listener_;
    scene::AnimationEventsCallback eventsCallback_ = nullptr;
    void* eventsUserData_ = nullptr;
};

// Takes its argument as an absolute time, wrapped into the range's length; fires nothing.
class CNoTimelineController : public CTimelineController {
public:
    void update(float time) override;
};

} // namespace collada
} // namespace lumora
