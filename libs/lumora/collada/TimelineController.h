#pragma once

#include "lumora/scene/ITimelineController.h"

namespace lumora {
namespace collada {

// The timeline of a database animator: the current time in milliseconds, the range it plays, whether
// it loops and how fast it runs. A new controller starts at time 0, looping, at speed 1, over an empty
// range.
class CTimelineController : public scene::ITimelineController {
public:
    float getTime() const { return time_; }
    float getRangeStart() const { return rangeStart_; }
    float getRangeEnd() const { return rangeEnd_; }
    bool isLooping() const { return looping_; }
    float getSpeed() const { return speed_; }

private:
    float time_ = 0.0f;
    float rangeStart_ = 0.0f;
    float rangeEnd_ = 0.0f;
    bool looping_ = true;
    float speed_ = 1.0f;
};

} // namespace collada
} // namespace lumora
