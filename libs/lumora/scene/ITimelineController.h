#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/scene/IEventsManager.h"

#include <boost/intrusive_ptr.hpp>

#include <cmath>
#include <cstdint>

namespace lumora {
namespace scene {

// The current time of an animation, in milliseconds.
class ITimeController : public virtual IReferenceCounted {
public:
    // Moves the time on by a step (or to a time: the concrete controller decides).
    virtual void update(float dt) {}
    // Whether a step would take the time out of the range.
    virtual bool willReachEnd(float dt) const { return false; }

    float getTime() const { return time_; }

protected:
    float time_ = 0.0f;
};

// Keeps an animation's time, the range of time it plays and the clips it can select.
class ITimelineController : public ITimeController {
public:
    using EndCallback = void (*)(ITimelineController* controller, void* userData);

    virtual void setTime(float time) { time_ = time; }
    virtual void setCurrentClip(int32_t index) = 0;
    // The index of the clip selected, negative when none was.
    virtual int32_t setCurrentClipByName(const char* name) = 0;
    virtual int32_t findClip(const char* name) const = 0;
    virtual int32_t getClipCount() const = 0;
    virtual float getClipStart(int32_t index) const = 0;
    virtual float getClipEnd(int32_t index) const = 0;
    virtual float getClipDuration(int32_t index) const = 0;
    virtual float getCurrentClipStart() const = 0;
    virtual float getCurrentClipEnd() const = 0;
    virtual float getCurrentClipDuration() const = 0;
    virtual int32_t getCurrentClip() const = 0;
    virtual const char* getClipName(int32_t index) const = 0;
    virtual void setLooping(bool looping) = 0;
    virtual bool isLooping() const { return false; }
    virtual void setSpeed(float speed) {}
    virtual float getSpeed() const { return 1.0f; }
    virtual void setRange(float start, float end, bool moveToStart) = 0;
    // Starts the range over: the time goes to the range's start (its end when playing backwards) plus
    // the step modulo the range's length.
    virtual void wrap(float dt) {
        const float length = rangeEnd_ - rangeStart_;
        const float offset = length > 0.0f ? std::fmod(std::fabs(dt), length) : 0.0f;
        setTime(getSpeed() < 0.0f ? rangeEnd_ - offset : rangeStart_ + offset);
    }
    // The receiver of every advanced interval.
    virtual void setListener(const boost::intrusive_ptr<IEventsManager>& listener) {}
    // A pair kept for the animator; the controller does not read it.
    virtual void setEventsCallback(AnimationEventsCallback callback, void* userData) {}

    // Called when the time reaches the end of the range in the direction of play.
    void setEndCallback(EndCallback callback, void* userData) {
        endCallback_ = callback;
        endCallbackUserData_ = userData;
    }
    float getRangeStart() const { return rangeStart_; }
    float getRangeEnd() const { return rangeEnd_; }

protected:
    EndCallback endCallback_ = nullptr;
    void* endCallbackUserData_ = nullptr;
    float rangeStart_ = 0.0f;
    float rangeEnd_ = 0.0f;
};

} // namespace scene
} // namespace lumora
