#pragma once

#include "lumora/core/IReferenceCounted.h"

namespace lumora {
namespace scene {

// Keeps an animation's time, range and clips; the animation subsystem gives it its operations.
class ITimelineController : public virtual IReferenceCounted {};

} // namespace scene
} // namespace lumora
