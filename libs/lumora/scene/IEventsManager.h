#pragma once

#include "lumora/core/IReferenceCounted.h"

namespace lumora {
namespace scene {

// One animation event handed to the events callback: how long ago (in milliseconds of play) the
// event's key was passed, and its name.
struct SAnimationEvent {
    float TimeOffset;
    const char* Name;
};

using AnimationEventsCallback = void (*)(const SAnimationEvent& event, void* userData);

// Listens to a timeline and fires the events whose keys the timeline's time passes.
class IEventsManager : public virtual IReferenceCounted {
public:
    // Fires the keys after the key at or before `from` up to the key at or before `to`.
    virtual void fireEvents(float from, float to) {}
    // The timeline moved from previousTime to newTime inside [rangeStart, rangeEnd]; forward tells the
    // direction of play, so that a backward step is not mistaken for a forward wrap.
    virtual void onTimeChanged(float previousTime, float newTime, float rangeStart, float rangeEnd,
                               bool forward) = 0;
    // The key time, in whole milliseconds, of the last key carrying the event; -1 when none does.
    virtual int32_t findEventTime(const char* name) const = 0;
};

} // namespace scene
} // namespace lumora
